// Dialogs made from templates: controls in dialog units of the dialog's font, initial combo
// items, modal loops with the harness's scripts, and the dialog keys.
#include "Dialog.h"
#include "Menu.h"

#include "App.h"
#include "ControlsPrivate.h"
#include "GdiBridge.h"
#include "DialogPrivate.h"
#include "ModalLoop.h"
#include "HarnessState.h"
#include "ResourceData.h"
#include "Resources.h"

#include <QApplication>
#include <QFontMetrics>

using namespace platform::ui;

namespace {

// Marks a dialog modal while DoModal makes it, before its loop runs.
char g_makingModal;

CString TemplateLabel(LPCTSTR name) {
    CString s;
    if (IS_INTRESOURCE(name)) s.Format("#%u", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(name)));
    else s = name ? name : "";
    return s;
}

}  // namespace

namespace platform::ui {

DialogMetrics MetricsOf(const platform::res::DialogTemplate& t) {
    DialogMetrics m;
    LOGFONT& lf = m.logFont;
    // Negative, so it is the character height without internal leading: 9 points at 96 dots an
    // inch give -12.
    lf.lfHeight = -MulDiv(t.fontPointSize > 0 ? t.fontPointSize : 9, 96, 72);
    lf.lfWeight = t.fontWeight > 0 ? t.fontWeight : FW_NORMAL;
    lf.lfItalic = t.fontItalic ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    CString face = t.fontFace.IsEmpty() ? CString("宋体") : t.fontFace;
    std::strncpy(lf.lfFaceName, face.GetString(), LF_FACESIZE - 1);
    CFont probe;
    probe.CreateFontIndirect(&lf);
    if (!QFontOfHandle(static_cast<HFONT>(probe.m_hObject), &m.font)) m.font = QApplication::font();
    // Dialog base units from the font, as the platform measures them.
    QFontMetrics fm(m.font);
    // The width of 52 letters. Dividing by 26, adding 1 and halving rounds their average to the
    // nearest pixel: 338 gives 13 and then 7, for an average of 6.5.
    int avg = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m.baseX = std::max(1, (avg / 26 + 1) / 2);
    m.baseY = std::max(1, fm.height());
    return m;
}

}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_MESSAGE(DM_GETDEFID, &CDialog::OnGetDefID)
    ON_MESSAGE(DM_SETDEFID, &CDialog::OnSetDefID)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
    // The window goes first, because its state and those of its controls point to this font.
    if (m_hWnd) DestroyWindow();
    delete m_pDialogFont;
}

BOOL CDialog::InitModalIndirect(const void* lpDialogTemplate, CWnd* pParentWnd) {
    // The pointer alone is kept, so the template must live until the dialog is created. It must
    // point to a res::DialogTemplate, since CreateFromTemplate casts it to that, and it takes
    // precedence over the template name.
    m_indirect = lpDialogTemplate;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

namespace platform::ui {

// Builds the window and its controls without showing the dialog. The font is put in out before the
// first step that can fail, so the caller owns it also when the result is false. out->defId goes
// both ways: a value already there is kept, and otherwise the first default push button supplies
// it.
bool BuildDialogWindow(CWnd* self, const platform::res::DialogTemplate& tmpl, HINSTANCE module, LPCTSTR name,
                       CWnd* pParentWnd, DWORD style, DialogBuild* out) {
    const auto* t = &tmpl;
    DialogMetrics metrics = MetricsOf(*t);
    out->font = new CFont;
    out->font->CreateFontIndirect(&metrics.logFont);
    QFont qfont = metrics.font;
    out->baseX = metrics.baseX;
    out->baseY = metrics.baseY;
    auto dx = [&](int v) { return metrics.Dx(v); };
    auto dy = [&](int v) { return metrics.Dy(v); };

    bool child = (style & WS_CHILD) != 0;
    HWND parent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    if (child && !parent) return false;
    int x = dx(t->x), y = dy(t->y);
    // A top-level dialog's template position counts from its owner's client area and has to become
    // a screen position; a child's position already counts from its parent.
    if (!child && pParentWnd) {
        CPoint o(x, y);
        pParentWnd->ClientToScreen(&o);
        x = o.x;
        y = o.y;
    }
    // Created without WS_VISIBLE so the dialog does not appear half built; CreateFromTemplate
    // shows it once WM_INITDIALOG has run.
    if (!self->CreateEx(t->exStyle, "#32770", t->caption, style & ~WS_VISIBLE, x, y, dx(t->cx), dy(t->cy), parent,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0)), nullptr))
        return false;
    HWND hSelf = self->m_hWnd;
    self->m_pState->widget->setFont(qfont);
    self->m_pState->fontObject = out->font;

    for (const auto& item : t->items) {
        WNDCLASS wc{};
        bool registered = GetClassInfo(nullptr, item.className, &wc) != FALSE;
        Kind kind = registered ? Kind::Generic : KindOfClass(item.className, item.style);
        // A registered class wins over a built-in one of the same name. With a window procedure it
        // gets a RawProcWnd, without one a plain CWnd, as does a name that KindOfClass reports as
        // generic; the others get the object of their kind.
        CWnd* obj = registered && wc.lpfnWndProc ? new RawProcWnd : kind == Kind::Generic ? new CWnd : NewStandIn(kind);
        CString text = item.text;
        bool iconStatic = kind == Kind::Static && (item.style & SS_TYPEMASK) == SS_ICON;
        bool bitmapStatic = kind == Kind::Static && (item.style & SS_TYPEMASK) == SS_BITMAP;
        // For an icon or bitmap control the template text names a resource, so it is not passed on
        // as a caption. A name such as "#12" means the integer resource 12.
        const char* itemText = iconStatic || bitmapStatic ? "" : text.GetString();
        if (!obj->CreateEx(item.exStyle, item.className, itemText, item.style, dx(item.x),
                           dy(item.y), dx(item.cx), dy(item.cy), hSelf,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(static_cast<UINT>(item.id))), nullptr)) {
            // A control that cannot be made is left out, and the rest of the dialog is still
            // built.
            delete obj;
            continue;
        }
        obj->m_pState->wndOwnedByLayer = true;
        obj->m_pState->fontObject = out->font;
        if (iconStatic && !text.IsEmpty()) {
            LPCSTR iconName = text[0] == '#' ? MAKEINTRESOURCE(std::atoi(text.GetString() + 1)) : text.GetString();
            if (HICON icon = ::LoadIcon(module, iconName)) static_cast<CStatic*>(obj)->SetIcon(icon);
        }
        if (bitmapStatic && !text.IsEmpty()) {
            LPCSTR bitmapName = text[0] == '#' ? MAKEINTRESOURCE(std::atoi(text.GetString() + 1)) : text.GetString();
            if (HBITMAP bitmap = ::LoadBitmap(module, bitmapName)) static_cast<CStatic*>(obj)->SetBitmap(bitmap);
        }
        if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && kind == Kind::PushButton && !out->defId)
            out->defId = static_cast<UINT>(item.id);
        // Making a control can run handlers that destroy the dialog, so the handle is looked up
        // again before self is used further.
        if (!StateOf(hSelf)) return false;
    }
    // The template's menu is the window's menu bar before WM_INITDIALOG, as the platform makes it.
    if (!child && !t->menu.IsEmpty()) {
        LPCSTR menuName = t->menu[0] == '#' ? MAKEINTRESOURCE(std::atoi(t->menu.GetString() + 1)) : t->menu.GetString();
        if (HMENU menu = ::LoadMenu(module, menuName)) {
            ::SetMenu(hSelf, menu);
            if (WndState* st = StateOf(hSelf)) st->templateMenu = menu;
        }
    }
    // Runs after the controls are made and before WM_INITDIALOG, so OnInitDialog already finds the
    // initial combo and list entries.
    if (const auto* init = platform::res::FindDialogInit(module, name)) {
        for (const auto& [ctl, text] : *init) {
            CWnd* c = self->GetDlgItem(ctl);
            if (!c || !c->m_pState) continue;
            if (c->m_pState->kind == Kind::ComboBox) static_cast<CComboBox*>(c)->AddString(text);
            else if (c->m_pState->kind == Kind::ListBox) static_cast<CListBox*>(c)->AddString(text);
        }
    }
    return true;
}

}  // namespace platform::ui

BOOL CDialog::CreateFromTemplate(CWnd* pParentWnd, bool modal, DWORD styleRemove, DWORD styleAdd) {
    EnsureRuntime();
    HINSTANCE module = AfxGetResourceHandle();
    const auto* t = m_indirect ? static_cast<const platform::res::DialogTemplate*>(m_indirect)
                               : platform::res::FindDialog(module, m_lpszTemplateName);
    if (!t) return FALSE;

    DWORD style = (t->style & ~styleRemove) | styleAdd;
    bool child = (style & WS_CHILD) != 0;
    delete m_pDialogFont;
    m_pDialogFont = nullptr;
    DialogBuild build;
    build.defId = m_nDefId;
    bool made = BuildDialogWindow(this, *t, module, m_lpszTemplateName, pParentWnd, style, &build);
    // Taken over before the result is checked, so the destructor or the next creation frees the
    // font of a failed attempt too.
    m_pDialogFont = build.font;
    m_baseUnitX = build.baseX;
    m_baseUnitY = build.baseY;
    m_nDefId = build.defId;
    if (!made) return FALSE;
    HWND self = m_hWnd;
    (void)modal;
    CWnd* first = GetNextDlgTabItem(nullptr);
    // The handler gets the first tab stop as the proposed focus. A nonzero answer lets the focus
    // go there; zero means the handler has placed it itself. The handler may also destroy the
    // window, hence the check of the saved handle that follows.
    LRESULT focusDefault = SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first ? first->m_hWnd : nullptr), 0);
    if (!StateOf(self)) return FALSE;
    if (focusDefault && first && first->IsWindow()) first->SetFocus();
    if ((style & DS_CENTER) || (!child && modal)) CenterWindow();
    if (style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnSetFont(CFont*) {}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnClose() {
    // The close box acts as the Cancel button.
    CWnd* cancel = GetDlgItem(IDCANCEL);
    if (cancel && !cancel->IsWindowEnabled()) return;
    // Sent as a command instead of calling OnCancel, so a handler that a derived class maps to
    // IDCANCEL runs as it would for the button. Without such a button the command still goes out,
    // with a null control.
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
}

LRESULT CDialog::OnGetDefID(WPARAM, LPARAM) { return m_nDefId ? MAKELRESULT(m_nDefId, DC_HASDEFID) : 0; }

LRESULT CDialog::OnSetDefID(WPARAM wParam, LPARAM) {
    SetDefID(static_cast<UINT>(wParam));
    return TRUE;
}

void CDialog::SetDefID(UINT nID) {
    if (CWnd* old = GetDlgItem(static_cast<int>(m_nDefId)); old && old->m_pState && old->m_pState->kind == Kind::PushButton)
        if (auto* b = qobject_cast<QPushButton*>(old->m_pState->widget.data())) b->setDefault(false);
    m_nDefId = nID;
    if (CWnd* now = GetDlgItem(static_cast<int>(nID)); now && now->m_pState && now->m_pState->kind == Kind::PushButton)
        if (auto* b = qobject_cast<QPushButton*>(now->m_pState->widget.data())) b->setDefault(true);
}

DWORD CDialog::GetDefID() const {
    return m_nDefId ? static_cast<DWORD>(MAKELONG(m_nDefId, DC_HASDEFID)) : 0;
}

void CDialog::MapDialogRect(LPRECT lpRect) const {
    if (!lpRect) return;
    // While no base units are set, 6 by 12 is assumed. With these a width of 50 becomes 75 pixels
    // and a height of 14 becomes 21.
    int bx = m_baseUnitX > 0 ? m_baseUnitX : 6, by = m_baseUnitY > 0 ? m_baseUnitY : 12;
    lpRect->left = MulDiv(lpRect->left, bx, 4);
    lpRect->right = MulDiv(lpRect->right, bx, 4);
    lpRect->top = MulDiv(lpRect->top, by, 8);
    lpRect->bottom = MulDiv(lpRect->bottom, by, 8);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd); }

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
    m_lpszTemplateName = lpszTemplateName;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    if (!m_pParentWnd) m_pParentWnd = AfxGetMainWnd();
    return CreateFromTemplate(m_pParentWnd, false);
}

INT_PTR CDialog::DoModal() {
    EnsureRuntime();
    CWnd* owner = m_pParentWnd ? m_pParentWnd->GetTopLevelParent() : AfxGetMainWnd();
    if (owner && !owner->IsWindow()) owner = nullptr;
    m_nModalResult = -1;
    m_ended = false;
    // Remembered so that a dialog opened over an already disabled owner does not enable it on the
    // way out, which would unlock a window that an outer modal dialog still blocks.
    bool ownerWasEnabled = owner && owner->IsWindowEnabled();
    if (owner) owner->EnableWindow(FALSE);
    // The loop slot marks the dialog modal while it is being made, so EndDialog in OnInitDialog works.
    m_modalLoop = &g_makingModal;
    if (!CreateFromTemplate(owner, true)) {
        m_modalLoop = nullptr;
        if (owner && ownerWasEnabled) owner->EnableWindow(TRUE);
        if (m_hWnd) DestroyWindow();
        return -1;
    }
    HWND self = m_hWnd;
    // EndDialog called from OnInitDialog has already set m_ended; the loop is then skipped and the
    // result given there stands.
    if (!m_ended) {
        m_pState->top()->setWindowModality(Qt::ApplicationModal);
        ShowWindow(SW_SHOW);
        RunModalLoop(this, &m_modalLoop, &m_ended, TemplateLabel(m_lpszTemplateName), [this] { EndDialog(IDCANCEL); });
        if (!m_ended) m_nModalResult = IDCANCEL;
    }
    m_modalLoop = nullptr;
    // The owner is enabled before the dialog is hidden, so it can take the activation back. The
    // owner object must outlive the call; its window need not.
    if (owner && ownerWasEnabled && owner->IsWindow()) owner->EnableWindow(TRUE);
    // The window may have been destroyed during the loop, so the saved handle decides whether
    // there is anything left to take down.
    if (StateOf(self)) {
        ShowWindow(SW_HIDE);
        DestroyWindow();
    }
    if (owner && owner->IsWindow() && owner->IsWindowVisible()) owner->SetActiveWindow();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    // While the dialog is being made the end is just marked, as there is no loop to leave yet. In
    // a running loop the loop is told to exit, and DoModal destroys the window. A modeless dialog
    // is hidden and its window stays alive.
    if (m_modalLoop) {
        m_ended = true;
        if (m_modalLoop != &g_makingModal && StateOf(m_hWnd)) ExitModalLoop(m_modalLoop);
    } else if (m_hWnd) {
        ShowWindow(SW_HIDE);
    }
}

void CDialog::NextDlgCtrl() const {
    CWnd* f = GetFocus();
    CWnd* next = GetNextDlgTabItem(f);
    if (next) next->SetFocus();
}

void CDialog::PrevDlgCtrl() const {
    CWnd* f = GetFocus();
    CWnd* prev = GetNextDlgTabItem(f, TRUE);
    if (prev) prev->SetFocus();
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (!pWndCtrl) return;
    pWndCtrl->SetFocus();
    if (pWndCtrl->m_pState && pWndCtrl->m_pState->kind == Kind::Edit) static_cast<CEdit*>(pWndCtrl)->SetSel(0, -1);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    // A child dialog leaves the keys alone, so that a top-level dialog around it can handle them.
    if (!m_hWnd || (GetStyle() & WS_CHILD) || pMsg->message != WM_KEYDOWN) return FALSE;
    CWnd* target = FromHandle(pMsg->hwnd);
    if (!target || (target != this && !IsChild(target))) return FALSE;
    if (QApplication::activePopupWidget()) return FALSE;  // an open drop-down list takes its keys
    switch (pMsg->wParam) {
    case VK_ESCAPE: {
        CWnd* cancel = GetDlgItem(IDCANCEL);
        if (cancel && !cancel->IsWindowEnabled()) {
            MessageBeep(0);
            return TRUE;
        }
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
        return TRUE;
    }
    case VK_RETURN: {
        // The order matters: a control that asks for all keys keeps Return, then a focused push
        // button is clicked, and after that the default button acts.
        if (target != this && (target->SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS)) return FALSE;
        if (target->m_pState && target->m_pState->kind == Kind::PushButton) {
            target->SendMessage(BM_CLICK);
            return TRUE;
        }
        // Asked by message, so a derived class can give its own answer. With no default id Return
        // acts as IDOK, and the command is sent even when the dialog has no such button.
        LRESULT def = SendMessage(DM_GETDEFID);
        UINT id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
        CWnd* btn = GetDlgItem(static_cast<int>(id));
        if (btn && !btn->IsWindowEnabled()) {
            MessageBeep(0);
            return TRUE;
        }
        SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(btn ? btn->m_hWnd : nullptr));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// ------------------------------------------------------------------ tab order

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    if (!m_pState) return nullptr;
    std::vector<CWnd*> stops;
    // The children list gives the tab order. With stops A, B and C, the one after C is A and the
    // one before A is C. Null, or a control that is not among the stops, yields the first one, or
    // the last when going back.
    for (HWND h : m_pState->children) {
        WndState* c = StateOf(h);
        if (c && c->wnd && (c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED))
            stops.push_back(c->wnd);
    }
    if (stops.empty()) return nullptr;
    auto it = std::find(stops.begin(), stops.end(), pWndCtl);
    if (it == stops.end()) return bPrevious ? stops.back() : stops.front();
    if (bPrevious) return it == stops.begin() ? stops.back() : *(it - 1);
    return it + 1 == stops.end() ? stops.front() : *(it + 1);
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
    if (!m_pState || !pWndCtl || !pWndCtl->m_pState) return nullptr;
    const auto& kids = m_pState->children;
    auto it = std::find(kids.begin(), kids.end(), pWndCtl->m_hWnd);
    if (it == kids.end()) return nullptr;
    size_t idx = static_cast<size_t>(it - kids.begin());
    // The group runs from the nearest child with WS_GROUP at or before the control to the one
    // before the next WS_GROUP; where there is none, the end of the list closes it.
    size_t first = idx, last = idx;
    while (first > 0 && !(StateOf(kids[first]) && (StateOf(kids[first])->style & WS_GROUP))) --first;
    while (last + 1 < kids.size() && !(StateOf(kids[last + 1]) && (StateOf(kids[last + 1])->style & WS_GROUP))) ++last;
    size_t n = last - first + 1;
    for (size_t k = 1; k <= n; ++k) {
        // Steps round the group and comes to the control itself at k = n. For a group at indexes 2
        // to 4, going on from 4 gives 2 + (2 + 1) % 3 = 2, and going back from 2 gives 2 + (0 + 3
        // - 1) % 3 = 4. Adding n before k is subtracted keeps the unsigned value from wrapping.
        size_t i = bPrevious ? first + (idx - first + n - k) % n : first + (idx - first + k) % n;
        WndState* s = StateOf(kids[i]);
        if (s && s->wnd && (s->style & WS_VISIBLE) && !(s->style & WS_DISABLED)) return s->wnd;
    }
    return nullptr;
}
