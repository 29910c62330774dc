// The layer's registry: the platform's registry functions on one file ("Registry.txt") in the
// user's configuration folder (platform::ConfigDir()). Keys are paths under the four roots below,
// compared without regard to case and kept in the case they were created with; each key holds
// named values (the unnamed one is the key's default value) and subkeys.
//
// Every call reads the file, changes it and writes it back whole through a temporary, under a
// lock shared by all processes of the user, so two programs never lose each other's changes and
// a crash never leaves a half-written file. A file that cannot be read as a registry is not
// overwritten: the calls report an error instead of losing its contents.
#pragma once

#include "Strings.h"
#include "Types.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LPDWORD = DWORD*;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000003u)))

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

// Options, access rights and dispositions (access rights are accepted and not checked: the file
// belongs to the user).
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Results besides ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_INVALID_HANDLE
// and ERROR_INVALID_PARAMETER of Errors.h.
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_BADDB = 1009;
constexpr LONG ERROR_BADKEY = 1010;
constexpr LONG ERROR_CANTREAD = 1012;
constexpr LONG ERROR_CANTWRITE = 1013;
constexpr LONG ERROR_KEY_DELETED = 1018;

// Creates the key (and the keys above it) or opens it when it exists.
LONG RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD reserved, LPSTR lpClass, DWORD dwOptions, REGSAM samDesired,
                    const void* lpSecurityAttributes, PHKEY phkResult, LPDWORD lpdwDisposition);
LONG RegCreateKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
// Opens an existing key; ERROR_FILE_NOT_FOUND when it does not exist.
LONG RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
LONG RegOpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
LONG RegCloseKey(HKEY hKey);
// A null or empty name sets the key's default value. Strings are stored up to their first NUL.
LONG RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);
// With a null lpData only the type and size are returned; a buffer too small gives
// ERROR_MORE_DATA with the size needed in *lpcbData. Strings come back with their NUL.
LONG RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                     LPDWORD lpcbData);
LONG RegDeleteValue(HKEY hKey, LPCSTR lpValueName);
// Deletes a key without subkeys (ERROR_ACCESS_DENIED when it has some).
LONG RegDeleteKey(HKEY hKey, LPCSTR lpSubKey);
// Deletes a key with everything below it; a null subkey empties the key itself.
LONG RegDeleteTree(HKEY hKey, LPCSTR lpSubKey);
// The name of subkey dwIndex (in the order of their names); ERROR_NO_MORE_ITEMS past the last.
LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPSTR lpClass,
                  LPDWORD lpcchClass, void* lpftLastWriteTime);

inline LONG RegCreateKeyExA(HKEY k, LPCSTR s, DWORD r, LPSTR c, DWORD o, REGSAM m, const void* a, PHKEY p, LPDWORD d) {
    return RegCreateKeyEx(k, s, r, c, o, m, a, p, d);
}
inline LONG RegOpenKeyExA(HKEY k, LPCSTR s, DWORD o, REGSAM m, PHKEY p) { return RegOpenKeyEx(k, s, o, m, p); }
inline LONG RegSetValueExA(HKEY k, LPCSTR n, DWORD r, DWORD t, const BYTE* d, DWORD c) {
    return RegSetValueEx(k, n, r, t, d, c);
}
inline LONG RegQueryValueExA(HKEY k, LPCSTR n, LPDWORD r, LPDWORD t, LPBYTE d, LPDWORD c) {
    return RegQueryValueEx(k, n, r, t, d, c);
}
inline LONG RegDeleteKeyA(HKEY k, LPCSTR s) { return RegDeleteKey(k, s); }
inline LONG RegDeleteValueA(HKEY k, LPCSTR n) { return RegDeleteValue(k, n); }

namespace platform {
// The registry file of the current configuration folder.
CString RegistryFilePath();

// While one lives, the registry calls of this thread work on one reading of the file, which is
// written once, by Commit (or at the end of the batch); other threads and processes wait for it.
// Commit reports whether everything could be read and written. Batches nest: the outermost
// one writes.
class RegistryBatch {
public:
    RegistryBatch();
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;
    bool Commit();

private:
    bool m_committed = false;
};
}  // namespace platform
