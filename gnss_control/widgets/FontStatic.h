// CFontStatic: a static text with its own font and colours that can flash.
#pragma once

#include "FontStyle.h"
#include "MyStatic.h"

class CFontStatic : public CMyStatic {
public:
    CFontStatic() = default;

    void SetFontStyle(FontStyle style);
    void SetAlignment(AlignStyle align);
    void SetBackground(COLORREF color);
    void SetBackground(int r, int g, int b) { SetBackground(RGB(r, g, b)); }
    void SetForeground(COLORREF color);
    void SetForeground(int r, int g, int b) { SetForeground(RGB(r, g, b)); }
    void SetFontStatic(CString face);
    void SetFontStatic(CString face, int height);
    void SetFontStatic(CString face, int height, COLORREF color, FontStyle style);
    void SetFontSize(int height);
    // On: the text blinks once a second; off (or on again): the text is put back first.
    void FlashText(BOOL bOn);

    BOOL m_bSingleLine = TRUE;
    BOOL m_bBold = FALSE, m_bItalic = FALSE, m_bUnderlined = FALSE, m_bStrikethrough = FALSE, m_bAntialias = FALSE;
    BOOL m_bBgColor = FALSE;
    BOOL m_bCenter = FALSE, m_bLeft = TRUE, m_bRight = FALSE;
    CString m_szFont = "System";
    COLORREF m_crTextColor = 0;
    COLORREF m_crBackgroundColor = 0;
    int m_nFontSize = 13;
    BOOL m_bFlashing = FALSE;
    CString m_strSavedText;
    int m_nFlashPhase = 0;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};
