/*
 * Reads and writes the text forms of chainage, delimited fields, file paths and angles. The
 * numeric field readers go through Field, which rewrites the caller's text in place, so field
 * numbers refer to the normalised text. Input that cannot be parsed yields empty text or 0 rather
 * than an error. The angle writers take radians, work on the magnitude and show the sign as a
 * letter.
 */
#include "TextUtils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
const double kPi = 3.14159265358979323846;
const double kRadToDeg = 180.0 / kPi;
}  // namespace

double dString2Station(CString text) {
    int km = 0;
    double metres = 0.0;
    // A part that does not match keeps its zero: "2" gives 2000.0, and text without a leading
    // number gives 0.
    std::sscanf(text, "%d+%lf", &km, &metres);
    return km * 1000.0 + metres;
}

CString strStation2String(double metres) {
    int k = static_cast<int>(metres + 0.001) / 1000;
    double rest = metres - 1000.0 * k;
    CString text;
    text.Format("%d+%.3f", k, rest);
    return text;
}

int nFieldCommaCount(CString text) {
    int n = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] == ',') ++n;
    return n;
}

CString Field(CString& text, int n, char separator) {
    text.Trim();
    text.Replace('\t', ' ');
    std::string collapsed;
    for (int i = 0; i < text.GetLength(); ++i) {
        char c = text[i];
        // Tabs are blanks by now, so with a blank separator a mixed run of both counts as one
        // separator.
        if (c == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
        collapsed += c;
    }
    text = collapsed;

    if (n < 0) return CString();
    int start = 0;
    for (int k = 0; k < n; ++k) {
        int sep = text.Find(separator, start);
        if (sep < 0) return CString();
        start = sep + 1;
    }
    // After a trailing separator start equals the length, and that last field is empty.
    if (n > 0 && start >= text.GetLength()) return CString();
    int end = text.Find(separator, start);
    if (end < 0) end = text.GetLength();
    return text.Mid(start, end - start);
}

double DoubleField(CString& text, int n, char separator) { return std::strtod(Field(text, n, separator), nullptr); }

double RadDoubleField(CString& text, int n, char separator) {
    double value = DoubleField(text, n, separator);
    double d = std::trunc(value);
    double f = value - d;
    // 30.1530 gives d = 30, m = 15 and s = 30. For positive values the 1e-7 lifts products just
    // under a whole minute: 29.9999999999 has to become 30, since 29 would leave s near 100.
    double m = std::trunc(f * 100.0 + 1e-7);
    double s = f * 10000.0 - 100.0 * m;
    return (s / 3600.0 + m / 60.0 + d) * kPi / 180.0;
}

CString strGetPath(const char* path) {
    CString text(path);
    int slash = text.ReverseFind('\\');
    return slash < 0 ? text : text.Left(slash);
}

CString strGetFileName(const char* path) {
    CString text(path);
    int slash = text.ReverseFind('\\');
    return slash < 0 ? text : text.Mid(slash + 1);
}

CString strDuplicateChar(CString text, char c) {
    std::string out;
    int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        if (text[i] != c) {
            out += text[i];
            continue;
        }
        out += c;
        out += c;
        // The second half of an existing pair is skipped, so ccc becomes cccc.
        if (i + 1 < n && text[i + 1] == c) ++i;
    }
    return CString(out);
}

namespace {
double NmeaValue(double angle) {
    double deg = std::fabs(angle) * kRadToDeg;
    // The margin makes 44.9999999999 degrees count as 45, and fabs below drops the sign of the
    // tiny remainder: the result prints as 4500.0000000, not 4460.0000000.
    double d = std::floor(deg + 1e-6);
    double minutes = std::fabs(deg - d) * 60.0;
    return 100.0 * d + minutes;
}

CString DmsText(double angle, const char* negativeLetter) {
    double deg = std::fabs(angle) * kRadToDeg;
    double d = std::floor(deg + 1e-6);
    double mf = std::fabs(deg - d) * 60.0;
    double m = std::floor(mf + 1e-6);
    double s = std::floor(std::fabs(mf - m) * 60.0 * 100000.0 + 0.5);
    CString text;
    text.Format("%d.%02d%07d", static_cast<int>(d), static_cast<int>(m), static_cast<int>(s));
    if (angle < 0) text += negativeLetter;
    return text;
}
}  // namespace

CString strGetLat(double latitude, int bComma) {
    CString text;
    char hemisphere = latitude >= 0 ? 'N' : 'S';
    if (bComma)
        text.Format("%012.7f,%c,", NmeaValue(latitude), hemisphere);
    else
        text.Format("%012.7f%c", NmeaValue(latitude), hemisphere);
    return text;
}

CString strGetLon(double longitude, int bComma) {
    CString text;
    char hemisphere = longitude >= 0 ? 'E' : 'W';
    if (bComma)
        text.Format("%013.7f,%c,", NmeaValue(longitude), hemisphere);
    else
        text.Format("%013.7f%c", NmeaValue(longitude), hemisphere);
    return text;
}

CString strGetDMSLat(double latitude) { return DmsText(latitude, "S"); }
CString strGetDMSLon(double longitude) { return DmsText(longitude, "W"); }

double fGetGGARadius(double nmea) {
    double whole = std::floor(nmea);
    // Values beyond the int range carry no meaningful angle; keep the conversion defined.
    if (!(whole > -2147483648.0 && whole < 2147483647.0)) return 0.0;
    // 4530.5 splits into 45 degrees, 30 minutes and f = 0.5 minutes. For -4530.5 floor gives
    // -4531, and -45 degrees - 31 minutes + 0.5 minutes is again the right angle.
    int i = static_cast<int>(whole);
    int mm = i % 100;
    int dd = (i - mm) / 100;
    double f = nmea - whole;
    return (dd + mm / 60.0 + f / 60.0) * kPi / 180.0;
}

void vDoubleSwap(double& a, double& b) {
    double t = a;
    a = b;
    b = t;
}

CString strLoad(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

const char* lpstrLoad(UINT id) {
    // strLoad returns a temporary, so the text needs storage that outlives this call.
    thread_local std::string buffer;
    buffer = strLoad(id).str();
    return buffer.c_str();
}
