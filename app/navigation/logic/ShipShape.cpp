/*
 * Parses a ship drawing's text into a ShipShape and turns a shape back into text. Reading takes
 * the whole file into memory, cuts it into lines, and lets one line index run through header,
 * outline points, segments and circles. Two layouts are understood: one headed by a version line,
 * and one that starts with a bare point count. Writing goes the other way through FormatShipFile,
 * whose finished text then replaces the file in one step. Copying shares the line splitter but
 * does not interpret the lines.
 */
#include "ShipShape.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A last line without a line end still counts, and a closing line feed adds no empty line after
// it. Empty lines in between are kept.
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool StartsWith(const std::string& line, const char* prefix) {
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

BOOL ReadShipFile(const CString& path, ShipShape& shape, int* badLines) {
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes)) return FALSE;
    const std::vector<std::string> lines = SplitLines(bytes);
    // Cleared once the bytes are in memory, so a failed read also leaves *badLines as it was.
    shape.Clear();
    int bad = 0;

    // The reader's variables outlive each line: a line that does not parse keeps the last values.
    int version = 0;
    int count = 0;
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
    // sscanf returns how many values it stored, or EOF for an empty line, so a half-read line is
    // one bad line: "7,x" puts 7 into a and leaves b from the point before.
    auto scan = [&bad](int got, int wanted) {
        if (got != wanted) ++bad;
    };

    size_t i = 0;
    if (i < lines.size()) {
        const std::string& first = lines[i++];
        if (StartsWith(first, "vers")) {
            scan(std::sscanf(first.c_str(), "version:%d", &version), 1);
        } else {
            version = 0;
            scan(std::sscanf(first.c_str(), "%d", &count), 1);
            // The count decides how many lines are taken as points, and the end of the file stops
            // the loop early. Points in this layout are separated by blanks, those under a pline
            // by a comma.
            for (int k = 0; k < count && i < lines.size(); ++k) {
                scan(std::sscanf(lines[i++].c_str(), "%lf %lf", &a, &b), 2);
                shape.outline.Add(CFloatPoint(a, b, 0.0));
            }
        }
    }
    while (i < lines.size()) {
        const std::string& line = lines[i++];
        // With version 0 a pline block is passed over: neither its header nor its number lines
        // match a branch below, and they are not counted as bad.
        if (version >= 1 && StartsWith(line, "plin")) {
            scan(std::sscanf(line.c_str(), "pline:%d", &count), 1);
            for (int k = 0; k < count && i < lines.size(); ++k) {
                scan(std::sscanf(lines[i++].c_str(), "%lf,%lf", &a, &b), 2);
                shape.outline.Add(CFloatPoint(a, b, 0.0));
            }
        } else if (StartsWith(line, "line")) {
            scan(std::sscanf(line.c_str(), "line:%lf,%lf,%lf,%lf", &a, &b, &c, &d), 4);
            shape.lines.AddHead(ship_line{a, b, c, d});
        } else if (StartsWith(line, "circ")) {
            scan(std::sscanf(line.c_str(), "circle:%lf,%lf,%lf", &a, &b, &c), 3);
            shape.circles.AddHead(ship_circle{a, b, c});
        }
    }
    if (badLines) *badLines = bad;
    return TRUE;
}

namespace {

// Three decimals (millimetres), and more where three would change the value typed.
CString Exact(double value) {
    // 12.5 gives 12.500 at once; 0.0005 does not survive three decimals and is written with four.
    // After 17 decimals the last text stands as it is.
    CString text;
    for (int decimals = 3; decimals <= 17; ++decimals) {
        text.Format("%.*lf", decimals, value);
        if (std::atof(text) == value) break;
    }
    return text;
}

}  // namespace

CString FormatShipFile(const ShipShape& shape) {
    // The version line must come first, because the reader takes a pline block from version 1 on.
    CString text = "version:1\r\n";
    const INT_PTR n = shape.outline.GetSize();
    if (n > 0) {
        text.AppendFormat("pline:%d\r\n", static_cast<int>(n));
        for (INT_PTR k = 0; k < n; ++k)
            text += Exact(shape.outline[k].x) + "," + Exact(shape.outline[k].y) + "\r\n";
    }
    // Written from the head of the list, so the segments of a shape just read come out in the
    // reverse of their order in that file.
    for (POSITION pos = shape.lines.GetHeadPosition(); pos;) {
        const ship_line& l = shape.lines.GetNext(pos);
        text += "line:" + Exact(l.x1) + "," + Exact(l.y1) + "," + Exact(l.x2) + "," + Exact(l.y2) + "\r\n";
    }
    for (POSITION pos = shape.circles.GetHeadPosition(); pos;) {
        const ship_circle& c = shape.circles.GetNext(pos);
        text += "circle:" + Exact(c.cx) + "," + Exact(c.cy) + "," + Exact(c.r) + "\r\n";
    }
    return text;
}

BOOL WriteShipFile(const CString& path, const ShipShape& shape) {
    const CString text = FormatShipFile(shape);
    return platform::WriteFileAtomically(path, std::string(text, text.GetLength())) ? TRUE : FALSE;
}

BOOL CopyShipFile(const CString& source, const CString& target) {
    std::string bytes;
    if (!platform::ReadWholeFile(source, bytes)) return FALSE;
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    // The last line gets a CR LF too, even when the source had none there.
    for (const std::string& line : SplitLines(bytes)) out += line + "\r\n";
    return platform::WriteFileAtomically(target, out) ? TRUE : FALSE;
}
