#include "RealTimeProcessor.h"

#include "AngleText.h"
#include "LiveFreshness.h"
#include "PlaneGeometry.h"
#include "PoseFormat.h"
#include "ProjectCoordinates.h"
#include "RealTimeState.h"
#include "ReviseParams.h"
#include "SoundParam.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kMaxCourseDistance = 300.0;
constexpr double kMaxSpeed = 1000.0;  // metres per second
constexpr long long kDayMs = 86400000;

// Milliseconds from one fix's time of day to a later one's (over midnight as well); -1 when
// either has no time or the later one lies before the first (a receiver that started again).
long long ElapsedMs(long long from, long long to) {
    if (from < 0 || to < 0) return -1;
    long long d = to - from;
    if (d < -kDayMs / 2) d += kDayMs;
    return d < 0 ? -1 : d;
}

// An NMEA angle (d)ddmm.mmmm in radians, read as its angle text "D:M:S.sssss" reads: seconds
// rounded to five decimals, seconds that round to 60 carried into the minutes.
double NmeaAngleRadians(double nmea, bool negative) {
    int degrees = static_cast<int>(std::trunc(nmea / 100.0));
    int minutes = static_cast<int>(std::trunc(nmea - 100.0 * degrees));
    double seconds = (nmea - 100.0 * degrees - minutes) * 60.0;
    const double scaled = seconds * 1e5;
    double units = std::round(scaled);
    if (std::fabs(std::fabs(scaled - std::floor(scaled)) - 0.5) < 1e-6) {
        // Close to half a unit: round as the text does.
        char text[64];
        std::snprintf(text, sizeof text, "%.5f", seconds);
        units = std::round(std::strtod(text, nullptr) * 1e5);
    }
    if (units >= 60.0 * 1e5) {
        units = 0.0;
        if (++minutes == 60) {
            minutes = 0;
            ++degrees;
        }
    }
    seconds = units / 1e5;
    const double value = (degrees + minutes / 60.0 + seconds / 3600.0) * kPi / 180.0;
    return negative ? -value : value;
}

// Short texts compared without a library call.
bool SameText(const std::string& a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool IsWgs84Ellipsoid(const SYSTEM_PARAMETERS& p) {
    return p.dA == 6378137.0 && p.dAProj == 6378137.0 && p.dF == 0.0033528106647429845;
}

// WGS-84 to the project grid. Without a datum shift on a WGS-84 project the geodetic position
// is the local one, and the round trip through geocentric coordinates is left out.
void WgsToGrid(BLH wgs84, XYH* grid) {
    const CDatum& d = g_ProjectDatum;
    const bool noTranslation = d.m_dDx == 0.0 && d.m_dDy == 0.0 && d.m_dDz == 0.0;
    const bool noRotation = d.m_dEx == 0.0 && d.m_dEy == 0.0 && d.m_dEz == 0.0 && d.m_dK == 0.0;
    const bool noShift = g_nDatumTransType == 0 || (noTranslation && (g_nDatumTransType == 1 || noRotation));
    if (noShift && IsWgs84Ellipsoid(vGetCurSystem())) LocalBlhToGrid(wgs84, grid);
    else Wgs84ToGrid(wgs84, grid);
}

// The project grid position of a GGA's fix at its ellipsoidal height: the geodetic position as
// the angle texts give it (seconds to five decimals).
XYH GgaGrid(const GgaFix& fix) {
    const double b = NmeaAngleRadians(std::fabs(fix.dLatNmea), fix.bSouth);
    const double l = NmeaAngleRadians(std::fabs(fix.dLonNmea), fix.bWest);
    XYH grid;
    WgsToGrid(BLH(b, l, fix.dAltitude + fix.dGeoidSep), &grid);
    return grid;
}

}  // namespace

// ------------------------------------------------------------------------------ positions

int RealTimeProcessor::ProcessGpsSentence(const CString& sentence) {
    g_strLastGpsLine = sentence;
    return ReadGpsSentence(std::string_view(sentence.str()));
}

int RealTimeProcessor::ProcessGpsRecord(std::string_view record) {
    g_strLastGpsLine.str().assign(record.data(), record.size());
    return ReadGpsSentence(record);
}

int RealTimeProcessor::ReadGpsSentence(std::string_view text) {
    size_t body = 0;  // before the checksum, a line end or a zero byte
    switch (NmeaSentence::Check(text, &body)) {
        case NmeaSentence::notNmea: return 1;
        case NmeaSentence::badChecksum: return 0;  // damaged: nothing of it is taken
        case NmeaSentence::ok: break;
    }
    // Only "$GPGGA", "$GNGGA", "$GPGSV" and "$GNGSV" are read further (the first field exactly).
    const char* p = text.data();
    if (body < 6 || p[1] != 'G' || (p[2] != 'P' && p[2] != 'N')) return 1;
    if (body > 6 && p[6] != ',') return 1;
    const bool gga = p[3] == 'G' && p[4] == 'G' && p[5] == 'A';
    if (!gga && !(p[3] == 'G' && p[4] == 'S' && p[5] == 'V')) return 1;
    NmeaFieldViews s;
    NmeaFieldViews::Split(text.substr(0, body), s);
    int result = 1;
    if (gga) ProcessGga(s, result);
    else ProcessGsv(s);
    return result;
}

BOOL RealTimeProcessor::ProcessSecondGps(const CString& sentence, bool keep) {
    // Read by its commas, so that the hemisphere letters S and W keep their fields (and signs).
    GgaFix fix;
    switch (ParseGgaSentence(sentence, fix)) {
        case GgaParse::notGga: return TRUE;
        case GgaParse::position: break;
        default: return FALSE;
    }
    if (!keep) return TRUE;
    m_lastSecondGga = fix;
    m_bHaveSecond = true;
    const XYH grid = GgaGrid(fix);
    g_GpsFix2.dLatitude = fix.dLatNmea;
    g_GpsFix2.dLongitude = fix.dLonNmea;
    g_GpsFix2.dHeight = fix.dAltitude + fix.dGeoidSep;
    g_GpsFix2.nSatellites = fix.nSatellites;
    g_GpsFix2.nQuality = fix.nQuality;
    g_GpsFix2.dHdop = fix.dHdop;
    g_GpsFix2.dX = grid.x + g_ReviseParams.dFixedDx;
    g_GpsFix2.dY = grid.y + g_ReviseParams.dFixedDy;
    g_GpsFix2.dH = grid.h;
    return TRUE;
}

void RealTimeProcessor::ProcessGsv(const NmeaFieldViews& s) {
    double number = 0.0;
    if (!ParseNmeaNumber(s[2], number)) return;
    const int message = static_cast<int>(number);
    if (message < 1 || message > 3 || message != number) return;  // satellites 13 and up are not kept
    const int first = 16 * (message - 1);
    for (size_t i = 0; i < 16; ++i) {
        // Mostly as they were a second ago: only a changed text is written.
        std::string& kept = g_strSatInfo[first + static_cast<int>(i)].str();
        const std::string_view field = s[4 + i];
        if (!SameText(kept, field)) kept.assign(field.data(), field.size());
    }
}

void RealTimeProcessor::ProcessGga(const NmeaFieldViews& s, int& result) {
    GgaFix fix;
    const GgaParse parsed = ParseGgaFields(s, fix);
    if (parsed == GgaParse::malformed) {
        result = 0;
        return;
    }
    // The texts and numbers keep their hemisphere as a sign.
    g_strLatitude = fix.bSouth && !fix.strLatitude.IsEmpty() ? "-" + fix.strLatitude : fix.strLatitude;
    g_dLatNmea = fix.dLatNmea;
    if (g_dLatNmea == 0.0) {
        result = 0;
        return;
    }
    g_strLongitude = fix.bWest && !fix.strLongitude.IsEmpty() ? "-" + fix.strLongitude : fix.strLongitude;
    g_dLonNmea = fix.dLonNmea;
    if (g_dLonNmea == 0.0) {
        result = 0;
        return;
    }
    m_lastGga = fix;

    g_nFixQuality = fix.nQuality;
    g_nSatCount = fix.nSatellites;
    g_dHdop = fix.dHdop;
    g_dHeight = fix.dAltitude + fix.dGeoidSep;

    const XYH grid = GgaGrid(fix);

    const double x = grid.x + g_ReviseParams.dFixedDx;
    const double y = grid.y + g_ReviseParams.dFixedDy;
    const double surface = grid.h - g_ReviseParams.dAntennaHeight;
    if (!m_bHavePrevious) {
        m_dPrevX = x;
        m_dPrevY = y;
        m_bHavePrevious = true;
    }

    // Course: from where it was last taken, once the boat has run the course step from there, so
    // that fixes closer together than the step (a fast receiver) still give it. A jump beyond
    // the longest step keeps the course and takes it anew from the new place.
    if (g_nGpsWork == 3) {
        m_dCourse = Azimuth(g_dPosX, g_dPosY, g_TracePoint.dX, g_TracePoint.dY);
        g_dSensorHeading = m_dCourse;
        m_dPrevX = x;
        m_dPrevY = y;
    } else {
        if (m_dCourseStep > kMaxCourseDistance || m_dCourseStep < 0.01) m_dCourseStep = 0.01;
        const double d = Distance(m_dPrevX, m_dPrevY, x, y);
        if (d >= m_dCourseStep && d <= kMaxCourseDistance) m_dCourse = Azimuth(m_dPrevX, m_dPrevY, x, y);
        if (d >= m_dCourseStep) {
            m_dPrevX = x;
            m_dPrevY = y;
        }
    }

    // Heading by its source; the correction applies to a heading taken anew, so an unknown mode
    // that keeps the heading does not add it again on every fix.
    double heading = g_dHeading;
    bool taken = true;
    switch (g_nHeadingMode) {
        case 0: heading = g_bSensorHeading ? g_dSensorHeading : m_dCourse; break;
        case 1: heading = m_dCourse; break;
        case 2: heading = g_dSensorHeading; break;
        case 3: heading = g_dManualHeading; break;
        default: taken = false; break;
    }
    if (taken && g_bHeadingCorr) heading += g_dHeadingCorr;
    g_dHeading = heading;
    g_ReviseParams.dCompass = heading;

    // Speed over a window of m_nSpeedSeconds seconds of the fixes' own time stamps: the distance
    // run over the time between the window's first and last fix, whatever the receiver's rate.
    // The window ends at the fix nearest to its length (within half a fix interval); fixes without
    // a time, or all of one time, count as a second each.
    const long long since = ElapsedMs(m_nLastTimeMs, fix.nTimeMs);
    if (since > 0) m_nFixIntervalMs = since;
    m_nLastTimeMs = fix.nTimeMs;
    if (g_nFixNumber != 0 && m_pTrack && m_pTrack->GetTrackCount() >= 1 && m_nSpeedSeconds > 0) {
        if (m_nSpeedCounter == 0) {
            m_dWindowX = x;
            m_dWindowY = y;
            m_nWindowTimeMs = fix.nTimeMs;
        }
        const long long elapsed = ElapsedMs(m_nWindowTimeMs, fix.nTimeMs);
        bool full = false;
        if (m_nSpeedCounter == 0) full = false;
        else if (elapsed > 0) full = elapsed + m_nFixIntervalMs / 2 >= 1000LL * m_nSpeedSeconds;
        else full = m_nSpeedCounter >= m_nSpeedSeconds;
        if (full) {
            const double seconds = elapsed > 0 ? elapsed / 1000.0 : m_nSpeedSeconds;
            const double v = Distance(m_dWindowX, m_dWindowY, x, y) / seconds;
            if (v <= kMaxSpeed) {
                g_dSpeed = SpeedInUnit(v, m_nSpeedUnit);
                g_LiveFresh.speed.Measured();
            }
            m_nSpeedCounter = 0;
        } else {
            ++m_nSpeedCounter;
        }
    }

    // Measuring point.
    if (g_nGpsWork == 3) {
        g_GpsFix1.dLatitude = fix.dLatNmea;
        g_GpsFix1.dLongitude = fix.dLonNmea;
        g_GpsFix1.dHeight = g_dHeight;
        g_GpsFix1.nSatellites = fix.nSatellites;
        g_GpsFix1.nQuality = fix.nQuality;
        g_GpsFix1.dHdop = fix.dHdop;
        g_GpsFix1.dX = x;
        g_GpsFix1.dY = y;
        g_GpsFix1.dH = grid.h;
        ComputeTargetPoint1(x, y, g_GpsFix2.dX, g_GpsFix2.dY, &g_dPosX, &g_dPosY);
    } else {
        const double h = g_dHeading * kPi / 180.0;
        const double dx = g_ReviseParams.dAntennaDx, dy = g_ReviseParams.dAntennaDy;
        g_dPosX = x + dy * std::cos(h) - dx * std::sin(h);
        g_dPosY = y + dx * std::cos(h) + dy * std::sin(h);
    }
    g_dSurfaceH = surface;
    if (m_pTrack) m_pTrack->AppendTrackPoint(g_dPosX, g_dPosY, g_dSurfaceH);
    g_LiveFresh.position.Measured();
}

void RealTimeProcessor::ForgetPosition() {
    m_bHavePrevious = false;
    m_nSpeedCounter = 0;
    m_nLastTimeMs = -1;
}

void TakeDemoPosition(double north, double east) {
    BLH wgs84;
    GridToWgs84Blh(XYH(north - g_ReviseParams.dFixedDx, east - g_ReviseParams.dFixedDy, 0.0), &wgs84);
    // (d)ddmm.mmmmmmm: a ten-millionth of a minute is well below the fix line's hundredth of an
    // arc-second.
    auto nmea = [](double radians, int width, CString& text, double& number) {
        const long long units = std::llround(std::fabs(radians) * 180.0 / kPi * 60.0 * 1e7);
        const long long degrees = units / (60LL * 10000000LL);
        const double minutes = static_cast<double>(units - degrees * 60LL * 10000000LL) / 1e7;
        text.Format("%s%0*lld%010.7f", radians < 0 ? "-" : "", width, degrees, minutes);
        number = std::atof(text);
    };
    nmea(wgs84.B, 2, g_strLatitude, g_dLatNmea);
    nmea(wgs84.L, 3, g_strLongitude, g_dLonNmea);
}

void RealTimeProcessor::RegridLastFix() {
    if (!m_bHavePrevious) return;
    const XYH grid = GgaGrid(m_lastGga);
    const double x = grid.x + g_ReviseParams.dFixedDx;
    const double y = grid.y + g_ReviseParams.dFixedDy;
    m_dPrevX = x;
    m_dPrevY = y;
    m_nSpeedCounter = 0;  // a speed window never spans two grids
    if (g_nGpsWork == 3) {
        g_GpsFix1.dX = x;
        g_GpsFix1.dY = y;
        g_GpsFix1.dH = grid.h;
        if (m_bHaveSecond) {
            const XYH second = GgaGrid(m_lastSecondGga);
            g_GpsFix2.dX = second.x + g_ReviseParams.dFixedDx;
            g_GpsFix2.dY = second.y + g_ReviseParams.dFixedDy;
            g_GpsFix2.dH = second.h;
        }
        ComputeTargetPoint1(x, y, g_GpsFix2.dX, g_GpsFix2.dY, &g_dPosX, &g_dPosY);
    } else {
        const double h = g_dHeading * kPi / 180.0;
        const double dx = g_ReviseParams.dAntennaDx, dy = g_ReviseParams.dAntennaDy;
        g_dPosX = x + dy * std::cos(h) - dx * std::sin(h);
        g_dPosY = y + dx * std::cos(h) + dy * std::sin(h);
    }
    g_dSurfaceH = grid.h - g_ReviseParams.dAntennaHeight;
}

double SpeedInUnit(double metresPerSecond, int unit) {
    switch (unit) {
        case 0: return metresPerSecond;
        case 1: return metresPerSecond * 3.6;
        default: return metresPerSecond * 3.6 / 1.852;
    }
}

double SpeedInMetresPerSecond(double speed, int unit) { return speed / SpeedInUnit(1.0, unit); }

void RealTimeProcessor::SetSpeedAndCourse(int speedFixes, int speedUnit, double courseStep) {
    if (speedUnit != m_nSpeedUnit) g_dSpeed = SpeedInUnit(SpeedInMetresPerSecond(g_dSpeed, m_nSpeedUnit), speedUnit);
    // Another count starts a speed window of its own.
    if (speedFixes != m_nSpeedSeconds) m_nSpeedCounter = 0;
    m_nSpeedSeconds = speedFixes;
    m_nSpeedUnit = speedUnit;
    m_dCourseStep = courseStep;
}

// ------------------------------------------------------------------------------- heading

void RealTimeProcessor::ProcessHeadingSentence(CString record) {
    g_strLastPoseLine = record;
    if (record.GetLength() < 2 || record.GetAt(0) != '$') return;
    NmeaSentence s;
    if (NmeaSentence::Split(record, s) == NmeaSentence::badChecksum) return;

    CPoseFormat fields;
    fields.m_strText = record;
    CString text;
    switch (record.GetAt(1)) {
        case 'C': text = fields.GetField(1); break;
        case 'G':
        case 'H': {
            // Only heading sentences carry a heading in field 1.
            const CString id = fields.GetField(0);
            const CString type = id.GetLength() == 5 ? id.Mid(2) : CString();
            if (type != "HDT" && type != "HDG" && type != "HDM") return;
            text = fields.GetField(1);
            break;
        }
        case 'P': text = fields.GetField(3); break;
        default: return;
    }
    double heading = 0.0;
    if (!ParseNmeaNumber(text, heading)) return;  // an empty field is no heading
    g_ReviseParams.dCompass = heading;
    g_dSensorHeading = heading;
    g_bSensorHeading = 1;
    g_LiveFresh.heading.Measured();
}

// ------------------------------------------------------------------------------- depths

namespace {

// The number of a fixed-width value text; false when it holds none.
bool ValueOf(const CString& text, double& value) {
    const char* s = text.GetString();
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    if (end == s || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// A depth measured now, current for its limit after this record.
void TakeDepth(double depth) {
    g_dDepth = depth;
    g_LiveFresh.depth.Measured();
}

void TakeLowDepth(double depth) {
    g_dDepthLow = depth;
    g_LiveFresh.depthLow.Measured();
}

// A depth telegram of the echo-sounder program: the prefix, blanks, whole centimetres, the line
// end. False for any other text.
bool TelegramCentimetres(const CString& record, const char* prefix, double& metres) {
    const size_t n = std::strlen(prefix);
    if (record.str().compare(0, n, prefix) != 0) return false;
    const char* p = record.GetString() + n;
    if (*p != ' ') return false;
    while (*p == ' ') ++p;
    const char* digits = p;
    if (*p == '-') ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    const char* end = p;
    while (*p == '\r' || *p == '\n') ++p;
    if (*p) return false;
    metres = std::atof(CString(digits, static_cast<int>(end - digits))) / 100.0;
    return true;
}

}  // namespace

void RealTimeProcessor::ProcessSounderRecord(CString record) {
    const SoundParam& f = g_SoundParam;
    if (record.GetLength() < f.strHead.GetLength() + f.nEnd + f.nBegin) return;
    g_strLastSounderLine = record;

    double value = 0.0;
    if (f.nEnable) {
        if (f.strName == "Tarvel-W61") {
            const CString start = record.Left(2);
            if (start == "DA" && ValueOf(record.Mid(2, 8), value)) TakeDepth(value);
            else if (start == "DB" && ValueOf(record.Mid(2, 8), value)) TakeLowDepth(value);
            return;
        }
        const int p = f.strHead.GetLength();
        if (p == 0 || record.Left(p) != f.strHead) return;
        int end = record.GetLength();
        for (int i = p + 1; i < record.GetLength(); ++i) {
            if (static_cast<signed char>(record.GetAt(i)) == f.nTail) {
                end = i;
                break;
            }
        }
        const CString body = record.Mid(p, end - p);
        if (f.nBegin < 0 || f.nEnd <= 0) return;
        if (!ValueOf(body.Mid(f.nBegin, f.nEnd), value)) return;
        TakeDepth((value + f.dWrap) * f.dMult);
        return;
    }

    // Built-in layouts, the depth datum added.
    const double datum = g_ReviseParams.dDepthDatum;
    const CString start = record.Left(2);
    if (start == "DA") {
        if (ValueOf(record.Mid(2, 8), value)) TakeDepth(value + datum);
    } else if (start == "et") {
        CString number;
        if (record.GetLength() >= 10) {
            const CString v = record.Mid(2, 5);
            number = v.Left(3) + "." + v.Mid(3);
        } else {
            const CString v = record.Mid(6, 4);
            number = v.Left(2) + "." + v.Right(2);
        }
        if (ValueOf(number, value)) TakeDepth(value + datum);
    } else if (TelegramCentimetres(record, "DT", value) || TelegramCentimetres(record, " et", value)) {
        // The echo-sounder program's own telegrams, "DT %.6d" and " et  %.5d" in centimetres.
        TakeDepth(value + datum);
    }
}
