// Font style and alignment choices of CFontEdit and CFontStatic, and the settings they share.
#pragma once

#include "Strings.h"
#include "Types.h"

enum FontStyle { FS_BOLD = 1, FS_ITALIC = 2, FS_UNDERLINED = 3, FS_STRIKETHROUGH = 4, FS_ANTIALIAS = 5, FS_NORMAL = 0 };
enum AlignStyle { FS_LEFT = 0, FS_CENTER = 1, FS_RIGHT = 2 };

// Font, colours and alignment of a control that draws its own text.
class CFontTextStyle {
public:
    CFontTextStyle(const char* face, int height) : m_szFont(face), m_nFontSize(height) {}

    void SetFontStyle(FontStyle style);
    void SetAlignment(AlignStyle align);
    void SetBackground(COLORREF color);
    void SetBackground(int r, int g, int b) { SetBackground(RGB(r, g, b)); }
    void SetForeground(COLORREF color) { m_crTextColor = color; }
    void SetForeground(int r, int g, int b) { SetForeground(RGB(r, g, b)); }
    void SetFontStatic(CString face) { m_szFont = face; }
    void SetFontStatic(CString face, int height);
    void SetFontStatic(CString face, int height, COLORREF color, FontStyle style);
    void SetFontSize(int height) { m_nFontSize = height; }

    BOOL m_bBold = FALSE, m_bItalic = FALSE, m_bUnderlined = FALSE, m_bStrikethrough = FALSE, m_bAntialias = FALSE;
    BOOL m_bBgColor = FALSE;
    BOOL m_bCenter = FALSE, m_bLeft = TRUE, m_bRight = FALSE;
    CString m_szFont;
    COLORREF m_crTextColor = 0;
    COLORREF m_crBackgroundColor = 0;
    int m_nFontSize;
};
