// The window code's use of the drawing objects.
#include "GdiBridge.h"

#include "DcPrivate.h"
#include "GdiPrivate.h"
#include "Wnd.h"

namespace platform::ui {

HFONT FontHandleOf(CFont* font) { return font ? static_cast<HFONT>(font->m_hObject) : nullptr; }

bool QFontOfHandle(HFONT font, QFont* out) {
    GdiFont* f = FindAs<GdiFont>(font, OBJ_FONT);
    if (!f) return false;
    if (out) *out = f->Font();
    return true;
}

bool ColorOfBrush(HBRUSH brush, COLORREF* out) {
    auto v = reinterpret_cast<UINT_PTR>(brush);
    // Values 1 to 31 are a system colour index plus one, not real handles, so they are settled
    // before GetObject sees them: 16 becomes GetSysColor(15).
    if (v >= 1 && v <= 31) {
        if (out) *out = GetSysColor(static_cast<int>(v - 1));
        return true;
    }
    LOGBRUSH lb{};
    // The size check turns away handles that don't fill a whole LOGBRUSH. A BS_NULL brush paints
    // nothing and so has no colour; on false, out is left untouched.
    if (!brush || ::GetObject(brush, sizeof lb, &lb) != sizeof lb || lb.lbStyle == BS_NULL) return false;
    if (out) *out = lb.lbColor;
    return true;
}

CDC* AcquireMessageDc(CWnd* wnd) { return wnd ? new CClientDC(wnd) : nullptr; }

// Pairs with the new in AcquireMessageDc; a null dc does nothing.
void ReleaseMessageDc(CWnd*, CDC* dc) { delete dc; }

HDC HandleOfDc(CDC* dc) { return dc ? dc->GetSafeHdc() : nullptr; }

bool DcColors(CDC* dc, COLORREF* text, COLORREF* back, bool* opaque) {
    if (!dc || !dc->GetSafeHdc()) return false;
    if (text) *text = dc->GetTextColor();
    if (back) *back = dc->GetBkColor();
    if (opaque) *opaque = dc->GetBkMode() == OPAQUE;
    return true;
}

}  // namespace platform::ui
