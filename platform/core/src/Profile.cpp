/*
 * Reads and writes INI files behind the Windows profile calls. Each call parses the whole file
 * into sections of lines, and nothing is cached between calls. Readers look up a name and copy the
 * answer into the caller's buffer; writers edit the parsed lines and hand them to Save, which
 * rewrites the file. Lines keep their original text beside the parsed key and value, so comments
 * and spacing that a call does not touch survive the rewrite.
 */
#include "Profile.h"

#include "Files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Save writes text alone, so a change to key or value must also be made in text to reach the file.
struct Line {
    std::string text;  // the line as it stands in the file
    std::string key;   // trimmed key of a key=value line; empty otherwise
    std::string value; // trimmed value
    bool entry = false;
};

// header is empty for a newly added section too; Save then builds the line from name.
struct Section {
    std::string name;
    std::string header;  // original header line; empty for the lines before the first section
    std::vector<Line> lines;
};

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Ignores case but not blanks, so callers pass names already trimmed. The casts matter because
// tolower is undefined for negative char values.
bool SameName(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

std::vector<Section> Parse(const char* fileName) {
    // Element 0 always exists and holds the lines before the first header. A null name or a failed
    // read returns just that, so callers treat such a file as empty.
    std::vector<Section> sections(1);
    std::string bytes;
    if (!fileName || !platform::ReadWholeFile(fileName, bytes)) return sections;
    // A UTF-8 byte order mark would otherwise hide the bracket of a header on the first line.
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
        bytes.erase(0, 3);
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        std::string raw = bytes.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? bytes.size() : nl + 1;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string t = Trim(raw);
        if (!t.empty() && t[0] == '[') {
            size_t close = t.find(']');
            Section s;
            // Without a closing bracket the rest of the line is the name. For "[ Main ] x" the
            // name is "Main", while header keeps the whole line.
            s.name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            s.header = raw;
            sections.push_back(std::move(s));
            continue;
        }
        Line l;
        l.text = raw;
        size_t eq = t.find('=');
        // Blank lines, comments and lines without "=" stay as plain text. Only the first "="
        // splits, so "a = b=c" has key "a" and value "b=c".
        if (!t.empty() && t[0] != ';' && eq != std::string::npos) {
            l.entry = true;
            l.key = Trim(t.substr(0, eq));
            l.value = Trim(t.substr(eq + 1));
        }
        sections.back().lines.push_back(std::move(l));
    }
    return sections;
}

// Line ends become CR LF throughout, whatever the file had before. The callers have already ruled
// out a null fileName.
bool Save(const char* fileName, const std::vector<Section>& sections) {
    std::string out;
    for (const auto& s : sections) {
        if (!s.header.empty() || !s.name.empty()) out += (s.header.empty() ? "[" + s.name + "]" : s.header) + "\r\n";
        for (const auto& l : s.lines) out += l.text + "\r\n";
    }
    return platform::WriteFileAtomically(fileName, out);
}

// Starts at 1 because the lines before the first header have no name to match. When a name occurs
// twice, the first section wins. The pointer is valid only until sections grows or shrinks.
Section* Find(std::vector<Section>& sections, const char* name) {
    for (size_t i = 1; i < sections.size(); ++i)
        if (SameName(sections[i].name, name)) return &sections[i];
    return nullptr;
}

// A value in matching single or double quotes reads without them.
std::string Unquote(const std::string& v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

DWORD CopyValue(const std::string& v, char* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    // Room is kept for the terminator: "hello" into a size of 4 stores "hel" and returns 3.
    DWORD n = static_cast<DWORD>(std::min<size_t>(v.size(), size - 1));
    std::memcpy(buffer, v.data(), n);
    buffer[n] = 0;
    return n;
}

// Builds a list of null-terminated strings closed by one more null. When "a" and "bc" fit, pos
// goes to 2 and then 5, and 5 is returned: the closing null is not counted. An empty list stores a
// single null.
DWORD CopyList(const std::vector<std::string>& items, char* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    if (size == 1) {
        buffer[0] = 0;
        return 0;
    }
    DWORD pos = 0;
    for (const auto& item : items) {
        if (pos + item.size() + 2 > size) {
            // Cut: as much as fits, each piece terminated, then the final terminator.
            DWORD room = size - 2 - pos;
            std::memcpy(buffer + pos, item.data(), room);
            buffer[size - 2] = 0;
            buffer[size - 1] = 0;
            return size - 2;
        }
        std::memcpy(buffer + pos, item.data(), item.size());
        pos += static_cast<DWORD>(item.size());
        buffer[pos++] = 0;
    }
    buffer[pos] = 0;
    return pos == 0 ? 0 : pos;
}

}  // namespace

DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                              char* buffer, DWORD size, const char* fileName) {
    auto sections = Parse(fileName);
    // A null section asks for the section names and a null key for the keys of one section; both
    // come back as lists.
    if (!section) {
        std::vector<std::string> names;
        for (size_t i = 1; i < sections.size(); ++i) names.push_back(sections[i].name);
        return CopyList(names, buffer, size);
    }
    Section* s = Find(sections, section);
    if (!key) {
        std::vector<std::string> keys;
        if (s)
            for (const auto& l : s->lines)
                if (l.entry) keys.push_back(l.key);
        return CopyList(keys, buffer, size);
    }
    // An entry with an empty value counts as found and returns an empty string. The default is
    // used only when the section or key is missing.
    if (s)
        for (const auto& l : s->lines)
            if (l.entry && SameName(l.key, key)) return CopyValue(Unquote(l.value), buffer, size);
    std::string def = defaultValue ? defaultValue : "";
    while (!def.empty() && def.back() == ' ') def.pop_back();
    return CopyValue(def, buffer, size);
}

UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName) {
    if (!section || !key) return static_cast<UINT>(defaultValue);
    auto sections = Parse(fileName);
    if (Section* s = Find(sections, section))
        for (const auto& l : s->lines)
            if (l.entry && SameName(l.key, key)) {
                std::string v = Unquote(l.value);
                if (v.empty()) return static_cast<UINT>(defaultValue);
                // Reads leading decimal digits and ignores the rest: "12px" gives 12, and "abc"
                // gives 0 rather than the default. A negative number wraps into the unsigned
                // result.
                return static_cast<UINT>(std::strtol(v.c_str(), nullptr, 10));
            }
    return static_cast<UINT>(defaultValue);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName) {
    if (!section || !fileName) return FALSE;
    auto sections = Parse(fileName);
    Section* s = Find(sections, section);
    // A null key removes the whole section, header and comments included. The pointer difference
    // turns s back into an index for erase.
    if (!key) {
        if (s) sections.erase(sections.begin() + (s - sections.data()));
        return Save(fileName, sections);
    }
    if (!s) {
        // Deleting a key from a section that does not exist is already done, so the file is left
        // unwritten.
        if (!value) return TRUE;
        // Keep a blank line between sections.
        Section& last = sections.back();
        // This must come before the push_back below, which may move the sections and leave last
        // dangling. An empty file gets no blank line.
        if (!last.lines.empty() && !Trim(last.lines.back().text).empty()) last.lines.push_back(Line{});
        Section n;
        n.name = section;
        sections.push_back(std::move(n));
        s = &sections.back();
    }
    auto it = std::find_if(s->lines.begin(), s->lines.end(),
                           [&](const Line& l) { return l.entry && SameName(l.key, key); });
    if (!value) {
        if (it != s->lines.end()) s->lines.erase(it);
        return Save(fileName, sections);
    }
    Line l;
    l.entry = true;
    // An existing key keeps the spelling it has in the file; only its value changes.
    l.key = it != s->lines.end() ? it->key : std::string(key);
    l.value = value;
    l.text = l.key + "=" + value;
    if (it != s->lines.end()) {
        *it = std::move(l);
    } else {
        // After the last entry, before trailing blank lines.
        auto pos = s->lines.end();
        while (pos != s->lines.begin() && Trim((pos - 1)->text).empty()) --pos;
        s->lines.insert(pos, std::move(l));
    }
    return Save(fileName, sections);
}

DWORD GetPrivateProfileSection(const char* section, char* buffer, DWORD size, const char* fileName) {
    std::vector<std::string> lines;
    auto sections = Parse(fileName);
    if (Section* s = section ? Find(sections, section) : nullptr)
        for (const auto& l : s->lines) {
            std::string t = Trim(l.text);
            if (t.empty() || t[0] == ';') continue;
            // Entries are rejoined from their trimmed parts, so "a = 1" is listed as "a=1". Quotes
            // around a value are kept here.
            lines.push_back(l.entry ? l.key + "=" + l.value : t);
        }
    return CopyList(lines, buffer, size);
}

BOOL WritePrivateProfileSection(const char* section, const char* lines, const char* fileName) {
    if (!section || !fileName) return FALSE;
    auto sections = Parse(fileName);
    Section* s = Find(sections, section);
    if (!lines) {
        if (s) sections.erase(sections.begin() + (s - sections.data()));
        return Save(fileName, sections);
    }
    if (!s) {
        Section n;
        n.name = section;
        sections.push_back(std::move(n));
        s = &sections.back();
    }
    // The old lines are replaced, not merged, while an existing header stays as it was. An empty
    // list leaves the section with no lines.
    s->lines.clear();
    // Each step skips one string and its terminator; the empty string at the end of the list stops
    // the loop.
    for (const char* p = lines; *p; p += std::strlen(p) + 1) {
        Line l;
        l.text = p;
        std::string t = Trim(l.text);
        size_t eq = t.find('=');
        if (eq != std::string::npos) {
            l.entry = true;
            l.key = Trim(t.substr(0, eq));
            l.value = Trim(t.substr(eq + 1));
        }
        s->lines.push_back(std::move(l));
    }
    return Save(fileName, sections);
}

DWORD GetPrivateProfileSectionNames(char* buffer, DWORD size, const char* fileName) {
    return GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, size, fileName);
}
