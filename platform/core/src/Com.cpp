/*
 * Provides the COM basics on a Unix system: class id text, counted strings, variants, registration
 * and object creation. Registration writes class and type library keys under HKEY_CLASSES_ROOT,
 * and lookup reads them back to find the library that serves a class. Creating an object first
 * searches the class objects registered in this process, then loads that library and asks its
 * DllGetClassObject for a factory. The process-wide list is guarded by g_libLock. Text held by a
 * variant belongs to it, so the variant functions duplicate text on copying and free it on
 * clearing.
 */
#include "Com.h"

#include "Files.h"
#include "Registry.h"

#include <dlfcn.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>

// ------------------------------------------------------------------ class ids

int StringFromGUID2(REFGUID g, LPSTR text, int cchMax) {
    char buf[40];
    int n = std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                          g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5],
                          g.Data4[6], g.Data4[7]);
    // The text is 38 characters, so the buffer must hold 39 with the terminator; that is also the
    // value returned. A smaller one is left untouched.
    if (!text || cchMax <= n) return 0;
    std::memcpy(text, buf, static_cast<size_t>(n) + 1);
    return n + 1;
}

// Accepts exactly the braced form, with digits in either case. The result is written only after
// the whole text has passed, so a failure leaves clsid as it was.
HRESULT CLSIDFromString(LPCSTR text, LPCLSID clsid) {
    if (!text || !clsid) return E_INVALIDARG;
    // {8-4-4-4-12}
    static const char pattern[] = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    if (std::strlen(text) != sizeof pattern - 1) return CO_E_CLASSSTRING;
    BYTE bytes[16];
    int nibble = 0;
    for (size_t i = 0; i < sizeof pattern - 1; ++i) {
        char c = text[i];
        if (pattern[i] != 'x') {
            if (c != pattern[i]) return CO_E_CLASSSTRING;
            continue;
        }
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (v < 0) return CO_E_CLASSSTRING;
        // The high digit comes first and sets the byte, the low one is merged in: "1A" gives 0x10,
        // then 0x1A.
        if (nibble % 2 == 0) bytes[nibble / 2] = static_cast<BYTE>(v << 4);
        else bytes[nibble / 2] |= static_cast<BYTE>(v);
        ++nibble;
    }
    // The first three fields are assembled by value, so the outcome does not depend on the
    // machine's byte order. Data4 is a byte array and keeps the order of the text.
    clsid->Data1 = (DWORD(bytes[0]) << 24) | (DWORD(bytes[1]) << 16) | (DWORD(bytes[2]) << 8) | bytes[3];
    clsid->Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
    clsid->Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
    std::memcpy(clsid->Data4, bytes + 8, 8);
    return S_OK;
}

HRESULT IIDFromString(LPCSTR text, IID* iid) { return CLSIDFromString(text, iid); }

CString platform::com::GuidToString(REFGUID guid) {
    char buf[40];
    StringFromGUID2(guid, buf, sizeof buf);
    return buf;
}

// ------------------------------------------------------------------ strings

namespace {
// A text string is preceded by its byte count.
UINT* Header(BSTR s) { return reinterpret_cast<UINT*>(s) - 1; }
}  // namespace

// The block holds the byte count, the text and a terminator, and the returned pointer is to the
// text. Such a string must be released with SysFreeString, since free needs the start of the
// block. Null bytes give a zero-filled string of the given length.
BSTR SysAllocStringByteLen(const char* bytes, UINT length) {
    auto* block = static_cast<UINT*>(std::malloc(sizeof(UINT) + length + 1));
    if (!block) return nullptr;
    *block = length;
    char* s = reinterpret_cast<char*>(block + 1);
    if (bytes) std::memcpy(s, bytes, length);
    else std::memset(s, 0, length);
    s[length] = 0;
    return s;
}

// Characters are single bytes here, so the character count and the byte count are the same.
BSTR SysAllocStringLen(const char* text, UINT length) { return SysAllocStringByteLen(text, length); }

BSTR SysAllocString(const char* text) {
    if (!text) return nullptr;
    return SysAllocStringByteLen(text, static_cast<UINT>(std::strlen(text)));
}

void SysFreeString(BSTR text) {
    if (text) std::free(Header(text));
}

// Read from the header, not searched for, so zero bytes within the text are counted; a null string
// has length 0.
UINT SysStringLen(BSTR text) { return text ? *Header(text) : 0; }
UINT SysStringByteLen(BSTR text) { return SysStringLen(text); }

// ------------------------------------------------------------------ variants

void VariantInit(VARIANT* v) {
    if (!v) return;
    // Overwrites without releasing anything, so a variant that owns text has to go through
    // VariantClear instead.
    std::memset(static_cast<void*>(v), 0, sizeof(VARIANT));
    v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v) {
    if (!v) return E_INVALIDARG;
    // The exact comparison leaves out by-reference strings, whose text belongs to someone else.
    if (v->vt == VT_BSTR) SysFreeString(v->bstrVal);
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
    if (!dest || !src) return E_INVALIDARG;
    if (dest == src) return S_OK;
    VARIANT tmp = *src;
    if (src->vt == VT_BSTR && src->bstrVal) {
        // The duplicate is made before dest is cleared, so running out of memory leaves dest as it
        // was.
        tmp.bstrVal = SysAllocStringByteLen(src->bstrVal, SysStringLen(src->bstrVal));
        if (!tmp.bstrVal) return E_OUTOFMEMORY;
    }
    VariantClear(dest);
    *dest = tmp;
    return S_OK;
}

namespace {

// The value of a variant as a number; false for kinds that are no number.
HRESULT NumberOf(const VARIANT& v, double* out) {
    switch (v.vt) {
    case VT_EMPTY: *out = 0; return S_OK;
    case VT_I2: *out = v.iVal; return S_OK;
    case VT_I4: *out = v.lVal; return S_OK;
    case VT_UI1: *out = v.bVal; return S_OK;
    case VT_R4: *out = v.fltVal; return S_OK;
    case VT_R8: *out = v.dblVal; return S_OK;
    // True counts as -1, the platform's VARIANT_TRUE, not as 1.
    case VT_BOOL: *out = v.boolVal ? -1 : 0; return S_OK;
    case VT_BSTR: {
        std::string s = v.bstrVal ? std::string(v.bstrVal, SysStringLen(v.bstrVal)) : std::string();
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
        size_t start = s.find_first_not_of(" \t");
        if (start == std::string::npos) return DISP_E_TYPEMISMATCH;
        char* end = nullptr;
        errno = 0;
        double d = std::strtod(s.c_str() + start, &end);
        // The whole text must be a number: "12 " passes because trailing blanks were removed,
        // while "12x" leaves an unread character and fails. Values out of range and infinities are
        // refused too.
        if (*end || errno == ERANGE || !std::isfinite(d)) return DISP_E_TYPEMISMATCH;
        *out = d;
        return S_OK;
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// Integers round half to even, as the platform's conversions do.
HRESULT ToInteger(double d, double lo, double hi, LONGLONG* out) {
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    double r = std::nearbyint(d);
    // Written as a negation so that NaN, which fails every comparison, is refused as well.
    // Rounding comes first: 32767.4 still fits a SHORT, 32767.5 does not.
    if (!(r >= lo && r <= hi)) return DISP_E_OVERFLOW;
    *out = static_cast<LONGLONG>(r);
    return S_OK;
}

// The variant a by-reference one points to, as a value.
bool Deref(const VARIANT& src, VARIANT& out) {
    VariantInit(&out);
    if (!(src.vt & VT_BYREF)) {
        // A shallow copy: text in out still belongs to src, so out must not be cleared.
        out = src;
        return true;
    }
    if (!src.byref) return false;
    switch (src.vt & VT_TYPEMASK) {
    case VT_I2: out.vt = VT_I2; out.iVal = *src.piVal; return true;
    case VT_I4: out.vt = VT_I4; out.lVal = *src.plVal; return true;
    case VT_R4: out.vt = VT_R4; out.fltVal = *src.pfltVal; return true;
    case VT_R8: out.vt = VT_R8; out.dblVal = *src.pdblVal; return true;
    case VT_BOOL: out.vt = VT_BOOL; out.boolVal = *src.pboolVal; return true;
    case VT_BSTR: out.vt = VT_BSTR; out.bstrVal = *src.pbstrVal; return true;
    case VT_VARIANT: return Deref(*src.pvarVal, out);
    default: return false;
    }
}

}  // namespace

// Converts by way of a double or a text buffer and builds the result apart from dest. Because dest
// is cleared only after success, dest and src may be the same variant, and a failed conversion
// leaves dest unchanged.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT, VARTYPE vt) {
    if (!dest || !src) return E_INVALIDARG;
    VARIANT value;
    if (!Deref(*src, value)) return DISP_E_TYPEMISMATCH;
    VARIANT result;
    VariantInit(&result);
    result.vt = vt;
    // Still goes through VariantCopy, because value only borrows its text and dest needs a copy of
    // its own.
    if (value.vt == vt) return VariantCopy(dest, &value);
    double d = 0;
    LONGLONG n = 0;
    HRESULT hr = S_OK;
    switch (vt) {
    case VT_I2:
        if (FAILED(hr = NumberOf(value, &d)) || FAILED(hr = ToInteger(d, SHRT_MIN, SHRT_MAX, &n))) return hr;
        result.iVal = static_cast<SHORT>(n);
        break;
    case VT_I4:
        if (FAILED(hr = NumberOf(value, &d)) || FAILED(hr = ToInteger(d, INT_MIN, INT_MAX, &n))) return hr;
        result.lVal = static_cast<LONG>(n);
        break;
    case VT_R4:
        if (FAILED(hr = NumberOf(value, &d))) return hr;
        if (std::fabs(d) > 3.402823466e38) return DISP_E_OVERFLOW;
        result.fltVal = static_cast<float>(d);
        break;
    case VT_R8:
        if (FAILED(hr = NumberOf(value, &d))) return hr;
        result.dblVal = d;
        break;
    case VT_BOOL:
        if (value.vt == VT_BSTR) {
            std::string s(value.bstrVal ? value.bstrVal : "");
            // The words are tried before the number, as NumberOf would refuse them; other text
            // such as "0" or "2" is judged by its numeric value.
            if (s == "True" || s == "true" || s == "#TRUE#") { result.boolVal = VARIANT_TRUE; break; }
            if (s == "False" || s == "false" || s == "#FALSE#") { result.boolVal = VARIANT_FALSE; break; }
        }
        if (FAILED(hr = NumberOf(value, &d))) return hr;
        result.boolVal = d != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_BSTR: {
        char buf[64];
        switch (value.vt) {
        case VT_EMPTY: buf[0] = 0; break;
        case VT_I2: std::snprintf(buf, sizeof buf, "%d", value.iVal); break;
        case VT_I4: std::snprintf(buf, sizeof buf, "%d", value.lVal); break;
        // Seven digits hide the noise of the widened float: 0.1f prints as 0.1, not as
        // 0.100000001490116.
        case VT_R4: std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value.fltVal)); break;
        case VT_R8: std::snprintf(buf, sizeof buf, "%.15g", value.dblVal); break;
        case VT_BOOL: std::snprintf(buf, sizeof buf, "%s", value.boolVal ? "True" : "False"); break;
        default: return DISP_E_TYPEMISMATCH;
        }
        result.bstrVal = SysAllocString(buf);
        break;
    }
    case VT_EMPTY:
        break;
    default:
        return DISP_E_BADVARTYPE;
    }
    VariantClear(dest);
    *dest = result;
    return S_OK;
}

COleVariant::COleVariant(const VARIANT& src) {
    // Needed before VariantCopy, which clears its destination and would otherwise free whatever
    // pointer the raw memory happened to hold.
    VariantInit(this);
    VariantCopy(this, &src);
}
COleVariant::COleVariant(const COleVariant& src) : VARIANT() {
    VariantInit(this);
    VariantCopy(this, &src);
}
COleVariant& COleVariant::operator=(const VARIANT& src) {
    // VariantCopy deals with self-assignment, and if it fails the old value stays.
    VariantCopy(this, &src);
    return *this;
}
COleVariant& COleVariant::operator=(const COleVariant& src) {
    VariantCopy(this, &src);
    return *this;
}
// Only VT_BOOL changes the kind; with any other vtSrc the value is stored as VT_I2.
COleVariant::COleVariant(short n, VARTYPE vtSrc) {
    VariantInit(this);
    if (vtSrc == VT_BOOL) {
        vt = VT_BOOL;
        boolVal = n ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        vt = VT_I2;
        iVal = n;
    }
}
COleVariant::COleVariant(LONG n, VARTYPE vtSrc) {
    VariantInit(this);
    if (vtSrc == VT_BOOL) {
        vt = VT_BOOL;
        boolVal = n ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        vt = VT_I4;
        lVal = n;
    }
}
COleVariant::COleVariant(float f) {
    VariantInit(this);
    vt = VT_R4;
    fltVal = f;
}
COleVariant::COleVariant(double d) {
    VariantInit(this);
    vt = VT_R8;
    dblVal = d;
}
COleVariant::COleVariant(const char* text) {
    VariantInit(this);
    vt = VT_BSTR;
    // A null pointer becomes an empty string, not a null one.
    bstrVal = SysAllocString(text ? text : "");
}
COleVariant::COleVariant(const CString& text) {
    VariantInit(this);
    vt = VT_BSTR;
    // Uses the stored length, so zero bytes inside the string survive.
    bstrVal = SysAllocStringByteLen(text.GetString(), static_cast<UINT>(text.GetLength()));
}
BOOL COleVariant::ChangeType(VARTYPE vartype, LPVARIANT pSrc) {
    VARIANT out;
    VariantInit(&out);
    if (FAILED(VariantChangeType(&out, pSrc ? pSrc : this, 0, vartype))) return FALSE;
    // The old value is released first, then the plain struct assignment hands over out's text; out
    // is not cleared, so there is one owner.
    VariantClear(this);
    *static_cast<VARIANT*>(this) = out;
    return TRUE;
}

// ------------------------------------------------------------------ modules

CString platform::com::ModulePathOf(const void* address) {
    // Asks the dynamic linker which module contains the address. The path is made absolute with
    // links resolved where possible, else returned as the linker gave it; an unknown address gives
    // an empty string.
    Dl_info info{};
    if (!address || !::dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return CString();
    char resolved[PATH_MAX];
    if (::realpath(info.dli_fname, resolved)) return resolved;
    return info.dli_fname;
}

const void* platform::com::ModuleOf(const void* address) {
    Dl_info info{};
    if (!address || !::dladdr(address, &info)) return nullptr;
    // The load address identifies the module: two addresses in the same one give the same pointer.
    return info.dli_fbase;
}

// ------------------------------------------------------------------ registration

namespace {

using platform::com::GuidToString;

// Creates the key if needed and sets its default value, or the named one. An empty value without a
// name creates the key alone, which is how the Control marker is made.
bool SetDefault(HKEY root, const CString& path, const CString& value, const char* valueName = nullptr) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    bool ok = true;
    if (value.GetLength() || valueName)
        ok = RegSetValueEx(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()),
                           static_cast<DWORD>(value.GetLength() + 1)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

CString QueryDefault(HKEY root, const CString& path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return CString();
    char buf[4096] = {};
    // One byte less than the zeroed buffer, so the text is terminated even if the stored value was
    // not.
    DWORD type = 0, size = sizeof buf - 1;
    LONG r = RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(key);
    // A missing value, one of another type and one too long for the buffer all read as empty,
    // which callers treat as not registered.
    return r == ERROR_SUCCESS && type == REG_SZ ? CString(buf) : CString();
}

bool DeleteTree(HKEY root, const CString& path) {
    LONG r = RegDeleteTree(root, path);
    // A key that is already gone counts as deleted, so unregistering twice succeeds.
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

std::mutex g_libLock;

struct ClassObject {
    DWORD cookie;
    CLSID clsid;
    // The list holds one reference, taken by CoRegisterClassObject and given back by
    // CoRevokeClassObject.
    IUnknown* object;
};
std::vector<ClassObject> g_classObjects;  // under g_libLock
DWORD g_nextCookie = 1;

}  // namespace

// Writes the keys in sequence and stops at the first failure. A class id and a module path are
// required; the threading model, ProgID and control entries are added only when given.
bool platform::com::RegisterClass(const ClassRegistration& reg) {
    if (reg.clsid == GUID_NULL || reg.modulePath.IsEmpty()) return false;
    RegistryBatch batch;  // one writing of the file for all the keys
    CString key = "CLSID\\" + GuidToString(reg.clsid);
    bool ok = SetDefault(HKEY_CLASSES_ROOT, key, reg.userTypeName);
    ok = ok && SetDefault(HKEY_CLASSES_ROOT, key + "\\InprocServer32", reg.modulePath);
    if (ok && !reg.threadingModel.IsEmpty())
        ok = SetDefault(HKEY_CLASSES_ROOT, key + "\\InprocServer32", reg.threadingModel, "ThreadingModel");
    if (ok && !reg.progId.IsEmpty()) {
        // The link is stored both ways: the class names its ProgID, and the ProgID key has a CLSID
        // subkey, which CLSIDFromProgID reads.
        ok = SetDefault(HKEY_CLASSES_ROOT, key + "\\ProgID", reg.progId) &&
             SetDefault(HKEY_CLASSES_ROOT, reg.progId, reg.userTypeName) &&
             SetDefault(HKEY_CLASSES_ROOT, reg.progId + "\\CLSID", GuidToString(reg.clsid));
    }
    if (ok && reg.isControl) {
        CString bitmap;
        // Path and resource number in one value: number 5 gives the module path followed by ", 5".
        bitmap.Format("%s, %d", reg.modulePath.GetString(), reg.toolboxBitmapId);
        CString misc, version;
        misc.Format("%u", reg.miscStatus);
        version.Format("%u.%u", reg.versionMajor, reg.versionMinor);
        ok = SetDefault(HKEY_CLASSES_ROOT, key + "\\Control", CString()) &&
             SetDefault(HKEY_CLASSES_ROOT, key + "\\ToolboxBitmap32", bitmap) &&
             SetDefault(HKEY_CLASSES_ROOT, key + "\\MiscStatus", "0") &&
             SetDefault(HKEY_CLASSES_ROOT, key + "\\MiscStatus\\1", misc) &&
             SetDefault(HKEY_CLASSES_ROOT, key + "\\Version", version);
        if (ok && reg.typeLib != GUID_NULL) ok = SetDefault(HKEY_CLASSES_ROOT, key + "\\TypeLib", GuidToString(reg.typeLib));
    }
    // Commit is called first, so it runs even when a key failed; the result is true only if both
    // went well.
    return batch.Commit() && ok;
}

bool platform::com::UnregisterClass(REFCLSID clsid, const char* progId) {
    RegistryBatch batch;
    bool ok = DeleteTree(HKEY_CLASSES_ROOT, "CLSID\\" + GuidToString(clsid));
    if (progId && *progId) {
        // Another class may have taken the ProgID since; its entry stays.
        CString named = QueryDefault(HKEY_CLASSES_ROOT, CString(progId) + "\\CLSID");
        CLSID other{};
        // The ProgID goes if it names no class or still names this one. DeleteTree stands before
        // ok, so it runs even if removing the class key failed.
        if (named.IsEmpty() || (SUCCEEDED(CLSIDFromString(named, &other)) && other == clsid))
            ok = DeleteTree(HKEY_CLASSES_ROOT, progId) && ok;
    }
    return batch.Commit() && ok;
}

bool platform::com::RegisterTypeLib(const TypeLibInfo& lib, const char* modulePath) {
    if (!modulePath || !*modulePath) return false;
    RegistryBatch batch;
    CString libid = GuidToString(lib.libid);
    CString version;
    // Version numbers are hexadecimal in the key: 1.10 becomes "1.a". UnregisterTypeLib must use
    // the same format to find the key again.
    version.Format("%x.%x", lib.versionMajor, lib.versionMinor);
    CString key = "TypeLib\\" + libid + "\\" + version;
    CString folder = modulePath;
    int slash = folder.ReverseFind('/');
    // The module's directory without the final slash; a path with no slash gives an empty folder,
    // and then only the HELPDIR key is created.
    folder = slash >= 0 ? folder.Left(slash) : CString();
    bool ok = SetDefault(HKEY_CLASSES_ROOT, key, lib.helpString ? lib.helpString : "") &&
              SetDefault(HKEY_CLASSES_ROOT, key, lib.name ? lib.name : "", "Name") &&
              SetDefault(HKEY_CLASSES_ROOT, key + "\\FLAGS", "0") &&
              SetDefault(HKEY_CLASSES_ROOT, key + "\\HELPDIR", folder) &&
              SetDefault(HKEY_CLASSES_ROOT, key + "\\0\\linux", modulePath);
    if (ok && lib.helpFile) ok = SetDefault(HKEY_CLASSES_ROOT, key, lib.helpFile, "HelpFile");
    for (int i = 0; ok && i < lib.interfaceCount; ++i) {
        const TypeLibInterface& itf = lib.interfaces[i];
        CString ikey = "Interface\\" + GuidToString(itf.iid);
        ok = SetDefault(HKEY_CLASSES_ROOT, ikey, itf.name ? itf.name : "") &&
             SetDefault(HKEY_CLASSES_ROOT, ikey + "\\TypeLib", libid) &&
             SetDefault(HKEY_CLASSES_ROOT, ikey + "\\TypeLib", version, "Version");
        if (ok && itf.helpString) ok = SetDefault(HKEY_CLASSES_ROOT, ikey, itf.helpString, "HelpString");
    }
    return batch.Commit() && ok;
}

bool platform::com::UnregisterTypeLib(const TypeLibInfo& lib) {
    RegistryBatch batch;
    CString libid = GuidToString(lib.libid);
    CString version;
    version.Format("%x.%x", lib.versionMajor, lib.versionMinor);
    bool ok = DeleteTree(HKEY_CLASSES_ROOT, "TypeLib\\" + libid + "\\" + version);
    // The library's key goes with its last version.
    HKEY key = nullptr;
    if (ok && RegOpenKeyEx(HKEY_CLASSES_ROOT, "TypeLib\\" + libid, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        char name[256];
        DWORD len = sizeof name;
        // Asking for subkey 0 is enough: ERROR_NO_MORE_ITEMS means that no other version is left.
        // Another error counts as not empty, and the key stays.
        bool empty = RegEnumKeyEx(key, 0, name, &len, nullptr, nullptr, nullptr, nullptr) == ERROR_NO_MORE_ITEMS;
        RegCloseKey(key);
        if (empty) ok = DeleteTree(HKEY_CLASSES_ROOT, "TypeLib\\" + libid);
    }
    for (int i = 0; i < lib.interfaceCount; ++i)
        ok = DeleteTree(HKEY_CLASSES_ROOT, "Interface\\" + GuidToString(lib.interfaces[i].iid)) && ok;
    return batch.Commit() && ok;
}

CString platform::com::InprocServerPath(REFCLSID clsid) {
    return QueryDefault(HKEY_CLASSES_ROOT, "CLSID\\" + GuidToString(clsid) + "\\InprocServer32");
}

// ------------------------------------------------------------------ creating objects

HRESULT CoInitialize(void*) { return S_OK; }
void CoUninitialize() {}
HRESULT OleInitialize(void*) { return S_OK; }
void OleUninitialize() {}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid) {
    if (!lpszProgID || !lpclsid) return E_INVALIDARG;
    CString text = QueryDefault(HKEY_CLASSES_ROOT, CString(lpszProgID) + "\\CLSID");
    // An unknown ProgID and one without a class id both end here, before the text is parsed.
    if (text.IsEmpty()) return CO_E_CLASSSTRING;
    return CLSIDFromString(text, lpclsid);
}

HRESULT CoRegisterClassObject(REFCLSID rclsid, IUnknown* pUnk, DWORD, DWORD, DWORD* lpdwRegister) {
    if (!pUnk || !lpdwRegister) return E_INVALIDARG;
    std::lock_guard<std::mutex> l(g_libLock);
    // The list's own reference keeps the object alive after the caller releases its own.
    pUnk->AddRef();
    *lpdwRegister = g_nextCookie++;
    g_classObjects.push_back(ClassObject{*lpdwRegister, rclsid, pUnk});
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD dwRegister) {
    IUnknown* object = nullptr;
    {
        std::lock_guard<std::mutex> l(g_libLock);
        for (auto it = g_classObjects.begin(); it != g_classObjects.end(); ++it)
            if (it->cookie == dwRegister) {
                object = it->object;
                g_classObjects.erase(it);
                break;
            }
    }
    if (!object) return E_INVALIDARG;
    // Released after the lock is dropped: the last release may run the object's destructor, and if
    // that called back into these functions it would wait for a lock its own thread holds.
    object->Release();
    return S_OK;
}

// Class objects registered in the process come first, the earliest matching one winning; only then
// is the library from the registry loaded. ppv is null after a failure found here.
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD, void*, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    IUnknown* registered = nullptr;
    {
        std::lock_guard<std::mutex> l(g_libLock);
        for (const ClassObject& c : g_classObjects)
            if (c.clsid == rclsid) {
                registered = c.object;
                // Taken under the lock, so a revocation on another thread cannot destroy the
                // object between the search and QueryInterface.
                registered->AddRef();
                break;
            }
    }
    if (registered) {
        HRESULT hr = registered->QueryInterface(riid, ppv);
        registered->Release();
        return hr;
    }
    CString path = platform::com::InprocServerPath(rclsid);
    if (path.IsEmpty()) return REGDB_E_CLASSNOTREG;
    // Only a library named by its full path is loaded: a bare name would be searched for.
    if (path[0] != '/' || !PathFileExists(path)) return CO_E_DLLNOTFOUND;
    void* lib = nullptr;
    {
        std::lock_guard<std::mutex> l(g_libLock);
        // RTLD_NOW makes missing symbols fail here instead of at a later call, and RTLD_LOCAL
        // keeps the library's symbols from being used to resolve those of others. The handle is
        // not closed afterwards, so the code stays loaded for the objects created from it.
        lib = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
    }
    if (!lib) return CO_E_DLLNOTFOUND;
    auto entry = reinterpret_cast<LPFNGETCLASSOBJECT>(::dlsym(lib, "DllGetClassObject"));
    if (!entry) return CO_E_ERRORINDLL;
    return entry(rclsid, riid, ppv);
}

// Gets the class factory, has it make the object and returns the factory's result. pUnkOuter is
// passed on for the factory to judge.
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    hr = factory->CreateInstance(pUnkOuter, riid, ppv);
    // The factory is needed for this one call and is released whether or not the object was
    // created.
    factory->Release();
    return hr;
}
