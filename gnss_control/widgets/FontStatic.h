// CFontStatic: a static text with its own font and colours that can flash.
#pragma once

#include "FontStyle.h"
#include "MyStatic.h"

class CFontStatic : public CMyStatic, public CFontTextStyle {
public:
    CFontStatic() : CFontTextStyle("System", 13) {}

    // A new text colour shows at once.
    void SetForeground(COLORREF color);
    void SetForeground(int r, int g, int b) { SetForeground(RGB(r, g, b)); }
    // On: the text blinks once a second; off (or on again): the text is put back first.
    void FlashText(BOOL bOn);

    BOOL m_bSingleLine = TRUE;
    BOOL m_bFlashing = FALSE;
    CString m_strSavedText;
    int m_nFlashPhase = 0;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};
