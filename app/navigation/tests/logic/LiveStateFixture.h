// A clean live state, corrections and project for the processor tests: a WGS-84 grid with its
// central meridian at 117 E, no datum shift and no plane adjustments.
#pragma once

#include "PlaneGeometry.h"
#include "ProjectCoordinates.h"
#include "RealTimeProcessor.h"
#include "RealTimeState.h"
#include "ReviseParams.h"
#include "SoundParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// Keeps the points handed to the sink, so a test can check how many came and where they lie. A
// test may also push a point itself when it needs a track that is not empty before the first fix.
class TrackRecorder : public NavTrackSink {
public:
    INT_PTR GetTrackCount() const override { return static_cast<INT_PTR>(points.size()); }
    void AppendTrackPoint(double x, double y, double z) override { points.push_back({x, y, z}); }
    struct Point {
        double x, y, z;
    };
    std::vector<Point> points;
};

// The live state is global and outlives each test, so the fixture calls this both before and after
// a test. The project datum and the current system are not touched here; SetUp and TearDown handle
// those.
inline void ResetLiveState() {
    g_strLastGpsLine = g_strLatitude = g_strLongitude = "";
    g_dLatNmea = g_dLonNmea = 0.0;
    g_nFixQuality = g_nSatCount = 0;
    g_dHdop = g_dHeight = g_dPosX = g_dPosY = g_dSurfaceH = g_dSpeed = 0.0;
    g_dHeading = g_dSensorHeading = 0.0;
    g_bSensorHeading = 0;
    for (CString& s : g_strSatInfo) s = "";
    g_GpsFix1 = GpsFixRecord();
    g_GpsFix2 = GpsFixRecord();
    g_TracePoint = TracePoint();
    g_strLastPoseLine = g_strLastSounderLine = "";
    g_dDepth = g_dDepthLow = 0.0;
    g_nHeadingMode = 0;
    g_dManualHeading = 0.0;
    g_bHeadingCorr = 0;
    g_dHeadingCorr = 0.0;
    g_nFixNumber = 0;
    g_nGpsWork = 0;
    g_ReviseParams = ReviseParams();
    g_SoundParam = SoundParam();
    g_DoubleGpsGeometry = DoubleGpsGeometry();
}

class LiveStateTest : public ::testing::Test {
protected:
    // The current system is saved before anything replaces it, so that TearDown can put it back.
    // With an easting of 500000 on the central meridian, a grid point with y = 500000 lies at 117
    // E.
    void SetUp() override {
        m_savedSystem = vGetCurSystem();
        ResetLiveState();
        CDatum project;
        project.m_strL0 = "117";
        project.m_dE0 = 500000.0;
        g_ProjectDatum = project;
        g_nDatumTransType = 0;
        g_bFourParam = g_bElevFit = 0;
        SetSystem(project.GetSystemParameters());
        processor.SetTrack(&track);
    }
    void TearDown() override {
        ResetLiveState();
        g_ProjectDatum = CDatum();
        SetSystem(m_savedSystem);
    }

    // A GGA sentence (no checksum) whose position lands on the grid point (x, y).
    static std::string GgaAt(double x, double y, double altitude = 10.0, double separation = 0.0) {
        BLH p;
        // The processor adds altitude and separation to get the height, so the inverse conversion
        // starts from the same sum. The angles come back in radians and Gga wants degrees.
        GridToWgs84Blh(XYH(x, y, altitude + separation), &p);
        return Gga(p.B * 180 / M_PI, p.L * 180 / M_PI, altitude, separation);
    }
    // Writes signed degrees as NMEA degrees and minutes, with the sign moved into the hemisphere
    // letter: a latitude of -42.5 becomes 4230.000000000,S. Degrees take two digits for a latitude
    // and three for a longitude.
    static std::string Gga(double latDeg, double lonDeg, double altitude, double separation, int quality = 1) {
        auto nmea = [](double deg, int width) {
            const double a = std::fabs(deg);
            const int d = static_cast<int>(a);
            char text[64];
            std::snprintf(text, sizeof text, "%0*d%012.9f", width, d, (a - d) * 60.0);
            return std::string(text);
        };
        char line[256];
        // The time is the same in every sentence, so fixes made this way do not advance the clock.
        // A test that needs moving time replaces the text 120000.00.
        std::snprintf(line, sizeof line, "$GPGGA,120000.00,%s,%c,%s,%c,%d,09,0.9,%.3f,M,%.3f,M,,\r\n",
                      nmea(latDeg, 2).c_str(), latDeg < 0 ? 'S' : 'N', nmea(lonDeg, 3).c_str(), lonDeg < 0 ? 'W' : 'E',
                      quality, altitude, separation);
        return line;
    }

    RealTimeProcessor processor;
    TrackRecorder track;

private:
    SYSTEM_PARAMETERS m_savedSystem;
};
