// COM-like objects, as far as hosting a control library needs them: result codes, class ids,
// variants and text strings, IUnknown, IDispatch and IClassFactory, and the registration of
// classes, ProgIDs and type libraries in the layer's registry (Registry.h). No COM runtime
// exists: a host finds a class's library through the registry, loads it, asks its exported
// DllGetClassObject for the class factory and talks to the object through Invoke.
#pragma once

#include "Strings.h"
#include "Types.h"

#include <cstring>
#include <vector>

// ------------------------------------------------------------------ results
using HRESULT = LONG;
using SCODE = LONG;
constexpr HRESULT HResult(DWORD code) { return static_cast<HRESULT>(code); }
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#define ResultFromScode(sc) (static_cast<HRESULT>(sc))

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT NOERROR = 0;
constexpr HRESULT E_NOTIMPL = HResult(0x80004001);
constexpr HRESULT E_NOINTERFACE = HResult(0x80004002);
constexpr HRESULT E_POINTER = HResult(0x80004003);
constexpr HRESULT E_FAIL = HResult(0x80004005);
constexpr HRESULT E_UNEXPECTED = HResult(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = HResult(0x8007000E);
constexpr HRESULT E_INVALIDARG = HResult(0x80070057);
constexpr HRESULT CLASS_E_NOAGGREGATION = HResult(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = HResult(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = HResult(0x80040154);
constexpr HRESULT CO_E_CLASSSTRING = HResult(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = HResult(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = HResult(0x800401F9);
constexpr HRESULT SELFREG_E_TYPELIB = HResult(0x80040200);
constexpr HRESULT SELFREG_E_CLASS = HResult(0x80040201);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = HResult(0x80020003);
constexpr HRESULT DISP_E_TYPEMISMATCH = HResult(0x80020005);
constexpr HRESULT DISP_E_BADVARTYPE = HResult(0x80020008);
constexpr HRESULT DISP_E_OVERFLOW = HResult(0x8002000A);
constexpr HRESULT DISP_E_BADPARAMCOUNT = HResult(0x8002000E);
constexpr HRESULT TYPE_E_REGISTRYACCESS = HResult(0x8002801C);

// ------------------------------------------------------------------ class and interface ids
struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using CLSID = GUID;
using IID = GUID;
using REFGUID = const GUID&;
using REFCLSID = const GUID&;
using REFIID = const GUID&;
using LPCLSID = CLSID*;
inline bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
inline BOOL IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)

constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hex), and back. A text in any other form
// gives CO_E_CLASSSTRING.
int StringFromGUID2(REFGUID guid, LPSTR text, int cchMax);
HRESULT CLSIDFromString(LPCSTR text, LPCLSID clsid);
HRESULT IIDFromString(LPCSTR text, IID* iid);

// ------------------------------------------------------------------ strings and variants
// A text string of the dispatch interface: UTF-8 bytes with their length kept before them (so
// they may hold NULs) and a NUL after them. SysStringLen counts bytes.
using BSTR = char*;
using OLECHAR = char;
using LPOLESTR = char*;
using LPCOLESTR = const char*;
BSTR SysAllocString(const char* text);
BSTR SysAllocStringLen(const char* text, UINT length);
BSTR SysAllocStringByteLen(const char* bytes, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

using VARTYPE = unsigned short;
using VARIANT_BOOL = short;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;
using DISPID = LONG;
using OLE_COLOR = DWORD;
using LCID = DWORD;

enum : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

struct IUnknown;
struct IDispatch;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1, wReserved2, wReserved3;
    union {
        SHORT iVal;
        LONG lVal;
        BYTE bVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SHORT* piVal;
        LONG* plVal;
        BYTE* pbVal;
        float* pfltVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        VARIANT* pvarVal;
        void* byref;
        LONGLONG llVal;
    };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;
using LPCVARIANT = const VARIANT*;

// An unknown pointer in a variant is passed through as it is: neither Clear nor Copy counts a
// reference on it (the dispatch interface uses one as a plain buffer address).
void VariantInit(VARIANT* v);
HRESULT VariantClear(VARIANT* v);
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// Converts between the value kinds I2, I4, R4, R8, BOOL, BSTR (and EMPTY as zero); a by-reference
// source converts from the value it points to. DISP_E_OVERFLOW for numbers out of range,
// DISP_E_TYPEMISMATCH for texts that are no number and kinds that do not convert.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt);

// A variant that clears itself.
class COleVariant : public VARIANT {
public:
    COleVariant() { VariantInit(this); }
    ~COleVariant() { VariantClear(this); }
    COleVariant(const VARIANT& src);
    COleVariant(const COleVariant& src);
    COleVariant& operator=(const VARIANT& src);
    COleVariant& operator=(const COleVariant& src);
    COleVariant(short n, VARTYPE vtSrc = VT_I2);   // VT_I2 or VT_BOOL
    COleVariant(LONG n, VARTYPE vtSrc = VT_I4);    // VT_I4 or VT_BOOL
    COleVariant(float f);
    COleVariant(double d);
    COleVariant(const char* text);
    COleVariant(const CString& text);
    void Clear() { VariantClear(this); }
    // Converts in place; FALSE (and the value unchanged) when it does not convert.
    BOOL ChangeType(VARTYPE vartype, LPVARIANT pSrc = nullptr);
    operator LPVARIANT() { return this; }
    operator LPCVARIANT() const { return this; }
};

// ------------------------------------------------------------------ interfaces
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_ABOUTBOX = -552;

// The arguments of one call, in the order they are declared (rgvarg[0] is the first argument);
// named arguments are not used.
struct DISPPARAMS {
    VARIANTARG* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

struct IDispatch : IUnknown {
    // Calls the member dispIdMember with the arguments; pVarResult (may be null) receives the
    // result. DISP_E_MEMBERNOTFOUND, DISP_E_BADPARAMCOUNT or DISP_E_TYPEMISMATCH when the call
    // does not fit the member.
    virtual HRESULT Invoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult) = 0;

protected:
    ~IDispatch() = default;
};
using LPDISPATCH = IDispatch*;

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
    virtual HRESULT LockServer(BOOL fLock) = 0;

protected:
    ~IClassFactory() = default;
};

// The exported entries of a control library (extern "C", found by name).
#define STDAPI extern "C" SUITE_EXPORT HRESULT
using LPFNGETCLASSOBJECT = HRESULT (*)(REFCLSID rclsid, REFIID riid, void** ppv);
using LPFNCANUNLOADNOW = HRESULT (*)();
using LPFNREGISTERSERVER = HRESULT (*)();

// ------------------------------------------------------------------ creating objects
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_ALL = 0x17;

// Thin successes: there is no runtime to start.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();
HRESULT OleInitialize(void* reserved);
void OleUninitialize();

// The class id registered for a ProgID; CO_E_CLASSSTRING when the ProgID is not registered.
HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid);
// The class factory of a registered class: loads the library named by the class's
// InprocServer32 key (an absolute path) and asks its DllGetClassObject. REGDB_E_CLASSNOTREG for a
// class that is not registered, CO_E_DLLNOTFOUND when the library is missing or does not load,
// CO_E_ERRORINDLL when it has no DllGetClassObject. A library once loaded stays loaded.
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void* pServerInfo, REFIID riid, void** ppv);
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv);
// A class object of this process that CoGetClassObject hands out before it looks at the
// registry (the object is held until revoked).
constexpr DWORD REGCLS_MULTIPLEUSE = 1;
HRESULT CoRegisterClassObject(REFCLSID rclsid, IUnknown* pUnk, DWORD dwClsContext, DWORD flags, DWORD* lpdwRegister);
HRESULT CoRevokeClassObject(DWORD dwRegister);

namespace platform::com {

// The absolute path of the executable or shared library that holds the address; empty when
// none does.
CString ModulePathOf(const void* address);
// An identity of the module that holds the address (its load address); null when none does.
const void* ModuleOf(const void* address);

// What registration writes for a class, under HKEY_CLASSES_ROOT\CLSID\{clsid}: the user type
// name as the default value; InprocServer32 with the library path and the threading model;
// ProgID; for a control also the Control key, ToolboxBitmap32, MiscStatus\1, TypeLib and
// Version. A ProgID also gets HKEY_CLASSES_ROOT\<ProgID>\CLSID.
struct ClassRegistration {
    CLSID clsid = GUID_NULL;
    CString progId;          // may be empty
    CString userTypeName;
    CString modulePath;
    CString threadingModel;  // "Apartment" or empty
    bool isControl = false;
    DWORD miscStatus = 0;
    int toolboxBitmapId = 0;
    GUID typeLib = GUID_NULL;
    WORD versionMajor = 1;
    WORD versionMinor = 0;
};
bool RegisterClass(const ClassRegistration& reg);
// Removes the class's key and its ProgID key (the latter only while it still names this class).
// A class that is not registered counts as removed.
bool UnregisterClass(REFCLSID clsid, const char* progId);

// A type library as the registry knows it: HKEY_CLASSES_ROOT\TypeLib\{libid}\<major>.<minor>
// with the help string, the library's name, flags, help folder and path, and an
// HKEY_CLASSES_ROOT\Interface\{iid} key for each of its dispatch and event interfaces.
struct TypeLibInterface {
    IID iid;
    const char* name;
    const char* helpString;
};
struct TypeLibInfo {
    GUID libid;
    WORD versionMajor;
    WORD versionMinor;
    const char* name;
    const char* helpString;
    const char* helpFile;
    const TypeLibInterface* interfaces;
    int interfaceCount;
};
bool RegisterTypeLib(const TypeLibInfo& lib, const char* modulePath);
// Removes what RegisterTypeLib wrote; a library that is not registered counts as removed.
bool UnregisterTypeLib(const TypeLibInfo& lib);

// The registered path of a class's library; empty when the class is not registered.
CString InprocServerPath(REFCLSID clsid);
CString GuidToString(REFGUID guid);

}  // namespace platform::com
