// CFontEdit: an edit box with its own font and colours.
#pragma once

#include "FontStyle.h"
#include "PlatformUi.h"

class CFontEdit : public CEdit {
public:
    CFontEdit() = default;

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

    CFont m_Font;
    BOOL m_bBold = FALSE, m_bItalic = FALSE, m_bUnderlined = FALSE, m_bStrikethrough = FALSE, m_bAntialias = FALSE;
    BOOL m_bBgColor = FALSE;
    BOOL m_bCenter = FALSE, m_bLeft = TRUE, m_bRight = FALSE;
    CString m_szFont = "Tahoma";
    COLORREF m_crTextColor = 0;
    COLORREF m_crBackgroundColor = 0;
    int m_nFontSize = 14;
    CString m_strText;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
