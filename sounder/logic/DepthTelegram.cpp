#include "DepthTelegram.h"

#include <cmath>
#include <cstdio>

int DepthTelegram::Format(double depth, int depType, char text[kMaxText]) {
    double cm = std::trunc(depth * 100);
    // Depths come from the sample buffer and stay far inside an int; a wild value still formats.
    int value = std::isfinite(cm) && std::fabs(cm) < 2e9 ? static_cast<int>(cm) : 0;
    int n = std::snprintf(text, kMaxText, depType == 2 ? " et  %.5d\r\n" : "DT %.6d\r\n", value);
    return n < 0 ? 0 : (n >= kMaxText ? kMaxText - 1 : n);
}
