#include "DmsEdit.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

const char* const kDegreeSign = "°";
const char* const kMinuteSign = "′";
const char* const kSecondSign = "″";

namespace {

bool HasSign(const CString& text) {
    return text.Find(kDegreeSign) >= 0 || text.Find(kMinuteSign) >= 0 || text.Find(kSecondSign) >= 0;
}

bool IsHemisphereLetter(UINT c) {
    const int upper = std::toupper(static_cast<int>(c));
    return c < 0x80 && (upper == 'N' || upper == 'S' || upper == 'E' || upper == 'W');
}

// The control keys of the edit's own commands: select all, copy, paste, cut, undo.
bool IsEditingKey(UINT c) { return c == 1 || c == 3 || c == 22 || c == 24 || c == 26; }

}  // namespace

BEGIN_MESSAGE_MAP(CDmsEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_CONTROL_REFLECT(EN_SETFOCUS, &CDmsEdit::OnSetfocus)
    ON_CONTROL_REFLECT(EN_KILLFOCUS, &CDmsEdit::OnKillfocus)
END_MESSAGE_MAP()

void CDmsEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CString text;
    GetWindowText(text);
    // A converted angle is replaced, never edited inside: typing, pasting, cutting or erasing
    // starts a new entry.
    const bool changes = nChar == VK_BACK || nChar == 22 || nChar == 24 || (nChar >= 0x20 && nChar != 0x7F);
    if (changes && HasSign(text) && IsWindowEnabled()) {
        if (nChar == VK_BACK || nChar == 24) {
            SetWindowText("");
            m_bDot = 0;
            return;
        }
        SetSel(0, -1);
        text.Empty();
    }
    if (nChar == VK_BACK || IsEditingKey(nChar)) {
        CEdit::OnChar(nChar, nRepCnt, nFlags);
        GetWindowText(text);
        m_bDot = text.Find('.') >= 0 ? 1 : 0;
        return;
    }
    int start = 0, end = 0;
    GetSel(start, end);
    if (start > end) std::swap(start, end);
    if (start > text.GetLength()) start = text.GetLength();
    if (end > text.GetLength()) end = text.GetLength();
    // What stays of the text once the typed character replaces the selection.
    const CString before = text.Left(start), after = text.Mid(end), kept = before + after;
    bool hasLetter = false, hasDigit = false;
    for (int i = 0; i < kept.GetLength(); ++i) {
        hasLetter = hasLetter || IsHemisphereLetter(static_cast<unsigned char>(kept[i]));
        hasDigit = hasDigit || std::isdigit(static_cast<unsigned char>(kept[i]));
    }
    // Nothing goes behind the hemisphere letter, which ends the entry.
    bool beforeLetterOnly = true;
    for (int i = 0; i < before.GetLength(); ++i)
        if (IsHemisphereLetter(static_cast<unsigned char>(before[i]))) beforeLetterOnly = false;
    bool accept = false;
    if (nChar >= '0' && nChar <= '9') {
        accept = beforeLetterOnly;
    } else if (nChar == '-') {
        accept = start == 0 && kept.Find('-') < 0;  // one sign, in front
    } else if (nChar == '.') {
        accept = beforeLetterOnly && kept.Find('.') < 0;
    } else if (nChar == ':') {
        int colons = 0;
        for (int i = 0; i < kept.GetLength(); ++i) colons += kept[i] == ':' ? 1 : 0;
        accept = beforeLetterOnly && colons < 2;
    } else if (IsHemisphereLetter(nChar)) {
        accept = !hasLetter && hasDigit && after.IsEmpty();
    }
    if (!accept) return;
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    GetWindowText(text);
    m_bDot = text.Find('.') >= 0 ? 1 : 0;
}

void CDmsEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_DELETE && IsWindowEnabled()) {
        CString text;
        GetWindowText(text);
        if (HasSign(text)) {
            SetWindowText("");
            m_bDot = 0;
            return;
        }
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CDmsEdit::OnSetfocus() {
    if (!IsWindowEnabled()) return;
    m_bDot = 0;
    CString text;
    GetWindowText(text);
    if (!HasSign(text)) SetWindowText("");
}

void CDmsEdit::OnKillfocus() {
    CString text;
    GetWindowText(text);
    if (HasSign(text)) return;
    SetWindowText(ConvertTypedAngle(text));
}

CString CDmsEdit::ConvertTypedAngle(const CString& typed) {
    CString text = typed;
    text.Trim();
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
        const double seconds = second < 0 ? 0.0 : std::fabs(std::atof(text.Mid(second + 1)));
        total = degrees * 3600.0 + minutes * 60.0 + seconds;
    } else {
        // Degrees, a point, then two minute digits, two second digits and seven digits of the
        // seconds' fraction.
        if (text.Find('.') < 0) text += ".";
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
