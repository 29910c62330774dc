/*
 * Finds the program's folders and loads shared libraries under their Windows names. Each folder
 * has an override set by its setter; while that is empty, the getter works out a default on every
 * call. LoadLibrary maps the name to a Linux one, tries the program folder and then the module
 * folder, and records the handle so that GetModuleFileName can name the module until FreeLibrary
 * forgets it.
 */
#include "Module.h"

#include "Files.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {
// Guards the folder overrides and g_modules. It is not recursive, so the folder getters must not
// be called while it is held.
std::mutex g_lock;
CString g_programDir, g_configDir, g_runtimeDir, g_moduleDir;
std::map<void*, std::string> g_modules;  // handle -> file name

// The results end in a slash, so callers append a file name directly. An empty path stays empty.
CString WithSlash(const char* dir) {
    std::string d = platform::NativePath(dir);
    if (!d.empty() && d.back() != '/') d += '/';
    return CString(d);
}

std::string ExecutablePath() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    // readlink writes no terminator, so the string is built from the returned length.
    return std::string(buf, static_cast<size_t>(n));
}

}  // namespace

CString platform::ExecutableDir() {
    std::string p = ExecutablePath();
    size_t s = p.rfind('/');
    return s == std::string::npos ? CString("./") : CString(p.substr(0, s + 1));
}

CString platform::ProgramDir() {
    std::lock_guard<std::mutex> l(g_lock);
    return g_programDir.IsEmpty() ? ExecutableDir() : g_programDir;
}

void platform::SetProgramDir(const char* dir) {
    std::lock_guard<std::mutex> l(g_lock);
    // Null or an empty string removes the override, and ProgramDir returns to the executable's
    // folder.
    g_programDir = dir && *dir ? WithSlash(dir) : CString();
}

CString platform::ConfigDir() {
    std::lock_guard<std::mutex> l(g_lock);
    if (!g_configDir.IsEmpty()) return g_configDir;
    const char* x = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // An empty variable counts as unset. The order is XDG_CONFIG_HOME, then .config under HOME,
    // then /tmp/.config; the subfolder is added to these, but not to an override.
    std::string base = x && *x ? x : (std::string(home && *home ? home : "/tmp") + "/.config");
    return WithSlash((base + "/altmere").c_str());
}

void platform::SetConfigDir(const char* dir) {
    std::lock_guard<std::mutex> l(g_lock);
    g_configDir = dir && *dir ? WithSlash(dir) : CString();
}

CString platform::RuntimeDir() {
    std::lock_guard<std::mutex> l(g_lock);
    if (!g_runtimeDir.IsEmpty()) return g_runtimeDir;
    const char* x = std::getenv("XDG_RUNTIME_DIR");
    if (x && *x) return WithSlash(x);
    // The user id in the name gives each user a separate folder under the shared /tmp.
    return WithSlash(("/tmp/altmere-" + std::to_string(::getuid())).c_str());
}

void platform::SetRuntimeDir(const char* dir) {
    std::lock_guard<std::mutex> l(g_lock);
    g_runtimeDir = dir && *dir ? WithSlash(dir) : CString();
}

void platform::SetModuleDir(const char* dir) {
    std::lock_guard<std::mutex> l(g_lock);
    g_moduleDir = dir && *dir ? WithSlash(dir) : CString();
}

CString platform::ModuleDir() {
    std::lock_guard<std::mutex> l(g_lock);
    return g_moduleDir.IsEmpty() ? ExecutableDir() : g_moduleDir;
}

// Drops the folder and maps the extension: "bin\Foo.DLL" gives "libFoo.so", "Foo.exe" gives "Foo",
// and other names stay as they are. The case of the base name is kept, which matters on a
// case-sensitive file system.
CString platform::ModuleFileName(const char* name) {
    std::string n = NativePath(name);
    size_t s = n.rfind('/');
    if (s != std::string::npos) n = n.substr(s + 1);
    auto ends = [&](const char* ext) {
        size_t e = std::strlen(ext);
        if (n.size() < e) return false;
        // Only the name is lowered, so ext must be passed in lower case.
        for (size_t i = 0; i < e; ++i)
            if (std::tolower(static_cast<unsigned char>(n[n.size() - e + i])) != ext[i]) return false;
        return true;
    };
    if (ends(".dll") || ends(".ocx")) return CString("lib" + n.substr(0, n.size() - 4) + ".so");
    if (ends(".exe")) return CString(n.substr(0, n.size() - 4));
    return CString(n);
}

HMODULE LoadLibrary(const char* name) {
    if (!name || !*name) return nullptr;
    CString file = platform::ModuleFileName(name);
    for (const CString& dir : {platform::ProgramDir(), platform::ModuleDir()}) {
        CString path = dir + file;
        if (!PathFileExists(path)) continue;
        // The path holds a slash, so dlopen takes this very file instead of searching the library
        // paths. It runs the library's initialisers, which may call back into this code, so g_lock
        // is not held here. After a failure the next folder is tried.
        void* h = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (h) {
            std::lock_guard<std::mutex> l(g_lock);
            // Loading the same library again yields the same handle, so the entry is overwritten
            // rather than doubled.
            g_modules[h] = file.str();
            return h;
        }
    }
    return nullptr;
}

void* GetProcAddress(HMODULE module, const char* name) {
    if (!module || !name) return nullptr;
    return ::dlsym(module, name);
}

BOOL FreeLibrary(HMODULE module) {
    if (!module) return FALSE;
    {
        std::lock_guard<std::mutex> l(g_lock);
        // Erased before dlclose, because a later dlopen may hand out the same handle value again.
        g_modules.erase(module);
    }
    return ::dlclose(module) == 0;
}

DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size) {
    std::string file;
    if (module) {
        std::lock_guard<std::mutex> l(g_lock);
        auto it = g_modules.find(module);
        if (it != g_modules.end()) file = it->second;
    }
    // A null or unknown handle stands for the program itself.
    if (file.empty()) {
        std::string exe = ExecutablePath();
        size_t s = exe.rfind('/');
        file = s == std::string::npos ? exe : exe.substr(s + 1);
    }
    // ProgramDir takes g_lock, so the lock above must already be released.
    std::string path = platform::ProgramDir().str() + file;
    if (!buffer || size == 0) return 0;
    // A long path is cut to leave room for the terminator: "/opt/app" with size 5 gives "/opt" and
    // returns 4.
    DWORD n = static_cast<DWORD>(std::min<size_t>(path.size(), size - 1));
    std::memcpy(buffer, path.data(), n);
    buffer[n] = 0;
    return n;
}
