// The chart view's record processors as logic without windows: GNSS sentences of one or two
// antennas, heading and attitude records and echo-sounder records into the live navigation state
// (RealTimeState.h).
// The view owns one processor and delegates its ProcessGpsSentence, ProcessHeadingSentence and
// ProcessSounderRecord to it; its settings loader fills the three speed and course settings.
#pragma once

#include "NmeaSentence.h"
#include "PlatformCore.h"

#include <string_view>

// Where the position processor appends the ship's track points (the document's track).
class NavTrackSink {
public:
    virtual ~NavTrackSink() = default;
    virtual INT_PTR GetTrackCount() const = 0;
    virtual void AppendTrackPoint(double x, double y, double z) = 0;
};

// A speed in metres per second in a speed unit of "VUnits" (0 m/s, 1 km/h, 2 and 3 knots), and back.
double SpeedInUnit(double metresPerSecond, int unit);
double SpeedInMetresPerSecond(double speed, int unit);

class RealTimeProcessor {
public:
    // One receiver sentence: GGA updates the fix, grid position, course, heading, speed and
    // track; GSV the satellite texts; others only g_strLastGpsLine. 0 when a GGA gave no
    // position (or was damaged), so that no fix is recorded; 1 otherwise.
    int ProcessGpsSentence(const CString& sentence);
    // The same for a record read in place (the GPS assembler's Record()).
    int ProcessGpsRecord(std::string_view record);
    // The second antenna's GGA (double GPS, on the attitude port; talkers GP and GN): with keep its
    // fix and grid position go to g_GpsFix2, read as the first antenna's are. FALSE for a damaged
    // GGA or one without a position, TRUE otherwise.
    BOOL ProcessSecondGps(const CString& sentence, bool keep);
    // One heading or attitude record: the sensor heading of HDT, HDG and HDM sentences ("$G..",
    // "$H.."), field 1 of "$C.." records and field 3 of proprietary "$P.." records.
    void ProcessHeadingSentence(CString record);
    void ProcessHeadingRecord(CString record) { ProcessHeadingSentence(record); }
    // One echo-sounder record by g_SoundParam (built-in layouts or the user format).
    void ProcessSounderRecord(CString record);

    void SetTrack(NavTrackSink* track) { m_pTrack = track; }
    // The last GGA read with a position.
    const GgaFix& LastGga() const { return m_lastGga; }
    // A GGA has given a position since the processor was made or last forgot it.
    bool HasPosition() const { return m_bHavePrevious; }
    // Forgets the position and what is derived from it (after demo mode moved the boat elsewhere):
    // until the next GGA there is no position, and the course and the speed start afresh from it.
    void ForgetPosition();
    // The project's grid changed (another project, another coordinate system): the last fix is
    // placed in the new grid at once, as the next fix would be, and the course and speed start
    // afresh from it rather than from a position of the old grid.
    void RegridLastFix();

    // The three settings below as "Other settings" gives them on OK: they act from the next fix
    // on, and the speed shown so far is given in the new unit at once.
    void SetSpeedAndCourse(int speedFixes, int speedUnit, double courseStep);

    // View settings of section "Global Setting".
    int m_nSpeedSeconds = 5;     // "VFreq": seconds per speed calculation (fixes, for fixes without a time)
    int m_nSpeedUnit = 1;        // "VUnits": 0 m/s, 1 km/h, 2 and 3 knots
    double m_dCourseStep = 3.0;  // "CFreq": least distance run for a new course, m

private:
    int ReadGpsSentence(std::string_view text);
    void ProcessGga(const NmeaFieldViews& s, int& result);
    void ProcessGsv(const NmeaFieldViews& s);

    NavTrackSink* m_pTrack = nullptr;
    GgaFix m_lastGga;
    GgaFix m_lastSecondGga;  // the second antenna's, in double-GPS work
    bool m_bHaveSecond = false;
    bool m_bHavePrevious = false;
    double m_dPrevX = 0.0, m_dPrevY = 0.0;  // where the course was last taken, after the fixed shift
    double m_dCourse = 0.0;
    int m_nSpeedCounter = 0;
    double m_dWindowX = 0.0, m_dWindowY = 0.0;  // first position of the speed window
    long long m_nWindowTimeMs = -1;             // its fix's time of day, -1 when it had none
    long long m_nLastTimeMs = -1;               // the time of day of the last fix
    long long m_nFixIntervalMs = 0;             // between the last two fixes with times
};

// The demo boat's grid point (north, east, the fixed shift included) as the live position's texts
// and numbers (g_strLatitude, g_strLongitude, g_dLatNmea, g_dLonNmea), so that a fix recorded in
// demo mode holds the simulated boat's own position.
void TakeDemoPosition(double north, double east);
