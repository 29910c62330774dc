// Reads arbitrary bytes as a DXF drawing, then works the store: extents, a fitted view and a save
// whose text must load again, cleanly.
#include "DrawingStore.h"
#include "DxfReader.h"
#include "DxfWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DrawingStore store;
    DxfReaderFromBytes(store, 0, std::string_view(reinterpret_cast<const char*>(data), size), nullptr);
    tag_REALRECT box;
    store.ComputeExtents(box);
    store.ResetView(0, 0, 640, 480);
    store.FitExtents();
    store.SetZoomLevel(3.5);
    const std::string saved = DxfWriteToString(store, nullptr);
    DrawingStore again;
    DxfReadResult result;
    // Saved text is whole and in step: it loads again with nothing cut or damaged.
    if (!DxfReaderFromBytes(again, 0, saved, nullptr, &result) || result != DxfReadResult::Ok) std::abort();
    return 0;
}
