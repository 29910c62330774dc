/*
 * Filters keystrokes into a number and converts between the shown text and a value, as
 * m_nValueKind directs. On losing focus the edit reads its text through dGetValueAll and writes it
 * back through vSetDoubleVal, so both switches must agree on the unit of each kind. Angle and
 * slope kinds carry radians, the others a plain number. The static converters work on text alone,
 * and their member overloads pass them the window's text.
 */
#include "NumEdit.h"

#include "AngleHelpers.h"
#include "TextUtils.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The degree sign as this system writes it (UTF-8) and as older texts carry it (GBK).
const char kDegreeUtf8[] = "\xC2\xB0";
const char kDegreeGbk[] = "\xA1\xE3";

bool HasExponent(const CString& text) { return text.Find('e') >= 0 || text.Find('E') >= 0; }

// The number at the start of text; false when there is none.
bool LeadingNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    // strtod leaves end at the start when it converts nothing, which tells a typed 0 from no
    // number.
    return end != text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CNumEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CString CNumEdit::Text() const {
    CString text;
    GetWindowText(text);
    return text;
}

void CNumEdit::SetValue(double value) {
    CString s;
    s.Format("%.10f", value);
    SetWindowText(s);
}

void CNumEdit::SetValue3(double value) {
    CString s;
    s.Format("%.03f", value);
    SetWindowText(s);
}

void CNumEdit::SetValue(int value) {
    CString s;
    s.Format("%d", value);
    SetWindowText(s);
}

double CNumEdit::GetValue() const { return std::atof(Text()); }

double CNumEdit::dGetValue() const { return dGetValue(Text()); }

// The search starts at index 1, so a leading plus counts as a sign and "+5" goes to atof.
double CNumEdit::dGetValue(CString text) {
    // kilometres + metres, e.g. "12+345.6"
    if (text.Find('+', 1) > 0) return dString2Station(text);
    return std::atof(text);
}

double CNumEdit::dGetValueR() const { return dGetValueR(Text()); }

// Reads either ddd.mmss or degrees, minutes and seconds with a degree sign, and returns radians.
// Empty text, "?" and a degree sign with no number before it give 0.
double CNumEdit::dGetValueR(CString text) {
    text.Trim();
    if (text.IsEmpty() || text == "?") return 0.0;
    int sign = text.Find(kDegreeUtf8);
    // Both degree signs take two bytes, so one length skips either.
    int signLength = 2;
    if (sign < 0) sign = text.Find(kDegreeGbk);
    double degrees = 0, minutes = 0, seconds = 0;
    if (sign < 0) {
        // ddd.mmss, split on its magnitude so that a negative angle keeps its minutes
        const double value = std::atof(text);
        const double magnitude = std::fabs(value);
        degrees = std::trunc(magnitude);
        const double fraction = magnitude - degrees;
        // The small addition makes up for binary fractions: 87.3 - 87 comes out just under 0.3,
        // and would otherwise give 29 minutes and about 100 seconds instead of 30 and 0.
        minutes = std::trunc(fraction * 100 + 1e-7);
        seconds = fraction * 10000 - minutes * 100;
        // The sign goes on all three parts so that they add in the same direction: -87.3015
        // becomes -87, -30 and -15.
        if (value < 0 || text[0] == '-') {
            degrees = -degrees;
            minutes = -minutes;
            seconds = -seconds;
        }
    } else {
        CString body = text;
        bool negative = false;
        if (body[0] == '-') {
            negative = true;
            body = body.Mid(1);
            // Dropping the minus moves the degree sign one place to the left.
            --sign;
        }
        double d = 0;
        if (!LeadingNumber(body.Left(sign), d)) return 0.0;
        degrees = std::trunc(d);
        CString rest = body.Mid(sign + signLength);
        double m = 0;
        // Minutes outside 0 to 59 leave minutes and seconds at zero, so 30°75'36" reads as 30
        // degrees.
        if (LeadingNumber(rest, m) && std::trunc(m) >= 0 && std::trunc(m) <= 59) {
            minutes = std::trunc(m);
            const int quote = rest.Find('\'');
            double s = 0;
            if (quote >= 0 && LeadingNumber(rest.Mid(quote + 1), s) && s > 0) seconds = s;
        }
        if (negative) {
            degrees = -degrees;
            minutes = -minutes;
            seconds = -seconds;
        }
    }
    double value = (degrees + minutes / 60.0 + seconds / 3600.0) * kPi / 180.0;
    // A W or S makes the result negative whatever sign was typed, so "30.1536S" and "-30.1536S"
    // are equal.
    if (text.FindOneOf("WwSs") >= 0) value = -std::fabs(value);
    return value;
}

double CNumEdit::dGetValueRatio1() const { return dGetValueRatio1(Text()); }

// A lone number n stands for 1:n, so "4" gives atan(0.25), while "1:2" gives atan(0.5).
double CNumEdit::dGetValueRatio1(CString text) {
    double ratio = 0;
    const int colon = text.Find(':');
    if (colon >= 0) {
        double a = 0;
        if (!LeadingNumber(text.Left(colon), a)) return 0.0;
        const double b = std::atof(text.Mid(colon + 1));
        // A zero or unreadable second part leaves the first number as the ratio: "3:0" gives
        // atan(3).
        ratio = b == 0 ? a : a / b;
    } else {
        ratio = 1.0 / std::atof(text);
    }
    return std::atan(ratio);
}

double CNumEdit::dGetValueRatio2() const { return dGetValueRatio2(Text()); }

double CNumEdit::dGetValueRatio2(CString text) {
    double ratio = 0;
    const int colon = text.Find(':');
    if (colon >= 0) {
        const double a = std::atof(text.Left(colon));
        const double b = std::atof(text.Mid(colon + 1));
        ratio = a / b;
    } else {
        ratio = std::atof(text);
    }
    const double t = std::atan(ratio);
    // Takes the complement to a right angle and keeps the sign, which undoes the cotangent shown
    // for kind 4: 0.3 is shown as "3.233:1" and reads back as about 0.3.
    return t > 0 ? kPi / 2 - t : -(t + kPi / 2);
}

double CNumEdit::dGetValuePercent() const { return dGetValuePercent(Text()); }

// atof stops at the percent sign, so "10%" and "10" both give atan(0.1).
double CNumEdit::dGetValuePercent(CString text) { return std::atan(std::atof(text) * 0.01); }

void CNumEdit::vSetValueRad(double rad) { SetWindowText(strRAD2String(rad, 5, 0)); }
void CNumEdit::vSetValueRad6(double rad) { SetWindowText(strRAD2String(rad, 6, 0)); }
void CNumEdit::vSetValueRad13(double rad) { SetWindowText(strRAD2String(rad, 13, 0)); }
// Latitude and longitude show a negative value with a trailing S or W, which dGetValueR turns back
// into a minus.
void CNumEdit::vSetValueLatitude(double rad) { SetWindowText(strRAD2String(rad, 5, 1)); }
void CNumEdit::vSetValueLongitude(double rad) { SetWindowText(strRAD2String(rad, 5, 2)); }

void CNumEdit::vSetValueRadInt(double rad) {
    // fmod keeps the sign of its first argument, so -10.5 degrees stays negative and needs a full
    // turn added, giving 349.5.
    double a = std::fmod(rad, 2 * kPi);
    if (a < 0) a += 2 * kPi;
    const double deg = a * 180.0 / kPi;
    int d = static_cast<int>(deg);
    int m = static_cast<int>((deg - d) * 60.0);
    double s = ((deg - d) * 60.0 - m) * 60.0;
    // A second that rounds to 60.000 carries into the minute.
    if (s >= 59.9995) {
        s = 0;
        if (++m == 60) {
            m = 0;
            ++d;
        }
    }
    CString text;
    text.Format("%d%s%02d'%.3f\"", d, kDegreeUtf8, m, s);
    SetWindowText(text);
}

double CNumEdit::dGetValueAll() const {
    switch (m_nValueKind) {
    case 1:
    case 8:
    case 11:
    case 12:
    case 13:
    case 16: return dGetValueR();
    case 2: return dGetValue();
    case 3: return dGetValueRatio1();
    case 4: return dGetValueRatio2();
    case 5: return dGetValuePercent();
    default: return GetValue();
    }
}

void CNumEdit::vSetDoubleVal(double value) {
    CString s;
    // Cases that call a setter have already written the window text and return; the rest fill s
    // for the final SetWindowText.
    switch (m_nValueKind) {
    case 1: vSetValueRad(value); return;
    case 2: SetWindowText(strStation2String(value)); return;
    case 3: s.Format("1:%.3f", 1.0 / std::tan(value)); break;
    case 4: s.Format("%.3f:1", 1.0 / std::tan(value)); break;
    case 5: s.Format("%.3f%%", std::tan(value) * 100.0); break;
    case 6: s.Format("%.03f", value); break;
    // The cast cuts toward zero: 12.9 is shown as 12.
    case 7: s.Format("%d", static_cast<int>(value)); break;
    case 8: vSetValueRadInt(value); return;
    case 9: s.Format("%.1f", value); break;
    case 11: vSetValueLatitude(value); return;
    case 12: vSetValueLongitude(value); return;
    case 13: vSetValueRad6(value); return;
    case 15: s.Format("%.22f", value); break;
    case 16: vSetValueRad13(value); return;
    default: s.Format("%.10f", value); break;
    }
    SetWindowText(s);
}

void CNumEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Backspace and the edit's own commands pass: select all, copy, paste, cut, undo.
    const bool editingKey = nChar == VK_BACK || nChar == 1 || nChar == 3 || nChar == 22 || nChar == 24 || nChar == 26;
    if (m_nValueKind == 10 || editingKey) {
        CEdit::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    const CString text = Text();
    int caret = 0, end = 0;
    // caret receives the start of the selection, so with the whole text selected a key is judged
    // as if typed at the beginning.
    GetSel(caret, end);
    bool accept = false;
    if (nChar >= '0' && nChar <= '9') {
        accept = true;
    } else if (nChar == '-') {
        // Testing caret 0 first keeps text[caret - 1] within the text.
        if (caret == 0) accept = text.IsEmpty() || text[0] != '-';
        else accept = text[caret - 1] == 'e' || text[caret - 1] == 'E';
    } else if (nChar == 'e' || nChar == 'E') {
        accept = caret != 0 && !(caret == 1 && text[0] == '-') && !HasExponent(text);
    } else if (nChar == '.') {
        // Only the part before the caret is searched for an exponent, so "12e5" can still get a
        // point between 1 and 2.
        accept = text.Find('.') < 0 && !HasExponent(text.Left(caret));
    }
    // A refused key never reaches the base class, so the text stays unchanged.
    if (accept) CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CNumEdit::OnKillFocus(CWnd* pNewWnd) {
    CEdit::OnKillFocus(pNewWnd);
    const CString text = Text();
    // These texts must be skipped, because reading them as numbers would replace them with a
    // formatted value.
    if (text.IsEmpty() || text == "?" || m_nValueKind == 10) return;
    // The text is the only store of the value, so digits beyond the shown precision are lost here:
    // 3.14159 in kind 9 becomes 3.1.
    vSetDoubleVal(dGetValueAll());
}

void CNumEdit::OnLButtonDown(UINT nFlags, CPoint point) { CEdit::OnLButtonDown(nFlags, point); }

void CNumEdit::OnLButtonUp(UINT nFlags, CPoint point) { CEdit::OnLButtonUp(nFlags, point); }
