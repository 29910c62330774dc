// Resource modules: the program's own embedded set and libraries that hand over theirs; each set
// is parsed once, on first use.
#include "Resources.h"

#include "Gdi.h"
#include "Module.h"
#include "ResourceScript.h"
#include "WndState.h"
#include "App.h"
#include "LayerTexts.h"

#include <cstring>

#include <map>
#include <memory>
#include <mutex>

using namespace platform::res;

namespace {

// Answers lookups of dialogs, menus, strings and raw resource bytes from tables parsed out of
// resource scripts. A lookup asks ModuleOf for the handle's Module, which is parsed on first use
// and cached, then searches one of its maps, mostly with a key made by KeyOf. The cache, the
// registered sets and the current resource handle share g_lock. That mutex is not recursive, so
// code running under it must not call back into a function that takes it. Registering a set or
// changing the resource handle also installs the string and bitmap loaders.
std::mutex g_lock;
std::vector<const platform::ResourceFileSet*> g_programSets;
// Holds the merged file list that ModuleOf passes to the parser by pointer; it is rebuilt each
// time the program's module is parsed.
std::vector<platform::ResourceFile> g_programFiles;  // every registered set, merged
HINSTANCE g_current = nullptr;
// Tells a handle set by AfxSetResourceHandle from none, in which case the instance handle applies.
bool g_currentSet = false;
// Owns the parsed modules. The program's module sits under the null key, whether it was asked for
// by null or by its instance handle.
std::map<HINSTANCE, std::unique_ptr<Module>> g_modules;

bool IsProgram(HINSTANCE h) { return !h || h == AfxGetInstanceHandle(); }

bool LoadStringHook(UINT id, CString& out);
bool LoadBitmapHook(UINT id, const char* name, platform::Image& out);

void InstallHooks() {
    platform::SetStringLoader(&LoadStringHook);
    platform::SetBitmapLoader(&LoadBitmapHook);
}

}  // namespace

namespace platform::res {

// The parsed module of a handle (the program's own for null); null for a library without resources.
const Module* ModuleOf(HINSTANCE h) {
    // The lock is held through the parse, so two threads asking for the same handle at once cannot
    // both parse it.
    std::lock_guard<std::mutex> l(g_lock);
    HINSTANCE key = IsProgram(h) ? nullptr : h;
    auto it = g_modules.find(key);
    if (it != g_modules.end()) return it->second.get();
    const platform::ResourceFileSet* files = nullptr;
    platform::ResourceFileSet merged{nullptr, 0};
    if (!key) {
        g_programFiles.clear();
        for (const platform::ResourceFileSet* set : g_programSets)
            for (size_t i = 0; i < set->count; ++i) g_programFiles.push_back(set->files[i]);
        merged = {g_programFiles.data(), g_programFiles.size()};
        files = &merged;
    } else {
        auto entry = reinterpret_cast<platform::ResourceEntry>(GetProcAddress(key, platform::kResourceEntryName));
        // A library without the entry point, or whose entry returns null, is not cached, so the
        // next lookup asks it again.
        if (!entry) return nullptr;
        files = entry();
        if (!files) return nullptr;
    }
    auto m = std::make_unique<Module>();
    ParseModule(*files, m.get());
    const Module* result = m.get();
    // The map takes ownership. Pointers handed out by the Find functions point into this Module
    // and last until its entry is erased.
    g_modules[key] = std::move(m);
    return result;
}

// Shared body of the Find functions. Captureless lambdas convert to the select pointer, but that
// conversion takes no part in template deduction, so callers must spell out Map. The key is built
// with the same module that is searched, because KeyOf resolves the name through that module's
// symbols.
template <class Map>
const typename Map::mapped_type* Lookup(const Map& (*select)(const Module&), HINSTANCE h, LPCSTR name) {
    const Module* m = ModuleOf(h);
    if (!m) return nullptr;
    const Map& map = select(*m);
    auto it = map.find(KeyOf(*m, name));
    return it == map.end() ? nullptr : &it->second;
}

const DialogTemplate* FindDialog(HINSTANCE module, LPCSTR name) {
    return Lookup<std::map<ResKey, DialogTemplate>>([](const Module& m) -> const auto& { return m.dialogs; }, module,
                                                      name);
}
const std::vector<MenuItem>* FindMenu(HINSTANCE module, LPCSTR name) {
    return Lookup<std::map<ResKey, std::vector<MenuItem>>>([](const Module& m) -> const auto& { return m.menus; },
                                                             module, name);
}
const std::vector<Accelerator>* FindAccelerators(HINSTANCE module, LPCSTR name) {
    return Lookup<std::map<ResKey, std::vector<Accelerator>>>(
        [](const Module& m) -> const auto& { return m.accelerators; }, module, name);
}
const ToolBar* FindToolBar(HINSTANCE module, LPCSTR name) {
    return Lookup<std::map<ResKey, ToolBar>>([](const Module& m) -> const auto& { return m.toolbars; }, module, name);
}
const std::vector<std::pair<int, CString>>* FindDialogInit(HINSTANCE module, LPCSTR name) {
    return Lookup<std::map<ResKey, std::vector<std::pair<int, CString>>>>(
        [](const Module& m) -> const auto& { return m.dialogInit; }, module, name);
}

bool FindString(HINSTANCE module, UINT id, CString* out) {
    const Module* m = ModuleOf(module);
    if (!m) return false;
    // String ids are matched on their low 16 bits, so 0x10005 finds string 5.
    auto it = m->strings.find(id & 0xFFFF);
    if (it == m->strings.end()) return false;
    if (out) *out = it->second;
    return true;
}

bool FindSymbol(HINSTANCE module, const char* name, long* value) {
    const Module* m = ModuleOf(module);
    if (!m || !name) return false;
    auto it = m->symbols.find(name);
    if (it == m->symbols.end()) return false;
    if (value) *value = it->second;
    return true;
}

}  // namespace platform::res

namespace {

bool LoadStringHook(UINT id, CString& out) {
    // Emptied first, so a failed lookup does not leave the caller's earlier text in place.
    out.Empty();
    return FindString(AfxGetResourceHandle(), id, &out);
}

bool LoadBitmapHook(UINT id, const char* name, platform::Image& out) {
    std::string bytes;
    // A non-null name wins over the id.
    if (!platform::FindResourceBytes(AfxGetResourceHandle(), "BITMAP", name ? name : MAKEINTRESOURCE(id), &bytes))
        return false;
    out = platform::Image::FromData(bytes.data(), bytes.size());
    return !out.IsNull();
}

}  // namespace

void platform::ui::InstallResourceHooks() { InstallHooks(); }

void platform::RegisterProgramResources(const ResourceFileSet* set) {
    {
        std::lock_guard<std::mutex> l(g_lock);
        if (!set) g_programSets.clear();
        else g_programSets.push_back(set);
        // Drops the parsed program module, so the next lookup merges and parses all sets again,
        // including the new one. Pointers obtained from the old module become invalid here.
        g_modules.erase(nullptr);
    }
    // Called after the inner block has released g_lock.
    InstallHooks();
}

bool platform::FindResourceBytes(HINSTANCE module, const char* type, const char* name, std::string* out) {
    const Module* m = ModuleOf(module);
    if (!m || !type) return false;
    std::string t = type;
    // The binaries map is keyed by upper-case type, so "bitmap" and "BITMAP" find the same entry.
    // The cast to unsigned char keeps bytes above 127 within the range toupper accepts.
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto it = m->binaries.find({t, KeyOf(*m, name)});
    if (it == m->binaries.end()) return false;
    if (out) *out = it->second;
    return true;
}

std::string platform::ResourceParseErrors(HINSTANCE module) {
    const Module* m = ModuleOf(module);
    return m ? m->errors : std::string("no resources in this module\n");
}

HINSTANCE AfxGetResourceHandle() {
    std::lock_guard<std::mutex> l(g_lock);
    return g_currentSet ? g_current : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE hInstResource) {
    {
        std::lock_guard<std::mutex> l(g_lock);
        g_current = hInstResource;
        // Passing null returns to the program's instance handle.
        g_currentSet = hInstResource != nullptr;
    }
    InstallHooks();
}

bool platform::ui::LayerInEnglish() {
    std::lock_guard<std::mutex> l(g_lock);
    // True just when a handle has been set and it is not the program's own.
    return g_currentSet && !IsProgram(g_current);
}

HINSTANCE AfxFindResourceHandle(LPCTSTR, LPCTSTR) { return AfxGetResourceHandle(); }

// Copies at most cchBufferMax - 1 bytes plus a terminator and returns the count without it. A
// missing string gives an empty buffer and 0. With a buffer of 3 and the UTF-8 bytes 61 C3 A9, n
// starts at 2, s[2] is a continuation byte, so n drops to 1 and just 61 is copied.
int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
    CString s;
    if (!FindString(hInstance, uID, &s)) s.Empty();
    if (!lpBuffer || cchBufferMax <= 0) return 0;
    int n = std::min(s.GetLength(), cchBufferMax - 1);
    // A cut text ends on a whole character.
    while (n > 0 && n < s.GetLength() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    std::memcpy(lpBuffer, s.GetString(), static_cast<size_t>(n));
    lpBuffer[n] = 0;
    return n;
}
