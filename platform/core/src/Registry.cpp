/*
 * Keeps a registry tree in one text file behind the Win32 registry calls. A handle holds no data,
 * only a root number and a path of names, so calls that read or change keys resolve it under
 * g_handleLock, release that lock, and then hand a lambda to Transact. Transact locks and parses
 * the whole file into a Store, runs the lambda on it, and writes the text back if the lambda
 * reports a change. A RegistryBatch keeps one parsed Store for its thread across many calls and
 * writes it once. g_fileLock may be held when g_handleLock is taken, never the other way round.
 */
#include "Registry.h"

#include "Errors.h"
#include "Files.h"
#include "Module.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// The index of a name is the root number used in Store::roots, in OpenKey::root and in the
// predefined handles. Reordering the list would give each handle another section of the file.
const char* const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
constexpr int kRoots = 4;
// Counted in bytes: SplitPath accepts a name of 255 and refuses one of 256. Names read from the
// file are not held to it.
constexpr size_t kMaxKeyName = 255;

// Folds ASCII letters alone, whatever the locale, so a map key comes out the same in each process.
// Other bytes pass unchanged. Stored names keep their spelling; only comparisons and map keys go
// through here.
std::string Lower(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// An empty name marks the key's default value. A REG_DWORD holds its four bytes in the machine's
// own order, as the caller passed them.
struct Value {
    std::string name;
    DWORD type = REG_NONE;
    std::string data;  // strings without their NUL
};

// A key owns its subkeys, so erasing one map entry frees the whole subtree. Pointers from
// FindValue last only until the values vector changes, those from Sub until that subkey is erased.
struct Key {
    std::string name;
    std::vector<Value> values;
    std::map<std::string, std::unique_ptr<Key>> subkeys;  // by lower-case name

    Value* FindValue(const std::string& n) {
        std::string l = Lower(n);
        for (Value& v : values)
            if (Lower(v.name) == l) return &v;
        return nullptr;
    }
    Key* Sub(const std::string& n) {
        auto it = subkeys.find(Lower(n));
        return it == subkeys.end() ? nullptr : it->second.get();
    }
};

// The roots are members, so they exist even when the file has no section for them.
struct Store {
    Key roots[kRoots];
};

// An open key: its root and the names below it.
struct OpenKey {
    // Nothing here points into a Store, because outside a batch each call parses a new one. A
    // handle to a deleted key therefore stays open and answers ERROR_KEY_DELETED, and works again
    // once a key with that path is created.
    int root;
    std::vector<std::string> path;
};

std::mutex g_handleLock;                 // the open keys
std::recursive_mutex g_fileLock;         // the file, within this process (a batch holds it)
std::set<HKEY__*> g_handles;       // open keys (OpenKey objects)

// Predefined handles are numbers, not pointers: 0x80000000 to 0x80000003 give 0 to 3, so
// 0x80000002 selects HKEY_LOCAL_MACHINE. Anything else gives -1.
int RootIndex(HKEY k) {
    auto v = reinterpret_cast<std::uintptr_t>(k);
    if (v >= 0x80000000u && v < 0x80000000u + kRoots) return static_cast<int>(v - 0x80000000u);
    return -1;
}

// Resolves a handle to root and path; false for a handle that is neither a root nor open.
bool Resolve(HKEY k, OpenKey& out) {
    int r = RootIndex(k);
    if (r >= 0) {
        out = OpenKey{r, {}};
        return true;
    }
    // The caller must hold g_handleLock. The set is searched before the cast, so a value that is
    // not in it is refused without being dereferenced.
    if (!k || !g_handles.count(k)) return false;
    // A copy, so the caller can drop the lock while another thread closes the handle.
    out = *reinterpret_cast<OpenKey*>(k);
    return true;
}

// Splits "A\B\C" into its names; false for a name that is too long.
bool SplitPath(LPCSTR sub, std::vector<std::string>& out) {
    // A null path adds no names and so means the handle's own key, as an empty string does.
    if (!sub) return true;
    std::string s = sub;
    size_t start = 0;
    // The bound is <= so that a text ending in a backslash gets one last, empty part. Empty parts
    // are dropped: "\A\\B\" yields A and B.
    while (start <= s.size()) {
        size_t e = s.find('\\', start);
        if (e == std::string::npos) e = s.size();
        std::string part = s.substr(start, e - start);
        if (part.size() > kMaxKeyName) return false;
        if (!part.empty()) out.push_back(part);
        start = e + 1;
    }
    return true;
}

// Follows the names down from the root. An empty path gives the root itself, and null means that
// some name on the way is missing. The pointer leads into st and must not outlive it.
Key* Walk(Store& st, const OpenKey& k) {
    Key* cur = &st.roots[k.root];
    for (const std::string& n : k.path) {
        cur = cur->Sub(n);
        if (!cur) return nullptr;
    }
    return cur;
}

// ------------------------------------------------------------------ the file's text form
// [HKEY_CURRENT_USER\Software\Name]      a key; names escape '%', ']' and control bytes as %XX
// @=sz:"text"                            the default value
// "Name"=dword:0000002a                  named values: sz, expand, dword or hex(type):aa,bb

std::string EscapeKeyName(const std::string& n) {
    // A raw newline would end the section line, and '%' starts an escape, so "50%" is written as
    // "50%25". A backslash needs no escape, because SplitPath leaves none in a name.
    std::string r;
    // Unsigned, so that bytes from 0x80 up do not compare as less than 0x20 and stay as they are.
    for (unsigned char c : n) {
        if (c < 0x20 || c == '%' || c == ']' || c == 0x7F) {
            char b[4];
            std::snprintf(b, sizeof b, "%%%02X", c);
            r += b;
        } else {
            r += static_cast<char>(c);
        }
    }
    return r;
}

// Makes any text fit on one line, since Parse splits the file at newlines before it looks at
// quotes. Unquote is the inverse: a tab goes out as \x09 and comes back as byte 9.
std::string Quote(const std::string& s) {
    std::string r = "\"";
    for (unsigned char c : s) {
        if (c == '\\' || c == '"') {
            r += '\\';
            r += static_cast<char>(c);
        } else if (c == '\n') {
            r += "\\n";
        } else if (c == '\r') {
            r += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            char b[5];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            r += b;
        } else {
            r += static_cast<char>(c);
        }
    }
    return r + "\"";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted text at s[i]; i moves behind the closing quote.
bool Unquote(const std::string& s, size_t& i, std::string& out) {
    if (i >= s.size() || s[i] != '"') return false;
    ++i;
    out.clear();
    while (i < s.size()) {
        char c = s[i++];
        if (c == '"') return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= s.size()) return false;
        char e = s[i++];
        if (e == 'n') out += '\n';
        else if (e == 'r') out += '\r';
        else if (e == 'x') {
            if (i + 2 > s.size()) return false;
            int h = HexDigit(s[i]), l = HexDigit(s[i + 1]);
            if (h < 0 || l < 0) return false;
            out += static_cast<char>(h * 16 + l);
            i += 2;
        } else {
            // Any other escaped character stands for itself, which covers the backslash and the
            // quote.
            out += e;
        }
    }
    return false;
}

// Writes a key before its subkeys, each section with its full path, which arrives here already
// escaped. A key without values still gets its header line, or it would vanish at the next read.
void WriteKey(const Key& k, const std::string& path, std::string& out) {
    out += "[" + path + "]\n";
    for (const Value& v : k.values) {
        // A value that is really named "@" is quoted, so it cannot be taken for the default value.
        out += v.name.empty() ? std::string("@") : Quote(v.name);
        out += '=';
        if (v.type == REG_SZ) {
            out += "sz:" + Quote(v.data);
        } else if (v.type == REG_EXPAND_SZ) {
            out += "expand:" + Quote(v.data);
        } else if (v.type == REG_DWORD && v.data.size() == 4) {
            // The number 42 comes out as dword:0000002a. A REG_DWORD whose data is not four bytes
            // long takes the hex form below and so keeps its bytes.
            DWORD d = 0;
            std::memcpy(&d, v.data.data(), 4);
            char b[16];
            std::snprintf(b, sizeof b, "dword:%08x", d);
            out += b;
        } else {
            char b[24];
            std::snprintf(b, sizeof b, "hex(%u):", v.type);
            out += b;
            for (size_t i = 0; i < v.data.size(); ++i) {
                // The comma goes before each byte but the first: type 3 with the bytes 1 and 255
                // gives hex(3):01,ff, and empty data leaves nothing after the colon.
                std::snprintf(b, sizeof b, i ? ",%02x" : "%02x", static_cast<unsigned char>(v.data[i]));
                out += b;
            }
        }
        out += '\n';
    }
    out += '\n';
    for (const auto& [lower, sub] : k.subkeys) WriteKey(*sub, path + "\\" + EscapeKeyName(sub->name), out);
}

std::string Serialize(const Store& st) {
    std::string out = "; Registry of the suite's platform layer. Written by the programs; edit with care.\n\n";
    for (int r = 0; r < kRoots; ++r) {
        const Key& root = st.roots[r];
        // An empty root needs no section, as Parse yields the same empty root without one.
        if (root.values.empty() && root.subkeys.empty()) continue;
        WriteKey(root, kRootNames[r], out);
    }
    return out;
}

bool UnescapeKeyName(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Two digits must follow the '%': "%41" passes with i = 0 and size 3, "%4" fails.
        if (i + 2 >= s.size()) return false;
        int h = HexDigit(s[i + 1]), l = HexDigit(s[i + 2]);
        if (h < 0 || l < 0) return false;
        out += static_cast<char>(h * 16 + l);
        i += 2;
    }
    return true;
}

bool ParseValue(const std::string& line, Value& v) {
    size_t i = 0;
    // Parse passes no empty line, so line[0] exists.
    if (line[0] == '@') {
        v.name.clear();
        i = 1;
    } else if (!Unquote(line, i, v.name)) {
        return false;
    }
    if (i >= line.size() || line[i] != '=') return false;
    std::string rest = line.substr(i + 1);
    if (rest.rfind("sz:", 0) == 0 || rest.rfind("expand:", 0) == 0) {
        v.type = rest[0] == 's' ? REG_SZ : REG_EXPAND_SZ;
        size_t j = rest.find(':') + 1;
        // The closing quote must be the last character; trailing text makes the line invalid.
        return Unquote(rest, j, v.data) && j == rest.size();
    }
    if (rest.rfind("dword:", 0) == 0) {
        std::string hex = rest.substr(6);
        // Eight digits at most, so d cannot overflow. "2a" gives 2 * 16 + 10 = 42.
        if (hex.empty() || hex.size() > 8) return false;
        DWORD d = 0;
        for (char c : hex) {
            int x = HexDigit(c);
            if (x < 0) return false;
            d = d * 16 + static_cast<DWORD>(x);
        }
        v.type = REG_DWORD;
        // The bytes of d in machine order, which WriteKey copies back into a DWORD.
        v.data.assign(reinterpret_cast<const char*>(&d), 4);
        return true;
    }
    if (rest.rfind("hex(", 0) == 0) {
        size_t close = rest.find("):");
        if (close == std::string::npos) return false;
        std::string t = rest.substr(4, close - 4);
        // Digits only, so that stoul finds a number, and no more of them than the ten of
        // 4294967295.
        if (t.empty() || t.size() > 10 || t.find_first_not_of("0123456789") != std::string::npos) return false;
        v.type = static_cast<DWORD>(std::stoul(t));
        v.data.clear();
        std::string bytes = rest.substr(close + 2);
        for (size_t k = 0; k < bytes.size();) {
            if (k + 2 > bytes.size()) return false;
            int h = HexDigit(bytes[k]), l = HexDigit(bytes[k + 1]);
            if (h < 0 || l < 0) return false;
            v.data += static_cast<char>(h * 16 + l);
            k += 2;
            // Bytes must be separated by a comma: in "01,ff" k goes from 0 to 2, steps over the
            // comma to 3 and ends at 5.
            if (k < bytes.size()) {
                if (bytes[k] != ',') return false;
                ++k;
            }
        }
        return true;
    }
    return false;
}

// Reads line by line, with cur as the key of the last section header. One bad line fails the whole
// text, and the callers then refuse to write, so a damaged file is not replaced by the part that
// could be read.
bool Parse(const std::string& text, Store& st) {
    Key* cur = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t e = text.find('\n', pos);
        if (e == std::string::npos) e = text.size();
        std::string line = text.substr(pos, e - pos);
        pos = e + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            if (line.back() != ']') return false;
            std::string path = line.substr(1, line.size() - 2);
            std::vector<std::string> parts;
            size_t s = 0;
            // Unlike SplitPath this keeps empty parts, so that a doubled or trailing backslash is
            // refused below.
            while (s <= path.size()) {
                size_t b = path.find('\\', s);
                if (b == std::string::npos) b = path.size();
                parts.push_back(path.substr(s, b - s));
                s = b + 1;
            }
            int root = -1;
            for (int r = 0; r < kRoots; ++r)
                if (Lower(parts[0]) == Lower(kRootNames[r])) root = r;
            if (root < 0) return false;
            cur = &st.roots[root];
            for (size_t k = 1; k < parts.size(); ++k) {
                std::string name;
                if (!UnescapeKeyName(parts[k], name) || name.empty()) return false;
                // Missing levels are created on the way, so a section does not need its parents
                // listed before it. A repeated header goes on filling the same key.
                Key* next = cur->Sub(name);
                if (!next) {
                    auto made = std::make_unique<Key>();
                    made->name = name;
                    next = made.get();
                    cur->subkeys[Lower(name)] = std::move(made);
                }
                cur = next;
            }
            continue;
        }
        // A value line ahead of the first header belongs to no key.
        if (!cur) return false;
        Value v;
        if (!ParseValue(line, v)) return false;
        // If a name occurs twice, ignoring case, the later line replaces the earlier one in its
        // place.
        if (Value* old = cur->FindValue(v.name)) *old = v;
        else cur->values.push_back(v);
    }
    return true;
}

// ------------------------------------------------------------------ one locked transaction

class FileLock {
public:
    explicit FileLock(const std::string& path) {
        // O_CLOEXEC keeps the descriptor, and with it the lock, out of programs started meanwhile.
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // Waits while another process holds the lock. A second FileLock on the same path in this
        // process would wait too, as each open has its own flock; g_fileLock and the batch test in
        // Transact prevent that.
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileLock() {
        if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
    }
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The changes of a batch: the store read once under the file's lock, written once at its end.
struct Batch {
    std::string file;
    std::unique_ptr<FileLock> lock;
    Store store;
    LONG error = ERROR_SUCCESS;  // the file could not be locked or read
    // Set by Transact, cleared by Commit.
    bool dirty = false;
    // The number of batches now open inside the outermost one.
    int depth = 0;
};
// One pointer per thread is enough, because a batch holds g_fileLock and so keeps other threads
// out of Transact.
thread_local Batch* t_batch = nullptr;

// Runs f on the store read from the file; when f changes it (returns ERROR_SUCCESS with
// *changed set) the file is written back. Reads of a missing folder or file see an empty store.
// Inside a batch, f works on the batch's store and the file is written when the batch ends.
template <typename F>
LONG Transact(bool forWriting, F&& f) {
    std::lock_guard<std::recursive_mutex> l(g_fileLock);
    std::string dir = platform::ConfigDir().str();
    std::string file = platform::RegistryFilePath().str();
    // A batch serves only the file it began with; a call for another path takes the ordinary way
    // below.
    if (t_batch && t_batch->file == file) {
        if (t_batch->error != ERROR_SUCCESS) return t_batch->error;
        bool changed = false;
        // A batch keeps its store after an error, so f must make all its checks before its first
        // change.
        LONG r = f(t_batch->store, changed);
        if (r == ERROR_SUCCESS && changed) t_batch->dirty = true;
        return r;
    }
    // The folder must exist before the lock file can be created in it. A read creates no folder,
    // and goes on even if the lock cannot be had.
    if (forWriting && !PathFileExists(dir.c_str()) && !CreateFolderPath(dir.c_str())) return ERROR_CANTWRITE;
    FileLock lock(file + ".lock");
    if (forWriting && !lock.held()) return ERROR_CANTWRITE;
    Store st;
    std::string text;
    if (PathFileExists(file.c_str())) {
        // Only a missing file counts as empty. If an unreadable one did too, the next write would
        // replace its contents with the few keys just set.
        if (!platform::ReadWholeFile(file.c_str(), text)) return ERROR_CANTREAD;
        if (!Parse(text, st)) return ERROR_BADDB;
    }
    bool changed = false;
    LONG r = f(st, changed);
    // Without a change there is no write, for example when RegCreateKeyEx finds that the key
    // exists.
    if (r != ERROR_SUCCESS || !changed) return r;
    // The lock is still held here and goes when it leaves scope, so no other writer comes between
    // the read and the write.
    if (!platform::WriteFileAtomically(file.c_str(), Serialize(st))) return ERROR_CANTWRITE;
    return ERROR_SUCCESS;
}

// The caller must hold g_handleLock. The object lives until RegCloseKey deletes it.
HKEY NewHandle(const OpenKey& k) {
    auto* h = new OpenKey(k);
    auto* key = reinterpret_cast<HKEY__*>(h);
    g_handles.insert(key);
    return key;
}

// Serves RegDeleteKey and RegDeleteTree. Without tree, a key that still has subkeys is refused
// with ERROR_ACCESS_DENIED; with it the subtree goes too.
LONG DeleteKeyImpl(HKEY hKey, LPCSTR lpSubKey, bool tree) {
    OpenKey base;
    std::vector<std::string> sub;
    {
        std::lock_guard<std::mutex> l(g_handleLock);
        if (!Resolve(hKey, base)) return ERROR_INVALID_HANDLE;
    }
    if (!SplitPath(lpSubKey, sub)) return ERROR_INVALID_PARAMETER;
    return Transact(true, [&](Store& st, bool& changed) -> LONG {
        Key* parent = Walk(st, base);
        if (!parent) return base.path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        if (sub.empty()) {
            if (!tree) {
                // Deleting the key the handle names: it must not be a root.
                if (base.path.empty()) return ERROR_ACCESS_DENIED;
                if (!parent->subkeys.empty()) return ERROR_ACCESS_DENIED;
                // A key is erased from its parent's map: for a handle to A\B, up is A and "b" is
                // erased. Walk cannot return null here, as the longer path has just been found.
                // The pointer parent is dead after the erase.
                OpenKey up{base.root, {base.path.begin(), base.path.end() - 1}};
                Walk(st, up)->subkeys.erase(Lower(base.path.back()));
            } else {
                // Without a subkey name, a tree deletion empties the key but keeps it, so it is
                // allowed on a root.
                parent->values.clear();
                parent->subkeys.clear();
            }
            changed = true;
            return ERROR_SUCCESS;
        }
        // Stops one name short, at the key that holds the one to delete.
        for (size_t i = 0; i + 1 < sub.size(); ++i) {
            parent = parent->Sub(sub[i]);
            if (!parent) return ERROR_FILE_NOT_FOUND;
        }
        Key* victim = parent->Sub(sub.back());
        if (!victim) return ERROR_FILE_NOT_FOUND;
        if (!tree && !victim->subkeys.empty()) return ERROR_ACCESS_DENIED;
        parent->subkeys.erase(Lower(sub.back()));
        changed = true;
        return ERROR_SUCCESS;
    });
}

}  // namespace

CString platform::RegistryFilePath() { return platform::ConfigDir() + "Registry.txt"; }

// Holds g_fileLock until the destructor, which must therefore run on the same thread. An inner
// batch only counts up; the outermost reads the file. A failure is not thrown but kept in error,
// which Commit and the registry calls on this file then return.
platform::RegistryBatch::RegistryBatch() {
    g_fileLock.lock();
    if (t_batch) {
        ++t_batch->depth;
        return;
    }
    auto* b = new Batch;
    b->file = RegistryFilePath().str();
    std::string dir = ConfigDir().str();
    if (!PathFileExists(dir.c_str()) && !CreateFolderPath(dir.c_str())) {
        b->error = ERROR_CANTWRITE;
    } else {
        b->lock = std::make_unique<FileLock>(b->file + ".lock");
        std::string text;
        // If there is no file yet, text stays empty and parses into an empty store.
        if (!b->lock->held()) b->error = ERROR_CANTWRITE;
        else if (PathFileExists(b->file.c_str()) && !ReadWholeFile(b->file.c_str(), text)) b->error = ERROR_CANTREAD;
        else if (!Parse(text, b->store)) b->error = ERROR_BADDB;
    }
    t_batch = b;
}

// Call it after the last change: m_committed makes later calls, the destructor's included, report
// the state without writing.
bool platform::RegistryBatch::Commit() {
    Batch* b = t_batch;
    if (!b || m_committed) return !b || b->error == ERROR_SUCCESS;
    m_committed = true;
    if (b->depth > 0) return b->error == ERROR_SUCCESS;  // the outermost batch writes
    if (b->error != ERROR_SUCCESS) return false;
    if (!b->dirty) return true;
    b->dirty = false;
    if (WriteFileAtomically(b->file.c_str(), Serialize(b->store))) return true;
    // Kept, so that later registry calls in this batch fail as well.
    b->error = ERROR_CANTWRITE;
    return false;
}

// Batches must end in the reverse order of their start, since depth alone tells which is the
// outermost. Deleting its Batch releases the file's lock before g_fileLock lets other threads in.
platform::RegistryBatch::~RegistryBatch() {
    Commit();
    Batch* b = t_batch;
    if (b && b->depth > 0) {
        --b->depth;
    } else if (b) {
        t_batch = nullptr;
        delete b;
    }
    g_fileLock.unlock();
}

// Opens the key and creates each missing level of its path. The unnamed parameters are ignored, so
// a handle carries no access rights.
LONG RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM, const void*, PHKEY phkResult,
                    LPDWORD lpdwDisposition) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    OpenKey base;
    {
        std::lock_guard<std::mutex> l(g_handleLock);
        if (!Resolve(hKey, base)) return ERROR_INVALID_HANDLE;
    }
    std::vector<std::string> sub;
    if (!SplitPath(lpSubKey, sub)) return ERROR_INVALID_PARAMETER;
    bool created = false;
    LONG r = Transact(true, [&](Store& st, bool& changed) -> LONG {
        Key* cur = Walk(st, base);
        if (!cur) return ERROR_KEY_DELETED;
        for (const std::string& n : sub) {
            Key* next = cur->Sub(n);
            if (!next) {
                auto made = std::make_unique<Key>();
                made->name = n;
                next = made.get();
                cur->subkeys[Lower(n)] = std::move(made);
                // A single new level is enough to report REG_CREATED_NEW_KEY.
                created = changed = true;
            }
            cur = next;
        }
        return ERROR_SUCCESS;
    });
    if (r != ERROR_SUCCESS) return r;
    OpenKey k = base;
    k.path.insert(k.path.end(), sub.begin(), sub.end());
    std::lock_guard<std::mutex> l(g_handleLock);
    *phkResult = NewHandle(k);
    if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LONG RegCreateKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
    return RegCreateKeyEx(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, phkResult,
                          nullptr);
}

LONG RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    OpenKey base;
    {
        std::lock_guard<std::mutex> l(g_handleLock);
        if (!Resolve(hKey, base)) return ERROR_INVALID_HANDLE;
    }
    std::vector<std::string> sub;
    if (!SplitPath(lpSubKey, sub)) return ERROR_INVALID_PARAMETER;
    OpenKey k = base;
    k.path.insert(k.path.end(), sub.begin(), sub.end());
    LONG r = Transact(false, [&](Store& st, bool&) -> LONG {
        // The handle's own key is looked up first, to tell a deleted base from a missing subkey.
        if (!Walk(st, base)) return base.path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        return Walk(st, k) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
    if (r != ERROR_SUCCESS) return r;
    std::lock_guard<std::mutex> l(g_handleLock);
    *phkResult = NewHandle(k);
    return ERROR_SUCCESS;
}

LONG RegOpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
    return RegOpenKeyEx(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

LONG RegCloseKey(HKEY hKey) {
    if (RootIndex(hKey) >= 0) return ERROR_SUCCESS;
    std::lock_guard<std::mutex> l(g_handleLock);
    // erase returns 0 for a handle that is not open, so closing twice is refused before the
    // delete.
    if (!hKey || !g_handles.erase(hKey)) return ERROR_INVALID_HANDLE;
    delete reinterpret_cast<OpenKey*>(hKey);
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
    OpenKey k;
    {
        std::lock_guard<std::mutex> l(g_handleLock);
        if (!Resolve(hKey, k)) return ERROR_INVALID_HANDLE;
    }
    if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
    if (dwType == REG_DWORD && cbData != 4) return ERROR_INVALID_PARAMETER;
    Value v;
    v.name = lpValueName ? lpValueName : "";
    v.type = dwType;
    v.data.assign(reinterpret_cast<const char*>(lpData), cbData);
    // Strings end at their first NUL: "ab\0cd" is stored as "ab". RegQueryValueEx adds one NUL
    // again.
    if (dwType == REG_SZ || dwType == REG_EXPAND_SZ) {
        size_t nul = v.data.find('\0');
        if (nul != std::string::npos) v.data.resize(nul);
    }
    return Transact(true, [&](Store& st, bool& changed) -> LONG {
        Key* key = Walk(st, k);
        if (!key) return ERROR_KEY_DELETED;
        // An existing value keeps its place and the spelling of its name. Equal data still counts
        // as a change and rewrites the file.
        if (Value* old = key->FindValue(v.name)) {
            old->type = v.type;
            old->data = v.data;
        } else {
            key->values.push_back(v);
        }
        changed = true;
        return ERROR_SUCCESS;
    });
}

// Without a buffer it reports the size needed; with one too small it does the same and returns
// ERROR_MORE_DATA. The string "abc" needs 4 bytes, as the NUL counts. The type is set in both
// cases and on success.
LONG RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    OpenKey k;
    {
        std::lock_guard<std::mutex> l(g_handleLock);
        if (!Resolve(hKey, k)) return ERROR_INVALID_HANDLE;
    }
    if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
    Value found;
    LONG r = Transact(false, [&](Store& st, bool&) -> LONG {
        Key* key = Walk(st, k);
        if (!key) return k.path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        Value* v = key->FindValue(lpValueName ? lpValueName : "");
        if (!v) return ERROR_FILE_NOT_FOUND;
        // Copied, because outside a batch the store is gone once Transact returns.
        found = *v;
        return ERROR_SUCCESS;
    });
    if (r != ERROR_SUCCESS) return r;
    std::string bytes = found.data;
    if (found.type == REG_SZ || found.type == REG_EXPAND_SZ) bytes += '\0';
    if (lpType) *lpType = found.type;
    DWORD need = static_cast<DWORD>(bytes.size());
    if (!lpData) {
        if (lpcbData) *lpcbData = need;
        return ERROR_SUCCESS;
    }
    if (*lpcbData < need) {
        *lpcbData = need;
        return ERROR_MORE_DATA;
    }
    std::memcpy(lpData, bytes.data(), need);
    *lpcbData = need;
    return ERROR_SUCCESS;
}

LONG RegDeleteValue(HKEY hKey, LPCSTR lpValueName) {
    OpenKey k;
    {
        std::lock_guard<std::mutex> l(g_handleLock);
        if (!Resolve(hKey, k)) return ERROR_INVALID_HANDLE;
    }
    // A null name means the default value.
    std::string name = Lower(lpValueName ? lpValueName : "");
    return Transact(true, [&](Store& st, bool& changed) -> LONG {
        Key* key = Walk(st, k);
        if (!key) return ERROR_KEY_DELETED;
        auto it = std::find_if(key->values.begin(), key->values.end(),
                               [&](const Value& v) { return Lower(v.name) == name; });
        if (it == key->values.end()) return ERROR_FILE_NOT_FOUND;
        key->values.erase(it);
        changed = true;
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteKey(HKEY hKey, LPCSTR lpSubKey) { return DeleteKeyImpl(hKey, lpSubKey, false); }

LONG RegDeleteTree(HKEY hKey, LPCSTR lpSubKey) { return DeleteKeyImpl(hKey, lpSubKey, true); }

// The index counts in the order of lower-case names. Each call looks at the current store, so
// creating or deleting a key between calls shifts those after it; a loop that deletes what it
// finds must ask for index 0 again.
LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD, LPSTR, LPDWORD, void*) {
    if (!lpName || !lpcchName) return ERROR_INVALID_PARAMETER;
    OpenKey k;
    {
        std::lock_guard<std::mutex> l(g_handleLock);
        if (!Resolve(hKey, k)) return ERROR_INVALID_HANDLE;
    }
    std::string name;
    LONG r = Transact(false, [&](Store& st, bool&) -> LONG {
        Key* key = Walk(st, k);
        if (!key) return k.path.empty() ? ERROR_NO_MORE_ITEMS : ERROR_KEY_DELETED;
        if (dwIndex >= key->subkeys.size()) return ERROR_NO_MORE_ITEMS;
        auto it = key->subkeys.begin();
        std::advance(it, dwIndex);
        name = it->second->name;
        return ERROR_SUCCESS;
    });
    if (r != ERROR_SUCCESS) return r;
    // The size counts the NUL on the way in but not on the way out: "Name" needs 5 and returns 4.
    // ERROR_MORE_DATA leaves *lpcchName as it was.
    if (*lpcchName <= name.size()) return ERROR_MORE_DATA;
    std::memcpy(lpName, name.c_str(), name.size() + 1);
    *lpcchName = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}
