/*
 * Turns each input line into five texts and joins them again in the order a layout asks for.
 * ExtractDepthLineValues deals with the differences between input kinds and BuildDepthLayoutLine
 * with those between layouts, so a new kind or layout touches one of them. ConvertDepthFile reads
 * the whole input first, passes its lines through both, and commits the collected output at the
 * end.
 */
#include "DepthConversion.h"

#include "AngleText.h"
#include "CommaField.h"
#include "DepthRecordText.h"
#include "DepthRowMark.h"
#include "PostFileLines.h"
#include "ProjectCoordinates.h"

#include <cstdlib>

namespace {

// The text strictly between two marker positions; a missing marker (-1) or a pair in the wrong
// order gives an empty text.
CString Cut(const CString& line, int from, int to) {
    if (from < 0 || to < 0 || to <= from) return CString();
    return line.Mid(from + 1, to - from - 1);
}

// An empty text counts as 0: with S "5.20" and no H, H - S becomes "-5.20".
CString Difference(const CString& a, const CString& b) {
    CString text;
    text.Format("%.2f", std::atof(a) - std::atof(b));
    return text;
}

}  // namespace

DepthLineValues ExtractDepthLineValues(const CString& line, int inputKind) {
    DepthLineValues v;
    if (inputKind == kDepthInputRecord) {
        const int n = line.Find('N');
        const int d = line.Find('D');
        const int b = line.Find('B');
        const int l = line.Find('L');
        const int s = line.Find('S');
        const int e = line.Find('E');
        const int h = line.Find('H');
        // A line without "N" may still start with its number: "12D..." gives "12".
        v.number = n < 0 ? (d < 0 ? CString() : line.Left(d)) : Cut(line, n, d);
        // Recorded lines hold latitude and longitude, so they are projected to the grid here; the
        // other kinds already carry X and Y.
        BLH wgs84(FixLineLatitude(Cut(line, b, l)), FixLineLongitude(Cut(line, l, s)), 0.0);
        XYH grid;
        Wgs84ToGrid(wgs84, &grid);
        v.x.Format("%.4lf", grid.x);
        v.y.Format("%.4lf", grid.y);
        v.depth = Cut(line, s, e);
        if (h >= 0) v.height = line.Mid(h + 1);
        return v;
    }
    const bool sample = inputKind == kDepthInputSample;
    v.number = GetCommaField(line, 0);
    // Sample lines have the date and time in fields 1 and 2, which moves X and Y to 3 and 4; depth
    // and height stay at 5 and 6.
    v.x = GetCommaField(line, sample ? 3 : 1);
    v.y = GetCommaField(line, sample ? 4 : 2);
    v.depth = GetCommaField(line, 5);
    v.height = GetCommaField(line, 6);
    return v;
}

CString BuildDepthLayoutLine(const DepthLineValues& v, int layout) {
    const CString& N = v.number;
    const CString& X = v.x;
    const CString& Y = v.y;
    const CString& S = v.depth;
    const CString& H = v.height;
    const CString bed = Difference(H, S);    // H - S
    const CString water = Difference(S, H);  // S - H
    CString line;
    switch (layout) {
    case 0: line = X + "," + Y + "," + S; break;
    case 1: line = Y + "," + X + "," + S; break;
    case 2: case 6: line = N + "," + X + "," + Y + "," + water; break;
    case 3: case 7: line = N + "," + Y + "," + X + "," + water; break;
    case 4: line = N + "," + X + "," + Y + "," + S; break;
    case 5: line = N + "," + Y + "," + X + "," + S; break;
    case 8: line = N + "," + X + "," + Y + "," + bed; break;
    case 9: line = N + "," + Y + "," + X + "," + bed; break;
    case 10: line = N + "," + X + "," + Y + "," + water + "," + H; break;
    case 11: line = N + "," + Y + "," + X + "," + water + "," + H; break;
    case 12: line = N + ",," + X + "," + Y + "," + S; break;
    case 13: line = N + ",," + Y + "," + X + "," + S; break;
    case 14: line = N + ",," + X + "," + Y + "," + water; break;
    case 15: line = N + ",," + Y + "," + X + "," + water; break;
    case 16: line = N + ",," + X + "," + Y + "," + bed; break;
    case 17: case 20: line = N + ",," + Y + "," + X + "," + bed; break;
    case 18: line = N + ",," + X + "," + Y + "," + water + "," + H; break;
    case 19: line = N + ",," + Y + "," + X + "," + water + "," + H; break;
    case 21:
        // The one layout parted by spaces; its numbers are parsed and rounded again, and a number
        // text without leading digits becomes 0.
        line.Format(" %ld %.1lf %.1lf  %.2lf", static_cast<long>(std::atoi(N)), std::atof(X), std::atof(Y),
                    std::atof(bed));
        break;
    default: return CString();
    }
    return line + "\n";
}

CString DepthOutputExtension(int item) {
    static const char* const kExtensions[kDepthExtensionCount] = {".zsm", ".dep", ".dat", ".txt", ".xyz"};
    return item >= 0 && item < kDepthExtensionCount ? kExtensions[item] : ".zsm";
}

postfile::FileOutcome ConvertDepthFile(const char* inputPath, const char* outputPath, int inputKind, int layout,
                                       int base, const std::function<void(int)>& progress) {
    using postfile::FileFault;
    using postfile::FileOutcome;
    std::vector<postfile::TextLine> lines;
    ULONGLONG length = 0;
    const FileFault fault = postfile::ReadJobInput(inputPath, outputPath, lines, &length);
    if (fault != FileFault::None) return FileOutcome::Failed(fault);
    postfile::TextWriter out;
    int last = -1, unsounded = 0;
    for (const postfile::TextLine& l : lines) {
        // Only recorded lines carry an "E" mark, so the other kinds are not tested for it.
        if (inputKind == kDepthInputRecord && DepthLineMark(l.text) != DepthMark::Sounded) {
            ++unsounded;
            continue;
        }
        CString built = BuildDepthLayoutLine(ExtractDepthLineValues(l.text, inputKind), layout);
        if (!built.IsEmpty()) out.WriteLine(built.Left(built.GetLength() - 1));  // without its "\n"
        if (progress && length > 0) {
            // With base 100, a line ending at 500 of 2000 gives 125; progress is called only when
            // this whole number changes.
            int pos = base + static_cast<int>(l.end * 100 / length);
            if (pos != last) progress(last = pos);
        }
    }
    // Written in one step: a failure never leaves a half-written output.
    if (!out.Commit(outputPath)) return FileOutcome::Failed(FileFault::CannotWrite);
    FileOutcome done;
    done.lines = done.changed = out.LineCount();
    done.unsounded = unsounded;
    return done;
}
