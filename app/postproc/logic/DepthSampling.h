// Water depth sampling: recorded depth files (fix lines "N..D..T..B..L..S..E..H..") read into
// records and track points, thinned to points spaced by a distance along the track, and written
// as a depth-sample file (*.zsm, one "seq,date,time,X,Y,depth,height" line per selected point)
// with a companion depth file ("<name>_E.dep") holding every record with its edited depth.
#pragma once

#include "MainGeodesy.h"
#include "PlatformCore.h"
#include "PostFileLines.h"

#include <functional>
#include <vector>

// One record of the input, its texts as read.
struct DepthRecord {
    int reserved = 0;
    int number = 0;
    CString date;
    CString time;
    CString latitude;   // hundredths of an arc-second
    CString longitude;
    CString depth;      // replaced by the edited depth before saving
    CString error;
    CString height;
};

// One track point per record (same index).
struct DepthTrackPoint {
    double step = 0.0;           // plane distance from the previous record's position, m
    double depth = 0.0;          // changed by dragging
    double x = 0.0;              // grid X with the fixed shift added
    double y = 0.0;              // grid Y with the fixed shift added
    double recordedDepth = 0.0;  // as read
    short editFlag = 0;          // 1 when the depth was edited
    short unsounded = 0;         // 1 when the record's "E" marks its depth as no sounding of its moment
    double time = 0.0;           // calendar seconds (local time)
    int sampled = 0;             // 1 when sampling selects the point
    int number = 0;              // fix number
};
static_assert(sizeof(DepthTrackPoint) == 64, "a track point is 64 bytes");

// Cuts a fix line at the first occurrence of each marker letter; a missing marker gives an empty
// field, and the fix number is read after "I" when the line has no "N".
DepthRecord ParseDepthRecord(const CString& line);
// Reads records until the end of the file, an empty line or a line beginning with a space.
// FALSE when the file cannot be opened. progress gets 0..100 from the file position.
BOOL ReadDepthRecords(const char* path, std::vector<DepthRecord>& records,
                      const std::function<void(int)>& progress = {});

// The record's date ("MM-DD-YYYY") and time ("hh:mm:ss") as local calendar seconds.
double RecordCalendarTime(const CString& date, const CString& time);
// The record's position on the project grid (height 0), without the fixed shift.
void GetRecordPosition(const CString& latitude, const CString& longitude, const CString& height, XYH* out);
// Track points of the records (none for fewer than two records); the fixed shifts of the
// measurement corrections are added to X and Y.
std::vector<DepthTrackPoint> BuildTrackPoints(const std::vector<DepthRecord>& records);

// The first point and every point whose run distance (from the first) reaches the next multiple
// of the interval; an unsounded point is never selected, the next sounded one takes its place.
// FALSE and nothing changed when there are no points or the interval is outside (0, 1000].
BOOL SelectSamples(std::vector<DepthTrackPoint>& points, double interval);

// The edited depths ("%.2f") into the records' depth texts.
void ApplyEditedDepths(std::vector<DepthRecord>& records, const std::vector<DepthTrackPoint>& points);
// The selected points as sample lines, written in one step, unsounded points left out; the outcome
// counts the lines and the unsounded points, or says that the file cannot be written.
postfile::FileOutcome WriteSampleRecords(const char* path, const std::vector<DepthRecord>& records,
                                         const std::vector<DepthTrackPoint>& points);
// Every record as a fix line, written in one step.
postfile::FileOutcome WriteDepthRecords(const char* path, const std::vector<DepthRecord>& records);
// The sample path before its first ".zsm" (found after the first character) followed by
// "_E.dep"; empty when the path holds no ".zsm".
CString CompanionDepthPath(const CString& samplePath);
// The opened depth path cut before its first ".dep" when that lies after the first character;
// empty otherwise.
CString DefaultSampleName(const CString& depthPath);

// The mapping of the sampling graph: time across, depth downwards.
struct SampleGraphScale {
    double viewStart = 0.0;  // time at the left edge, s
    double hScale = 40.0;    // seconds across the graph
    double vOffset = 0.0;    // depth at the top edge, m
    double vScale = 100.0;   // metres down the graph
};
POINT SampleGraphToScreen(const RECT& rect, const SampleGraphScale& scale, double time, double depth);
void SampleGraphFromScreen(const RECT& rect, const SampleGraphScale& scale, int x, int y, double* time, double* depth);
// First and one-past-last visible indices for a view starting at viewStart.
void SampleVisibleRange(const std::vector<DepthTrackPoint>& points, double viewStart, double hScale,
                        int* first, int* last);
