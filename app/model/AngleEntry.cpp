/*
 * Turns angle texts into one another and into degrees. TypedAngleText sums what was typed in
 * seconds of arc, rounds once and prints the sign form; ReadAngleDegrees takes off letter and
 * minus, checks what remains, and sends colon or run-together digits through TypedAngleText, so
 * the number it gives equals the angle shown. ConvertAngleText works apart from them: it moves
 * pieces of text between colon and sign form without reading them as numbers. The small readers in
 * the unnamed namespace move a pointer along the text, and their callers give up at the first
 * failure.
 */
#include "AngleEntry.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

// A sign may take more than one byte, depending on the character set of the build, so code that
// steps over one uses strlen and not 1. The extern declarations in the header give these constants
// external linkage; without them a const pointer at namespace scope would be local to this file.
const char* const kDegreeSign = "°";
const char* const kMinuteSign = "′";
const char* const kSecondSign = "″";

// One sign is enough here. In ReadAngleDegrees that selects the sign form, which then needs all
// three signs, so "12°30" is refused there instead of being tried as typed digits.
bool HasAngleSigns(const CString& text) {
    return text.Find(kDegreeSign) >= 0 || text.Find(kMinuteSign) >= 0 || text.Find(kSecondSign) >= 0;
}

// Callers cast the character to unsigned char first, since toupper is undefined for negative
// values other than EOF. The bound of 0x80 refuses the high bytes of multi-byte characters.
bool IsHemisphereLetter(UINT c) {
    const int upper = std::toupper(static_cast<int>(c));
    return c < 0x80 && (upper == 'N' || upper == 'S' || upper == 'E' || upper == 'W');
}

CString ConvertAngleText(const CString& text, int mode) {
    if (mode == 0) {
        int d = text.Find(kDegreeSign);
        int m = text.Find(kMinuteSign);
        int s = text.Find(kSecondSign);
        // A bare "0" has no signs to cut at, so the zero angle is written out directly.
        if (d < 0 && m < 0 && s < 0 && text == "0") return CString("00:00:00.00000");
        const int dw = static_cast<int>(std::strlen(kDegreeSign));
        const int mw = static_cast<int>(std::strlen(kMinuteSign));
        // Each piece is the text between two signs, and an empty piece stays empty: "12°30′15.5″N"
        // gives "12", "30" and "15.5", joined as "12:30:15.5N".
        CString degrees = d > 0 ? text.Left(d) : CString();
        CString minutes = m - (d + dw) > 0 ? text.Mid(d + dw, m - (d + dw)) : CString();
        CString seconds = s - (m + mw) > 0 ? text.Mid(m + mw, s - (m + mw)) : CString();
        // A hemisphere letter after the second sign stays: it carries the angle's sign.
        CString letter;
        if (s >= 0) {
            letter = text.Mid(s + static_cast<int>(std::strlen(kSecondSign)));
            letter.Trim();
            letter.MakeUpper();
            // Only a single hemisphere letter survives; any other text after the second sign is
            // dropped.
            if (letter != "N" && letter != "S" && letter != "E" && letter != "W") letter.Empty();
        }
        return degrees + ":" + minutes + ":" + seconds + letter;
    }
    if (mode == 1) {
        int colon = text.Find(':');
        CString degrees = colon > 0 ? text.Left(colon) : CString();
        CString rest = text.Mid(colon + 1);
        int colon2 = rest.Find(':');
        CString minutes = colon2 > 0 ? rest.Left(colon2) : CString();
        int end = rest.GetLength();
        char letter = 0;
        // Either case is found, but the letter is kept in upper case. Its position ends the
        // seconds: in "12:30:15.5n" the rest is "30:15.5n", the letter stands at 7, and the
        // seconds are the four characters from 3 on, "15.5".
        for (char c : {'E', 'W', 'N', 'S'}) {
            for (char variant : {c, static_cast<char>(c - 'A' + 'a')}) {
                int at = rest.Find(variant);
                if (at >= 0) {
                    end = at;
                    letter = c;
                }
            }
        }
        CString seconds = end - (colon2 + 1) > 0 ? rest.Mid(colon2 + 1, end - (colon2 + 1)) : CString();
        CString result = degrees + kDegreeSign + minutes + kMinuteSign + seconds + kSecondSign;
        if (letter) result += letter;
        return result;
    }
    return CString();
}

CString TypedAngleText(const CString& typed) {
    CString text = typed;
    text.Trim();
    // The sign is taken from the text because the number can lose it: "-0.30" has whole degrees of
    // 0, which carry no minus. A minus together with S or W stays negative; the two do not cancel.
    bool negative = text.Find('-') >= 0;
    if (!text.IsEmpty() && IsHemisphereLetter(static_cast<unsigned char>(text[text.GetLength() - 1]))) {
        const int letter = std::toupper(static_cast<unsigned char>(text[text.GetLength() - 1]));
        negative = negative || letter == 'S' || letter == 'W';
        text = text.Left(text.GetLength() - 1);
        text.TrimRight();
    }
    double total = 0.0;  // seconds of arc
    if (text.Find(':') >= 0) {
        // Degrees, minutes and seconds with colons, each a decimal number.
        const int first = text.Find(':');
        const int second = text.Find(':', first + 1);
        const double degrees = std::fabs(std::atof(text.Left(first)));
        const double minutes =
            std::fabs(std::atof(second < 0 ? text.Mid(first + 1) : text.Mid(first + 1, second - first - 1)));
        // With one colon the text is "D:M" and the seconds are 0. The parts are summed as
        // magnitudes, the sign being held in negative.
        const double seconds = second < 0 ? 0.0 : std::fabs(std::atof(text.Mid(second + 1)));
        total = degrees * 3600.0 + minutes * 60.0 + seconds;
    } else {
        // Degrees, a point, then two minute digits, two second digits and seven digits of the
        // seconds' fraction.
        if (text.Find('.') < 0) text += ".";
        // The padding guarantees eleven digits after the point however few were typed. The digits
        // are positions, not a decimal fraction: "12.5" becomes 12 degrees 50 minutes, and
        // "12.3456" becomes 12 degrees 34 minutes 56 seconds.
        text += "0000000000001";
        const int dot = text.Find('.');
        const CString fraction = text.Mid(dot + 1).Left(11);
        const int degrees = std::atoi(text.Left(dot));
        negative = negative || degrees < 0;
        const int minutes = std::atoi(fraction.Left(2));
        const double seconds = std::atof(fraction.Mid(2, 2) + "." + fraction.Mid(4, 7));
        // Minutes and seconds above 59 carry over into the whole angle.
        total = std::abs(degrees) * 3600.0 + minutes * 60.0 + seconds;
    }
    // Whole units of 1e-5 arc-second, so that the shown seconds never read 60.
    const long long units = std::llround(total * 1e5);
    const long long d = units / 360000000LL;
    const long long m = units / 6000000LL % 60;
    const double s = static_cast<double>(units % 6000000LL) / 1e5;
    CString out;
    out.Format("%s%lld%s%.2lld%s%08.5lf%s", negative ? "-" : "", d, kDegreeSign, m, kMinuteSign, s, kSecondSign);
    return out;
}

namespace {

const char* SkipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// Digits with at most one point (when allowed) and at least one digit; the value is read.
bool ReadDecimal(const char*& p, bool allowPoint, double& value) {
    const char* start = p;
    int digits = 0;
    bool point = false;
    for (;; ++p) {
        if (std::isdigit(static_cast<unsigned char>(*p))) {
            ++digits;
        } else if (*p == '.' && allowPoint && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    // Converting a copy of just the scanned characters keeps atof from reading on into an
    // exponent, as it would in "12E5". On failure value is untouched, though p may have moved past
    // a lone point.
    value = std::atof(std::string(start, p).c_str());
    return true;
}

bool SkipSign(const char*& p, const char* sign) {
    const size_t n = std::strlen(sign);
    if (std::strncmp(p, sign, n) != 0) return false;
    p += n;
    return true;
}

// "D°M′S″" without sign or letter: whole degrees, whole minutes (may be left out), seconds.
bool ReadSignForm(const char* p, double& degrees) {
    double d = 0.0, m = 0.0, s = 0.0;
    if (!ReadDecimal(p, false, d) || !SkipSign(p, kDegreeSign)) return false;
    if (std::isdigit(static_cast<unsigned char>(*p)) && !ReadDecimal(p, false, m)) return false;
    if (!SkipSign(p, kMinuteSign)) return false;
    if ((std::isdigit(static_cast<unsigned char>(*p)) || *p == '.') && !ReadDecimal(p, true, s)) return false;
    if (!SkipSign(p, kSecondSign) || *SkipBlanks(p)) return false;
    degrees = d + m / 60.0 + s / 3600.0;
    return true;
}

// Degrees, or "D:M" or "D:M:S", each part a decimal number, and nothing after it but blanks.
bool ReadColonParts(const char* p) {
    double part = 0.0;
    if (!ReadDecimal(p, true, part)) return false;
    // At most two colons are consumed, so a third is left over and fails the final test. The
    // numbers read are discarded; this checks the form alone.
    for (int colons = 0; *p == ':' && colons < 2; ++colons) {
        ++p;
        if (!ReadDecimal(p, true, part)) return false;
    }
    return *SkipBlanks(p) == 0;
}

}  // namespace

bool IsTypedAngleForm(const CString& text) {
    CString t = text;
    t.Trim();
    if (!t.IsEmpty() && IsHemisphereLetter(static_cast<unsigned char>(t[t.GetLength() - 1]))) {
        t = t.Left(t.GetLength() - 1);
        t.TrimRight();
    }
    const char* p = t.GetString();
    // Blanks may stand between the minus and the digits. An empty text fails later, as ReadDecimal
    // needs a digit.
    if (*p == '-') p = SkipBlanks(p + 1);
    return ReadColonParts(p);
}

double AngleLimit(AngleKind kind) {
    switch (kind) {
    case AngleKind::Latitude: return 90.0;
    case AngleKind::Longitude: return 180.0;
    default: return 360.0;
    }
}

bool ReadAngleDegrees(const CString& text, AngleKind kind, double& degrees) {
    CString t = text;
    t.Trim();
    if (t.IsEmpty()) return false;
    bool negative = false;
    const unsigned char last = static_cast<unsigned char>(t[t.GetLength() - 1]);
    if (IsHemisphereLetter(last)) {
        const int letter = std::toupper(last);
        // The letter must suit the kind: "12:30E" is refused as a latitude, and a Turn takes no
        // letter.
        const bool fits = kind == AngleKind::Latitude    ? (letter == 'N' || letter == 'S')
                          : kind == AngleKind::Longitude ? (letter == 'E' || letter == 'W')
                                                         : false;
        if (!fits) return false;
        negative = letter == 'S' || letter == 'W';
        t = t.Left(t.GetLength() - 1);
        t.TrimRight();
    }
    const char* p = t.GetString();
    if (*p == '-') {
        negative = true;
        p = SkipBlanks(p + 1);
    }
    double magnitude = 0.0;
    if (HasAngleSigns(t)) {
        if (!ReadSignForm(p, magnitude)) return false;
    } else {
        // Colon form or digits as typed: the form is checked here, the value is the one the
        // angle entry shows for the text.
        if (!ReadColonParts(p)) return false;
        // ReadColonParts had its own copy of p, so p still points at the first digit. Both
        // "12:30:36" and "12.3036" show as 12°30′36.00000″ and give 12.51, rounded to the same
        // five decimals of a second as the display.
        CString shown = TypedAngleText(p);
        const char* s = shown.GetString();
        if (*s == '-') ++s;
        if (!ReadSignForm(s, magnitude)) return false;
    }
    degrees = negative ? -magnitude : magnitude;
    return true;
}
