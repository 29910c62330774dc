// The control side: COleControl, class factories, the control module and registration.
#include "OlePrivate.h"

#include "App.h"
#include "Gdi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

// Each thread has its own stack of scopes, the innermost last, so a scope opened on one thread
// does not change the module seen by another.
thread_local std::vector<const void*> t_moduleScopes;

std::vector<COleObjectFactory*>& Factories() {
    // Built on first use, so static factories in other source files can add themselves whatever
    // the order in which the files are initialised.
    static std::vector<COleObjectFactory*> factories;
    return factories;
}
std::vector<platform::TypeLibResource*>& TypeLibs() {
    static std::vector<platform::TypeLibResource*> libs;
    return libs;
}
std::vector<const void*>& ControlModules() {
    static std::vector<const void*> modules;
    return modules;
}
// Live objects and server locks, by the module that made them.
std::map<const void*, long>& LiveObjects() {
    static std::map<const void*, long> live;
    return live;
}

// The module meant by registration and the module entries: the innermost scope's; without a
// scope, the only control library there is.
const void* EffectiveModule() {
    if (const void* m = platform::CurrentModule()) return m;
    std::vector<const void*> modules;
    for (COleObjectFactory* f : Factories())
        if (std::find(modules.begin(), modules.end(), f->Module()) == modules.end()) modules.push_back(f->Module());
    // Two factories of one library leave one entry, which is the answer. Factories from two
    // libraries leave two entries, and null is returned because a guess could register the wrong
    // library.
    return modules.size() == 1 ? modules.front() : nullptr;
}

CString EffectiveModulePath() {
    const void* m = EffectiveModule();
    return m ? platform::com::ModulePathOf(m) : CString();
}

}  // namespace

// ------------------------------------------------------------------ module scopes

platform::ModuleScope::ModuleScope(const void* addressInModule) {
    // An address inside the library is enough to identify it. Scopes must end in reverse order on
    // the thread that opened them, since the destructor removes whatever entry is last.
    t_moduleScopes.push_back(com::ModuleOf(addressInModule));
}
platform::ModuleScope::~ModuleScope() { t_moduleScopes.pop_back(); }
const void* platform::CurrentModule() { return t_moduleScopes.empty() ? nullptr : t_moduleScopes.back(); }

platform::TypeLibResource::TypeLibResource(const com::TypeLibInfo& info)
    : m_info(info), m_module(com::ModuleOf(&info)) {
    // The owning module is derived from the address of the info, so the info must be a static
    // object of the library that offers it, not a temporary copy.
    TypeLibs().push_back(this);
}
platform::TypeLibResource::~TypeLibResource() {
    auto& libs = TypeLibs();
    libs.erase(std::remove(libs.begin(), libs.end(), this), libs.end());
}

// ------------------------------------------------------------------ argument packing

platform::ole::PackedArgs::~PackedArgs() {
    // Frees the strings and variant copies that Pack made. A by-reference entry is merely emptied,
    // and the caller's variable behind it is left as it is.
    for (VARIANT& v : m_args) VariantClear(&v);
}

// Turns a C argument list into VARIANTs. The codes form a zero-terminated string with one byte for
// each argument, and null means no arguments. The codes must match what was really passed, because
// va_arg cannot check the types.
HRESULT platform::ole::PackedArgs::Pack(const BYTE* codes, va_list ap) {
    size_t n = codes ? std::strlen(reinterpret_cast<const char*>(codes)) : 0;
    m_args.assign(n, VARIANT{});
    // Allocated once at full size: the variants and m_boolOuts keep pointers into this array,
    // which a growing container would invalidate.
    m_bools.reset(new VARIANT_BOOL[n + 1]);
    for (size_t i = 0; i < n; ++i) {
        VARIANT& v = m_args[i];
        VariantInit(&v);
        BYTE code = codes[i];
        bool byRef = (code & VT_MFCBYREF) != 0;
        // Without the flag the plain type remains, so VT_MFCBYREF | VT_I4 is passed on as VT_BYREF
        // | VT_I4.
        VARTYPE vt = static_cast<VARTYPE>(code & ~VT_MFCBYREF);
        if (byRef) {
            void* p = va_arg(ap, void*);
            if (vt == VT_BOOL) {
                // The caller's BOOL travels as a VARIANT_BOOL and comes back after the call.
                auto* b = static_cast<BOOL*>(p);
                // A null pointer counts as FALSE here and is skipped again by WriteBack.
                m_bools[i] = b && *b ? VARIANT_TRUE : VARIANT_FALSE;
                m_boolOuts.emplace_back(b, &m_bools[i]);
                p = &m_bools[i];
            } else if (vt != VT_I2 && vt != VT_I4 && vt != VT_R4 && vt != VT_R8 && vt != VT_BSTR &&
                       vt != VT_VARIANT && vt != VT_UNKNOWN) {
                return DISP_E_BADVARTYPE;
            }
            v.vt = static_cast<VARTYPE>(VT_BYREF | vt);
            v.byref = p;
            continue;
        }
        switch (vt) {
        // Variadic arguments arrive promoted, a short as int and a float as double. They must be
        // read in the promoted type and narrowed afterwards, or the rest of the list would be
        // misread.
        case VT_I2: v.vt = VT_I2; v.iVal = static_cast<SHORT>(va_arg(ap, int)); break;
        case VT_I4: v.vt = VT_I4; v.lVal = static_cast<LONG>(va_arg(ap, int)); break;
        case VT_R4: v.vt = VT_R4; v.fltVal = static_cast<float>(va_arg(ap, double)); break;
        case VT_R8: v.vt = VT_R8; v.dblVal = va_arg(ap, double); break;
        case VT_BOOL: v.vt = VT_BOOL; v.boolVal = va_arg(ap, int) ? VARIANT_TRUE : VARIANT_FALSE; break;
        case VT_BSTR: {
            const char* s = va_arg(ap, const char*);
            v.vt = VT_BSTR;
            // A null string becomes an empty BSTR, so the receiver cannot tell the two apart.
            v.bstrVal = SysAllocString(s ? s : "");
            break;
        }
        case VT_UNKNOWN:
        case VT_DISPATCH:
            v.vt = vt;
            v.punkVal = static_cast<IUnknown*>(va_arg(ap, void*));
            break;
        case VT_VARIANT: {
            const VARIANT* src = va_arg(ap, const VARIANT*);
            // A null source leaves the entry as VT_EMPTY from VariantInit.
            if (src) VariantCopy(&v, src);
            break;
        }
        default:
            return DISP_E_BADVARTYPE;
        }
    }
    // Set only once every argument is packed; an early return leaves the entries made so far to
    // the destructor. The pointer is valid while this object lives and is not packed again.
    m_params.rgvarg = m_args.empty() ? nullptr : m_args.data();
    m_params.cArgs = static_cast<UINT>(m_args.size());
    return S_OK;
}

// Must run after the call and before this object goes. It also translates the value: VARIANT_TRUE
// is -1, while the caller gets TRUE, which is 1.
void platform::ole::PackedArgs::WriteBack() {
    for (auto& [caller, value] : m_boolOuts)
        if (caller) *caller = *value ? TRUE : FALSE;
}

// Converts a call's result to the C type that vtRet names and writes it through pvRet, which must
// point to that type. A failed conversion still writes zero, FALSE or an empty string, so the
// caller never reads an unset variable. Text "12" asked for as VT_I4 stores 12; "abc" stores 0 and
// returns the error.
HRESULT platform::ole::StoreResultInto(VARIANT* result, VARTYPE vtRet, void* pvRet) {
    if (vtRet == VT_EMPTY || !pvRet) return S_OK;
    COleVariant v;
    HRESULT hr = result ? VariantChangeType(&v, result, 0, vtRet) : DISP_E_TYPEMISMATCH;
    if (vtRet == VT_UNKNOWN || vtRet == VT_DISPATCH) {
        // Interfaces are taken from the result itself, not from the converted copy, whose
        // reference ends with this function. No reference is added: the pointer rests on the one
        // that result holds.
        bool fits = result && (result->vt == VT_UNKNOWN || result->vt == VT_DISPATCH);
        *static_cast<IUnknown**>(pvRet) = fits ? result->punkVal : nullptr;
        return fits ? S_OK : DISP_E_TYPEMISMATCH;
    }
    bool ok = SUCCEEDED(hr);
    switch (vtRet) {
    case VT_I2: *static_cast<SHORT*>(pvRet) = ok ? v.iVal : SHORT(0); break;
    case VT_I4: *static_cast<LONG*>(pvRet) = ok ? v.lVal : 0; break;
    case VT_R4: *static_cast<float*>(pvRet) = ok ? v.fltVal : 0.0f; break;
    case VT_R8: *static_cast<double*>(pvRet) = ok ? v.dblVal : 0.0; break;
    case VT_BOOL: *static_cast<BOOL*>(pvRet) = ok && v.boolVal ? TRUE : FALSE; break;
    // The length is taken from the BSTR, so zero characters inside the text are kept.
    case VT_BSTR:
        *static_cast<CString*>(pvRet) =
            ok && v.bstrVal ? CString(v.bstrVal, static_cast<int>(SysStringLen(v.bstrVal))) : CString();
        break;
    // The value is copied with its own type, so the outcome of the conversion above does not
    // count. The target must be an initialised VARIANT, because VariantCopy and VariantClear first
    // release what it holds.
    case VT_VARIANT:
        if (result) VariantCopy(static_cast<VARIANT*>(pvRet), result);
        else VariantClear(static_cast<VARIANT*>(pvRet));
        return result ? S_OK : DISP_E_TYPEMISMATCH;
    default:
        return DISP_E_BADVARTYPE;
    }
    return hr;
}

HRESULT platform::ole_detail::Coerce(const VARIANT& in, VARTYPE vt, COleVariant& slot) {
    return VariantChangeType(&slot, &in, 0, vt);
}

// No destination, or VT_EMPTY, counts as success: the caller did not want the value. VT_VARIANT
// keeps the value's own type instead of converting it.
HRESULT platform::ole_detail::StoreVariant(COleVariant& value, VARTYPE vtRet, VARIANT* out) {
    if (!out || vtRet == VT_EMPTY) return S_OK;
    if (vtRet == VT_VARIANT) return VariantCopy(out, &value);
    return VariantChangeType(out, &value, 0, vtRet);
}

// ------------------------------------------------------------------ COleControl

IMPLEMENT_DYNAMIC(COleControl, CWnd)

BEGIN_MESSAGE_MAP(COleControl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

const platform::DispatchMap* COleControl::GetThisDispatchMap() {
    // The null base ends the walk in FindDispatchEntry, and the empty list means the base class
    // offers no members itself.
    static const platform::DispatchMap map{nullptr, {}};
    return &map;
}
const platform::DispatchMap* COleControl::GetDispatchMap() const { return GetThisDispatchMap(); }
const platform::EventMap* COleControl::GetThisEventMap() {
    static const platform::EventMap map{nullptr, {}};
    return &map;
}
const platform::EventMap* COleControl::GetEventMap() const { return GetThisEventMap(); }

COleControl::COleControl() = default;

COleControl::~COleControl() {
    SetEventSink(nullptr);
    // The counterpart of the increment in CreateInstance. A control made without a factory has no
    // module set there and is not counted.
    if (m_module) --LiveObjects()[m_module];
}

HRESULT COleControl::QueryInterface(REFIID riid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    // The GUID_NULL test keeps a control without a primary interface from answering a request for
    // the null id.
    if (riid == IID_IUnknown || riid == IID_IDispatch || (m_piidPrimary != GUID_NULL && riid == m_piidPrimary))
        *ppvObject = static_cast<IDispatch*>(this);
    else if (riid == platform::IID_IOleControlWindow)
        *ppvObject = static_cast<platform::IOleControlWindow*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG COleControl::AddRef() { return ++m_refs; }

ULONG COleControl::Release() {
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

// Searches from the most derived map to the base, so a derived entry hides a base entry with the
// same id.
const platform::DispatchEntry* COleControl::FindDispatchEntry(DISPID dispid) const {
    for (const platform::DispatchMap* map = GetDispatchMap(); map; map = map->base)
        for (size_t i = 0; i < map->entries.size(); ++i) {
            const platform::DispatchEntry& e = map->entries[i];
            // An entry without an id takes its place in its own map, counted from 1: the third
            // entry, i = 2, answers to 3. Entries with explicit ids use up a place too, so
            // inserting or moving an entry changes the ids that clients call.
            DISPID id = e.dispid == DISPID_UNKNOWN ? static_cast<DISPID>(i + 1) : e.dispid;
            if (id == dispid) return &e;
        }
    return nullptr;
}

// Follows the numbering and order of FindDispatchEntry, so moving an entry in an event map
// renumbers the events after it.
const platform::EventEntry* COleControl::FindEventEntry(DISPID dispid) const {
    for (const platform::EventMap* map = GetEventMap(); map; map = map->base)
        for (size_t i = 0; i < map->entries.size(); ++i) {
            const platform::EventEntry& e = map->entries[i];
            DISPID id = e.dispid == DISPID_UNKNOWN ? static_cast<DISPID>(i + 1) : e.dispid;
            if (id == dispid) return &e;
        }
    return nullptr;
}

HRESULT COleControl::Invoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult) {
    // A request that carries neither flag, such as a plain property put, is refused before the
    // lookup.
    if (!(wFlags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
    const platform::DispatchEntry* e = FindDispatchEntry(dispIdMember);
    if (!e) return DISP_E_MEMBERNOTFOUND;
    // The method may end the last outside reference (by destroying the window); keep the object.
    AddRef();
    HRESULT hr = e->invoke(this, *e, pDispParams, pVarResult);
    Release();
    return hr;
}

BOOL COleControl::CreateControlWindow(HWND hWndParent, const RECT& rect, UINT nID, DWORD dwStyle) {
    // A control has one window at a time; a second request fails and leaves the first window
    // alone.
    if (m_hWnd) return FALSE;
    CRect r(rect);
    // An empty rectangle keeps its position and takes the initial size: (10, 20, 10, 20) with a
    // size of 100 by 50 becomes (10, 20, 110, 70).
    if (r.IsRectEmpty() && (m_initialSize.cx > 0 || m_initialSize.cy > 0))
        r = CRect(rect.left, rect.top, rect.left + m_initialSize.cx, rect.top + m_initialSize.cy);
    return CreateEx(0, AfxRegisterWndClass(0), "", dwStyle | WS_CHILD, r.left, r.top, r.Width(), r.Height(),
                    hWndParent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

void COleControl::SetEventSink(IDispatch* pSink) {
    // The new sink is counted before the old one is released, so setting the same sink again
    // cannot destroy it in between. The member is changed before Release, because that call may
    // run foreign code that comes back here.
    if (pSink) pSink->AddRef();
    IDispatch* old = m_pEventSink;
    m_pEventSink = pSink;
    if (old) old->Release();
}

// The codes in pbParams describe the arguments that follow, as in Pack. Without a sink nothing is
// read or packed, and a failed Pack drops the event silently.
void COleControl::FireEvent(DISPID dispid, const BYTE* pbParams, ...) {
    if (!m_pEventSink) return;
    platform::ole::PackedArgs args;
    va_list ap;
    va_start(ap, pbParams);
    HRESULT hr = args.Pack(pbParams, ap);
    va_end(ap);
    if (FAILED(hr)) return;
    IDispatch* sink = m_pEventSink;
    sink->AddRef();  // the handler may disconnect the sink
    sink->Invoke(dispid, DISPATCH_METHOD, args.Params(), nullptr);
    sink->Release();
    // The handler's changes to by-reference BOOLs sit in args until now and would be lost when it
    // goes out of scope.
    args.WriteBack();
}

// Fills the full bounds and ignores the invalid part. An override must cover the whole area as
// well, because OnEraseBkgnd reports the background as done without painting it.
void COleControl::OnDraw(CDC* pdc, const CRect& rcBounds, const CRect&) {
    CBrush brush(TranslateColor(AmbientBackColor()));
    pdc->FillRect(&rcBounds, &brush);
}

void COleControl::DoPropExchange(CPropExchange*) {}
void COleControl::OnResetState() {}

HRESULT COleControl::GetClassID(LPCLSID pclsid) {
    if (!pclsid) return E_POINTER;
    *pclsid = GUID_NULL;
    return E_NOTIMPL;
}

UINT COleControl::GetUserTypeNameID() { return 0; }
DWORD COleControl::GetMiscStatus() { return 0; }

BOOL COleControl::ExchangeVersion(CPropExchange* pPX, DWORD dwVersionDefault, BOOL) {
    if (pPX) pPX->m_dwVersion = dwVersionDefault;
    return TRUE;
}

void COleControl::InitializeIIDs(const IID* piidPrimary, const IID* piidEvents) {
    m_piidPrimary = piidPrimary ? *piidPrimary : GUID_NULL;
    m_piidEvents = piidEvents ? *piidEvents : GUID_NULL;
}

// A system colour index rather than a fixed colour: COLOR_WINDOW is 5, so this is 0x80000005 and
// TranslateColor turns it into GetSysColor(5).
OLE_COLOR COleControl::AmbientBackColor() { return 0x80000000u | COLOR_WINDOW; }

COLORREF COleControl::TranslateColor(OLE_COLOR clrColor, HPALETTE) {
    // The high byte 0x80 names a system colour.
    if ((clrColor & 0xFF000000u) == 0x80000000u) return GetSysColor(static_cast<int>(clrColor & 0xFF));
    // Otherwise the low three bytes are the colour itself and the high byte is dropped, so
    // 0x020000FF becomes 0x000000FF.
    return clrColor & 0x00FFFFFFu;
}

// Read by CreateControlWindow for an empty rectangle, so it has to be set before the window is
// made.
void COleControl::SetInitialSize(int cx, int cy) { m_initialSize = CSize(cx, cy); }

void COleControl::OnPaint() {
    CPaintDC dc(this);
    CRect bounds;
    GetClientRect(&bounds);
    CRect invalid(dc.m_ps.rcPaint);
    OnDraw(&dc, bounds, invalid);
}

BOOL COleControl::OnEraseBkgnd(CDC*) { return TRUE; }  // OnDraw covers the whole control

void COleControl::PostNcDestroy() {
    // The host no longer holds the control once its window is gone; this may delete the object.
    SetEventSink(nullptr);
    platform::ole::ControlWindowDestroyed(this);
}

// ------------------------------------------------------------------ property pages

IMPLEMENT_DYNAMIC(COlePropertyPage, CCmdTarget)

COlePropertyPage::COlePropertyPage(UINT idDlg, UINT idCaption) : m_idDlg(idDlg), m_idCaption(idCaption) {}

COlePropertyPage::~COlePropertyPage() {
    // Pages share the live count with controls, so an open page also keeps its library from being
    // unloaded.
    if (m_module) --LiveObjects()[m_module];
}

HRESULT COlePropertyPage::QueryInterface(REFIID riid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    if (riid != IID_IUnknown) return E_NOINTERFACE;
    *ppvObject = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
}
ULONG COlePropertyPage::AddRef() { return ++m_refs; }
ULONG COlePropertyPage::Release() {
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

// ------------------------------------------------------------------ class factories

COleObjectFactory::COleObjectFactory(REFCLSID clsid, CRuntimeClass* pRuntimeClass, BOOL, LPCTSTR lpszProgID)
    : m_clsid(clsid), m_pRuntimeClass(pRuntimeClass), m_lpszProgID(lpszProgID),
      m_module(platform::com::ModuleOf(this)) {
    // From here until the destructor the factory can be found by AfxDllGetClassObject. Its module
    // is derived from its own address, so it has to be a static object of the library, not one on
    // the heap.
    Factories().push_back(this);
}

COleObjectFactory::~COleObjectFactory() {
    auto& all = Factories();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// Registers only the basic facts, with the ProgID doubling as the type name. The path comes from
// the factory's own module, so this works without an open scope.
BOOL COleObjectFactory::UpdateRegistry(BOOL bRegister) {
    if (!bRegister) return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
    platform::com::ClassRegistration reg;
    reg.clsid = m_clsid;
    reg.progId = m_lpszProgID ? m_lpszProgID : "";
    reg.userTypeName = reg.progId;
    reg.modulePath = platform::com::ModulePathOf(m_module);
    reg.threadingModel = "Apartment";
    return platform::com::RegisterClass(reg);
}

// Registers or removes every class of the effective module. One failure does not stop the others,
// but makes the result FALSE.
BOOL COleObjectFactory::UpdateRegistryAll(BOOL bRegister) {
    const void* module = EffectiveModule();
    if (!module) return FALSE;
    BOOL ok = TRUE;
    // Collected first, so that UpdateRegistry runs over a copy and not over the shared list.
    std::vector<COleObjectFactory*> mine;
    for (COleObjectFactory* f : Factories())
        if (f->m_module == module) mine.push_back(f);
    platform::RegistryBatch batch;
    for (COleObjectFactory* f : mine) {
        // Makes this factory's library the effective module, which helpers such as
        // AfxOleRegisterControlClass use to find the path to register.
        platform::ModuleScope scope(f);
        if (!f->UpdateRegistry(bRegister)) ok = FALSE;
    }
    // Commit stands first on purpose: with ok in front, a single failure would skip it.
    return batch.Commit() && ok;
}

HRESULT COleObjectFactory::QueryInterface(REFIID riid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
    *ppvObject = static_cast<IClassFactory*>(this);
    return S_OK;
}
// A factory is a static object of its library: counting changes nothing.
ULONG COleObjectFactory::AddRef() { return 2; }
ULONG COleObjectFactory::Release() { return 1; }

CCmdTarget* COleObjectFactory::OnCreateObject() {
    CObject* obj = m_pRuntimeClass ? m_pRuntimeClass->CreateObject() : nullptr;
    return static_cast<CCmdTarget*>(obj);
}

// Creates the object, marks it with its module, counts it and hands out the requested interface.
// On failure ppvObject is null and no object is left behind.
HRESULT COleObjectFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    if (pUnkOuter) return CLASS_E_NOAGGREGATION;
    CCmdTarget* obj = OnCreateObject();
    IUnknown* unk = nullptr;
    // Controls and pages reach IUnknown through different bases, so each needs its own cast. The
    // module is stored because the destructor uses it to lower the count.
    if (auto* control = dynamic_cast<COleControl*>(obj)) {
        control->m_module = m_module;
        unk = static_cast<IDispatch*>(control);
    } else if (auto* page = dynamic_cast<COlePropertyPage*>(obj)) {
        page->m_module = m_module;
        unk = static_cast<IUnknown*>(page);
    }
    if (!unk) {
        // The object is neither a control nor a page, or there is none; deleting null does
        // nothing.
        delete obj;
        return E_NOINTERFACE;
    }
    // Counted before QueryInterface: if riid is refused, the Release below destroys the object and
    // its destructor takes the count back, from 0 to 1 to 0.
    ++LiveObjects()[m_module];
    HRESULT hr = unk->QueryInterface(riid, ppvObject);
    unk->Release();  // the creation reference: the caller's interface keeps the object
    return hr;
}

HRESULT COleObjectFactory::LockServer(BOOL fLock) {
    // Locks and objects share one count, so one object and one lock make 2, and both must go
    // before the library may be unloaded.
    LiveObjects()[m_module] += fLock ? 1 : -1;
    return S_OK;
}

// ------------------------------------------------------------------ the control module

COleControlModule::COleControlModule() { ControlModules().push_back(platform::com::ModuleOf(this)); }

COleControlModule::~COleControlModule() {
    auto& all = ControlModules();
    auto it = std::find(all.begin(), all.end(), platform::com::ModuleOf(this));
    // Removes a single entry, matching the one that each constructor adds.
    if (it != all.end()) all.erase(it);
}

BOOL COleControlModule::InitInstance() { return TRUE; }
int COleControlModule::ExitInstance() { return 0; }

// The module has to match as well as the class id, since two loaded libraries may offer the same
// class. The factory's QueryInterface decides whether riid is acceptable.
HRESULT AfxDllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    const void* module = EffectiveModule();
    for (COleObjectFactory* f : Factories())
        if (f->Module() == module && f->m_clsid == rclsid) return f->QueryInterface(riid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT AfxDllCanUnloadNow() {
    const void* module = EffectiveModule();
    auto& live = LiveObjects();
    // Uses find because indexing would add an entry for a module that never made an object. Such a
    // module has no entry and may be unloaded.
    auto it = live.find(module);
    return it == live.end() || it->second <= 0 ? S_OK : S_FALSE;
}

// ------------------------------------------------------------------ registration helpers

BOOL AfxOleRegisterControlClass(HINSTANCE, REFCLSID clsid, LPCTSTR pszProgID, LPCTSTR pszTypeName, UINT idBitmap,
                                int nRegFlags, DWORD dwMiscStatus, REFGUID tlid, WORD wVerMajor, WORD wVerMinor) {
    platform::com::ClassRegistration reg;
    reg.clsid = clsid;
    reg.progId = pszProgID ? pszProgID : "";
    reg.userTypeName = pszTypeName ? pszTypeName : "";
    // The instance handle is ignored; the path comes from the current scope or the only library
    // with factories. With several libraries and no scope it is empty.
    reg.modulePath = EffectiveModulePath();
    reg.threadingModel = (nRegFlags & afxRegApartmentThreading) ? "Apartment" : "";
    reg.isControl = true;
    reg.miscStatus = dwMiscStatus;
    reg.toolboxBitmapId = static_cast<int>(idBitmap);
    reg.typeLib = tlid;
    reg.versionMajor = wVerMajor;
    reg.versionMinor = wVerMinor;
    return platform::com::RegisterClass(reg);
}

// Pages are registered without a ProgID and without the control details, as they are created by
// class id alone.
BOOL AfxOleRegisterPropertyPageClass(HINSTANCE, REFCLSID clsid, LPCTSTR pszTypeName, int nRegFlags) {
    platform::com::ClassRegistration reg;
    reg.clsid = clsid;
    reg.userTypeName = pszTypeName ? pszTypeName : "";
    reg.modulePath = EffectiveModulePath();
    reg.threadingModel = (nRegFlags & afxRegApartmentThreading) ? "Apartment" : "";
    return platform::com::RegisterClass(reg);
}

BOOL AfxOleUnregisterClass(REFCLSID clsid, LPCTSTR pszProgID) {
    return platform::com::UnregisterClass(clsid, pszProgID);
}

namespace {
// With no effective module, the first registered library with this id is taken, whichever module
// it belongs to.
const platform::com::TypeLibInfo* FindTypeLib(REFGUID tlid) {
    const void* module = EffectiveModule();
    for (platform::TypeLibResource* r : TypeLibs())
        if (r->Info().libid == tlid && (!module || r->Module() == module)) return &r->Info();
    return nullptr;
}
}  // namespace

BOOL AfxOleRegisterTypeLib(HINSTANCE, REFGUID tlid, LPCTSTR pszFileName, LPCTSTR) {
    const platform::com::TypeLibInfo* lib = FindTypeLib(tlid);
    if (!lib) return FALSE;
    // Without a file name the path is that of the library containing the info, found from its
    // address.
    CString path = pszFileName && *pszFileName ? CString(pszFileName) : platform::com::ModulePathOf(lib);
    return platform::com::RegisterTypeLib(*lib, path);
}

BOOL AfxOleUnregisterTypeLib(REFGUID tlid, WORD wVerMajor, WORD wVerMinor, LCID) {
    const platform::com::TypeLibInfo* lib = FindTypeLib(tlid);
    if (!lib) return FALSE;
    platform::com::TypeLibInfo versioned = *lib;
    // Version 0.0 means the library's own version. Otherwise both numbers are replaced, in a copy,
    // so that the registered info keeps its version.
    if (wVerMajor || wVerMinor) {
        versioned.versionMajor = wVerMajor;
        versioned.versionMinor = wVerMinor;
    }
    return platform::com::UnregisterTypeLib(versioned);
}

// S_FALSE, meaning that this thread was already initialised, also counts as success.
BOOL AfxOleInit() { return SUCCEEDED(OleInitialize(nullptr)); }
void AfxEnableControlContainer() {}
