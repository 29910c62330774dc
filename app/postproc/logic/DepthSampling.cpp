/*
 * Thins a recorded depth track to samples at a chosen spacing and maps it to a time and depth
 * graph. ReadDepthRecords gives the records, BuildTrackPoints makes one point for each of them,
 * and SelectSamples flags the points to keep. Records and points are matched by index from then
 * on, so neither list may be reordered or thinned alone. Edited depths live in the points until
 * ApplyEditedDepths copies them back; the writers take the depth from the records, so that call
 * has to come before them.
 */
#include "DepthSampling.h"

#include "AngleText.h"
#include "DepthRowMark.h"
#include "PlaneGeometry.h"
#include "ProjectCoordinates.h"
#include "ReviseParams.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

// The text between two marker positions; empty when either marker is missing.
CString Cut(const CString& line, int from, int to) {
    if (from < 0 || to < 0 || to <= from) return CString();
    return line.Mid(from + 1, to - from - 1);
}

// Casting a double outside the range of int is undefined, so values are held to a million either
// way; the negated test also catches NaN.
int ClampToInt(double v) {
    if (!(v > -1e6)) return -1000000;
    if (v > 1e6) return 1000000;
    return static_cast<int>(v);
}

}  // namespace

// Markers are the first occurrence of each letter. A missing one leaves the fields beside it
// empty, and an empty number reads as 0.
DepthRecord ParseDepthRecord(const CString& line) {
    DepthRecord r;
    int n = line.Find('N');
    // Lines led by "I" in place of "N" are read the same way.
    if (n < 0) n = line.Find('I');
    const int d = line.Find('D');
    const int t = line.Find('T');
    const int b = line.Find('B');
    const int l = line.Find('L');
    const int s = line.Find('S');
    const int e = line.Find('E');
    const int h = line.Find('H');
    r.number = std::atoi(Cut(line, n, d));
    r.date = Cut(line, d, t);
    r.time = Cut(line, t, b);
    r.latitude = Cut(line, b, l);
    r.longitude = Cut(line, l, s);
    r.depth = Cut(line, s, e);
    r.error = Cut(line, e, h);
    if (h >= 0) r.height = line.Mid(h + 1);
    return r;
}

// Appends to records without clearing them. FALSE means only that the file could not be opened; a
// file without records still gives TRUE.
BOOL ReadDepthRecords(const char* path, std::vector<DepthRecord>& records, const std::function<void(int)>& progress) {
    CStdioFile in;
    if (!in.Open(path, CFile::modeRead | CFile::typeText)) return FALSE;
    if (progress) progress(0);
    const ULONGLONG length = in.GetLength();
    int last = 0;
    CString line;
    while (in.ReadString(line)) {
        line.TrimRight('\r');
        // The first empty line, or one that starts with a space, ends the reading, and whatever
        // follows it is ignored.
        if (line.IsEmpty() || line[0] == ' ') break;
        records.push_back(ParseDepthRecord(line));
        if (progress && length > 0) {
            int pos = static_cast<int>(in.GetPosition() * 100 / length);
            if (pos != last) progress(last = pos);
        }
    }
    if (progress) progress(100);
    return TRUE;
}

// Cuts fixed places out of "mm-dd-yyyy" and "hh:mm:ss": for "03-15-2021", Right(7) is "15-2021"
// and its Left(2) the day. The result is in seconds, read as local time, with -1 leaving daylight
// saving for mktime to settle.
double RecordCalendarTime(const CString& date, const CString& time) {
    std::tm tm{};
    tm.tm_year = std::atoi(date.Right(4)) - 1900;
    tm.tm_mon = std::atoi(date.Left(2)) - 1;
    tm.tm_mday = std::atoi(date.Right(7).Left(2));
    tm.tm_hour = std::atoi(time.Left(2));
    tm.tm_min = std::atoi(time.Right(5).Left(2));
    tm.tm_sec = std::atoi(time.Right(2));
    tm.tm_isdst = -1;
    return static_cast<double>(std::mktime(&tm));
}

void GetRecordPosition(const CString& latitude, const CString& longitude, const CString& /*height*/, XYH* out) {
    BLH wgs84(FixLineLatitude(latitude), FixLineLongitude(longitude), std::atof("0.0"));
    Wgs84ToGrid(wgs84, out);
}

// Fewer than two records make no track and give an empty list; otherwise point i belongs to record
// i.
std::vector<DepthTrackPoint> BuildTrackPoints(const std::vector<DepthRecord>& records) {
    std::vector<DepthTrackPoint> points;
    if (records.size() < 2) return points;
    points.reserve(records.size());
    for (const DepthRecord& r : records) {
        DepthTrackPoint p;
        p.time = RecordCalendarTime(r.date, r.time);
        XYH grid;
        GetRecordPosition(r.latitude, r.longitude, r.height, &grid);
        // The fixed offset is the same for each point, so it moves the track without changing the
        // steps.
        p.x = grid.x + g_ReviseParams.dFixedDx;
        p.y = grid.y + g_ReviseParams.dFixedDy;
        // The first point is measured against itself, which makes its step 0.
        const DepthTrackPoint& prev = points.empty() ? p : points.back();
        p.step = Distance(prev.x, prev.y, p.x, p.y);
        // recordedDepth keeps the value from the file beside depth, the one ApplyEditedDepths
        // writes back.
        p.depth = p.recordedDepth = std::atof(r.depth);
        p.editFlag = 0;
        p.unsounded = IsSoundedDepthRow(r.error) ? 0 : 1;
        p.sampled = 0;
        p.number = r.number;
        points.push_back(p);
    }
    return points;
}

// Flags the first sounded point, then the first sounded one at or beyond each threshold.
// Thresholds are multiples of the interval along the track, not distances from the last sample, so
// overshoot does not add up. With interval 10 and runs of 0, 4, 8, 12 and 21, the points at 0, 12
// and 21 are taken, and the threshold goes 10, 20, 30.
BOOL SelectSamples(std::vector<DepthTrackPoint>& points, double interval) {
    if (points.empty() || !(interval > 0.0) || interval > 1000.0) return FALSE;
    double run = 0.0, threshold = interval;
    bool started = false;
    for (size_t i = 0; i < points.size(); ++i) {
        // Steps to unsounded points count too: if one stands at 12, the threshold stays at 10 and
        // a sounded point at 15 is taken instead.
        if (i > 0) run += points[i].step;
        if (points[i].unsounded) {
            points[i].sampled = 0;
        } else if (!started || run >= threshold) {
            points[i].sampled = 1;
            started = true;
            // A jump of many intervals goes straight to the last threshold below the run.
            if ((run - threshold) / interval > 1e6) threshold = interval * std::floor(run / interval);
            while (threshold <= run) threshold += interval;
        } else {
            points[i].sampled = 0;
        }
    }
    return TRUE;
}

// Only points with editFlag 1 are rewritten, so the other records keep their depth text exactly as
// read.
void ApplyEditedDepths(std::vector<DepthRecord>& records, const std::vector<DepthTrackPoint>& points) {
    const size_t n = std::min(records.size(), points.size());
    for (size_t i = 0; i < n; ++i)
        if (points[i].editFlag == 1) records[i].depth.Format("%.2f", points[i].depth);
}

// Written samples are numbered anew from 1, with the shifted grid position from the point and the
// depth text from the record. The unsounded count covers all the paired points, not just those due
// for sampling.
postfile::FileOutcome WriteSampleRecords(const char* path, const std::vector<DepthRecord>& records,
                                         const std::vector<DepthTrackPoint>& points) {
    postfile::TextWriter out;
    int sequence = 0;
    const size_t n = std::min(records.size(), points.size());
    CString line;
    int unsounded = 0;
    for (size_t i = 0; i < n; ++i) {
        if (points[i].unsounded) ++unsounded;
        if (!points[i].sampled || points[i].unsounded) continue;
        const DepthRecord& r = records[i];
        line.Format("%d,", ++sequence);
        line += r.date + "," + r.time + ",";
        line.AppendFormat("%.4lf,%.4lf,", points[i].x, points[i].y);
        line += r.depth;
        line.AppendFormat(",%.2f", std::atof(r.height));
        out.WriteLine(line);
    }
    if (!out.Commit(path)) return postfile::FileOutcome::Failed(postfile::FileFault::CannotWrite);
    postfile::FileOutcome done;
    done.lines = out.LineCount();
    done.unsounded = unsounded;
    return done;
}

// Puts a record back into the letter form that ParseDepthRecord reads. The number has passed
// through an int, so "N007" comes back as "N7".
postfile::FileOutcome WriteDepthRecords(const char* path, const std::vector<DepthRecord>& records) {
    postfile::TextWriter out;
    CString line;
    for (const DepthRecord& r : records) {
        line.Format("N%d", r.number);
        line += "D" + r.date + "T" + r.time + "B" + r.latitude + "L" + r.longitude + "S" + r.depth + "E" + r.error +
                "H" + r.height;
        out.WriteLine(line);
    }
    if (!out.Commit(path)) return postfile::FileOutcome::Failed(postfile::FileFault::CannotWrite);
    postfile::FileOutcome done;
    done.lines = out.LineCount();
    return done;
}

// Cuts at the first ".zsm", matching case: "line1.zsm" gives "line1_E.dep". A name without it, or
// with nothing before it, gives an empty path.
CString CompanionDepthPath(const CString& samplePath) {
    int at = samplePath.Find(".zsm");
    if (at < 1) return CString();
    return samplePath.Left(at) + "_E.dep";
}

CString DefaultSampleName(const CString& depthPath) {
    int at = depthPath.Find(".dep");
    if (at < 1) return CString();
    return depthPath.Left(at);
}

// hScale and vScale are the time and depth spans of the whole rectangle. With left 0, width 500,
// viewStart 100 and hScale 50, time 110 lands at x 100; greater depths lie lower on the screen.
POINT SampleGraphToScreen(const RECT& rect, const SampleGraphScale& scale, double time, double depth) {
    const double width = rect.right - rect.left, height = rect.bottom - rect.top;
    POINT p;
    p.x = rect.left + ClampToInt((time - scale.viewStart) * width / scale.hScale);
    p.y = rect.top + ClampToInt((depth - scale.vOffset) * height / scale.vScale);
    return p;
}

// The inverse mapping: x 100 in the same view gives time 110 again. Either result pointer may be
// null, and an empty rectangle divides by 1 instead of 0.
void SampleGraphFromScreen(const RECT& rect, const SampleGraphScale& scale, int x, int y, double* time, double* depth) {
    const double width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (time) *time = (x - rect.left) * scale.hScale / (width > 0 ? width : 1.0) + scale.viewStart;
    if (depth) *depth = (y - rect.top) * scale.vScale / (height > 0 ? height : 1.0) + scale.vOffset;
}

// Needs points in time order. last is one past the first point at or beyond the right edge, so a
// line can be drawn out of view; first is at least 1, so the point before it exists. Times 0, 10,
// 20, 30, 40 with viewStart 10 and hScale 15 give first 1 and last 4.
void SampleVisibleRange(const std::vector<DepthTrackPoint>& points, double viewStart, double hScale, int* first,
                        int* last) {
    const int count = static_cast<int>(points.size());
    int f = count;
    for (int i = 0; i < count; ++i)
        if (points[static_cast<size_t>(i)].time >= viewStart) {
            f = i;
            break;
        }
    int l = count;
    for (int i = 0; i < count; ++i)
        if (points[static_cast<size_t>(i)].time >= viewStart + hScale) {
            l = i + 1;
            break;
        }
    *first = std::max(f, 1);
    *last = l;
}
