// An edit for an angle typed as degrees, minutes and seconds run together ("DDD.MMSSSSSS") and
// shown, once the focus leaves it, as degrees, minutes and seconds with their signs.
#pragma once

#include "PlatformUi.h"

// The signs of a converted angle (the degree, minute and second signs of the GB2312 set).
extern const char* const kDegreeSign;
extern const char* const kMinuteSign;
extern const char* const kSecondSign;

class CDmsEdit : public CEdit {
public:
    CDmsEdit() = default;

    // The text an entry shows for typed text; a text that already holds a sign stays as it is.
    static CString ConvertTypedAngle(const CString& typed);

protected:
    int m_bDot = 0;  // a point was typed, so no second one is taken

    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetfocus();
    afx_msg void OnKillfocus();
    DECLARE_MESSAGE_MAP()
};
