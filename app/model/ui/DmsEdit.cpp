#include "DmsEdit.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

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
    // Erasing, pasting, cutting, undoing and every character taken below change the entry.
    if (changes && IsWindowEnabled()) m_bKeyed = m_bKeyed || nChar == VK_BACK || nChar == 22 || nChar == 24;
    if (changes && HasAngleSigns(text) && IsWindowEnabled()) {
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
    // What is typed behind a hemisphere letter stays: the letter no longer ends the text, which is
    // then no angle, and the owner refuses it rather than taking the digits before the letter.
    bool accept = false;
    if (nChar >= '0' && nChar <= '9') {
        accept = true;
    } else if (nChar == '-') {
        accept = start == 0 && kept.Find('-') < 0;  // one sign, in front
    } else if (nChar == '.') {
        accept = kept.Find('.') < 0;
    } else if (nChar == ':') {
        int colons = 0;
        for (int i = 0; i < kept.GetLength(); ++i) colons += kept[i] == ':' ? 1 : 0;
        accept = colons < 2;
    } else if (IsHemisphereLetter(nChar)) {
        accept = !hasLetter && hasDigit && after.IsEmpty();
    }
    if (!accept) return;
    m_bKeyed = true;
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    GetWindowText(text);
    m_bDot = text.Find('.') >= 0 ? 1 : 0;
}

void CDmsEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_DELETE && IsWindowEnabled()) {
        m_bKeyed = true;
        CString text;
        GetWindowText(text);
        if (HasAngleSigns(text)) {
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
    m_bKeyed = false;
    CString text;
    GetWindowText(text);
    m_strEntered.Empty();
    if (!HasAngleSigns(text)) {
        m_strEntered = text;
        SetWindowText("");
    }
}

void CDmsEdit::OnKillfocus() {
    CString text;
    GetWindowText(text);
    if (HasAngleSigns(text)) return;
    if (text.IsEmpty()) {
        // Emptied by the user: no angle, which the owner refuses rather than taking 0.
        if (m_bKeyed || m_strEntered.IsEmpty()) return;
        text = m_strEntered;
    }
    // A text that is none of the written forms ("1e400") stays as typed for the owner to refuse.
    if (!IsTypedAngleForm(text)) return;
    SetWindowText(ConvertTypedAngle(text));
}

CString CDmsEdit::ConvertTypedAngle(const CString& typed) { return TypedAngleText(typed); }
