// Conversion of depth files into the fixed text layouts of other mapping and CAD software: point
// number, grid coordinates in either order, depth, water depth, bed elevation and water-surface
// elevation.
#pragma once

#include "PlatformCore.h"
#include "PostFileLines.h"

#include <functional>

// Input kinds: recorded depth lines, depth-sample lines, other comma-separated depth lines
// (1 point number, 2 X, 3 Y, 6 depth, 7 height, counted from 1).
enum DepthInputKind { kDepthInputRecord = 0, kDepthInputSample = 1, kDepthInputOther = 2 };
constexpr int kDepthLayoutCount = 22;
constexpr int kDepthExtensionCount = 5;

// The texts one input line gives.
struct DepthLineValues {
    CString number;  // N
    CString x;       // X
    CString y;       // Y
    CString depth;   // S
    CString height;  // H
};
DepthLineValues ExtractDepthLineValues(const CString& line, int inputKind);
// The output line of a layout (0..21), with its line end; empty for an unknown layout.
CString BuildDepthLayoutLine(const DepthLineValues& values, int layout);
// ".zsm", ".dep", ".dat", ".txt", ".xyz" for extension items 0..4; ".zsm" for anything else.
CString DepthOutputExtension(int item);

// One input to one output, written in one step. Nothing is written when the input cannot be read,
// the output cannot be written, or both name the same file (the output would empty the input);
// the outcome says which. A recorded fix line whose "E" marks its depth as no sounding of its
// moment is left out and counted as unsounded. progress gets base + read position × 100 / length after each line.
postfile::FileOutcome ConvertDepthFile(const char* inputPath, const char* outputPath, int inputKind, int layout,
                                       int base, const std::function<void(int)>& progress = {});
