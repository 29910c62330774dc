// Property sheets: a tab control (or the wizard's buttons) over pages made from templates.
#include "PropertySheet.h"

#include "App.h"
#include "ControlsPrivate.h"
#include "DialogPrivate.h"
#include "LayerTexts.h"
#include "ModalLoop.h"
#include "Resources.h"

#include <QApplication>

using namespace platform::ui;

namespace {

// The buttons' texts of the platform's sheets, in the program's language.
const char* OkText() { return LayerText("确定", "OK"); }
const char* CancelText() { return LayerText("取消", "Cancel"); }
const char* ApplyText() { return LayerText("应用(&A)", "&Apply"); }
const char* BackText() { return LayerText("< 上一步(&B)", "< &Back"); }
const char* NextText() { return LayerText("下一步(&N) >", "&Next >"); }
const char* FinishText() { return LayerText("完成", "Finish"); }

constexpr int kMargin = 8;
constexpr int kButtonW = 75;
constexpr int kButtonH = 23;
constexpr int kGap = 6;
constexpr int kSeparatorId = 0x3026;

// Marks a sheet modal while DoModal makes it, before its loop runs.
char g_makingModal;

// Finds the page's template without creating its window, so captions and sizes are known before a
// page is shown. A null result means no template was found: GetCaption then gives an empty text
// and CreateSheetWindow fails.
const platform::res::DialogTemplate* TemplateOf(const CPropertyPage* page) {
    return platform::res::FindDialog(AfxGetResourceHandle(), page->m_lpszTemplateName);
}

}  // namespace

// ------------------------------------------------------------------ CPropertyPage

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage() { m_psp.dwSize = sizeof m_psp; }

// A zero nIDCaption leaves m_strCaption empty, and GetCaption then falls back to the caption
// written in the template.
CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate) {
    m_psp.dwSize = sizeof m_psp;
    m_psp.pszTemplate = MAKEINTRESOURCE(nIDTemplate);
    if (nIDCaption) m_strCaption.LoadString(nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption) : CDialog(lpszTemplateName) {
    m_psp.dwSize = sizeof m_psp;
    m_psp.pszTemplate = lpszTemplateName;
    if (nIDCaption) m_strCaption.LoadString(nIDCaption);
}

// An override that returns FALSE refuses the activation. ActivatePage then tries the next page in
// its direction, or gives up when the direction is 0.
BOOL CPropertyPage::OnSetActive() {
    // The first activation follows OnInitDialog, which already filled the controls.
    if (m_bFirstSetActive) m_bFirstSetActive = FALSE;
    else UpdateData(FALSE);
    return TRUE;
}

// Reads the controls into the page's members; FALSE keeps the page active. The Finish button does
// not come through here, so a last wizard page that needs its controls' values must fetch them in
// its own OnWizardFinish.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

// ApplyAll calls this after the active page's OnKillActive has stored its controls, so an override
// can work from the members. FALSE stops ApplyAll and keeps the sheet open.
BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
// For both wizard steps 0 goes to the neighbouring page, -1 stays, and another value is taken as
// the template id of the page to go to.
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified(BOOL bChanged) {
    // Stored before the message goes out, because OnUnchanged works out the Apply button's state
    // from the m_bModified flags of the sheet's pages.
    m_bModified = bChanged;
    if (CWnd* sheet = GetParent()) sheet->SendMessage(bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd));
}

void CPropertyPage::CancelToClose() {
    if (CWnd* sheet = GetParent()) sheet->SendMessage(PSM_CANCELTOCLOSE);
}

// Three sources in order of priority: the title given in m_psp with its flag, the string loaded by
// the constructor, then the template's caption.
CString CPropertyPage::GetCaption() const {
    if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle) return CString(m_psp.pszTitle);
    if (!m_strCaption.IsEmpty()) return m_strCaption;
    const auto* t = TemplateOf(this);
    return t ? t->caption : CString();
}

// ------------------------------------------------------------------ CPropertySheet

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_WM_CLOSE()
    ON_MESSAGE(PSM_SETWIZBUTTONS, &CPropertySheet::OnSetWizButtons)
    ON_MESSAGE(PSM_CHANGED, &CPropertySheet::OnChanged)
    ON_MESSAGE(PSM_UNCHANGED, &CPropertySheet::OnUnchanged)
    ON_MESSAGE(PSM_PRESSBUTTON, &CPropertySheet::OnPressButton)
    ON_MESSAGE(PSM_SETCURSEL, &CPropertySheet::OnSetCurSel)
    ON_NOTIFY(TCN_SELCHANGING, AFX_IDC_TAB_CONTROL, &CPropertySheet::OnTabChanging)
    ON_NOTIFY(TCN_SELCHANGE, AFX_IDC_TAB_CONTROL, &CPropertySheet::OnTabChange)
    ON_COMMAND(IDOK, &CPropertySheet::OnOkButton)
    ON_COMMAND(IDCANCEL, &CPropertySheet::OnCancelButton)
    ON_COMMAND(ID_APPLY_NOW, &CPropertySheet::OnApplyButton)
    ON_COMMAND(ID_WIZBACK, &CPropertySheet::OnBackButton)
    ON_COMMAND(ID_WIZNEXT, &CPropertySheet::OnNextButton)
    ON_COMMAND(ID_WIZFINISH, &CPropertySheet::OnFinishButton)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() { m_psh.dwSize = sizeof m_psh; }

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_pParentWnd(pParentWnd), m_startPage(iSelectPage) {
    m_psh.dwSize = sizeof m_psh;
    m_strCaption.LoadString(nIDCaption);
    m_psh.nStartPage = iSelectPage;
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_pParentWnd(pParentWnd), m_startPage(iSelectPage) {
    m_psh.dwSize = sizeof m_psh;
    m_strCaption = pszCaption ? pszCaption : "";
    m_psh.nStartPage = iSelectPage;
}

CPropertySheet::~CPropertySheet() {
    // The window goes before the font, since the window's state holds a pointer to m_pFont. The
    // pages are not deleted: the sheet just keeps pointers, and whoever added them must keep them
    // alive as long as the sheet uses them.
    if (m_hWnd) DestroyWindow();
    delete m_pFont;
}

void CPropertySheet::AddPage(CPropertyPage* pPage) {
    if (!pPage) return;
    m_pages.push_back(pPage);
    // A tab is added at the end, like the page in m_pages, because a tab's index is used directly
    // as the page's index.
    if (m_hWnd && !IsWizard())
        if (CTabCtrl* tab = GetTabControl()) tab->InsertItem(tab->GetItemCount(), pPage->GetCaption());
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

// An index out of range is ignored, which also covers the -1 that the other overload passes on for
// a page not in the sheet. The page's window is destroyed, but the page object stays with its
// owner.
void CPropertySheet::RemovePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return;
    CPropertyPage* page = m_pages[static_cast<size_t>(nPage)];
    if (page->m_hWnd) page->DestroyWindow();
    m_pages.erase(m_pages.begin() + nPage);
    if (m_hWnd && !IsWizard())
        if (CTabCtrl* tab = GetTabControl()) tab->DeleteItem(nPage);
    if (m_active == nPage) {
        // Cleared first, so that ActivatePage does not take the page that slid into this index for
        // the old one. Removing page 2 of three then activates min(2, 1) = 1, the new last page.
        m_active = -1;
        if (m_hWnd && !m_pages.empty()) ActivatePage(std::min(nPage, GetPageCount() - 1), 0);
    } else if (m_active > nPage) {
        // The active page moved down by one: with page 2 active, removing page 0 makes it page 1.
        --m_active;
    }
}

int CPropertySheet::GetPageCount() const { return static_cast<int>(m_pages.size()); }

// Out-of-range indexes give null, so GetPage(m_active) is null while m_active is -1. The button
// handlers rely on that instead of checking the index.
CPropertyPage* CPropertySheet::GetPage(int nPage) const {
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

// Until a page has been activated, the start page stands in for the active one.
CPropertyPage* CPropertySheet::GetActivePage() const {
    return m_active >= 0 ? GetPage(m_active) : GetPage(static_cast<int>(m_startPage));
}

int CPropertySheet::GetActiveIndex() const { return m_active >= 0 ? m_active : static_cast<int>(m_startPage); }

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const {
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<size_t>(i)] == pPage) return i;
    return -1;
}

// Turns the template id returned by OnWizardBack or OnWizardNext into a page index. Pages whose
// template has a text name cannot match.
int CPropertySheet::PageIndexOfTemplate(UINT id) const {
    for (int i = 0; i < GetPageCount(); ++i) {
        LPCSTR name = m_pages[static_cast<size_t>(i)]->m_lpszTemplateName;
        if (IS_INTRESOURCE(name) && static_cast<UINT>(reinterpret_cast<UINT_PTR>(name)) == id) return i;
    }
    return -1;
}

BOOL CPropertySheet::SetActivePage(int nPage) {
    if (!m_hWnd) {
        // Without a window this just picks the start page. Negative indexes become 0 here; the
        // upper end is cut in CreateSheetWindow, when the number of pages is settled.
        m_startPage = static_cast<UINT>(std::max(0, nPage));
        return TRUE;
    }
    if (nPage == m_active) return TRUE;
    CPropertyPage* cur = GetPage(m_active);
    // The page being left is asked first, since ActivatePage itself does not call OnKillActive. A
    // refusal leaves the sheet as it was.
    if (cur && cur->m_hWnd && !cur->OnKillActive()) return FALSE;
    return ActivatePage(nPage, 0);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle) {
    m_strCaption = lpszText ? lpszText : "";
    if (nStyle & PSH_PROPTITLE) m_strCaption += " 属性";
    if (m_hWnd) SetWindowText(m_strCaption);
}

// Call this before the window is made: CreateSheetWindow builds either the tab control or the
// wizard's buttons, and does not switch later.
void CPropertySheet::SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }

void CPropertySheet::SetWizardButtons(DWORD dwFlags) {
    // Kept even without a window. CreateSheetWindow applies the flags at its end, and the Enter
    // key later consults them to choose between Finish and Next.
    m_wizButtons = dwFlags;
    if (!m_hWnd || !IsWizard()) return;
    CWnd* back = GetDlgItem(ID_WIZBACK);
    CWnd* next = GetDlgItem(ID_WIZNEXT);
    CWnd* finish = GetDlgItem(ID_WIZFINISH);
    if (back) back->EnableWindow((dwFlags & PSWIZB_BACK) != 0);
    // Next and Finish share one position, so exactly one of them is shown. PSWIZB_BACK |
    // PSWIZB_FINISH enables Back, hides Next and shows an enabled Finish; PSWIZB_DISABLEDFINISH
    // alone shows Finish greyed.
    bool finishing = (dwFlags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    if (next) {
        next->ShowWindow(finishing ? SW_HIDE : SW_SHOW);
        next->EnableWindow((dwFlags & PSWIZB_NEXT) != 0);
    }
    if (finish) {
        finish->ShowWindow(finishing ? SW_SHOW : SW_HIDE);
        finish->EnableWindow((dwFlags & PSWIZB_FINISH) != 0);
    }
}

void CPropertySheet::SetFinishText(LPCTSTR lpszText) {
    m_finishText = lpszText ? lpszText : "";
    if (CWnd* finish = GetDlgItem(ID_WIZFINISH)) {
        finish->SetWindowText(m_finishText);
        // Swaps Next for Finish, and also disables Back, whose bit is missing from these flags.
        // Before the window exists the text is just stored, and CreateSheetWindow puts it on the
        // button.
        SetWizardButtons(PSWIZB_FINISH);
    }
}

// Runs the handler at once, inside the caller; the PSM_PRESSBUTTON message posts a command
// instead.
void CPropertySheet::PressButton(int nButton) {
    switch (nButton) {
    case PSBTN_BACK: OnBackButton(); break;
    case PSBTN_NEXT: OnNextButton(); break;
    case PSBTN_FINISH: OnFinishButton(); break;
    case PSBTN_OK: OnOkButton(); break;
    case PSBTN_APPLYNOW: OnApplyButton(); break;
    case PSBTN_CANCEL: OnCancelButton(); break;
    default: break;
    }
}

// Null in a wizard, which has no tab control, so callers test the result.
CTabCtrl* CPropertySheet::GetTabControl() const {
    return static_cast<CTabCtrl*>(GetDlgItem(AFX_IDC_TAB_CONTROL));
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

// Measures the pages, makes the window and its controls, lays them out and activates the start
// page. A FALSE result can leave a half-built window behind; Create and DoModal destroy it.
BOOL CPropertySheet::CreateSheetWindow(CWnd* pParentWnd, bool modal) {
    EnsureRuntime();
    if (m_pages.empty()) return FALSE;
    // The largest page decides the page area; the first page's font is the sheet's.
    const platform::res::DialogTemplate* first = TemplateOf(m_pages[0]);
    if (!first) return FALSE;
    DialogMetrics fm = MetricsOf(*first);
    int pageW = 0, pageH = 0;
    for (CPropertyPage* p : m_pages) {
        const auto* t = TemplateOf(p);
        if (!t) return FALSE;
        // Template sizes are in dialog units, which depend on the font, so a page is measured with
        // its own metrics before the largest width and height are taken.
        DialogMetrics m = MetricsOf(*t);
        pageW = std::max(pageW, m.Dx(t->cx));
        pageH = std::max(pageH, m.Dy(t->cy));
    }
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    // The 100 by 100 size is provisional; the real one is set further down, once the layout is
    // known.
    if (!CreateEx(WS_EX_DLGMODALFRAME, "#32770", m_strCaption, style, 0, 0, 100, 100,
                  pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr, nullptr))
        return FALSE;
    delete m_pFont;
    m_pFont = new CFont;
    m_pFont->CreateFontIndirect(&fm.logFont);
    m_pState->widget->setFont(fm.font);
    m_pState->fontObject = m_pFont;

    auto makeButton = [&](int id, const char* text, bool defaultButton) {
        auto* b = new CButton;
        if (!b->Create(text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | (defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                       CRect(0, 0, kButtonW, kButtonH), this, static_cast<UINT>(id))) {
            // A button whose creation failed has no window to belong to, so it is deleted here.
            // One that was created is marked as owned by the layer instead.
            delete b;
            return;
        }
        b->m_pState->wndOwnedByLayer = true;
    };
    int clientW, clientH;
    if (IsWizard()) {
        // With pages of 300 by 200 the page area is (8, 8, 308, 208), the separator starts at 216
        // and the buttons at y = 226. Cancel is at x = 233, Next and Finish at 146, Back at 71,
        // and the client area becomes 316 by 257.
        m_pageRect = CRect(kMargin, kMargin, kMargin + pageW, kMargin + pageH);
        auto* sep = new CStatic;
        sep->Create("", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ,
                    CRect(kMargin, m_pageRect.bottom + kMargin, m_pageRect.right, m_pageRect.bottom + kMargin + 2), this,
                    kSeparatorId);
        sep->m_pState->wndOwnedByLayer = true;
        int y = m_pageRect.bottom + 2 * kMargin + 2;
        int right = m_pageRect.right;
        makeButton(ID_WIZBACK, BackText(), false);
        makeButton(ID_WIZNEXT, NextText(), true);
        makeButton(ID_WIZFINISH, m_finishText.IsEmpty() ? FinishText() : m_finishText.GetString(), false);
        makeButton(IDCANCEL, CancelText(), false);
        GetDlgItem(IDCANCEL)->MoveWindow(right - kButtonW, y, kButtonW, kButtonH);
        int nextX = right - kButtonW - 2 * kGap - kButtonW;
        GetDlgItem(ID_WIZNEXT)->MoveWindow(nextX, y, kButtonW, kButtonH);
        GetDlgItem(ID_WIZFINISH)->MoveWindow(nextX, y, kButtonW, kButtonH);
        GetDlgItem(ID_WIZBACK)->MoveWindow(nextX - kButtonW, y, kButtonW, kButtonH);
        clientW = right + kMargin;
        clientH = y + kButtonH + kMargin;
    } else {
        auto* tab = new CTabCtrl;
        // Created with a token size, because the tabs must exist before their widths can be
        // measured.
        if (!tab->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(kMargin, kMargin, kMargin + 10, kMargin + 10), this,
                         AFX_IDC_TAB_CONTROL)) {
            delete tab;
            return FALSE;
        }
        tab->m_pState->wndOwnedByLayer = true;
        for (CPropertyPage* p : m_pages) tab->InsertItem(tab->GetItemCount(), p->GetCaption());
        // Every tab in sight: a row of titles wider than the pages widens the sheet.
        int tabsW = 0;
        for (int i = 0; i < tab->GetItemCount(); ++i) {
            CRect r;
            if (tab->GetItemRect(i, &r)) tabsW += r.Width();
        }
        // With pages 200 wide and tabs adding up to 230, the page area becomes 230 + 12 = 242
        // wide.
        pageW = std::max(pageW, tabsW + 2 * kGap);
        CRect outer(0, 0, pageW, pageH);
        // AdjustRect(TRUE) grows the page area to the whole tab control, which is then moved to
        // the margin. The later call with FALSE goes the other way, and its result is shifted by
        // the control's position to give sheet coordinates.
        tab->AdjustRect(TRUE, &outer);
        outer.OffsetRect(kMargin - outer.left, kMargin - outer.top);
        tab->MoveWindow(&outer);
        m_pageRect = CRect(0, 0, outer.Width(), outer.Height());
        tab->AdjustRect(FALSE, &m_pageRect);
        m_pageRect.OffsetRect(outer.left, outer.top);
        int y = outer.bottom + kMargin;
        // The buttons are placed from right to left in steps of 75 + 6. If the tab control ends at
        // 308, Apply is at 233, Cancel at 152 and OK at 71; without Apply the other two move
        // right.
        int x = outer.right;
        if (!(m_psh.dwFlags & PSH_NOAPPLYNOW)) {
            makeButton(ID_APPLY_NOW, ApplyText(), false);
            GetDlgItem(ID_APPLY_NOW)->MoveWindow(x - kButtonW, y, kButtonW, kButtonH);
            // Nothing has changed yet; a page's SetModified(TRUE) enables it through PSM_CHANGED.
            GetDlgItem(ID_APPLY_NOW)->EnableWindow(FALSE);
            x -= kButtonW + kGap;
        }
        makeButton(IDCANCEL, CancelText(), false);
        GetDlgItem(IDCANCEL)->MoveWindow(x - kButtonW, y, kButtonW, kButtonH);
        x -= kButtonW + kGap;
        makeButton(IDOK, OkText(), true);
        GetDlgItem(IDOK)->MoveWindow(x - kButtonW, y, kButtonW, kButtonH);
        clientW = outer.right + kMargin;
        clientH = y + kButtonH + kMargin;
    }
    m_pState->widget->resize(clientW, clientH);
    if (m_pState->top() != m_pState->widget) m_pState->top()->resize(clientW, clientH);
    // Runs when the controls exist but no page is active yet. The start index is computed
    // afterwards, so it takes account of pages an override adds or removes.
    OnInitDialog();
    int start = std::min(static_cast<int>(m_startPage), GetPageCount() - 1);
    // A wizard passes 1, so a start page that refuses activation is skipped for the next one. A
    // tabbed sheet fails instead.
    if (!ActivatePage(start, IsWizard() ? 1 : 0)) return FALSE;
    if (IsWizard()) SetWizardButtons(m_wizButtons);
    if (modal || !pParentWnd) CenterWindow();
    return TRUE;
}

// Tries pages from index on, stepping by direction, until one accepts; direction 0 means a single
// try. The caller must already have asked the current page to give up control. On FALSE, m_active
// and the visible page are unchanged.
BOOL CPropertySheet::ActivatePage(int index, int direction) {
    for (; index >= 0 && index < GetPageCount(); index += direction) {
        CPropertyPage* page = m_pages[static_cast<size_t>(index)];
        // Page windows are made on first activation, so a page the user never visits has no
        // window, and ApplyAll and OnCancelButton pass it over.
        if (!page->m_hWnd) {
            page->m_bFirstSetActive = TRUE;
            page->m_pParentWnd = this;
            if (!page->CreateFromTemplate(this, false,
                                          WS_POPUP | WS_CAPTION | WS_DISABLED | WS_VISIBLE | WS_SYSMENU | DS_MODALFRAME |
                                              WS_BORDER | WS_DLGFRAME | WS_THICKFRAME,
                                          WS_CHILD))
                return FALSE;
            page->MoveWindow(&m_pageRect);
        }
        if (!page->OnSetActive()) {
            // With direction 0 the index would not move, so going round again would ask the same
            // page for ever.
            if (direction == 0) return FALSE;
            continue;
        }
        // The old page is hidden after the new one has accepted, so a refusal leaves no empty
        // sheet.
        if (CPropertyPage* old = GetPage(m_active); old && old != page && old->m_hWnd) old->ShowWindow(SW_HIDE);
        m_active = index;
        page->ShowWindow(SW_SHOW);
        page->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // Brings the tab in line when the change came from code rather than from a click on the
        // tab.
        if (!IsWizard())
            if (CTabCtrl* tab = GetTabControl(); tab && tab->GetCurSel() != index) tab->SetCurSel(index);
        if (CWnd* first = page->GetNextDlgTabItem(nullptr)) first->SetFocus();
        return TRUE;
    }
    return FALSE;
}

// If page 1 of three refuses, page 0 has already applied, page 1 is shown and page 2 is not asked.
// The modified flags are cleared when no page refused, so after a failure Apply keeps its state.
bool CPropertySheet::ApplyAll() {
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* p = m_pages[static_cast<size_t>(i)];
        if (!p->m_hWnd) continue;  // a page never shown applies nothing
        if (!p->OnApply()) {
            if (i != m_active) ActivatePage(i, 0);
            return false;
        }
    }
    for (CPropertyPage* p : m_pages) p->m_bModified = FALSE;
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(FALSE);
    return true;
}

void CPropertySheet::OnOkButton() {
    if (IsWizard()) return;
    CPropertyPage* cur = GetPage(m_active);
    // OnApply works from the members, so the active page must store its controls first. Pages left
    // earlier did so when they were left.
    if (cur && !cur->OnKillActive()) return;
    if (ApplyAll()) EndDialog(IDOK);
}

void CPropertySheet::OnApplyButton() {
    CPropertyPage* cur = GetPage(m_active);
    if (cur && !cur->OnKillActive()) return;
    if (ApplyAll()) OnApplied();
}

// The close box, Escape and the modal loop's close callback also end up here. Just the active page
// can veto, but every page that has a window is reset.
void CPropertySheet::OnCancelButton() {
    CPropertyPage* cur = GetPage(m_active);
    if (cur && !cur->OnQueryCancel()) return;
    for (CPropertyPage* p : m_pages)
        if (p->m_hWnd) p->OnReset();
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnBackButton() {
    CPropertyPage* cur = GetPage(m_active);
    if (!cur || !IsWizard()) return;
    LRESULT r = cur->OnWizardBack();
    if (r == -1) return;
    // From page 2 a result of 0 leads to page 1, while a template id leads to its page wherever
    // that is. An unknown id, or Back on the first page, gives -1 and nothing happens.
    int target = r == 0 ? m_active - 1 : PageIndexOfTemplate(static_cast<UINT>(r));
    if (target < 0) return;
    if (!cur->OnKillActive()) return;
    ActivatePage(target, -1);
}

void CPropertySheet::OnNextButton() {
    CPropertyPage* cur = GetPage(m_active);
    if (!cur || !IsWizard()) return;
    LRESULT r = cur->OnWizardNext();
    if (r == -1) return;
    int target = r == 0 ? m_active + 1 : PageIndexOfTemplate(static_cast<UINT>(r));
    if (target < 0 || target >= GetPageCount()) return;
    // Asked after the target is known to exist, so a step that leads nowhere does not make the
    // page store its controls.
    if (!cur->OnKillActive()) return;
    ActivatePage(target, 1);
}

void CPropertySheet::OnFinishButton() {
    CPropertyPage* cur = GetPage(m_active);
    if (!cur || !IsWizard()) return;
    if (!cur->OnWizardFinish()) return;
    EndDialog(ID_WIZFINISH);
}

void CPropertySheet::OnClose() { OnCancelButton(); }

LRESULT CPropertySheet::OnSetWizButtons(WPARAM, LPARAM lParam) {
    SetWizardButtons(static_cast<DWORD>(lParam));
    return 0;
}

LRESULT CPropertySheet::OnChanged(WPARAM, LPARAM) {
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(TRUE);
    return 0;
}

LRESULT CPropertySheet::OnUnchanged(WPARAM, LPARAM) {
    bool any = false;
    // Apply stays enabled while another page still has changes.
    for (CPropertyPage* p : m_pages) any = any || p->m_bModified;
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(any);
    return 0;
}

LRESULT CPropertySheet::OnPressButton(WPARAM wParam, LPARAM) {
    // Pressed later, as the platform queues it, so a page's handler finishes first.
    PostMessage(WM_COMMAND, MAKEWPARAM(wParam == PSBTN_BACK ? ID_WIZBACK : wParam == PSBTN_NEXT ? ID_WIZNEXT
                                       : wParam == PSBTN_FINISH ? ID_WIZFINISH : wParam == PSBTN_OK ? IDOK
                                       : wParam == PSBTN_APPLYNOW ? ID_APPLY_NOW : IDCANCEL, BN_CLICKED), 0);
    return 0;
}

LRESULT CPropertySheet::OnSetCurSel(WPARAM wParam, LPARAM lParam) {
    // A page pointer in lParam takes precedence over the index in wParam.
    int index = lParam ? GetPageIndex(reinterpret_cast<CPropertyPage*>(lParam)) : static_cast<int>(wParam);
    return SetActivePage(index);
}

void CPropertySheet::OnTabChanging(NMHDR*, LRESULT* result) {
    // A nonzero result tells the tab control to keep its current tab, which happens when the page
    // refuses to be left.
    CPropertyPage* cur = GetPage(m_active);
    *result = cur && cur->m_hWnd && !cur->OnKillActive();
}

void CPropertySheet::OnTabChange(NMHDR*, LRESULT*) {
    CTabCtrl* tab = GetTabControl();
    if (!tab) return;
    int want = tab->GetCurSel();
    // By now the tab control has moved its selection, so if the new page refuses, the selection is
    // put back on the page still shown.
    if (!ActivatePage(want, 0) && tab->GetCurSel() != m_active) tab->SetCurSel(m_active);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
    if (!m_hWnd || pMsg->message != WM_KEYDOWN) return FALSE;
    CWnd* target = FromHandle(pMsg->hwnd);
    if (!target || (target != this && !IsChild(target))) return FALSE;
    // An open popup, such as a drop-down list, gets the key itself; otherwise Escape would cancel
    // the whole sheet.
    if (QApplication::activePopupWidget()) return FALSE;
    if (pMsg->wParam == VK_ESCAPE) {
        OnCancelButton();
        return TRUE;
    }
    if (pMsg->wParam == VK_RETURN) {
        if (target != this && (target->SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS)) return FALSE;
        // Enter presses the push button that has the focus, ahead of the sheet's default action.
        if (target->m_pState && target->m_pState->kind == Kind::PushButton) {
            target->SendMessage(BM_CLICK);
            return TRUE;
        }
        // A wizard prefers Finish to Next, as the stored flags allow. With neither bit set, Enter
        // is consumed without effect.
        if (!IsWizard()) OnOkButton();
        else if ((m_wizButtons & PSWIZB_FINISH)) OnFinishButton();
        else if (m_wizButtons & PSWIZB_NEXT) OnNextButton();
        return TRUE;
    }
    return FALSE;
}

INT_PTR CPropertySheet::DoModal() {
    EnsureRuntime();
    CWnd* owner = m_pParentWnd ? m_pParentWnd->GetTopLevelParent() : AfxGetMainWnd();
    if (owner && !owner->IsWindow()) owner = nullptr;
    m_result = -1;
    m_ended = false;
    m_active = -1;
    // Remembered so that an owner that was already disabled, for instance by another modal window,
    // is not enabled at the end.
    bool ownerWasEnabled = owner && owner->IsWindowEnabled();
    if (owner) owner->EnableWindow(FALSE);
    // Lets EndDialog work during creation, say from OnInitDialog: it sees a modal sheet and
    // records the result rather than destroying the window under construction. The loop is then
    // not started.
    m_modalLoop = &g_makingModal;
    bool made = CreateSheetWindow(owner, true);
    HWND self = m_hWnd;
    if (made && !m_ended) {
        m_pState->top()->setWindowModality(Qt::ApplicationModal);
        ShowWindow(SW_SHOW);
        RunModalLoop(this, &m_modalLoop, &m_ended, m_strCaption, [this] { OnCancelButton(); });
        // The loop ended without EndDialog, so the sheet counts as cancelled.
        if (!m_ended) m_result = IDCANCEL;
    }
    m_modalLoop = nullptr;
    // The owner is enabled before the sheet is destroyed, because the platform does not activate a
    // disabled window and would turn to another one.
    if (owner && ownerWasEnabled && owner->IsWindow()) owner->EnableWindow(TRUE);
    // The saved handle is checked because the window may already be gone after the loop.
    if (StateOf(self)) DestroyWindow();
    m_active = -1;
    if (owner && owner->IsWindow() && owner->IsWindowVisible()) owner->SetActiveWindow();
    return made ? m_result : -1;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD) {
    if (pParentWnd) m_pParentWnd = pParentWnd;
    if (!CreateSheetWindow(m_pParentWnd, false)) {
        if (m_hWnd) DestroyWindow();
        return FALSE;
    }
    // A style of -1 means the default style, which is visible.
    if (dwStyle == static_cast<DWORD>(-1) || (dwStyle & WS_VISIBLE)) ShowWindow(SW_SHOW);
    return TRUE;
}

void CPropertySheet::EndDialog(int nEndID) {
    m_result = nEndID;
    if (m_modalLoop) {
        m_ended = true;
        // With the creation marker in place there is no loop to leave yet; m_ended is enough for
        // DoModal. A modeless sheet has no loop pointer and is destroyed directly.
        if (m_modalLoop != &g_makingModal && StateOf(m_hWnd)) ExitModalLoop(m_modalLoop);
    } else if (m_hWnd) {
        DestroyWindow();
    }
}
