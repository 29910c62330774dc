// COM-like controls in windows: the control side (COleControl with its dispatch and event maps,
// class factories, the control module and its registration) and the host side (CWnd::CreateControl,
// CWnd::InvokeHelper and the host window's event sink map).
//
// A hosted control sits in a child window of the host (the host's wrapper CWnd, with the id it
// was created with); the control's own window fills that child. Methods are called by DISPID
// through IDispatch::Invoke, events come back by DISPID to the event sink map of the wrapper's
// parent. Everything runs on the user-interface thread.
#pragma once

#include "App.h"
#include "Com.h"
#include "Dc.h"
#include "Wnd.h"

#include <array>
#include <cstdarg>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// ------------------------------------------------------------------ parameter lists
// A list of parameter kinds is a string of these codes (VTS_I2 VTS_R8 ...); 0x40 marks a pointer
// to a value the callee may change.
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR4 "\x44"
#define VTS_PR8 "\x45"
#define VTS_PBSTR "\x48"
#define VTS_PBOOL "\x4B"
constexpr BYTE VT_MFCBYREF = 0x40;
#define EVENT_PARAM(vtsParams) reinterpret_cast<const BYTE*>(vtsParams)

namespace platform {

// The control's side of hosting: the host makes the control's window inside its own child
// window and hands it the sink for its events.
constexpr IID IID_IOleControlWindow = {0x6A4C1D02, 0x93B7, 0x4E51, {0xA0, 0x3C, 0x5F, 0x2D, 0x71, 0xE8, 0x44, 0x19}};
struct IOleControlWindow : IUnknown {
    virtual BOOL CreateControlWindow(HWND hWndParent, const RECT& rect, UINT nID, DWORD dwStyle) = 0;
    virtual HWND GetControlWindow() = 0;
    // The sink gets Invoke(event DISPID, event arguments); null disconnects.
    virtual void SetEventSink(IDispatch* pSink) = 0;

protected:
    ~IOleControlWindow() = default;
};

// The HRESULT of the calling thread's last CWnd::InvokeHelper.
HRESULT LastInvokeResult();

// ------------------------------------------------------------------ maps
struct DispatchEntry {
    const char* name;
    DISPID dispid;  // DISPID_UNKNOWN: the entry's position in its map + 1
    VARTYPE vtResult;
    const BYTE* params;
    HRESULT (*invoke)(CCmdTarget* target, const DispatchEntry& entry, DISPPARAMS* args, VARIANT* result);
};
struct DispatchMap {
    const DispatchMap* base;
    std::vector<DispatchEntry> entries;
};

struct EventEntry {
    const char* name;
    DISPID dispid;  // DISPID_UNKNOWN: the entry's position in its map + 1
    const BYTE* params;
};
struct EventMap {
    const EventMap* base;
    std::vector<EventEntry> entries;
};

struct EventSinkEntry {
    UINT ctrlId;
    DISPID dispid;
    const BYTE* params;
    // TRUE when the handler took the event.
    BOOL (*call)(CCmdTarget* target, const EventSinkEntry& entry, DISPPARAMS* args, HRESULT* hr);
};
struct EventSinkMap {
    const EventSinkMap* base;
    std::vector<EventSinkEntry> entries;
};

namespace ole_detail {

template <class T>
struct MemberTraits;
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Args = std::tuple<std::decay_t<A>...>;
    static constexpr size_t arity = sizeof...(A);
};

HRESULT Coerce(const VARIANT& in, VARTYPE vt, COleVariant& slot);
HRESULT StoreVariant(COleVariant& value, VARTYPE vtRet, VARIANT* out);

// Argument i as the parameter type P; slot keeps converted values alive for the call.
template <class P>
HRESULT Extract(const VARIANT& in, BYTE code, COleVariant& slot, P& out) {
    if constexpr (std::is_same_v<P, SHORT*>) {
        if (in.vt != (VT_BYREF | VT_I2) || !in.byref) return DISP_E_TYPEMISMATCH;
        out = in.piVal;
    } else if constexpr (std::is_same_v<P, LONG*>) {
        if (in.vt != (VT_BYREF | VT_I4) || !in.byref) return DISP_E_TYPEMISMATCH;
        out = in.plVal;
    } else if constexpr (std::is_same_v<P, long*>) {
        static_assert(sizeof(P) == 0, "a 32-bit out-parameter is LONG*: long is 64 bits here");
    } else if constexpr (std::is_same_v<P, float*>) {
        if (in.vt != (VT_BYREF | VT_R4) || !in.byref) return DISP_E_TYPEMISMATCH;
        out = in.pfltVal;
    } else if constexpr (std::is_same_v<P, double*>) {
        if (in.vt != (VT_BYREF | VT_R8) || !in.byref) return DISP_E_TYPEMISMATCH;
        out = in.pdblVal;
    } else if constexpr (std::is_same_v<P, BSTR*>) {
        if (in.vt != (VT_BYREF | VT_BSTR) || !in.byref) return DISP_E_TYPEMISMATCH;
        out = in.pbstrVal;
    } else if constexpr (std::is_same_v<P, IUnknown*> || std::is_same_v<P, IDispatch*>) {
        // Passed through as it is: the dispatch interface may use it as a plain buffer address.
        if (in.vt != VT_UNKNOWN && in.vt != VT_DISPATCH && in.vt != VT_EMPTY) return DISP_E_TYPEMISMATCH;
        out = in.vt == VT_EMPTY ? nullptr : reinterpret_cast<P>(in.punkVal);
    } else if constexpr (std::is_same_v<P, const char*> || std::is_same_v<P, CString>) {
        HRESULT hr = Coerce(in, VT_BSTR, slot);
        if (FAILED(hr)) return hr;
        if constexpr (std::is_same_v<P, CString>)
            out = slot.bstrVal ? CString(slot.bstrVal, static_cast<int>(SysStringLen(slot.bstrVal))) : CString();
        else
            out = slot.bstrVal ? slot.bstrVal : "";
    } else if constexpr (std::is_same_v<P, bool>) {
        HRESULT hr = Coerce(in, VT_BOOL, slot);
        if (FAILED(hr)) return hr;
        out = slot.boolVal != 0;
    } else if constexpr (std::is_arithmetic_v<P>) {
        VARTYPE vt = std::is_floating_point_v<P> ? (sizeof(P) == 4 ? VT_R4 : VT_R8)
                                                  : (sizeof(P) <= 2 ? VT_I2 : VT_I4);
        // A BOOL parameter declared VTS_BOOL takes any true value as TRUE.
        if ((code & ~VT_MFCBYREF) == VT_BOOL && std::is_integral_v<P>) vt = VT_BOOL;
        HRESULT hr = Coerce(in, vt, slot);
        if (FAILED(hr)) return hr;
        switch (vt) {
        case VT_I2: out = static_cast<P>(slot.iVal); break;
        case VT_I4: out = static_cast<P>(slot.lVal); break;
        case VT_R4: out = static_cast<P>(slot.fltVal); break;
        case VT_R8: out = static_cast<P>(slot.dblVal); break;
        default: out = static_cast<P>(slot.boolVal != 0); break;
        }
    } else {
        static_assert(sizeof(P) == 0, "parameter type not carried by the dispatch interface");
    }
    return S_OK;
}

template <class Tuple, size_t... I>
HRESULT ExtractAll(DISPPARAMS* args, const BYTE* codes, Tuple& values, COleVariant* slots,
                   std::index_sequence<I...>) {
    HRESULT hr = S_OK;
    ((hr = SUCCEEDED(hr) ? Extract(args->rgvarg[I], codes && codes[I] ? codes[I] : BYTE(0), slots[I],
                                   std::get<I>(values))
                         : hr),
     ...);
    return hr;
}

// The result as a variant of the declared kind.
template <class R>
HRESULT StoreResult(R&& r, VARTYPE vtRet, VARIANT* out) {
    using T = std::decay_t<R>;
    COleVariant v;
    if constexpr (std::is_same_v<T, BSTR>) {
        v.vt = VT_BSTR;
        v.bstrVal = r;  // the caller's string is handed over
    } else if constexpr (std::is_same_v<T, CString>) {
        v = COleVariant(r);
    } else if constexpr (std::is_same_v<T, bool>) {
        v = COleVariant(static_cast<short>(r), VT_BOOL);
    } else if constexpr (std::is_floating_point_v<T>) {
        v = COleVariant(static_cast<double>(r));
    } else if constexpr (std::is_integral_v<T>) {
        if (vtRet == VT_BOOL) v = COleVariant(static_cast<short>(r != 0), VT_BOOL);
        else v = COleVariant(static_cast<LONG>(r));
    } else {
        static_assert(sizeof(T) == 0, "result type not carried by the dispatch interface");
    }
    return StoreVariant(v, vtRet, out);
}

template <auto Fn, size_t N>
HRESULT DispInvoke(CCmdTarget* target, const DispatchEntry& entry, DISPPARAMS* args, VARIANT* result) {
    using Traits = MemberTraits<decltype(Fn)>;
    static_assert(Traits::arity == N, "the parameter list does not match the member's parameters");
    UINT count = args ? args->cArgs : 0;
    if (count != Traits::arity) return DISP_E_BADPARAMCOUNT;
    typename Traits::Args values{};
    COleVariant slots[Traits::arity + 1];
    HRESULT hr = ExtractAll(args, entry.params, values, slots, std::make_index_sequence<Traits::arity>{});
    if (FAILED(hr)) return hr;
    auto* obj = static_cast<typename Traits::Class*>(target);
    if constexpr (std::is_void_v<typename Traits::Result>) {
        std::apply([&](auto&... a) { (obj->*Fn)(a...); }, values);
        if (result) VariantClear(result);
        return S_OK;
    } else {
        return StoreResult(std::apply([&](auto&... a) { return (obj->*Fn)(a...); }, values), entry.vtResult,
                           result);
    }
}

template <auto Fn, size_t N>
BOOL SinkCall(CCmdTarget* target, const EventSinkEntry& entry, DISPPARAMS* args, HRESULT* hr) {
    using Traits = MemberTraits<decltype(Fn)>;
    static_assert(Traits::arity == N, "the parameter list does not match the handler's parameters");
    UINT count = args ? args->cArgs : 0;
    *hr = S_OK;
    if (count != Traits::arity) {
        *hr = DISP_E_BADPARAMCOUNT;
        return FALSE;
    }
    typename Traits::Args values{};
    COleVariant slots[Traits::arity + 1];
    *hr = ExtractAll(args, entry.params, values, slots, std::make_index_sequence<Traits::arity>{});
    if (FAILED(*hr)) return FALSE;
    auto* obj = static_cast<typename Traits::Class*>(target);
    if constexpr (std::is_void_v<typename Traits::Result>) {
        std::apply([&](auto&... a) { (obj->*Fn)(a...); }, values);
        return TRUE;
    } else {
        return std::apply([&](auto&... a) { return (obj->*Fn)(a...); }, values) ? TRUE : FALSE;
    }
}

}  // namespace ole_detail

template <auto Fn, size_t N>
DispatchEntry MakeDispEntry(const char* name, DISPID dispid, VARTYPE vtResult, const BYTE* params) {
    return DispatchEntry{name, dispid, vtResult, params, &ole_detail::DispInvoke<Fn, N>};
}
template <auto Fn, size_t N>
EventSinkEntry MakeSinkEntry(UINT ctrlId, DISPID dispid, const BYTE* params) {
    return EventSinkEntry{ctrlId, dispid, params, &ole_detail::SinkCall<Fn, N>};
}

// While one lives, the class factories, type libraries and registrations of the library that
// holds the given address are the ones meant (AFX_MANAGE_STATE).
class ModuleScope {
public:
    explicit ModuleScope(const void* addressInModule);
    ~ModuleScope();
    ModuleScope(const ModuleScope&) = delete;
    ModuleScope& operator=(const ModuleScope&) = delete;
};
// The module of the innermost scope; null outside every scope.
const void* CurrentModule();

// The type library a control library describes: a static object in the library stands for its
// type library resource.
class TypeLibResource {
public:
    explicit TypeLibResource(const com::TypeLibInfo& info);
    ~TypeLibResource();
    const com::TypeLibInfo& Info() const { return m_info; }
    const void* Module() const { return m_module; }

private:
    const com::TypeLibInfo& m_info;
    const void* m_module;
};

}  // namespace platform

// Each shared object has its own; it names the library a scope is for.
extern "C" {
extern void* __dso_handle __attribute__((__visibility__("hidden")));
}
#define _afxModuleAddrThis (&__dso_handle)
#define AfxGetStaticModuleState() (&__dso_handle)
#define AFX_MANAGE_STATE(p) platform::ModuleScope _afxManageState(p)

// ------------------------------------------------------------------ dispatch, event and sink maps
#define DECLARE_DISPATCH_MAP()                                       \
protected:                                                           \
    static const platform::DispatchMap* GetThisDispatchMap();        \
    const platform::DispatchMap* GetDispatchMap() const override;    \
                                                                     \
private:

#define BEGIN_DISPATCH_MAP(theClass, baseClass)                                               \
    const platform::DispatchMap* theClass::GetDispatchMap() const { return GetThisDispatchMap(); } \
    const platform::DispatchMap* theClass::GetThisDispatchMap() {                             \
        using ThisClass [[maybe_unused]] = theClass;                                          \
        static const platform::DispatchMap dispatchMap{baseClass::GetThisDispatchMap(), {
#define END_DISPATCH_MAP() \
    }};                    \
    return &dispatchMap;   \
    }
#define DISP_FUNCTION(theClass, szExternalName, pfnMember, vtRetVal, vtsParams)                          \
    platform::MakeDispEntry<&theClass::pfnMember, sizeof(vtsParams) - 1>(szExternalName, DISPID_UNKNOWN, \
                                                                          vtRetVal, EVENT_PARAM(vtsParams)),
#define DISP_FUNCTION_ID(theClass, szExternalName, dispid, pfnMember, vtRetVal, vtsParams) \
    platform::MakeDispEntry<&theClass::pfnMember, sizeof(vtsParams) - 1>(szExternalName, dispid, vtRetVal, \
                                                                          EVENT_PARAM(vtsParams)),

#define DECLARE_EVENT_MAP()                                          \
protected:                                                           \
    static const platform::EventMap* GetThisEventMap();              \
    const platform::EventMap* GetEventMap() const override;          \
                                                                     \
private:

#define BEGIN_EVENT_MAP(theClass, baseClass)                                               \
    const platform::EventMap* theClass::GetEventMap() const { return GetThisEventMap(); } \
    const platform::EventMap* theClass::GetThisEventMap() {                               \
        static const platform::EventMap eventMap{baseClass::GetThisEventMap(), {
#define END_EVENT_MAP() \
    }};                 \
    return &eventMap;   \
    }
#define EVENT_CUSTOM(pszName, pfnFire, vtsParams) \
    platform::EventEntry{pszName, DISPID_UNKNOWN, EVENT_PARAM(vtsParams)},
#define EVENT_CUSTOM_ID(pszName, dispid, pfnFire, vtsParams) \
    platform::EventEntry{pszName, dispid, EVENT_PARAM(vtsParams)},

// The host window's handlers of its controls' events, by control id and event DISPID.
#define DECLARE_EVENTSINK_MAP()                                          \
protected:                                                               \
    static const platform::EventSinkMap* GetThisEventSinkMap();          \
    const platform::EventSinkMap* GetEventSinkMap() const override;      \
                                                                         \
private:

#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                                   \
    const platform::EventSinkMap* theClass::GetEventSinkMap() const { return GetThisEventSinkMap(); } \
    const platform::EventSinkMap* theClass::GetThisEventSinkMap() {                                \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        static const platform::EventSinkMap sinkMap{baseClass::GetThisEventSinkMap(), {
#define END_EVENTSINK_MAP() \
    }};                     \
    return &sinkMap;        \
    }
#define ON_EVENT(theClass, id, dispid, pfnHandler, vtsParams)                                        \
    platform::MakeSinkEntry<&theClass::pfnHandler, sizeof(vtsParams) - 1>(id, dispid, EVENT_PARAM(vtsParams)),

// ------------------------------------------------------------------ the control side
class CPropExchange {
public:
    BOOL IsLoading() const { return FALSE; }
    DWORD GetVersion() const { return m_dwVersion; }
    DWORD m_dwVersion = 0;
};

class COleObjectFactory;

class COleControl : public CWnd, public IDispatch, public platform::IOleControlWindow {
    DECLARE_DYNAMIC(COleControl)
public:
    COleControl();
    ~COleControl() override;

    // IUnknown: the object lives while references to it exist.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // IDispatch: the dispatch map's member of that DISPID.
    HRESULT Invoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult) override;
    // IOleControlWindow
    BOOL CreateControlWindow(HWND hWndParent, const RECT& rect, UINT nID, DWORD dwStyle) override;
    HWND GetControlWindow() override { return m_hWnd; }
    void SetEventSink(IDispatch* pSink) override;

    // Sends the event to the host's sink (nothing happens while none is connected).
    void FireEvent(DISPID dispid, const BYTE* pbParams, ...);

    // What a control overrides.
    virtual void OnDraw(CDC* pdc, const CRect& rcBounds, const CRect& rcInvalid);
    virtual void DoPropExchange(CPropExchange* pPX);
    virtual void OnResetState();
    virtual HRESULT GetClassID(LPCLSID pclsid);
    virtual UINT GetUserTypeNameID();
    virtual DWORD GetMiscStatus();
    BOOL ExchangeVersion(CPropExchange* pPX, DWORD dwVersionDefault, BOOL bConvert = TRUE);
    void InitializeIIDs(const IID* piidPrimary, const IID* piidEvents);
    OLE_COLOR AmbientBackColor();
    COLORREF TranslateColor(OLE_COLOR clrColor, HPALETTE hpal = nullptr);
    void SetInitialSize(int cx, int cy);

    static const platform::DispatchMap* GetThisDispatchMap();
    virtual const platform::DispatchMap* GetDispatchMap() const;
    static const platform::EventMap* GetThisEventMap();
    virtual const platform::EventMap* GetEventMap() const;
    // The dispatch entry of a DISPID, or null.
    const platform::DispatchEntry* FindDispatchEntry(DISPID dispid) const;
    const platform::EventEntry* FindEventEntry(DISPID dispid) const;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    ULONG m_refs = 1;
    IDispatch* m_pEventSink = nullptr;
    IID m_piidPrimary = GUID_NULL;
    IID m_piidEvents = GUID_NULL;
    CSize m_initialSize{0, 0};
    const void* m_module = nullptr;
    friend class COleObjectFactory;
};

// A property page object of a control library (no window of its own here).
class COlePropertyPage : public CCmdTarget, public IUnknown {
    DECLARE_DYNAMIC(COlePropertyPage)
public:
    COlePropertyPage(UINT idDlg, UINT idCaption);
    ~COlePropertyPage() override;
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    UINT m_idDlg;
    UINT m_idCaption;

private:
    ULONG m_refs = 1;
    const void* m_module = nullptr;
    friend class COleObjectFactory;
};

// The class factory of one class of a library; a static object of the library, known to the
// library's module entries.
class COleObjectFactory : public CCmdTarget, public IClassFactory {
public:
    COleObjectFactory(REFCLSID clsid, CRuntimeClass* pRuntimeClass, BOOL bMultiInstance, LPCTSTR lpszProgID);
    ~COleObjectFactory() override;

    REFCLSID GetClassID() const { return m_clsid; }
    // Writes (or removes) the class's registration; the default registers a plain class by its
    // ProgID with the library's path.
    virtual BOOL UpdateRegistry(BOOL bRegister);
    // Every factory of the current module (AFX_MANAGE_STATE); FALSE when one fails.
    static BOOL UpdateRegistryAll(BOOL bRegister = TRUE);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override;
    HRESULT LockServer(BOOL fLock) override;

    CLSID m_clsid;
    CRuntimeClass* m_pRuntimeClass;
    LPCTSTR m_lpszProgID;
    const void* Module() const { return m_module; }

protected:
    virtual CCmdTarget* OnCreateObject();

private:
    const void* m_module;
};
using COleObjectFactoryEx = COleObjectFactory;

#define DECLARE_OLECREATE_EX(class_name)                                                          \
public:                                                                                           \
    class class_name##Factory : public COleObjectFactory {                                        \
    public:                                                                                       \
        class_name##Factory(REFCLSID clsid, CRuntimeClass* pRuntimeClass, BOOL bMultiInstance,    \
                            LPCTSTR lpszProgID)                                                   \
            : COleObjectFactory(clsid, pRuntimeClass, bMultiInstance, lpszProgID) {}              \
        BOOL UpdateRegistry(BOOL bRegister) override;                                             \
    };                                                                                            \
    static class_name##Factory factory;                                                           \
    static const GUID guid;

#define IMPLEMENT_OLECREATE_EX(class_name, external_name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
    const GUID class_name::guid = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}};                     \
    class_name::class_name##Factory class_name::factory(class_name::guid, RUNTIME_CLASS(class_name),  \
                                                        FALSE, external_name);

// The module object of a control library. Not an application object: the host's application
// stays the one AfxGetApp() returns.
class COleControlModule : public CWinThread {
public:
    COleControlModule();
    ~COleControlModule() override;
    BOOL InitInstance() override;
    int ExitInstance() override;
};

// Registration helpers for a factory's UpdateRegistry; the library's path is the current
// module's (AFX_MANAGE_STATE, or the factory being updated).
constexpr int afxRegInsertable = 0x0001;
constexpr int afxRegApartmentThreading = 0x0002;
BOOL AfxOleRegisterControlClass(HINSTANCE hInstance, REFCLSID clsid, LPCTSTR pszProgID, LPCTSTR pszTypeName,
                                UINT idBitmap, int nRegFlags, DWORD dwMiscStatus, REFGUID tlid, WORD wVerMajor,
                                WORD wVerMinor);
BOOL AfxOleRegisterPropertyPageClass(HINSTANCE hInstance, REFCLSID clsid, LPCTSTR pszTypeName, int nRegFlags);
BOOL AfxOleUnregisterClass(REFCLSID clsid, LPCTSTR pszProgID);
// The type library of the current module with that id (its TypeLibResource).
BOOL AfxOleRegisterTypeLib(HINSTANCE hInstance, REFGUID tlid, LPCTSTR pszFileName = nullptr,
                           LPCTSTR pszHelpDir = nullptr);
BOOL AfxOleUnregisterTypeLib(REFGUID tlid, WORD wVerMajor = 0, WORD wVerMinor = 0, LCID lcid = 0);
// The class library's standard module entries, for the current module.
HRESULT AfxDllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
HRESULT AfxDllCanUnloadNow();
// A control library's DllGetClassObject and DllCanUnloadNow (its registration entries are its own).
#define IMPLEMENT_OLECONTROL_MODULE_ENTRIES()                                        \
    STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {             \
        AFX_MANAGE_STATE(_afxModuleAddrThis);                                        \
        return AfxDllGetClassObject(rclsid, riid, ppv);                              \
    }                                                                                \
    STDAPI DllCanUnloadNow() {                                                       \
        AFX_MANAGE_STATE(_afxModuleAddrThis);                                        \
        return AfxDllCanUnloadNow();                                                 \
    }

// ------------------------------------------------------------------ the host side
// Thin successes: there is no runtime to start.
BOOL AfxOleInit();
void AfxEnableControlContainer();
