// Degree-minute-second angles and their colon texts ("d:mm:ss.sssss"), for the library's angle
// types and for the main program's own copy of them, which includes this header without linking
// the library: the split of an angle, the text forms and the reading of the colon fields.
#pragma once

#include "PlatformCore.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace dms_text {

constexpr double kPi = 3.14159265358979323846;

// Whole degrees, whole minutes and seconds of the angle's magnitude, the seconds cut (not rounded)
// to 1e-5, so that they never read 60.
inline void Split(double radians, int* degrees, int* minutes, double* seconds) {
    const double v = std::fabs(radians) * 20626480624.709637;  // units of 1e-5 arc-second
    *degrees = static_cast<int>(v / 3.6e8);
    const double rest = v - *degrees * 3.6e8;
    *minutes = static_cast<int>(rest / 6e6);
    *seconds = std::trunc(rest - *minutes * 6e6) * 1e-5;
}

// The angle of degrees, minutes and seconds, negated when negative is set.
inline double Radians(int degrees, int minutes, double seconds, bool negative) {
    const double value = (degrees + minutes / 60.0 + seconds / 3600.0) * kPi / 180.0;
    return negative ? -value : value;
}

// "d:mm:ss.s" with `decimals` places of seconds (none below 0) zero-padded to two whole digits, a
// minus sign first when asked; degreeWidth pads the degrees with spaces.
inline CString ColonText(int degrees, int minutes, double seconds, int decimals, bool minus = false,
                         int degreeWidth = 0) {
    if (decimals < 0) decimals = 0;
    const int width = decimals == 0 ? 2 : decimals + 3;
    CString text;
    text.Format("%s%*d:%02d:%0*.*f", minus ? "-" : "", degreeWidth, degrees, minutes, width, decimals, seconds);
    return text;
}

// The angle's magnitude in the form n of the angle types: -2 "d°m′", -1 "d°", 0..4 "ddd:mm:ss"
// with n places of seconds, any other n five places.
inline CString MagnitudeText(double radians, int n) {
    int degrees = 0, minutes = 0;
    double seconds = 0.0;
    Split(radians, &degrees, &minutes, &seconds);
    CString text;
    if (n == -2)
        text.Format("%d\xC2\xB0%d\xE2\x80\xB2", degrees, minutes);
    else if (n == -1)
        text.Format("%d\xC2\xB0", degrees);
    else
        text = ColonText(degrees, minutes, seconds, n >= 0 && n <= 4 ? n : 5, false, 3);
    return text;
}

// The colon fields of an angle text: false when it does not start with whole degrees. Otherwise
// the degrees as written (with their sign), the minutes when the field after the first colon reads
// 0..59 (else 0), and the seconds when the field after the second colon reads above 0 and below 60
// (else 0).
inline bool ReadColonFields(const char* text, int* degrees, int* minutes, double* seconds) {
    int d = 0;
    if (std::sscanf(text, "%d", &d) != 1) return false;
    *degrees = d;
    *minutes = 0;
    *seconds = 0.0;
    const char* colon = std::strchr(text, ':');
    if (!colon) return true;
    int m = 0;
    if (std::sscanf(colon + 1, "%d", &m) != 1 || m < 0 || m >= 60) return true;
    *minutes = m;
    const char* second = std::strchr(colon + 1, ':');
    double s = 0.0;
    if (second && std::sscanf(second + 1, "%lf", &s) == 1 && s > 0.0 && s < 60.0) *seconds = s;
    return true;
}

// A latitude text of a coordinate-system record with every character that no such text holds
// (digits, '-', '.', ':' and the hemisphere letters N and S) made '0'.
inline CString KeepLatitudeCharacters(std::string text) {
    for (char& c : text) {
        const bool keep = (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':' || c == 'N' || c == 'n' ||
                          c == 'S' || c == 's';
        if (!keep) c = '0';
    }
    return CString(text);
}

}  // namespace dms_text
