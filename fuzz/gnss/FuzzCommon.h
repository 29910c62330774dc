// Shared helpers of the receiver fuzz targets.
#pragma once

#include "NOut.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace fuzz_gnss {

// Feeds bytes into a recogniser in chunks whose sizes come from the data itself, handing every
// frame to onFrame.
inline void Recognise(CNOut& out, const uint8_t* data, size_t size, const std::function<void(CNOut&)>& onFrame) {
    size_t at = 0;
    size_t step = size ? 1 + data[0] % 97 : 1;
    while (at < size) {
        size_t n = size - at < step ? size - at : step;
        out.Set(data + at, static_cast<int>(n));
        at += n;
        while (out.Read() == CNOutUnknown::FRAME_READY) onFrame(out);
    }
}

}  // namespace fuzz_gnss
