/*
 * Splits angles into degrees, minutes and seconds, joins them again and formats them as text. The
 * text functions and the packed d.mmss form all go through vDegree2Degree, which puts the sign on
 * every part. Callers that print a minus sign therefore look at all three parts and then format
 * their absolute values.
 */
#include "AngleHelpers.h"

#include <cmath>
#include <cstdlib>

namespace {
const char kDegreeSign[] = "\xC2\xB0";  // UTF-8, the ANSI code page here
}

double DegreesToRadians(const double& deg) { return deg * 0.017453292519943295; }
double RadiansToDegrees(const double& rad) { return rad * 57.29577951308232; }

void vDegree2Degree(double deg, int* d, int* m, double* s) {
    // The tolerance lifts a value just under a whole number before truncation, so 2.999999999999
    // gives 3 0 0 and not 2 59 59.99; the tiny negative rest in the seconds is then set to 0.
    const double tol = 1e-7;
    bool negative = !(deg >= 0);
    double v = std::fabs(deg);
    double dd = std::trunc(v + tol);
    double r = (v - dd) * 60.0;
    double mm = std::trunc(r + tol);
    double ss = (r - mm) * 60.0;
    if (std::fabs(ss) < tol) ss = 0.0;
    int di = static_cast<int>(dd);
    int mi = static_cast<int>(mm);
    // Zero degrees cannot carry a sign, so every part gets it: -0.5 becomes 0, -30, 0.
    if (negative) {
        di = -di;
        mi = -mi;
        ss = -ss;
    }
    if (d) *d = di;
    if (m) *m = mi;
    if (s) *s = ss;
}

void vRAD2Degree(double rad, int* d, int* m, double* s) { vDegree2Degree(rad * 57.29577951308232, d, m, s); }

double DMSToDecimalDegrees(double d, double m, double s) {
    // Minutes and seconds add to the magnitude of d, whose sign is applied last, so with a nonzero
    // d they are passed without one: -10, 30, 0 gives -10.5.
    double v = std::fabs(d) + m * 0.016666666666666666 + s * 0.0002777777777777778;
    return d >= 0 ? v : -v;
}

double dDegree2Degree(double deg) {
    // Negative input is mirrored so that the format below sees no signed minutes or seconds.
    if (deg < 0) return -dDegree2Degree(-deg);
    int d = 0, m = 0;
    double s = 0;
    vDegree2Degree(deg, &d, &m, &s);
    CString text;
    // Packs the parts as d.mmss with the seconds truncated: 12.515625 is 12 30 56.25 and gives
    // 12.3056.
    text.Format("%d.%.2d%.2d", d, m, static_cast<int>(s));
    return std::strtod(text, nullptr);
}

CString strRAD2String(double rad, unsigned char precision, unsigned char mode) {
    const char* secFormat = nullptr;
    switch (precision) {
        // The width is the precision plus 3, for two padded digits and the point: 5.5 prints as
        // 05.50. Unlisted precisions return an empty string, as do modes above 2.
        case 2: secFormat = "%05.2f"; break;
        case 3: secFormat = "%06.3f"; break;
        case 5: secFormat = "%08.5f"; break;
        case 6: secFormat = "%09.6f"; break;
        case 13: secFormat = "%016.13f"; break;
        default: return CString();
    }
    if (mode > 2) return CString();

    int d = 0, m = 0;
    double s = 0;
    CString sign;
    CString suffix;
    const char* degFormat = "%d";
    if (mode == 0) {
        vRAD2Degree(rad, &d, &m, &s);
        if (!(d >= 0 && m >= 0 && s >= 0)) sign = "-";
    } else {
        // A hemisphere letter replaces the sign here, so the magnitude is split: -0.5 degrees in
        // mode 1 with precision 2 reads 00°30'00.00"S.
        vRAD2Degree(std::fabs(rad), &d, &m, &s);
        degFormat = mode == 1 ? "%02d" : "%03d";
        if (mode == 1)
            suffix = rad >= 0 ? "N" : "S";
        else
            suffix = rad >= 0 ? "E" : "W";
    }
    CString degText, minText, secText;
    degText.Format(degFormat, std::abs(d));
    minText.Format("%02d", std::abs(m));
    secText.Format(secFormat, std::fabs(s));
    return sign + degText + kDegreeSign + minText + "'" + secText + "\"" + suffix;
}

CString strRAD2Degree(double rad, unsigned char precision) {
    int d = 0, m = 0;
    double s = 0;
    vRAD2Degree(rad, &d, &m, &s);
    bool plain = d >= 0 && m >= 0 && s >= 0;
    CString text;
    // Precisions other than 5 all print six decimals.
    if (precision == 5)
        text.Format(plain ? "%d:%02d:%.05f" : "-%d:%02d:%.05f", std::abs(d), std::abs(m), std::fabs(s));
    else
        text.Format(plain ? "%d:%02d:%.06f" : "-%d:%02d:%.06f", std::abs(d), std::abs(m), std::fabs(s));
    return text;
}
