/*
 * Paints an edit box in its own font and colours. The font is built from the style fields when the
 * window is attached, so a face, size or style set later does not reach m_Font. Colours and
 * alignment are read again at each paint.
 */
#include "FontEdit.h"

BEGIN_MESSAGE_MAP(CFontEdit, CEdit)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// The font is made once, when the edit gets its window; it is bold whatever the style says.
void CFontEdit::PreSubclassWindow() {
    CEdit::PreSubclassWindow();
    m_Font.DeleteObject();
    m_Font.CreateFont(m_nFontSize, 0, 0, 0, FW_BOLD, static_cast<BYTE>(m_bItalic), static_cast<BYTE>(m_bUnderlined),
                      static_cast<BYTE>(m_bStrikethrough), DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      m_bAntialias ? ANTIALIASED_QUALITY : DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, m_szFont);
    // The window only borrows this font, which is why it is a member and not a local.
    SetFont(&m_Font, TRUE);
}

void CFontEdit::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, m_bBgColor ? m_crBackgroundColor : ::GetSysColor(COLOR_BTNFACE));
    CString text;
    GetWindowText(text);
    // Without a font, old stays null and the text uses the context's own font.
    CFont* old = m_Font.GetSafeHandle() ? dc.SelectObject(&m_Font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crTextColor);
    const UINT align = m_bCenter ? DT_CENTER : m_bRight ? DT_RIGHT : DT_LEFT;
    dc.DrawText(text, &rc, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | align);
    if (old) dc.SelectObject(old);
}

