/*
 * Reads section records from a profile file, then pairs them by name to sum volumes and lays out
 * the results as report text. The area of a section is gathered while its samples stream past, so
 * no sample is kept after reading. The list from ReadSectionRecords feeds ComputeTotalVolume,
 * which looks up each record's neighbour in that same list.
 */
#include "SectionVolume.h"

#include "CommaField.h"

#include <cmath>
#include <cstdlib>

namespace {

const char* const kSeparator = "------------------------------------------\r\n";

// Serves both a record's next field and the name of a lookup result, so an empty record from a
// failed search counts as none.
bool IsNone(const CString& name) { return name.IsEmpty() || name == "NULL"; }

double PlaneDistance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

}  // namespace

BOOL ReadSectionRecords(const char* path, std::list<secInfo>& records, const std::function<void(int)>& progress) {
    CStdioFile in;
    if (!in.Open(path, CFile::modeRead | CFile::typeText)) return FALSE;
    records.clear();
    if (progress) progress(0);
    const ULONGLONG length = in.GetLength();
    int lastPos = 0;

    CString line;
    while (in.ReadString(line)) {
        if (line.Find("<section>") < 0) continue;
        secInfo record;
        CString head;
        if (!in.ReadString(head)) break;
        // A carriage return left on the line would stay in its last field; a next name ending in
        // one would match no record.
        head.TrimRight('\r');
        record.name = GetCommaField(head, 0);
        record.next = GetCommaField(head, 8);
        record.fromX = std::atof(GetCommaField(head, 1));
        record.fromY = std::atof(GetCommaField(head, 2));
        record.toX = std::atof(GetCommaField(head, 4));
        record.toY = std::atof(GetCommaField(head, 5));

        double area = 0.0, prevX = 0.0, prevY = 0.0, prevLevel = 0.0;
        int count = 0;
        bool closed = false;
        while (in.ReadString(line)) {
            if (line.Find("</section>") >= 0) {
                closed = true;
                break;
            }
            line.TrimRight('\r');
            double x = std::atof(GetCommaField(line, 0));
            double y = std::atof(GetCommaField(line, 1));
            double level = std::atof(GetCommaField(line, 2));
            // One trapezoid per pair of neighbouring samples, so the first sample adds nothing.
            // Levels 2 and 4 at 5 apart add 5 * (2 + 4) / 2 = 15.
            if (count > 0) area += PlaneDistance(x, y, prevX, prevY) * (prevLevel + level) / 2.0;
            prevX = x;
            prevY = y;
            prevLevel = level;
            ++count;
            if (progress && length > 0) {
                int pos = static_cast<int>(in.GetPosition() * 100 / length);
                // Told only when the whole percentage changes, not for every sample.
                if (pos != lastPos) progress(lastPos = pos);
            }
        }
        // A section cut off by the end of the file is dropped, while those already closed stay in
        // the list and the result is still TRUE.
        if (!closed) break;
        record.area = area;
        records.push_front(record);
    }
    if (progress) progress(100);
    return TRUE;
}

secInfo FindSectionRecord(const std::list<secInfo>& records, const CString& name) {
    // Records are pushed to the front on reading, so of two sections with one name the later in
    // the file is found.
    for (const secInfo& r : records)
        if (r.name == name) return r;
    return secInfo();
}

double SegmentVolume(const secInfo& a, const secInfo& b) {
    const double dFrom = PlaneDistance(a.fromX, a.fromY, b.fromX, b.fromY);
    const double dTo = PlaneDistance(a.toX, a.toY, b.toX, b.toY);
    // Areas 10 and 20 with end distances 4 and 6 give 15 * 5 = 75.
    return ((a.area + b.area) / 2.0) * ((dFrom + dTo) / 2.0);
}

double ComputeTotalVolume(const std::list<secInfo>& records, const std::function<void(int)>& progress) {
    if (progress) progress(0);
    double total = 0.0;
    const long long n = static_cast<long long>(records.size());
    long long k = 0;
    for (const secInfo& r : records) {
        ++k;
        if (progress) progress(static_cast<int>(100 * k / n));
        if (IsNone(r.next)) continue;
        secInfo s = FindSectionRecord(records, r.next);
        // A next name that matches no record adds nothing to the total.
        if (IsNone(s.name)) continue;
        total += SegmentVolume(r, s);
    }
    if (progress) progress(100);
    return total;
}

CString VolumeReportGreeting() {
    return CString("Please select the file\r\n\r\n") + kSeparator;
}

CString VolumeReportSections(const std::list<secInfo>& records) {
    CString text;
    for (const secInfo& r : records) {
        text += "name:" + r.name + "\r\n";
        text.AppendFormat("area:%.2f\r\n", r.area);
        text.AppendFormat("from: %.4lf, %.4lf\r\n", r.fromX, r.fromY);
        text.AppendFormat("to    : %.4lf, %.4lf\r\n", r.toX, r.toY);
        text += "next:" + r.next + "\r\n";
        text += kSeparator;
    }
    return text;
}

CString VolumeReportTotal(double total) {
    CString text;
    text.Format("Total Volume =\t%.4lf\r\n", total);
    return text + kSeparator;
}
