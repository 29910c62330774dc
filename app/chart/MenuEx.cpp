/*
 * Turns a loaded menu into an owner-drawn one and paints its items. ConvertItems gives each item a
 * heap record and stores the pointer as the item's data, through which MeasureItem and DrawItem
 * get the record back. The tool bar supplies a strip of images, matched to items by command. It
 * can be loaded before or after the menu: ConvertItems looks up images already known, and
 * LoadToolBar updates the records that exist. The optional side bitmap is drawn slice by slice,
 * each item painting its own part.
 */
#include "MenuEx.h"

#include "ResourceData.h"

#include <algorithm>

namespace {

constexpr COLORREF kImageTransparent = RGB(192, 192, 192);
constexpr COLORREF kSeparatorDark = 0x800040;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = 0x7F7F7F;
constexpr int kBoxWidth = 20;
constexpr int kBoxHeight = 19;
const char* const kCheckSign = "√";

// Averages each channel, so a black pixel on a menu colour of 240 becomes 120; DrawImage uses this
// to fade the images of greyed items.
COLORREF Blend(COLORREF a, COLORREF b) {
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

}  // namespace

// The system colours are read once here; nothing in the class reads them again after a change of
// colour scheme.
CMenuEx::CMenuEx()
    : m_colMenu(GetSysColor(COLOR_MENU)),
      m_colText(GetSysColor(COLOR_MENUTEXT)),
      m_colTextSelected(GetSysColor(COLOR_HIGHLIGHTTEXT)) {}

CMenuEx::~CMenuEx() {
    m_ImageList.DeleteObject();
    // The menu items carry bare pointers to these records, so the list is what owns and frees
    // them.
    for (INT_PTR i = 0; i < m_MenuItemList.GetSize(); ++i) delete static_cast<tagMENUITEM*>(m_MenuItemList[i]);
    m_MenuItemList.RemoveAll();
    if (m_bSideLoaded) m_bmpSide.DeleteObject();
    DestroyMenu();
}

BOOL CMenuEx::LoadMenu(UINT nIDResource) {
    if (!CMenu::LoadMenu(nIDResource)) return FALSE;
    int offset = 0;
    ConvertItems(m_hMenu, offset);
    return TRUE;
}

void CMenuEx::ConvertItems(HMENU menu, int& offset) {
    int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        auto* item = new tagMENUITEM;
        UINT id = ::GetMenuItemID(menu, i);
        item->uID = id == static_cast<UINT>(-1) ? 0 : id;
        char text[256] = {};
        ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        item->strText = text;
        auto image = m_imageOfCommand.find(item->uID);
        item->uIndex = image != m_imageOfCommand.end() ? image->second : -1;
        // Offsets start at 0 in each popup. With images 15 high a command takes 19 and a separator
        // 10, so command, separator, command lie at 0, 19 and 29.
        item->nPosition = offset;
        offset += item->uID ? m_szImage.cy + 4 : m_nSeparator;
        m_MenuItemList.Add(item);
        // ModifyMenu replaces an item's flags, so its greyed, disabled and checked state is read
        // first and passed back. The mask also drops the item count that GetMenuState returns in
        // the high byte for a submenu.
        UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            int subOffset = 0;
            ConvertItems(sub, subOffset);
            ::ModifyMenu(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_POPUP | MF_OWNERDRAW | state,
                         reinterpret_cast<UINT_PTR>(sub), reinterpret_cast<LPCSTR>(item));
        } else {
            ::ModifyMenu(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_OWNERDRAW | state, item->uID,
                         reinterpret_cast<LPCSTR>(item));
        }
    }
}

BOOL CMenuEx::LoadToolBar(UINT nIDToolBar) {
    const platform::res::ToolBar* bar =
        platform::res::FindToolBar(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDToolBar));
    if (!bar) return FALSE;
    m_ImageList.DeleteObject();
    if (!m_ImageList.LoadBitmap(nIDToolBar)) return FALSE;
    m_szImage = CSize(bar->buttonWidth, bar->buttonHeight);
    m_nImages = 0;
    m_imageOfCommand.clear();
    // Command 0 is a separator, which has no picture in the strip and so must not use up an index:
    // for commands 5, 0, 7 the images are 0 and 1.
    for (UINT command : bar->commands)
        if (command) m_imageOfCommand[command] = m_nImages++;
    for (INT_PTR i = 0; i < m_MenuItemList.GetSize(); ++i) {
        auto* item = static_cast<tagMENUITEM*>(m_MenuItemList[i]);
        auto image = m_imageOfCommand.find(item->uID);
        item->uIndex = item->uID && image != m_imageOfCommand.end() ? image->second : -1;
    }
    return TRUE;
}

BOOL CMenuEx::LoadSideBitmap(UINT nIDBitmap) {
    if (m_bSideLoaded) m_bmpSide.DeleteObject();
    // The old bitmap is already gone at this point, so a failed load leaves the menu without a
    // side strip, and DrawItem then skips it.
    m_bSideLoaded = m_bmpSide.LoadBitmap(nIDBitmap);
    if (!m_bSideLoaded) return FALSE;
    BITMAP bm{};
    m_bmpSide.GetBitmap(&bm);
    m_nSideWidth = bm.bmWidth;
    m_nSideHeight = bm.bmHeight;
    return TRUE;
}

void CMenuEx::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    auto* item = reinterpret_cast<tagMENUITEM*>(lpMIS->itemData);
    if (!item || item->uID == 0) {
        lpMIS->itemHeight = static_cast<UINT>(m_nSeparator);
        return;
    }
    CWnd* main = AfxGetMainWnd();
    HWND owner = main ? main->m_hWnd : nullptr;
    // Without a main window this is the screen's DC, so text can still be measured. The DC must be
    // released with the same owner.
    HDC hdc = ::GetDC(owner);
    CSize text = CDC::FromHandle(hdc)->GetTextExtent(item->strText);
    ::ReleaseDC(owner, hdc);
    lpMIS->itemWidth = static_cast<UINT>(m_szImage.cx + text.cx + 4);
    lpMIS->itemHeight = static_cast<UINT>(m_szImage.cy + 4);
}

// An index outside the strip or a missing bitmap draws nothing. Copying pixel by pixel lets the
// light grey background be skipped and greyed images be faded.
void CMenuEx::DrawImage(CDC* pDC, int index, int x, int y, BOOL grayed) {
    if (index < 0 || index >= m_nImages || !m_ImageList.GetSafeHandle()) return;
    platform::Image strip = platform::ImageFromBitmap(m_ImageList);
    for (int py = 0; py < m_szImage.cy; ++py)
        for (int px = 0; px < m_szImage.cx; ++px) {
            COLORREF c = strip.Pixel(index * m_szImage.cx + px, py);
            if (c == kImageTransparent) continue;
            pDC->SetPixelV(x + px, y + py, grayed ? Blend(c, m_colMenu) : c);
        }
}

void CMenuEx::DrawMenuText(CDC* pDC, const CRect& rect, const CString& text, COLORREF color) {
    pDC->SetTextColor(color);
    // A tab separates the caption from its shortcut: "Open\tCtrl+O" puts "Open" at the left and
    // "Ctrl+O" at the right of the same rectangle.
    int tab = text.Find('\t');
    CRect r = rect;
    if (tab < 0) {
        pDC->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        return;
    }
    pDC->DrawText(text.Left(tab), &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    pDC->DrawText(text.Mid(tab + 1), &r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

void CMenuEx::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    auto* item = reinterpret_cast<tagMENUITEM*>(lpDIS->itemData);
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rect(lpDIS->rcItem);
    const BOOL selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    const BOOL grayed = (lpDIS->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    const BOOL checked = (lpDIS->itemState & ODS_CHECKED) != 0;

    pDC->FillSolidRect(&rect, m_colMenu);
    if (m_bSideLoaded && item && item->nPosition >= 0) {
        int height = rect.Height();
        int sourceY = std::max(0, m_nSideHeight - (item->nPosition + height));
        CDC memory;
        memory.CreateCompatibleDC(pDC);
        CBitmap* old = memory.SelectObject(&m_bmpSide);
        pDC->BitBlt(rect.left, rect.top, m_nSideWidth, height, &memory, 0, sourceY, SRCCOPY);
        // The bitmap must leave the memory DC before that DC goes: GDI can neither delete a
        // selected bitmap nor select it into a second DC.
        memory.SelectObject(old);
        // From here on the item is laid out to the right of the strip, with one pixel between
        // them.
        rect.left += m_nSideWidth + 1;
    }

    if (!item || item->uID == 0) {
        int middle = rect.top + rect.Height() / 2 - 1;
        pDC->Draw3dRect(rect.left + 2, middle, rect.Width() - 4, 2, kSeparatorDark, kWhite);
        return;
    }

    CRect box(rect.left, rect.top, rect.left + kBoxWidth, rect.top + kBoxHeight);
    // Transparent text keeps the second, grey pass of a greyed item from wiping out the white copy
    // beneath it.
    pDC->SetBkMode(TRANSPARENT);
    // The check sign takes precedence: a checked item shows it in place of its image.
    if (checked) {
        if (grayed) {
            CRect shifted = box;
            shifted.OffsetRect(1, 1);
            pDC->SetTextColor(kWhite);
            pDC->DrawText(kCheckSign, &shifted, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
            pDC->SetTextColor(kGrey);
        } else {
            pDC->SetTextColor(selected ? m_colTextSelected : m_colText);
        }
        pDC->DrawText(kCheckSign, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        if (selected) pDC->Draw3dRect(&box, kWhite, kGrey);
    } else if (item->uIndex >= 0) {
        // Centres the image in the box: 16 x 15 in 20 x 19 leaves 2 pixels on each side.
        DrawImage(pDC, item->uIndex, box.left + (kBoxWidth - m_szImage.cx) / 2,
                  box.top + (kBoxHeight - m_szImage.cy) / 2, grayed);
        if (selected) pDC->Draw3dRect(&box, kWhite, kGrey);
    }

    // The text frame starts 2 pixels past the 20-pixel box; the two deflations then bring the text
    // itself to 26 pixels from the left of the box.
    CRect text(box.left + 22, rect.top, rect.right, rect.bottom);
    text.DeflateRect(2, 2);
    if (selected) pDC->Draw3dRect(&text, kGrey, kWhite);
    CRect inner = text;
    inner.DeflateRect(2, 0);
    if (grayed) {
        // The white copy, one pixel down and right, must be drawn first so that the grey text lies
        // over it and looks engraved.
        CRect shifted = inner;
        shifted.OffsetRect(1, 1);
        DrawMenuText(pDC, shifted, item->strText, kWhite);
        DrawMenuText(pDC, inner, item->strText, kGrey);
    } else {
        DrawMenuText(pDC, inner, item->strText, selected ? m_colTextSelected : m_colText);
    }
}
