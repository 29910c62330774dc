// The ship outline in the ship's own frame (x to starboard, y forward, origin at the reference
// point) and its text file: the "*.shp" files of the "Boat\" folder and "Keelmark.dat".
#pragma once

#include "FloatPoint.h"
#include "PlatformCore.h"

struct ship_line {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct ship_circle {
    double cx = 0.0, cy = 0.0, r = 0.0;
};

// Outline, segments and circles of one ship drawing. Readers insert segments and circles at the
// head of their lists, so after a read they stand in the reverse of the file order.
struct ShipShape {
    CArray<CFloatPoint> outline;
    CList<ship_line> lines;
    CList<ship_circle> circles;

    ShipShape() = default;
    ShipShape(const ShipShape& o) : outline(o.outline), lines(o.lines), circles(o.circles) {}
    ShipShape& operator=(const ShipShape& o) {
        outline = o.outline;
        lines = o.lines;
        circles = o.circles;
        return *this;
    }

    void Clear() {
        outline.RemoveAll();
        lines.RemoveAll();
        circles.RemoveAll();
    }
    bool IsEmpty() const { return outline.IsEmpty() && lines.IsEmpty() && circles.IsEmpty(); }
};

// Reads a ship file into the shape. Returns FALSE, with the shape untouched, when the file cannot
// be opened; otherwise the shape is replaced by the file's items. A number line that does not
// parse keeps the values of the line before (older files rely on the lenient reader); such lines
// are counted into *badLines when it is given.
BOOL ReadShipFile(const CString& path, ShipShape& shape, int* badLines = nullptr);

// Writes the shape in the current format ("version:1"), lines ending CR LF, all numbers "%.3lf".
// The file is replaced whole or not at all; FALSE when it could not be written.
BOOL WriteShipFile(const CString& path, const ShipShape& shape);

// The file's text in the current format, as WriteShipFile writes it.
CString FormatShipFile(const ShipShape& shape);

// Copies a chosen ship file into the chart's outline file (text mode: lines end CR LF). Nothing is
// done, and FALSE returned, when the source cannot be read or the target cannot be written.
BOOL CopyShipFile(const CString& source, const CString& target);
