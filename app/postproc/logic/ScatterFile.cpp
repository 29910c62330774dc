/*
 * Turns depth and sample records into "x,y,level" lines and reads such lines back as points with
 * their level range. Both Append functions share one loop, AppendRecords, and differ in the
 * converter they hand it and in whether unsounded lines are filtered out. FileProgress serves the
 * writing and the reading side alike, deriving the bar position from the bytes consumed.
 */
#include "ScatterFile.h"

#include "AngleText.h"
#include "CommaField.h"
#include "DepthRecordText.h"
#include "DepthRowMark.h"
#include "ProjectCoordinates.h"

#include <cstdlib>

namespace {

// Progress of one reader: p0 + bytes read × 100 / length, told only when it moves.
class FileProgress {
public:
    // The file and the callback are held by reference, so both must outlive this object.
    FileProgress(CStdioFile& file, int p0, const ScatterProgressFn& fn)
        : m_file(file), m_p0(p0), m_fn(fn), m_length(file.GetLength()) {}
    void Step() {
        // Asking the file for its position costs a system call; a percent spans many lines.
        if (!m_fn || (++m_steps & 63) != 1) return;
        long long pos = m_p0;
        if (m_length > 0) pos += static_cast<long long>(m_file.GetPosition() * 100 / m_length);
        Tell(static_cast<int>(pos));
    }
    void Done() {
        if (m_fn) Tell(m_p0 + 100);
    }

private:
    void Tell(int pos) {
        // Repeated positions are swallowed here; starting from -1 lets a first position of 0
        // through.
        if (pos == m_last) return;
        m_last = pos;
        m_fn(pos);
    }
    CStdioFile& m_file;
    int m_p0;
    const ScatterProgressFn& m_fn;
    ULONGLONG m_length;
    int m_last = -1;
    unsigned m_steps = 0;
};

// The text strictly between two marker positions, both markers left out.
CString Between(const CString& line, int from, int to) {
    return line.Mid(from + 1, to - from - 1);
}

}  // namespace

int GetScatterFileKind(const char* path) {
    CString name(path);
    int slash = name.ReverseFind('\\');
    int slash2 = name.ReverseFind('/');
    if (slash2 > slash) slash = slash2;
    // The folder goes first, so a dot in a folder name is not taken for the start of an extension.
    name = name.Mid(slash + 1);
    int dot = name.ReverseFind('.');
    if (dot < 0) return kScatterKindNone;
    CString ext = name.Mid(dot);
    ext.MakeLower();
    if (ext == ".zsm") return kScatterKindSample;
    if (ext == ".dep" || ext == ".ss") return kScatterKindDepth;
    return kScatterKindNone;
}

BOOL DepthRecordToScatterLine(const CString& record, CString& scatterLine) {
    const int b = record.Find('B');
    const int l = record.Find('L');
    const int s = record.Find('S');
    const int e = record.Find('E');
    const int h = record.Find('H');
    // A missing marker has position -1. Once B is known to be present, each comparison catches
    // both a missing marker and one out of order.
    if (b < 0 || l < b || s < l || e < s || h < e) return FALSE;

    BLH wgs84(FixLineLatitude(Between(record, b, l)), FixLineLongitude(Between(record, l, s)), 0.0);
    XYH grid;
    Wgs84ToGrid(wgs84, &grid);
    const double depth = std::atof(Between(record, s, e));
    const double height = std::atof(record.Mid(h + 1));
    // The level is height minus depth: a height of 5.20 and a depth of 3.10 give 2.10.
    scatterLine.Format("%.4lf,%.4lf,%.2lf", grid.x, grid.y, height - depth);
    return TRUE;
}

BOOL SampleRecordToScatterLine(const CString& record, CString& scatterLine) {
    if (CountCommaFields(record) != 7) return FALSE;
    const double depth = std::atof(GetCommaField(record, 5));
    const double height = std::atof(GetCommaField(record, 6));
    // X and Y are copied as text, so they keep the digits of the record; only the level is
    // calculated and formatted.
    scatterLine = GetCommaField(record, 3) + "," + GetCommaField(record, 4) + ",";
    scatterLine.AppendFormat("%.2lf", height - depth);
    return TRUE;
}

namespace {

int AppendRecords(CStdioFile& out, const char* path, int p0, const ScatterProgressFn& progress,
                  BOOL (*convert)(const CString&, CString&), int* unsounded = nullptr) {
    CStdioFile in;
    if (!in.Open(path, CFile::modeRead | CFile::typeText)) return -1;
    FileProgress bar(in, p0, progress);
    CString line, point;
    int count = 0;
    if (unsounded) *unsounded = 0;
    while (in.ReadString(line)) {
        line.TrimRight('\r');
        // A line is counted only if it would have given a point, hence the trial conversion; its
        // result is thrown away. Headers and other unconvertible lines fall through to the test
        // below and are skipped uncounted.
        if (unsounded && DepthLineMark(line) != DepthMark::Sounded && convert(line, point)) {
            ++*unsounded;
            continue;
        }
        if (!convert(line, point)) continue;
        point += "\n";
        out.WriteString(point);
        ++count;
        bar.Step();
    }
    bar.Done();
    return count;
}

}  // namespace

int AppendDepthRecords(CStdioFile& out, const char* path, int p0, const ScatterProgressFn& progress,
                       int* unsounded) {
    int skipped = 0;
    // The counter is passed even when the caller wants no count, because a null pointer would
    // switch the filter off and let unsounded depths into the output.
    const int count = AppendRecords(out, path, p0, progress, &DepthRecordToScatterLine, &skipped);
    if (unsounded) *unsounded = skipped;
    return count;
}

int AppendSampleRecords(CStdioFile& out, const char* path, int p0, const ScatterProgressFn& progress) {
    return AppendRecords(out, path, p0, progress, &SampleRecordToScatterLine);
}

ScatterReadResult ReadScatterPoints(const char* path, std::vector<ScatterPoint>& points,
                                    const ScatterProgressFn& progress) {
    ScatterReadResult result;
    points.clear();
    CStdioFile in;
    if (!in.Open(path, CFile::modeRead | CFile::typeText)) return result;
    result.opened = TRUE;
    if (progress) progress(0);
    FileProgress bar(in, 0, progress);
    CString line;
    while (in.ReadString(line)) {
        line.TrimRight('\r');
        if (CountCommaFields(line) != 3) continue;
        ScatterPoint p;
        p.x = std::atof(GetCommaField(line, 0));
        p.y = std::atof(GetCommaField(line, 1));
        p.level = std::atof(GetCommaField(line, 2));
        // The first point sets both limits, replacing the start values; those stay when no line
        // qualifies, leaving the minimum above the maximum.
        if (points.empty()) {
            result.minLevel = result.maxLevel = p.level;
        } else {
            if (p.level <= result.minLevel) result.minLevel = p.level;
            if (p.level >= result.maxLevel) result.maxLevel = p.level;
        }
        points.push_back(p);
        bar.Step();
    }
    bar.Done();
    return result;
}
