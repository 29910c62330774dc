// The host side of the COM-like controls: CWnd::CreateControl, CWnd::InvokeHelper and the
// delivery of a control's events to its host window's event sink map.
#include "OlePrivate.h"
#include "WndState.h"

#include <QEvent>
#include <QObject>

#include <map>

using namespace platform::ui;

namespace {

// Hosts a COM-like control inside a CWnd and carries calls and events between the two.
// CreateControl makes the control through its class factory, gives it the wrapper's window as
// parent, and files a Site under that window's handle. Calls go from InvokeHelper through InvokeV
// to the control's IDispatch, and each call's result code is kept here per thread, because
// InvokeHelper itself returns nothing. Events come back through Site::Invoke, which looks for a
// handler in the parent window's sink map. ControlWindowDestroyed takes the Site out of the map
// and gives up the control.
thread_local HRESULT t_lastInvoke = S_OK;

// The host's end of one hosted control: the wrapper's child window, the control, and the sink
// that takes the control's events to the wrapper's parent.
class Site final : public IDispatch {
public:
    Site(HWND site, platform::IOleControlWindow* control) : m_site(site), m_control(control) {}

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        // The out pointer is cleared before the id is checked, so a caller that gets E_NOINTERFACE
        // also gets null.
        if (!ppvObject) return E_POINTER;
        *ppvObject = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch) return E_NOINTERFACE;
        *ppvObject = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        // The count is copied first because m_refs no longer exists after delete this.
        ULONG left = --m_refs;
        if (left == 0) delete this;
        return left;
    }

    // An event: the handler of the wrapper's parent for this control id and event DISPID.
    HRESULT Invoke(DISPID dispid, WORD, DISPPARAMS* params, VARIANT*) override {
        // The host is looked up afresh for each event, through the state of the wrapper's window,
        // so an event that arrives when that state is gone ends in E_UNEXPECTED.
        WndState* st = StateOf(m_site);
        CWnd* host = st ? CWnd::FromHandle(st->parent) : nullptr;
        if (!host) return E_UNEXPECTED;
        // The search starts at the host's own map and moves on to base maps, and the first match
        // ends it. An entry in a derived class therefore hides one with the same control id and
        // DISPID in its base.
        for (const platform::EventSinkMap* map = host->GetEventSinkMap(); map; map = map->base)
            for (const platform::EventSinkEntry& e : map->entries) {
                if (e.ctrlId != st->id || e.dispid != dispid) continue;
                // A handler that does not touch hr counts as successful.
                HRESULT hr = S_OK;
                e.call(host, e, params, &hr);
                return hr;
            }
        return DISP_E_MEMBERNOTFOUND;
    }

    HWND m_site;
    platform::IOleControlWindow* m_control;  // the site's reference

private:
    // Private, so a Site ends only through Release. A Site starts with one reference, which
    // belongs to the map entry.
    ~Site() = default;
    ULONG m_refs = 1;
};

// An entry here implies a non-null m_control, since both places that clear it erase the entry
// first. SiteOf's callers rely on this when they use the control unchecked.
std::map<HWND, Site*>& Sites() {
    static std::map<HWND, Site*> sites;
    return sites;
}

Site* SiteOf(HWND hWnd) {
    auto it = Sites().find(hWnd);
    return it == Sites().end() ? nullptr : it->second;
}

// Keeps the control's window as large as the wrapper's.
class FillFilter : public QObject {
public:
    // The widget is the QObject parent, so the filter is deleted together with the widget it
    // watches.
    FillFilter(QObject* parent, HWND site) : QObject(parent), m_site(site) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The site is found by handle at each resize instead of being stored, because the control
        // can go while the widget remains. The event is passed on, not consumed.
        if (event->type() == QEvent::Resize)
            if (Site* s = SiteOf(m_site))
                if (HWND control = s->m_control->GetControlWindow())
                    if (WndState* st = StateOf(m_site); st && st->widget)
                        ::MoveWindow(control, 0, 0, st->widget->width(), st->widget->height(), TRUE);
        return QObject::eventFilter(watched, event);
    }

private:
    HWND m_site;
};

HRESULT InvokeV(HWND hWnd, DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                va_list ap) {
    Site* site = SiteOf(hWnd);
    if (!site) {
        // Each failing path stores a result from null, so the caller's variable becomes zero
        // instead of staying unset.
        platform::ole::StoreResultInto(nullptr, vtRet, pvRet);
        return E_UNEXPECTED;
    }
    IDispatch* disp = nullptr;
    HRESULT hr = site->m_control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp));
    if (FAILED(hr)) {
        platform::ole::StoreResultInto(nullptr, vtRet, pvRet);
        return hr;
    }
    platform::ole::PackedArgs args;
    hr = args.Pack(pbParamInfo, ap);
    COleVariant result;
    if (SUCCEEDED(hr)) {
        hr = disp->Invoke(dwDispID, wFlags, args.Params(), &result);
        // By-reference BOOLs are copied back even when Invoke failed; only a failed Pack skips
        // this.
        args.WriteBack();
    }
    disp->Release();
    if (FAILED(hr)) {
        platform::ole::StoreResultInto(nullptr, vtRet, pvRet);
        return hr;
    }
    return platform::ole::StoreResultInto(&result, vtRet, pvRet);
}

}  // namespace

HRESULT platform::LastInvokeResult() { return t_lastInvoke; }

void platform::ole::ControlWindowDestroyed(COleControl* control) {
    auto* itf = static_cast<platform::IOleControlWindow*>(control);
    // The map is keyed by window, so finding a control means a linear search. A control without a
    // site is silently ignored.
    for (auto it = Sites().begin(); it != Sites().end(); ++it) {
        if (it->second->m_control != itf) continue;
        Site* site = it->second;
        // The entry goes first, so that nothing finds the site while it is taken apart. m_control
        // is then cleared because the Site can outlive this call if someone else still holds a
        // reference.
        Sites().erase(it);
        site->m_control = nullptr;
        site->Release();
        itf->Release();  // may delete the control
        return;
    }
}

BOOL CWnd::CreateControl(REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID, CFile*, BOOL, BSTR) {
    // A wrapper that already has a window is refused, as is a parent without one.
    if (m_hWnd || !pParentWnd || !pParentWnd->m_hWnd) return FALSE;
    IClassFactory* factory = nullptr;
    if (FAILED(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                reinterpret_cast<void**>(&factory))))
        return FALSE;
    platform::IOleControlWindow* control = nullptr;
    HRESULT hr = factory->CreateInstance(nullptr, platform::IID_IOleControlWindow, reinterpret_cast<void**>(&control));
    factory->Release();
    if (FAILED(hr) || !control) return FALSE;

    // The wrapper is created hidden and shown at the end, once the control's window fills it. From
    // CreateInstance on, this function holds the control's reference and must release it on
    // failure.
    if (!CreateEx(0, nullptr, lpszWindowName, (dwStyle & ~WS_VISIBLE) | WS_CHILD, rect, pParentWnd, nID)) {
        control->Release();
        return FALSE;
    }
    auto* site = new Site(m_hWnd, control);
    // Filed before the control creates its window, so SiteOf already finds the control during that
    // step.
    Sites()[m_hWnd] = site;
    CRect client;
    GetClientRect(&client);
    if (!control->CreateControlWindow(m_hWnd, client, nID, WS_CHILD | WS_VISIBLE)) {
        Sites().erase(m_hWnd);
        site->m_control = nullptr;
        site->Release();
        DestroyWindow();
        control->Release();
        return FALSE;
    }
    // From here events can reach the host; the sink is connected only after the control's window
    // exists.
    control->SetEventSink(site);
    if (WndState* st = m_pState; st && st->widget) st->widget->installEventFilter(new FillFilter(st->widget, m_hWnd));
    if (dwStyle & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CWnd::CreateControl(LPCTSTR pszClass, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
    // Both text forms are resolved before any window is made, so a bad class name leaves the
    // wrapper untouched.
    if (!pszClass) return FALSE;
    CLSID clsid{};
    // A class id in its text form, or a ProgID.
    if (FAILED(pszClass[0] == '{' ? CLSIDFromString(pszClass, &clsid) : CLSIDFromProgID(pszClass, &clsid)))
        return FALSE;
    return CreateControl(clsid, lpszWindowName, dwStyle, rect, pParentWnd, nID, pPersist, bStorage, bstrLicKey);
}

void CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...) {
    va_list ap;
    va_start(ap, pbParamInfo);
    // Assigned after InvokeV returns, so if a handler makes a nested InvokeHelper call on this
    // thread, the outer call's result is the one left at the end.
    t_lastInvoke = InvokeV(m_hWnd, dwDispID, wFlags, vtRet, pvRet, pbParamInfo, ap);
    va_end(ap);
}

// The pointer is borrowed: no reference is added, so a caller that keeps it must call AddRef
// itself.
IUnknown* CWnd::GetControlUnknown() {
    Site* site = SiteOf(m_hWnd);
    return site && site->m_control ? static_cast<IUnknown*>(site->m_control) : nullptr;
}
