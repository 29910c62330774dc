// An edit for an angle typed as degrees, minutes and seconds run together ("DDD.MMSSSSSS") or
// with colons ("D:M:S"), with a leading minus or a trailing hemisphere letter (S and W negative),
// and shown, once the focus leaves it, as degrees, minutes and seconds with their signs (a text of
// none of these forms, a digit behind the letter, stays as typed for its owner to refuse). A shown
// angle is replaced as a whole: typing, pasting, cutting or erasing starts a new entry. A field
// the user emptied stays empty, so that its owner can refuse it; one left without a key keeps
// the plain text it had (converted).
#pragma once

#include "AngleEntry.h"
#include "PlatformUi.h"

class CDmsEdit : public CEdit {
public:
    CDmsEdit() = default;

    // The text an entry shows for a typed text (the entry keeps a text that holds the signs):
    // TypedAngleText.
    static CString ConvertTypedAngle(const CString& typed);

protected:
    int m_bDot = 0;  // a point was typed, so no second one is taken
    CString m_strEntered;  // the plain text the focus cleared
    bool m_bKeyed = false;  // a key changed the text since the focus came

    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetfocus();
    afx_msg void OnKillfocus();
    DECLARE_MESSAGE_MAP()
};
