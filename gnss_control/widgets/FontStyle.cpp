/*
 * Stores the font, colour and alignment choices that drawing controls read later; nothing here
 * repaints or rebuilds a font.
 */
#include "FontStyle.h"

// Styles add up: bold followed by italic leaves both set. FS_NORMAL, like any unlisted value,
// clears all five flags.
void CFontTextStyle::SetFontStyle(FontStyle style) {
    switch (style) {
    case FS_BOLD: m_bBold = TRUE; break;
    case FS_ITALIC: m_bItalic = TRUE; break;
    case FS_UNDERLINED: m_bUnderlined = TRUE; break;
    case FS_STRIKETHROUGH: m_bStrikethrough = TRUE; break;
    case FS_ANTIALIAS: m_bAntialias = TRUE; break;
    default:
        m_bBold = m_bItalic = m_bUnderlined = m_bStrikethrough = m_bAntialias = FALSE;
        break;
    }
}

void CFontTextStyle::SetAlignment(AlignStyle align) {
    m_bCenter = align == FS_CENTER;
    m_bLeft = align == FS_LEFT;
    m_bRight = align == FS_RIGHT;
}

void CFontTextStyle::SetBackground(COLORREF color) {
    m_crBackgroundColor = color;
    // The flag is needed because colour 0 is black, a valid choice.
    m_bBgColor = TRUE;
}

void CFontTextStyle::SetFontStatic(CString face, int height) {
    m_szFont = face;
    m_nFontSize = height;
}

void CFontTextStyle::SetFontStatic(CString face, int height, COLORREF color, FontStyle style) {
    m_szFont = face;
    m_nFontSize = height;
    SetForeground(color);
    SetFontStyle(style);
}
