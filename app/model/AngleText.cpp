/*
 * Splits NMEA numbers and hundredths of an arc-second into degrees, minutes and seconds. Each
 * conversion works on the magnitude and puts the sign back at the end, so truncation acts alike on
 * both sides of zero. The fix line functions take the text from CentiSecondsToDms and pass it to
 * dGet.
 */
#include "AngleText.h"

#include <cmath>
#include <cstdlib>

CString B_L::NmeaToDms(CString nmea) {
    const double value = std::atof(nmea);
    const double v = std::fabs(value);
    // The hundreds are degrees and the rest is decimal minutes: "3015.5" gives 30, 15 and 0.5 * 60
    // = 30 seconds, printed as "30:15:30.00000".
    int degrees = static_cast<int>(std::trunc(v / 100.0));
    int minutes = static_cast<int>(std::trunc(v - 100.0 * degrees));
    double seconds = (v - 100.0 * degrees - minutes) * 60.0;
    // Seconds that print as 60 carry into the minutes: the angle readers drop a seconds field of 60.
    if (std::round(seconds * 1e5) >= 60.0 * 1e5) {
        seconds = 0.0;
        if (++minutes == 60) {
            minutes = 0;
            ++degrees;
        }
    }
    CString text;
    // The minus is printed separately because degrees may be 0, which would lose it.
    text.Format("%s%d:%d:%.5f", value < 0.0 ? "-" : "", degrees, minutes, seconds);
    return text;
}

CString LONGITUDE::NmeaToDms(CString nmea) { return B_L::NmeaToDms(nmea); }

CString NmeaToCentiSeconds(CString nmea) {
    const double value = std::atof(nmea);
    const double v = std::fabs(value);
    const double degrees = std::trunc(v / 100.0);
    // For "3015.5" this is (108000 + 930) * 100 = 10893000.
    double centi = (degrees * 3600.0 + (v - 100.0 * degrees) * 60.0) * 100.0;
    if (value < 0.0) centi = -centi;
    CString text;
    text.Format("%.lf", centi);
    return text;
}

CString CentiSecondsToDms(CString centiSeconds) {
    const double value = std::atof(centiSeconds);
    const double v = std::fabs(value);
    // A degree is 360000 hundredths and a minute 6000: 10893000 gives 30 degrees, a rest of 93000,
    // 15 minutes and 30 seconds.
    const int degrees = static_cast<int>(std::trunc(v / 360000.0));
    const double rest = v - 360000.0 * degrees;
    const int minutes = static_cast<int>(std::trunc(rest / 6000.0));
    const double seconds = (rest - 6000.0 * minutes) / 100.0;
    CString text;
    if (value < 0.0) text.Format("-%d:%2d:%.4f", degrees, minutes, seconds);
    else text.Format("%3d:%2d:%.4f", degrees, minutes, seconds);
    return text;
}

double FixLineLatitude(CString centiSeconds) {
    LATITUDE latitude;
    return latitude.dGet(CentiSecondsToDms(centiSeconds));
}

double FixLineLongitude(CString centiSeconds) {
    LONGITUDE longitude;
    return longitude.dGet(CentiSecondsToDms(centiSeconds));
}
