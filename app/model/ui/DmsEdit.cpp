#include "DmsEdit.h"

#include <cmath>
#include <cstdlib>

const char* const kDegreeSign = "°";
const char* const kMinuteSign = "′";
const char* const kSecondSign = "″";

namespace {
bool HasSign(const CString& text) {
    return text.Find(kDegreeSign) >= 0 || text.Find(kMinuteSign) >= 0 || text.Find(kSecondSign) >= 0;
}
}  // namespace

BEGIN_MESSAGE_MAP(CDmsEdit, CEdit)
    ON_WM_CHAR()
    ON_CONTROL_REFLECT(EN_SETFOCUS, &CDmsEdit::OnSetfocus)
    ON_CONTROL_REFLECT(EN_KILLFOCUS, &CDmsEdit::OnKillfocus)
END_MESSAGE_MAP()

void CDmsEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CString text;
    GetWindowText(text);
    if ((nChar >= '0' && nChar <= '9') || nChar == '-') {
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    } else if (nChar == '.') {
        if (m_bDot == 0) {
            m_bDot = 1;
            CEdit::OnChar(nChar, nRepCnt, nFlags);
        }
    } else if (nChar == VK_BACK) {
        if (!text.IsEmpty() && text.Right(1) == ".") m_bDot = 0;
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    }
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
    if (text.Find('.') < 0) text += ".";
    text += "0000000000001";
    int dot = text.Find('.');
    CString degreeText = text.Left(dot);
    CString fraction = text.Mid(dot + 1).Left(11);
    int degrees = std::atoi(degreeText);
    bool negative = degrees < 0 || typed.Find('-') >= 0;
    degrees = std::abs(degrees);
    int minutes = std::atoi(fraction.Left(2));
    double seconds = std::atof(fraction.Mid(2, 2) + "." + fraction.Mid(4, 7));
    // Minutes and seconds above 59 carry over into the whole angle.
    double total = degrees * 3600.0 + minutes * 60.0 + seconds;
    int d = static_cast<int>(total / 3600.0);
    int m = static_cast<int>((total - 3600.0 * d) / 60.0);
    double s = total - 3600.0 * d - 60.0 * m;
    CString out;
    out.Format("%s%d%s%.2d%s%08.5lf%s", negative ? "-" : "", d, kDegreeSign, m, kMinuteSign, s, kSecondSign);
    return out;
}
