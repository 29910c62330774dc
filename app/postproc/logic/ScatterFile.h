// Scatter files (*.xyz): one sounding a line, "grid X,grid Y,bed level", bed level being the
// record's height minus its depth. Built from recorded depth files and depth-sample files, read by
// the cross-sections.
#pragma once

#include "PlatformCore.h"

#include <functional>
#include <vector>

// Progress as an absolute position of the caller's bar.
using ScatterProgressFn = std::function<void(int)>;

// What GetScatterFileKind makes of a file name.
enum ScatterFileKind { kScatterKindNone = 0, kScatterKindSample = 1, kScatterKindDepth = 2 };

// By the lower-cased extension: ".zsm" sample, ".dep" and ".ss" depth, anything else none.
int GetScatterFileKind(const char* path);

// One depth-record line to its scatter line (no line end). FALSE when the line lacks one of the
// markers B, L, S, E, H in that order: such a line holds no position and gives no point.
BOOL DepthRecordToScatterLine(const CString& record, CString& scatterLine);
// One sample line (exactly 7 fields) to its scatter line; FALSE for any other field count.
BOOL SampleRecordToScatterLine(const CString& record, CString& scatterLine);

// Append the points of one input file to an open output; the number of points appended, or -1 for
// an input that cannot be opened (it is skipped). The progress runs from p0 to p0 + 100 with the
// bytes read. A fix line whose "E" marks its depth as no sounding of its moment gives no point;
// unsounded, when given, gets their count.
int AppendDepthRecords(CStdioFile& out, const char* path, int p0, const ScatterProgressFn& progress,
                       int* unsounded = nullptr);
int AppendSampleRecords(CStdioFile& out, const char* path, int p0, const ScatterProgressFn& progress);

struct ScatterPoint {
    double x = 0.0;
    double y = 0.0;
    double level = 0.0;
};

struct ScatterReadResult {
    BOOL opened = FALSE;
    double minLevel = 1e21;   // start values kept when no line was read
    double maxLevel = 1e-19;
};

// Lines of exactly three comma fields become points; others are skipped. Progress 0..100.
ScatterReadResult ReadScatterPoints(const char* path, std::vector<ScatterPoint>& points,
                                    const ScatterProgressFn& progress);
