/*
 * Paints a static text from its style fields and blinks it by swapping the window text with an
 * empty one on a timer. FlashText saves the text and starts the timer, and each tick flips
 * m_nFlashPhase, where 1 means hidden. While flashing, m_strSavedText is the copy that counts: a
 * text set from outside is overwritten at the next restore.
 */
#include "FontStatic.h"

BEGIN_MESSAGE_MAP(CFontStatic, CMyStatic)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kFlashTimer = 1;
}

void CFontStatic::PreSubclassWindow() {
    CMyStatic::PreSubclassWindow();
    ModifyStyle(0, SS_NOTIFY);
}

// The font follows the style flags and is made anew at every paint.
void CFontStatic::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (m_bBgColor) dc.FillSolidRect(&rc, m_crBackgroundColor);
    CFont font;
    font.CreateFont(m_nFontSize, 0, 0, 0, m_bBold ? FW_BOLD : FW_NORMAL, static_cast<BYTE>(m_bItalic),
                    static_cast<BYTE>(m_bUnderlined), static_cast<BYTE>(m_bStrikethrough), DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, m_bAntialias ? ANTIALIASED_QUALITY : DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, m_szFont);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crTextColor);
    CString text;
    GetWindowText(text);
    const UINT align = m_bCenter ? DT_CENTER : m_bRight ? DT_RIGHT : DT_LEFT;
    dc.DrawText(text, &rc, DT_NOPREFIX | align | (m_bSingleLine ? DT_SINGLELINE : DT_WORDBREAK));
    dc.SelectObject(old);
}

void CFontStatic::OnTimer(UINT_PTR nIDEvent) {
    // A tick already queued when the timer is killed can still arrive; the flag sends it to the
    // base instead of hiding the text.
    if (nIDEvent != kFlashTimer || !m_bFlashing) {
        CMyStatic::OnTimer(nIDEvent);
        return;
    }
    m_nFlashPhase = m_nFlashPhase ? 0 : 1;
    if (m_nFlashPhase == 0) {
        SetWindowText(m_strSavedText);
        Invalidate();
    } else {
        SetWindowText("");
    }
}

void CFontStatic::FlashText(BOOL bOn) {
    // This has to run before the text is saved below, or a hidden phase would save an empty
    // string.
    if (m_bFlashing) {
        SetWindowText(m_strSavedText);
        KillTimer(kFlashTimer);
        m_bFlashing = FALSE;
    }
    if (bOn) {
        GetWindowText(m_strSavedText);
        m_nFlashPhase = 0;
        m_bFlashing = TRUE;
        SetTimer(kFlashTimer, 1000, nullptr);
    }
}

void CFontStatic::SetForeground(COLORREF color) {
    m_crTextColor = color;
    // Before the window exists the colour is just kept for the first paint.
    if (m_hWnd) Invalidate();
}
