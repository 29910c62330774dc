// Tool bars: buttons from a TOOLBAR resource drawn from its bitmap, clicks that send the buttons'
// commands to the frame, and the update handlers that enable and check them.
#include "Bars.h"

#include "ResourceData.h"
#include "Resources.h"
#include "Widgets.h"

#include <algorithm>

namespace {

// Lays out, paints and runs a strip of buttons held in m_buttons, whose order fixes both positions
// and the indexes callers use. Loading sets the sizes, then the button list, then a two-row image
// strip with normal pictures above disabled ones. GetItemRect is the one source of button
// positions, so painting, hit testing and tool tips agree. A press is remembered in m_nPressed and
// m_pressInside until the release, which sends the command to the owner. Update handlers work
// through a CToolCmdUI that rewrites the style bits of the button at its current index.
constexpr int kSeparatorWidth = 8;
constexpr int kGripperWidth = 8;

// The classic tool-bar bitmap's greys become the system's button colours.
COLORREF MapSysColor(COLORREF c) {
    // The mask drops the top byte so that only the colour is compared. These four greys have equal
    // red, green and blue bytes, so the byte order of COLORREF makes no difference.
    switch (c & 0xFFFFFF) {
    case 0x000000: return GetSysColor(COLOR_BTNTEXT);
    case 0x808080: return GetSysColor(COLOR_BTNSHADOW);
    case 0xC0C0C0: return GetSysColor(COLOR_BTNFACE);
    case 0xFFFFFF: return GetSysColor(COLOR_BTNHIGHLIGHT);
    default: return c;
    }
}

// Light grey and white count as background and every other colour as ink. LoadBitmap builds the
// disabled picture from this outline alone.
bool IsInk(COLORREF c) {
    c &= 0xFFFFFF;
    return c != 0xC0C0C0 && c != 0xFFFFFF;
}

// An update handler's view of one button.
class CToolCmdUI : public CCmdUI {
public:
    CToolBar* bar = nullptr;
    void Enable(BOOL bOn) override {
        // Records that a handler has decided the enabled state itself, so that a default for
        // commands without a handler need not replace it.
        m_bEnableChanged = TRUE;
        UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~TBBS_DISABLED;
        if (!bOn) style |= TBBS_DISABLED;
        bar->SetButtonStyle(static_cast<int>(m_nIndex), style);
    }
    // Clears both state bits before setting one, so a button is never checked and indeterminate at
    // once: 0 leaves both off, 1 checks, 2 is indeterminate. It also adds TBBS_CHECKBOX, and from
    // then on OnLButtonUp toggles the button at each click.
    void SetCheck(int nCheck) override {
        UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1) style |= TBBS_CHECKED;
        else if (nCheck == 2) style |= TBBS_INDETERMINATE;
        bar->SetButtonStyle(static_cast<int>(m_nIndex), style | TBBS_CHECKBOX);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR) override {}
};

}  // namespace

namespace platform::ui {

// A bar with tool tips names the button under the point; its tip is the text after the first
// '\n' of the string resource of the button's command id (up to a second '\n'), or the whole
// string when it has no '\n', from the resource module in use.
bool ToolTipOf(CWnd* wnd, CPoint point, CString* tip, CRect* area) {
    auto* bar = dynamic_cast<CToolBar*>(wnd);
    if (!bar || !(bar->GetBarStyle() & CBRS_TOOLTIPS)) return false;
    for (int i = 0; i < bar->GetCount(); ++i) {
        if (bar->GetButtonStyle(i) & (TBBS_SEPARATOR | TBBS_HIDDEN)) continue;
        CRect r;
        bar->GetItemRect(i, &r);
        if (!r.PtInRect(point)) continue;
        CString full;
        if (!full.LoadString(bar->GetItemID(i))) return false;
        int start = full.Find('\n');
        if (start >= 0) {
            int end = full.Find('\n', start + 1);
            // For "Open a file\nOpen\nx" start is 11 and end is 16, so Mid(12, 4) gives "Open".
            // Without the second '\n' the rest of the string is taken.
            full = end < 0 ? full.Mid(start + 1) : full.Mid(start + 1, end - start - 1);
        }
        *tip = full;
        *area = r;
        return true;
    }
    return false;
}

}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CToolBar::CToolBar() = default;

// The bar owns its bitmap; LoadBitmap also deletes the old one when it puts a new one in place.
CToolBar::~CToolBar() { delete m_pBitmap; }

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    // The control style is 0, so TBSTYLE_FLAT is off and DoPaint draws raised edges around the
    // buttons.
    return CreateEx(pParentWnd, 0, dwStyle, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder),
                    nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
    // The control style and borders are stored before the window exists, so messages handled
    // during its creation already find them.
    m_dwCtrlStyle = dwCtrlStyle;
    SetBorders(rcBorders.left, rcBorders.top, rcBorders.right, rcBorders.bottom);
    return CreateBarWindow(0, nullptr, dwStyle, pParentWnd, nID);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCE(nIDResource)); }

BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName) {
    const platform::res::ToolBar* tb = platform::res::FindToolBar(AfxGetResourceHandle(), lpszResourceName);
    if (!tb) return FALSE;
    // The 7 extra pixels each way leave room for the edge and the pressed shift: a 16 by 15 image
    // gives a 23 by 22 button, with the image 3 pixels in from the left and top.
    SetSizes(CSize(tb->buttonWidth + 7, tb->buttonHeight + 7), CSize(tb->buttonWidth, tb->buttonHeight));
    if (!SetButtons(tb->commands.data(), static_cast<int>(tb->commands.size()))) return FALSE;
    return LoadBitmap(lpszResourceName);
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }

BOOL CToolBar::LoadBitmap(LPCTSTR lpszResourceName) {
    HBITMAP loaded = ::LoadBitmap(AfxGetResourceHandle(), lpszResourceName);
    if (!loaded) return FALSE;
    platform::Image source = platform::ImageFromBitmap(loaded);
    ::DeleteObject(loaded);
    // Normal images in the button colours, disabled ones embossed, side by side in one strip:
    // the disabled strip lies below the normal one.
    platform::Image strip(source.Width(), source.Height() * 2, GetSysColor(COLOR_BTNFACE));
    // The upper half keeps the picture, with its four standard greys replaced by the current
    // system colours. They are fixed at load time, so a later change of system colours needs
    // another load.
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x) strip.SetPixel(x, y, MapSysColor(source.Pixel(x, y)));
    int h = source.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < source.Width(); ++x) {
            if (!IsInk(source.Pixel(x, y))) continue;
            // The highlight lies one pixel right and down of the ink, which gives the embossed
            // look. It is skipped where the shadow pass below would cover it anyway.
            if (!IsInk(source.Pixel(x + 1, y + 1))) strip.SetPixel(x + 1, h + y + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        }
    // The shadow needs a pass of its own after all highlights, or a highlight from a neighbouring
    // pixel could overwrite it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < source.Width(); ++x)
            if (IsInk(source.Pixel(x, y))) strip.SetPixel(x, h + y, GetSysColor(COLOR_BTNSHADOW));
    delete m_pBitmap;
    m_pBitmap = new CBitmap;
    m_pBitmap->Attach(platform::CreateBitmapFromImage(strip));
    Invalidate();
    return TRUE;
}

// Replaces the whole list, so earlier styles and texts are lost. A null array makes nIDCount
// separators, which SetButtonInfo can then fill in one by one.
BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    if (nIDCount < 0) return FALSE;
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        Button b;
        if (lpIDArray) {
            b.id = lpIDArray[i];
            if (b.id == ID_SEPARATOR) {
                b.style = TBBS_SEPARATOR;
            } else {
                // Only real buttons use up an image: a command, a separator and another command
                // get image 0, none and image 1. The bitmap must therefore hold no gaps for
                // separators.
                b.image = image++;
            }
        } else {
            b.style = TBBS_SEPARATOR;
        }
        m_buttons.push_back(b);
    }
    Relayout();
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    Relayout();
}

// Repaints and has the docking frame lay out its bars again, since the bar's length may have
// changed. Before the window exists it does nothing, which lets sizes and buttons be set in any
// order.
void CToolBar::Relayout() {
    if (!m_hWnd) return;
    Invalidate();
    if (CFrameWnd* f = GetDockingFrame()) f->RecalcLayout();
}

// Returns the first match only, so a command that appears twice is found at its lower index. The
// result is -1 when there is none.
int CToolBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].id == nIDFind) return static_cast<int>(i);
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) return 0;
    return m_buttons[static_cast<size_t>(nIndex)].id;
}

// Walks from the first button and adds up the lengths of the visible ones before nIndex. The
// rectangle stays empty for a bad index or a hidden button, and PtInRect then matches no point.
void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    if (!lpRect) return;
    *lpRect = RECT{0, 0, 0, 0};
    if (nIndex < 0 || nIndex >= GetCount()) return;
    // A floating bar is laid out horizontally even when its vertical orientation bit is set.
    bool horz = !(m_dwStyle & CBRS_ORIENT_VERT) || (m_dwStyle & CBRS_FLOATING);
    // Only the left and top edges of the result are used, so the size just has to be large enough
    // for any bar.
    CRect inside(0, 0, 32767, 32767);
    CalcInsideRect(inside, horz);
    int at = horz ? inside.left : inside.top;
    for (int i = 0; i <= nIndex; ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (b.style & TBBS_HIDDEN) continue;
        // With 23-pixel buttons, the item after one button and one separator starts 23 + 8 = 31
        // pixels from the inside edge.
        int len = (b.style & TBBS_SEPARATOR) ? kSeparatorWidth : (horz ? m_sizeButton.cx : m_sizeButton.cy);
        if (i == nIndex) {
            *lpRect = horz ? RECT{at, inside.top, at + len, inside.top + m_sizeButton.cy}
                           : RECT{inside.left, at, inside.left + m_sizeButton.cx, at + len};
            return;
        }
        at += len;
    }
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) return 0;
    return m_buttons[static_cast<size_t>(nIndex)].style;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Button& b = m_buttons[static_cast<size_t>(nIndex)];
    // Update handlers set the same style over and over; leaving here when nothing changes avoids
    // needless repainting.
    if (b.style == nStyle) return;
    // The XOR keeps the bits that differ. Only a change of the separator or hidden bit alters
    // lengths, so checking or disabling a button repaints it without a new layout.
    bool resize = ((b.style ^ nStyle) & (TBBS_SEPARATOR | TBBS_HIDDEN)) != 0;
    b.style = nStyle;
    CRect r;
    GetItemRect(nIndex, &r);
    InvalidateRect(&r, TRUE);
    if (resize) Relayout();
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
    if (nIndex < 0 || nIndex >= GetCount()) {
        nID = nStyle = 0;
        iImage = -1;
        return;
    }
    const Button& b = m_buttons[static_cast<size_t>(nIndex)];
    nID = b.id;
    nStyle = b.style;
    iImage = b.image;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Button& b = m_buttons[static_cast<size_t>(nIndex)];
    b.id = nID;
    b.image = iImage;
    SetButtonStyle(nIndex, nStyle);
    // SetButtonStyle returns early when the style is unchanged, so this call is what makes a new
    // id or image show in that case.
    Relayout();
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText) {
    if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
    m_buttons[static_cast<size_t>(nIndex)].text = lpszText ? lpszText : "";
    Invalidate();
    return TRUE;
}

CString CToolBar::GetButtonText(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) return CString();
    return m_buttons[static_cast<size_t>(nIndex)].text;
}

// Must add up lengths by the same rules as GetItemRect, or buttons would fall outside the bar. Two
// 23-pixel buttons and a separator give 54, plus borders and, with CBRS_GRIPPER, 8 more.
// Stretching replaces the length with 32767 and leaves the thickness alone.
CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    int length = 0;
    for (const Button& b : m_buttons) {
        if (b.style & TBBS_HIDDEN) continue;
        length += (b.style & TBBS_SEPARATOR) ? kSeparatorWidth : (bHorz ? m_sizeButton.cx : m_sizeButton.cy);
    }
    int grip = (m_dwStyle & CBRS_GRIPPER) ? kGripperWidth : 0;
    CSize size;
    if (bHorz) {
        size.cx = length + m_cxLeftBorder + m_cxRightBorder + grip;
        size.cy = m_sizeButton.cy + m_cyTopBorder + m_cyBottomBorder;
        if (bStretch) size.cx = 32767;
    } else {
        size.cx = m_sizeButton.cx + m_cxLeftBorder + m_cxRightBorder;
        size.cy = length + m_cyTopBorder + m_cyBottomBorder + grip;
        if (bStretch) size.cy = 32767;
    }
    return size;
}

int CToolBar::HitTest(CPoint point) const {
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (b.style & (TBBS_SEPARATOR | TBBS_HIDDEN)) continue;
        CRect r;
        GetItemRect(i, &r);
        if (r.PtInRect(point)) return i;
    }
    return -1;
}

void CToolBar::DoPaint(CDC* pDC) {
    CControlBar::DoPaint(pDC);
    CDC images;
    CBitmap* old = nullptr;
    if (m_pBitmap) {
        images.CreateCompatibleDC(pDC);
        old = images.SelectObject(m_pBitmap);
    }
    COLORREF face = GetSysColor(COLOR_BTNFACE), hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
    bool flat = (m_dwCtrlStyle & TBSTYLE_FLAT) != 0;
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (b.style & TBBS_HIDDEN) continue;
        CRect r;
        GetItemRect(i, &r);
        if (b.style & TBBS_SEPARATOR) {
            // The two-pixel line sits in the middle of the gap: an 8-pixel separator draws it 3
            // pixels from its left edge. Bars that are not flat show only the empty gap.
            if (flat) pDC->Draw3dRect(r.left + r.Width() / 2 - 1, r.top + 2, 2, r.Height() - 4, sh, hi);
            continue;
        }
        // A held button looks pressed only while the pointer is over it, but a checked one looks
        // sunken at all times.
        bool pressed = (i == m_nPressed && m_pressInside) || (b.style & (TBBS_CHECKED | TBBS_PRESSED));
        bool disabled = (b.style & TBBS_DISABLED) != 0;
        if (b.style & TBBS_CHECKED && !(i == m_nPressed && m_pressInside)) {
            // A checked button shows a lighter face, as the platform's do.
            COLORREF light = RGB((GetRValue(face) + 255) / 2, (GetGValue(face) + 255) / 2, (GetBValue(face) + 255) / 2);
            pDC->FillSolidRect(r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2, light);
        }
        if (pressed) pDC->Draw3dRect(&r, sh, hi);
        else if (!flat) pDC->Draw3dRect(&r, hi, sh);
        if (m_pBitmap && b.image >= 0) {
            int x = r.left + (r.Width() - m_sizeImage.cx) / 2 + (pressed ? 1 : 0);
            int y = r.top + (r.Height() - m_sizeImage.cy) / 2 + (pressed ? 1 : 0);
            // The disabled row starts one image height down, so m_sizeImage.cy must equal the
            // height of the loaded bitmap.
            int srcY = disabled ? m_sizeImage.cy : 0;
            if (b.style & TBBS_CHECKED && !disabled)
                ::TransparentBlt(pDC->m_hDC, x, y, m_sizeImage.cx, m_sizeImage.cy, images.m_hDC, b.image * m_sizeImage.cx,
                                 srcY, m_sizeImage.cx, m_sizeImage.cy, face);
            else
                pDC->BitBlt(x, y, m_sizeImage.cx, m_sizeImage.cy, &images, b.image * m_sizeImage.cx, srcY, SRCCOPY);
        }
    }
    // The bar's bitmap must be out of the memory DC before that DC goes away, as a bitmap can be
    // selected into only one DC at a time.
    if (m_pBitmap) images.SelectObject(old);
}

void CToolBar::OnLButtonDown(UINT, CPoint point) {
    int i = HitTest(point);
    if (i < 0 || (m_buttons[static_cast<size_t>(i)].style & TBBS_DISABLED)) return;
    m_nPressed = i;
    m_pressInside = true;
    // Capture keeps moves and the release coming to the bar after the pointer leaves it; without
    // it the press could stay pending.
    SetCapture();
    CRect r;
    GetItemRect(i, &r);
    InvalidateRect(&r, TRUE);
}

void CToolBar::OnMouseMove(UINT, CPoint point) {
    if (m_nPressed < 0) return;
    bool inside = HitTest(point) == m_nPressed;
    // Repaints only when the pointer crosses the button's edge, not at each move.
    if (inside == m_pressInside) return;
    m_pressInside = inside;
    CRect r;
    GetItemRect(m_nPressed, &r);
    InvalidateRect(&r, TRUE);
}

void CToolBar::OnLButtonUp(UINT, CPoint point) {
    // The press is cleared before anything else, so every early return below leaves no button held
    // down.
    int i = m_nPressed;
    m_nPressed = -1;
    m_pressInside = false;
    if (CWnd::GetCapture() == this) ReleaseCapture();
    // The list may have been replaced while the mouse was down, so the old index is checked again.
    if (i < 0 || i >= GetCount()) return;
    CRect r;
    GetItemRect(i, &r);
    InvalidateRect(&r, TRUE);
    if (HitTest(point) != i) return;
    Button& b = m_buttons[static_cast<size_t>(i)];
    if (b.style & TBBS_DISABLED) return;
    // The check flips before the command is sent, so a handler that reads the button style sees
    // the new state.
    if (b.style & TBBS_CHECKBOX) b.style ^= TBBS_CHECKED;
    // The id is copied first because the command's handler may change the button list and leave b
    // dangling.
    UINT id = b.id;
    // The command goes to the frame (the bar's owner), as a menu command would.
    if (CWnd* owner = GetOwner()) owner->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CToolCmdUI state;
    state.bar = this;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    // The loop counter is the member that CToolCmdUI uses to find its button, so Enable and
    // SetCheck act on the button being updated. Hidden buttons are updated too and are right when
    // shown again.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const Button& b = m_buttons[state.m_nIndex];
        if (b.style & TBBS_SEPARATOR) continue;
        state.m_nID = b.id;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    // Controls placed on the bar update like a dialog's.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
