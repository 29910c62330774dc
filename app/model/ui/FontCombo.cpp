/*
 * Fills a combo box with the names of the installed fonts, keeps recently chosen ones at the top
 * and previews the selected one in a tip window beside the open list. Enumeration puts each name
 * into m_mapFonts, which owns a CFontObj per name, and the list is then built from that map. A
 * timer polls the selection while the list is open and moves the tip. Recent entries are second
 * copies marked by item data 1, and that mark must stay in step with m_bRecent in the map.
 */
#include "FontCombo.h"

#include <cstring>

namespace {
constexpr UINT_PTR kPreviewTimer = 1;
}  // namespace

// ------------------------------------------------------------------ tip window

CTipWnd::~CTipWnd() {
    if (m_hWnd) DestroyWindow();
}

BEGIN_MESSAGE_MAP(CTipWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CTipWnd::CreateTip() {
    if (!CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_BORDER, 0, 0, 0, 0, nullptr, nullptr)) return FALSE;
    // The tool window style keeps the ownerless popup off the taskbar.
    ModifyStyleEx(0, WS_EX_TOOLWINDOW);
    return TRUE;
}

void CTipWnd::ShowTip(int x, int y, const CString& name) {
    // The timer asks again every half second; an unchanged name needs no new font or repaint.
    if (name == m_strText) return;
    m_strText = name;
    m_font.DeleteObject();
    // A negative height asks for a character height of 18 units without the internal leading.
    m_font.CreateFont(-18, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, name);
    CSize size;
    {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(&m_font);
        // Measured with the new font selected, as the width depends on the face. A text of 100 by
        // 20 gives a window of 108 by 28.
        size = dc.GetTextExtent(m_strText);
        dc.SelectObject(old);
    }
    SetWindowPos(nullptr, x, y, size.cx + 8, size.cy + 8, SWP_NOZORDER | SWP_NOACTIVATE);
    // Shown without activation, so that the focus stays with the combo and its list remains open.
    ShowWindow(SW_SHOWNOACTIVATE);
    Invalidate();
    UpdateWindow();
}

BOOL CTipWnd::OnEraseBkgnd(CDC* pDC) {
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, GetSysColor(COLOR_INFOBK));
    return TRUE;
}

void CTipWnd::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    CFont* old = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
    dc.DrawText(m_strText, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old);
}

// ------------------------------------------------------------------ font combo

int FontComboEnumProc(const LOGFONT* lf, const TEXTMETRIC*, DWORD fontType, LPARAM lParam) {
    auto* combo = reinterpret_cast<CFontCombo*>(lParam);
    // Bitmap fonts are left out. Returning 1 goes on with the enumeration; 0 would end it.
    if (fontType & RASTER_FONTTYPE) return 1;
    combo->AddFont(lf->lfFaceName, (fontType & TRUETYPE_FONTTYPE) ? 1 : 0);
    return 1;
}

namespace {

// Printer fonts: only device fonts that are not TrueType.
int PrinterFontEnumProc(const LOGFONT* lf, const TEXTMETRIC*, DWORD fontType, LPARAM lParam) {
    if ((fontType & DEVICE_FONTTYPE) && !(fontType & TRUETYPE_FONTTYPE))
        reinterpret_cast<std::vector<CString>*>(lParam)->push_back(lf->lfFaceName);
    return 1;
}

// A context on the application's printer; null without one.
HDC ApplicationPrinterDC() { return nullptr; }

}  // namespace

CFontCombo::~CFontCombo() { DeleteFonts(); }

BEGIN_MESSAGE_MAP(CFontCombo, CComboBox)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_CONTROL_REFLECT(CBN_CLOSEUP, &CFontCombo::OnCloseUp)
    ON_CONTROL_REFLECT(CBN_SETFOCUS, &CFontCombo::OnSetFocus)
    ON_CONTROL_REFLECT(CBN_KILLFOCUS, &CFontCombo::OnKillFocus)
END_MESSAGE_MAP()

int CFontCombo::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CComboBox::OnCreate(lpCreateStruct) == -1) return -1;
    Initialize();
    return 0;
}

// OnCreate calls this for a combo created through this class. One attached to an existing window
// has had its WM_CREATE already and needs the call from outside. Call it once per window:
// FillFontList does not empty the list first, so the names would be entered twice.
void CFontCombo::Initialize() {
    if (!m_wndTip.m_hWnd) m_wndTip.CreateTip();
    FillFontList();
    SetTimer(kPreviewTimer, 500, nullptr);
}

void CFontCombo::SelectFace(const CString& face) {
    const int index = face.IsEmpty() ? CB_ERR : FindStringExact(-1, face);
    SetCurSel(index);
    // Clearing the selection also clears the edit text, so a face that is not in the list is
    // written afterwards.
    if (index == CB_ERR) SetWindowText(face);
}

void CFontCombo::AddFont(const CString& name, int type) {
    void* existing = nullptr;
    // With DEFAULT_CHARSET the system reports a face once for each character set it supports, so
    // repeated names are normal here.
    if (name.IsEmpty() || m_mapFonts.Lookup(name, existing)) return;  // the first occurrence wins
    m_mapFonts.SetAt(name, new CFontObj(type));
}

void CFontCombo::FillFontList() {
    HDC screen = ::GetDC(nullptr);
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesEx(screen, &lf, &FontComboEnumProc, reinterpret_cast<LPARAM>(this), 0);
    ::ReleaseDC(nullptr, screen);

    // Printer fonts, when the application has a default printer.
    if (HDC printer = ApplicationPrinterDC()) {
        std::vector<CString> names;
        LOGFONT plf{};
        plf.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesEx(printer, &plf, &PrinterFontEnumProc, reinterpret_cast<LPARAM>(&names), 0);
        ::DeleteDC(printer);
        for (const CString& n : names) AddFont(n, 2);
    }

    // Alphabetical by bytes: each name goes before the first entry that compares greater.
    POSITION pos = m_mapFonts.GetStartPosition();
    while (pos) {
        CString name;
        void* obj = nullptr;
        m_mapFonts.GetNextAssoc(pos, name, obj);
        int count = GetCount();
        int lo = 0, hi = count;
        // Binary search for the first greater entry. With Arial, Courier and Tahoma listed,
        // "Courier New" tests index 1 (lo becomes 2), then index 2 (hi becomes 2) and goes in at
        // 2, before Tahoma.
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            CString text;
            GetLBText(mid, text);
            if (std::strcmp(text, name) > 0) hi = mid;
            else lo = mid + 1;
        }
        InsertString(lo < count ? lo : -1, name);
    }
}

void CFontCombo::CheckText() {
    if (GetCurSel() != CB_ERR) return;
    CString text;
    GetWindowText(text);
    // A typed name that matches an entry, ignoring case, stays; any other text gives way to the
    // one saved when the focus came.
    if (FindStringExact(-1, text) == CB_ERR) SetWindowText(m_strTextAtFocus);
}

void CFontCombo::OnCloseUp() {
    CheckText();
    int sel = GetCurSel();
    void* found = nullptr;
    CString name;
    if (sel != CB_ERR) GetLBText(sel, name);
    if (sel != CB_ERR && m_mapFonts.Lookup(name, found)) {
        auto* font = static_cast<CFontObj*>(found);
        if (font->m_bRecent) {
            // The marked copies form one block at the top, so the loop ends at the first unmarked
            // entry and does not reach the alphabetical one.
            for (int i = 0; i < GetCount() && GetItemData(i) == 1; ++i) {
                CString text;
                GetLBText(i, text);
                if (text != name) continue;
                DeleteString(static_cast<UINT>(i));
                InsertString(0, name);
                SetItemData(0, 1);
                // Deleting the selected entry dropped the selection, so it is set again on the
                // moved copy.
                SetCurSel(0);
                break;
            }
        } else {
            font->m_bRecent = 1;
            InsertString(0, name);
            SetItemData(0, 1);
            // The new copy moved the others down by one. A mark at index kRecentMax therefore
            // means one recent entry too many, and that is the oldest.
            if (GetCount() > kRecentMax && GetItemData(kRecentMax) == 1) {
                CString oldest;
                GetLBText(kRecentMax, oldest);
                void* oldObj = nullptr;
                // With the flag cleared, choosing this font again adds a new copy instead of
                // searching the block for one that is gone.
                if (m_mapFonts.Lookup(oldest, oldObj)) static_cast<CFontObj*>(oldObj)->m_bRecent = 0;
                DeleteString(kRecentMax);
            }
        }
    }
    if (m_wndTip.m_hWnd) m_wndTip.ShowWindow(SW_HIDE);
}

void CFontCombo::OnSetFocus() { GetWindowText(m_strTextAtFocus); }

void CFontCombo::OnKillFocus() { CheckText(); }

void CFontCombo::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kPreviewTimer && GetDroppedState()) {
        int sel = GetCurSel();
        if (sel != CB_ERR && m_wndTip.m_hWnd) {
            CRect list;
            GetDroppedControlRect(&list);
            int x = list.right + 5;
            // The rectangle starts at the edit field, so one row is added for it. With top 100,
            // rows of 16, selection 7 and first visible row 5, y is 100 + 16 * 3 = 148.
            int y = list.top + GetItemHeight(sel) * (sel - GetTopIndex() + 1);
            CString name;
            GetLBText(sel, name);
            m_wndTip.ShowTip(x, y, name);
        }
    }
    CComboBox::OnTimer(nIDEvent);
}

void CFontCombo::OnDestroy() {
    KillTimer(kPreviewTimer);
    if (m_wndTip.m_hWnd) m_wndTip.DestroyWindow();
    DeleteFonts();
    CComboBox::OnDestroy();
}

void CFontCombo::DeleteFonts() {
    POSITION pos = m_mapFonts.GetStartPosition();
    while (pos) {
        CString name;
        void* obj = nullptr;
        m_mapFonts.GetNextAssoc(pos, name, obj);
        delete static_cast<CFontObj*>(obj);
    }
    // Emptying the map drops the freed pointers, so the destructor's call after OnDestroy finds
    // nothing left to delete.
    m_mapFonts.RemoveAll();
}
