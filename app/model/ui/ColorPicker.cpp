/*
 * Runs a colour button and the popup palette it opens. The press creates the palette and gives it
 * the mouse capture; its window procedure then follows the pointer, keeps the colour under it in
 * g_palette and posts the outcome to the button. A choice arrives as WM_LBUTTONUP with the colour
 * in place of the key flags, and the button closes the palette before storing it. Because
 * g_palette and the window class are shared by the buttons, only one palette can be open at a
 * time.
 */
#include "ColorPicker.h"

#include "GlobalPens.h"

namespace {

const char* const kPaletteClass = "ColorPalette";
const COLORREF kLightGrey = RGB(192, 192, 192);

// The eyedropper, 16 x 16, pointing to the lower left; rows as 16-bit words, leftmost bit first.
const WORD kEyedropperAnd[16] = {0xFFF1, 0xFFE0, 0xFFC0, 0xFF00, 0xFF81, 0xFF03, 0xFE07, 0xFC17,
                                 0xF83F, 0xF07F, 0xE0FF, 0xC1FF, 0x83FF, 0x87FF, 0x0FFF, 0x3FFF};
const WORD kEyedropperXor[16] = {0x0000, 0x000C, 0x0008, 0x0010, 0x0000, 0x0040, 0x00E0, 0x01C0,
                                 0x0380, 0x0700, 0x0E00, 0x1C00, 0x3800, 0x3000, 0x4000, 0x0000};

// State of the one palette that can be open.
struct PaletteState {
    HWND owner = nullptr;
    // The colour shown in the preview and sent to the button when a choice is made.
    COLORREF current = 0;
    // The button's colour at opening, restored when the pointer enters the strip below the
    // swatches.
    COLORREF opening = 0;
    // Screen coordinates for the press that opened the palette, client coordinates for a later
    // press inside it. The release test in PaletteWndProc depends on this difference.
    POINT press{0, 0};
    // Set once the pointer leaves the press position; a release then counts as a choice wherever
    // it happens.
    int moved = 0;
    int selected = -1;  // kept from one opening to the next
    HFONT font = nullptr;
    HWND moreButton = nullptr;
} g_palette;

// Cells are numbered row by row on a 10-pixel pitch: cell 40 is column 2, row 2 and gives (20, 20,
// 30, 30).
CRect CellRect(int cell) {
    int c = cell % kPaletteColumns, r = cell / kPaletteColumns;
    return CRect(10 * c, 10 * r, 10 * c + 10, 10 * r + 10);
}

// Ends at x = 150, short of the button at x = 167, so refreshing the preview does not touch the
// button.
const CRect kPreviewStrip(0, 120, 150, 145);

void PaintPaletteBackground(CDC* dc) {
    CPen* old = dc->SelectObject(&g_penSysColor[kPenBlack]);
    // Swatches are 9 pixels wide, which leaves x = 9, 19, ... 179 for the grid lines. The last
    // column ends at 188 against the window's border and needs no line.
    for (int x = 9; x <= 179; x += 10) {
        dc->MoveTo(x, 0);
        dc->LineTo(x, 120);
    }
    for (int y = 9; y <= 119; y += 10) {
        dc->MoveTo(0, y);
        dc->LineTo(190, y);
    }
    dc->FillSolidRect(CRect(0, 120, 191, 150), kLightGrey);
    CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
    dc->Rectangle(4, 124, 41, 144);
    dc->SelectObject(oldBrush);
    dc->SelectObject(old);
}

void PaintPalette(HWND hwnd) {
    CPaintDC dc(CWnd::FromHandle(hwnd));
    for (int r = 0; r < kPaletteRows; ++r)
        for (int c = 0; c < kPaletteColumns; ++c) dc.FillSolidRect(10 * c, 10 * r, 9, 9, PaletteSwatchColor(c, r));
    // DrawFocusRect inverts the pixels beneath it, so it has to follow the swatches.
    if (g_palette.selected != -1) {
        CRect focus = CellRect(g_palette.selected);
        dc.DrawFocusRect(&focus);
    }
    dc.FillSolidRect(CRect(5, 125, 40, 143), g_palette.current);
    CString text;
    // RGB(255, 153, 0) shows as "#FF9900".
    text.Format("#%02X%02X%02X", GetRValue(g_palette.current), GetGValue(g_palette.current),
                GetBValue(g_palette.current));
    dc.SetBkMode(TRANSPARENT);
    CFont* oldFont = dc.SelectObject(CFont::FromHandle(g_palette.font));
    dc.TextOut(80, 127, text);
    dc.SelectObject(oldFont);
}

void DrawMoreColorsButton(const DRAWITEMSTRUCT* dis) {
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect r(dis->rcItem);
    dc->FillSolidRect(&r, kLightGrey);
    bool pressed = dis->itemState == (ODS_SELECTED | ODS_FOCUS);
    CPen* old = dc->SelectObject(&g_penSysColor[pressed ? kPenBlack : kPenWhite]);
    // One path in two pens: left and top edges first, then right and bottom from where the pen
    // stopped. Swapping black and white makes the button look pushed in.
    dc->MoveTo(r.left, r.bottom - 1);
    dc->LineTo(r.left, r.top);
    dc->LineTo(r.right - 1, r.top);
    dc->SelectObject(&g_penSysColor[pressed ? kPenWhite : kPenBlack]);
    dc->LineTo(r.right - 1, r.bottom - 1);
    dc->LineTo(r.left, r.bottom - 1);
    int shift = pressed ? 1 : 0;
    const COLORREF fills[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0)};
    dc->SelectObject(&g_penSysColor[kPenDarkShadow]);
    for (int k = 0; k < 3; ++k) {
        // Three overlapping 7-pixel squares step two pixels down and right, starting at 2, 4 and
        // 6; a pressed button moves them one pixel further.
        int x = 3 + 2 * k + shift, y = 3 + 2 * k + shift;
        CBrush fill(fills[k]);
        CBrush* oldBrush = dc->SelectObject(&fill);
        dc->Rectangle(x - 1, y - 1, x + 6, y + 6);
        // The brush has to leave the device context before its destructor deletes it.
        dc->SelectObject(oldBrush);
    }
    dc->SelectObject(old);
}

// Turns a captured mouse move into a preview colour, a selected cell and a cursor. While the mouse
// is captured Windows sends no WM_SETCURSOR of its own, so one is posted to the button; its lParam
// is 0 for the eyedropper or 1, which is HTCLIENT, for the arrow.
void PaletteMouseMove(HWND hwnd, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ClientToScreen(hwnd, &p);
    // Windows can report a move although the pointer stood still; such a message must not set
    // moved, or releasing the opening press would choose a colour.
    if (p.x == g_palette.press.x && p.y == g_palette.press.y) {
        ::PostMessage(g_palette.owner, WM_SETCURSOR, 0, 0);
        return;
    }
    g_palette.moved = 1;
    HWND under = ::WindowFromPoint(p);
    if (!under) {
        ::PostMessage(g_palette.owner, WM_SETCURSOR, 0, 0);
        return;
    }
    RECT ur;
    ::GetWindowRect(under, &ur);
    // A window DC includes borders and captions, so the pixel offset is taken from the window's
    // corner and not from its client area.
    HDC dc = ::GetWindowDC(under);
    COLORREF pixel = ::GetPixel(dc, p.x - ur.left, p.y - ur.top);
    ::ReleaseDC(under, dc);

    RECT pr;
    ::GetWindowRect(hwnd, &pr);
    bool arrow = false;
    int cell = -1;
    if (!::PtInRect(&pr, p)) {
        // The eyedropper: any colour on the screen.
        g_palette.current = pixel;
        ::InvalidateRect(hwnd, kPreviewStrip, FALSE);
    } else {
        int dx = p.x - pr.left, dy = p.y - pr.top;
        if (dy < 120) {
            // Offsets count from the window's corner, so the one-pixel border puts the grid lines
            // on multiples of 10. Lines and border give -1. For dx = 25, dy = 41 the cell is 4 *
            // 19 + 2 = 78.
            cell = (dx % 10 == 0 || dy % 10 == 0) ? -1 : (dy / 10) * kPaletteColumns + dx / 10;
        } else {
            g_palette.current = g_palette.opening;
            if (under == g_palette.moreButton) ReleaseCapture();  // so the button can be clicked
            else arrow = true;
        }
    }
    // Repainting only on a change of cell limits flicker; the old cell loses its focus frame and
    // the new one gains it.
    if (cell != g_palette.selected) {
        if (g_palette.selected != -1) {
            CRect old = CellRect(g_palette.selected);
            ::InvalidateRect(hwnd, &old, FALSE);
        }
        if (cell != -1) {
            // Read from the screen before the focus frame reaches this cell, so it is the plain
            // swatch colour. On a grid line the previous colour stays.
            g_palette.current = pixel;
            CRect now = CellRect(cell);
            ::InvalidateRect(hwnd, &now, FALSE);
        }
        ::InvalidateRect(hwnd, kPreviewStrip, FALSE);
        g_palette.selected = cell;
    }
    ::PostMessage(g_palette.owner, WM_SETCURSOR, 0, arrow ? 1 : 0);
}

LRESULT PaletteWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        g_palette.owner = cs->hwndParent;
        // Placeholder until WM_PALETTE_SETCOLOR brings the button's colour.
        g_palette.current = GetSysColor(COLOR_BTNFACE);
        g_palette.font = ::CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, 134, 3, 2, 1, 2, "Arial");
        g_palette.moreButton = ::CreateWindowEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 167, 126, 16, 16,
                                                hwnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kMoreColorsId)),
                                                AfxGetInstanceHandle(), nullptr);
        ::ShowWindow(g_palette.moreButton, SW_SHOW);
        return 0;
    }
    case WM_DESTROY:
        ::DeleteObject(g_palette.font);
        g_palette.font = nullptr;
        // The child window is destroyed along with the palette, so only the handle is cleared.
        g_palette.moreButton = nullptr;
        return 0;
    case WM_PALETTE_SETCOLOR:
        // Nothing is repainted here; the posted button-down that follows invalidates the preview.
        g_palette.current = g_palette.opening = static_cast<COLORREF>(wParam);
        return 0;
    case WM_ERASEBKGND:
        PaintPaletteBackground(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        // Reports the background as erased, so the white class brush is not used.
        return 1;
    case WM_PAINT:
        PaintPalette(hwnd);
        return 0;
    case WM_DRAWITEM:
        if (wParam == kMoreColorsId) {
            DrawMoreColorsButton(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == kMoreColorsId) ::PostMessage(g_palette.owner, WM_PALETTE_MORECOLORS, 0, 0);
        return 0;
    case WM_LBUTTONDOWN:
        g_palette.press = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        g_palette.moved = 0;
        ::InvalidateRect(hwnd, kPreviewStrip, FALSE);
        return 0;
    case WM_MOUSEMOVE:
        PaletteMouseMove(hwnd, lParam);
        return 0;
    // Losing activation after the pointer has moved is handled like a release and sends the
    // current colour.
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) break;
        [[fallthrough]];
    // Posting lets this procedure return before the button destroys the palette. For an opening
    // press at screen (500, 300) and a palette at (490, 310), an unmoved release has client
    // position (9, -11); it differs from the stored press, so the palette stays open.
    case WM_LBUTTONUP:
        // The release of the press that opened the palette leaves it open; a click in it, or a
        // press, drag and release, chooses.
        if (g_palette.moved || (GET_X_LPARAM(lParam) == g_palette.press.x && GET_Y_LPARAM(lParam) == g_palette.press.y))
            ::PostMessage(g_palette.owner, WM_LBUTTONUP, g_palette.current, lParam);
        return 0;
    default:
        break;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

// Column 0 holds twelve greys. The other 18 columns hold the 216 combinations of six levels per
// channel, 51 apart, in two bands of six rows. Column 5, row 7 gives n = 108 + 24 + 1 = 133, whose
// base-6 digits 3, 4, 1 make RGB(153, 204, 51). Row and column are not checked and must lie inside
// the palette.
COLORREF PaletteSwatchColor(int column, int row) {
    static const int kGreys[kPaletteRows] = {255, 232, 209, 186, 163, 140, 117, 94, 71, 48, 23, 0};
    if (column == 0) return RGB(kGreys[row], kGreys[row], kGreys[row]);
    int band = row / 6;
    int n = band * 108 + (column - 1) * 6 + (row - 6 * band);
    return RGB((n / 36) * 51, ((n / 6) % 6) * 51, (n % 6) * 51);
}

BEGIN_MESSAGE_MAP(CColorPicker, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_PALETTE_MORECOLORS, &CColorPicker::OnMoreColors)
END_MESSAGE_MAP()

CColorPicker::CColorPicker() : m_crColor(GetSysColor(COLOR_BTNFACE)) {
    int cx = GetSystemMetrics(SM_CXCURSOR), cy = GetSystemMetrics(SM_CYCURSOR);
    // Outside this range no cursor is made, and OnSetCursor falls back to the arrow.
    if (cx < 16 || cx > 99 || cy < 16 || cy > 99) return;
    // The pattern sits in the top-left corner of a cursor of the system's size.
    int stride = ((cx + 15) / 16) * 2;
    // Mask rows are padded to whole 16-bit words: a width of 20 or 32 takes 4 bytes, 48 takes 6.
    // AND bits of 1 with XOR bits of 0 leave the screen unchanged, so the area around the pattern
    // is transparent.
    std::vector<BYTE> andBits(static_cast<size_t>(stride * cy), 0xFF), xorBits(static_cast<size_t>(stride * cy), 0x00);
    for (int row = 0; row < 16; ++row) {
        // The high byte goes first because a mask's first byte holds the leftmost pixels; copying
        // the words from memory would swap the halves.
        andBits[static_cast<size_t>(row * stride)] = HIBYTE(kEyedropperAnd[row]);
        andBits[static_cast<size_t>(row * stride + 1)] = LOBYTE(kEyedropperAnd[row]);
        xorBits[static_cast<size_t>(row * stride)] = HIBYTE(kEyedropperXor[row]);
        xorBits[static_cast<size_t>(row * stride + 1)] = LOBYTE(kEyedropperXor[row]);
    }
    // The hot spot (0, 15) is the lower-left corner of the pattern, at the dropper's tip.
    m_hEyedropper = ::CreateCursor(AfxGetInstanceHandle(), 0, 15, cx, cy, andBits.data(), xorBits.data());
}

CColorPicker::~CColorPicker() {
    if (m_hPalette) ClosePalette();
    if (m_hEyedropper) ::DestroyCursor(m_hEyedropper);
}

void CColorPicker::SetColor(COLORREF color) {
    // Stored before the notice is posted, so the parent's handler already reads the new colour.
    m_crColor = color;
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
    Invalidate();
}

void CColorPicker::DrawItem(LPDRAWITEMSTRUCT) {
    // All painting happens when the background is erased.
}

BOOL CColorPicker::OnEraseBkgnd(CDC* pDC) {
    if (!pDC) return TRUE;
    CRect r;
    GetClientRect(&r);
    // The raised frame is left out while the palette is open.
    if (!m_nOpen) {
        pDC->Draw3dRect(&r, RGB(255, 255, 255), GetSysColor(COLOR_3DDKSHADOW));
        CRect inner = r;
        inner.DeflateRect(1, 1);
        pDC->Draw3dRect(&inner, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
    }
    CRect well = r;
    well.DeflateRect(3, 3);
    pDC->FillSolidRect(&well, m_crColor);
    // The sunken edge of the well, one pixel up and left, with a notch for the arrow.
    int left = well.left - 2, top = well.top - 2, right = well.right - 1, bottom = well.bottom - 1;
    CPen* old = pDC->SelectObject(&g_penSysColor[kPenDarkShadow]);
    pDC->MoveTo(left, bottom);
    pDC->LineTo(left, top);
    pDC->LineTo(right + 1, top);
    pDC->SelectObject(&g_penSysColor[kPenWhite]);
    pDC->MoveTo(left, bottom);
    pDC->LineTo(right - 5, bottom);
    pDC->MoveTo(right, top);
    pDC->LineTo(right, bottom - 3);
    // On a 40 x 20 button the well is (3, 3, 37, 17) and the notch (31, 13, 37, 17).
    CRect notch(right - 5, bottom - 3, right + 1, bottom + 1);
    pDC->FillSolidRect(&notch, GetSysColor(COLOR_BTNFACE));
    pDC->SelectObject(&g_penSysColor[kPenBlack]);
    for (int row = 0; row < 3; ++row) {
        pDC->MoveTo(notch.left + row, notch.top + row);
        // LineTo leaves out its end point, so the rows are 5, 3 and 1 pixels long and form a
        // downward arrow.
        pDC->LineTo(notch.left + 5 - row, notch.top + row);
    }
    pDC->SelectObject(old);
    return TRUE;
}

void CColorPicker::OnLButtonDown(UINT nFlags, CPoint point) {
    // The standard handler captures the mouse for the button; the palette takes the capture over
    // further down, so the release goes there.
    CButton::OnLButtonDown(nFlags, point);
    if (m_nOpen) return;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &PaletteWndProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kPaletteClass;
    // Registration fails while another button's palette has the class registered, which protects
    // the shared state from a second palette.
    if (!RegisterClass(&wc)) return;
    CRect br;
    GetWindowRect(&br);
    int x = br.left, y = br.bottom - 1;
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    if (x > screenW - kPaletteWidth) x = screenW - kPaletteWidth;
    if (x < 0) x = 0;
    // No room below: with a screen height of 1080 and the button's bottom at 1000, y = 999 exceeds
    // 930 and becomes 849, so the palette opens upwards and covers the button.
    if (y > screenH - kPaletteHeight) y = br.bottom - kPaletteHeight - 1;
    m_hPalette = ::CreateWindowEx(WS_EX_TOPMOST, kPaletteClass, "Palatte", WS_POPUP | WS_VISIBLE | WS_BORDER, x, y,
                                  kPaletteWidth, kPaletteHeight, m_hWnd, nullptr, AfxGetInstanceHandle(), nullptr);
    if (!m_hPalette) {
        // The press ends here; the class goes too, so the next press can try again.
        UnregisterClass(kPaletteClass, AfxGetInstanceHandle());
        return;
    }
    ::PostMessage(m_hPalette, WM_PALETTE_SETCOLOR, m_crColor, 0);
    ::ShowWindow(m_hPalette, SW_SHOW);
    ::SetCapture(m_hPalette);
    // Set only after the window exists, because from now on OnLButtonUp reads its flags as a
    // colour.
    m_nOpen = 1;
    // The opening press is replayed to the palette in screen coordinates, which PaletteMouseMove
    // compares with the pointer.
    CPoint screen = point;
    ClientToScreen(&screen);
    ::PostMessage(m_hPalette, WM_LBUTTONDOWN, m_crColor, MAKELPARAM(screen.x, screen.y));
    if (CWnd* parent = GetParent()) {
        CRect r;
        GetWindowRect(&r);
        parent->ScreenToClient(&r);
        parent->InvalidateRect(&r);
    }
}

// The window goes first, since a class cannot be unregistered while one of its windows exists.
// Unregistering lets the next press register it again.
void CColorPicker::ClosePalette() {
    if (m_hPalette) ::DestroyWindow(m_hPalette);
    UnregisterClass(kPaletteClass, AfxGetInstanceHandle());
    m_nOpen = 0;
    m_hPalette = nullptr;
}

void CColorPicker::OnLButtonUp(UINT nFlags, CPoint point) {
    if (!m_nOpen) {
        // Only the palette's choice carries a colour; any other release is the button's own.
        CButton::OnLButtonUp(nFlags, point);
        return;
    }
    COLORREF chosen = static_cast<COLORREF>(nFlags);
    ClosePalette();
    // Picking the colour already held repaints the button but sends the parent no notice.
    if (chosen == m_crColor) Invalidate();
    else SetColor(chosen);
}

BOOL CColorPicker::OnSetCursor(CWnd*, UINT nHitTest, UINT) {
    // The palette posts hit codes that select the cursor: 0 gives the eyedropper, HTCLIENT the
    // arrow.
    if (m_nOpen && m_hEyedropper && nHitTest != HTCLIENT) ::SetCursor(m_hEyedropper);
    else ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

LRESULT CColorPicker::OnMoreColors(WPARAM, LPARAM) {
    // The palette is topmost and would otherwise stay in front of the modal dialog.
    ClosePalette();
    CColorDialog dlg(m_crColor);
    dlg.m_cc.Flags |= CC_RGBINIT | CC_FULLOPEN;
    dlg.m_cc.rgbResult = m_crColor;
    // Cancelling keeps the old colour and sends no notice.
    if (dlg.DoModal() == IDOK) SetColor(dlg.GetColor());
    return 0;
}
