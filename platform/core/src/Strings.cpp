/*
 * Keeps a CString's text in one std::string, m_s, and builds comparison, slicing, searching,
 * in-place editing, printf-style formatting and loading by id on it. Slicing methods return new
 * strings, while editing methods change m_s itself. Positions are int: slicing and inserting clamp
 * them into range, and searches answer -1 for no match. Code that writes through GetBuffer must
 * call ReleaseBuffer afterwards, so that the stored length matches the text again.
 */
#include "Strings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// Process-wide source of LoadString's texts. Nothing here synchronises it, so install it before
// other threads load strings.
platform::StringLoader g_loader = nullptr;

// The cast matters where char is signed: isspace accepts only unsigned char values and EOF, and a
// byte above 127 would arrive negative.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

void platform::SetStringLoader(StringLoader loader) { g_loader = loader; }

CString::CString(const char* s, int n) {
    if (s && n > 0) m_s.assign(s, static_cast<size_t>(n));
}

char* CString::GetBuffer(int minLength) {
    // Only ever grows the text. The added bytes are zeros and count in GetLength() until
    // ReleaseBuffer trims them.
    if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength));
    return m_s.data();
}

char* CString::GetBufferSetLength(int length) {
    m_s.resize(static_cast<size_t>(std::max(length, 0)));
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength) {
    // A negative length means "measure it": after GetBuffer(10) and writing "abc" with its
    // terminator, strlen gives 3 and the seven spare bytes go.
    if (newLength < 0)
        m_s.resize(std::strlen(m_s.c_str()));
    else
        m_s.resize(static_cast<size_t>(newLength));
}

int CString::Compare(const char* s) const {
    int r = std::strcmp(m_s.c_str(), s ? s : "");
    // strcmp promises only a sign, so the result is brought to exactly -1, 0 or 1.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* s) const {
    const char* a = m_s.c_str();
    const char* b = s ? s : "";
    for (;; ++a, ++b) {
        int ca = std::tolower(static_cast<unsigned char>(*a));
        int cb = std::tolower(static_cast<unsigned char>(*b));
        // The terminator takes part in the comparison, which stops the loop at the shorter text:
        // "ab" against "ABC" compares 0 with 'c' and gives -1.
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

CString CString::Left(int n) const {
    n = Clamp(n, 0, GetLength());
    return CString(m_s.substr(0, static_cast<size_t>(n)));
}

CString CString::Right(int n) const {
    n = Clamp(n, 0, GetLength());
    return CString(m_s.substr(m_s.size() - static_cast<size_t>(n)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int n) const {
    // first is clamped before n because n's upper bound depends on it; substr would throw for a
    // start past the end. On "hello", Mid(3, 10) cuts n to 2 and returns "lo".
    first = Clamp(first, 0, GetLength());
    n = Clamp(n, 0, GetLength() - first);
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(n)));
}

CString CString::SpanIncluding(const char* set) const {
    size_t n = std::strspn(m_s.c_str(), set ? set : "");
    return CString(m_s.substr(0, n));
}

CString CString::SpanExcluding(const char* set) const {
    size_t n = std::strcspn(m_s.c_str(), set ? set : "");
    return CString(m_s.substr(0, n));
}

// start is the caller's cursor, and -1 afterwards means no token was left. Runs of separators are
// skipped, so no empty token comes out: "a,,b" split at "," gives "a" with start 2, then "b" with
// start 5, and the third call sets -1.
CString CString::Tokenize(const char* tokens, int& start) const {
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    const char* set = tokens ? tokens : "";
    size_t from = static_cast<size_t>(start);
    from += std::strspn(m_s.c_str() + from, set);
    if (from >= m_s.size()) {
        start = -1;
        return CString();
    }
    size_t len = std::strcspn(m_s.c_str() + from, set);
    start = static_cast<int>(from + len + 1);
    return CString(m_s.substr(from, len));
}

int CString::Find(char c, int start) const {
    if (start < 0 || start >= GetLength()) return -1;
    size_t p = m_s.find(c, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* sub, int start) const {
    // Unlike the character search, start may equal the length here, where an empty sub is still
    // found.
    if (!sub || start < 0 || start > GetLength()) return -1;
    size_t p = m_s.find(sub, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const {
    size_t p = m_s.rfind(c);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const {
    size_t p = m_s.find_first_of(set ? set : "");
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

CString& CString::MakeUpper() {
    // Only ASCII letters change, whatever the locale, so the bytes of multi-byte characters stay
    // intact.
    for (auto& c : m_s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return *this;
}

CString& CString::MakeLower() {
    for (auto& c : m_s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

int CString::Replace(char from, char to) {
    int n = 0;
    for (auto& c : m_s)
        if (c == from) { c = to; ++n; }
    return n;
}

int CString::Replace(const char* from, const char* to) {
    // An empty pattern matches everywhere without using up text, so the loop below would not end.
    if (!from || !*from) return 0;
    // The copies keep both texts valid even if an argument points into m_s, which the loop
    // rewrites.
    std::string f(from), t(to ? to : "");
    int n = 0;
    size_t p = 0;
    while ((p = m_s.find(f, p)) != std::string::npos) {
        m_s.replace(p, f.size(), t);
        // Continues behind the inserted text so that it is not searched again: replacing "a" by
        // "aa" in "aba" gives "aabaa" and returns 2.
        p += t.size();
        ++n;
    }
    return n;
}

int CString::Remove(char c) {
    size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), c), m_s.end());
    return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, char c) {
    index = Clamp(index, 0, GetLength());
    m_s.insert(static_cast<size_t>(index), 1, c);
    return GetLength();
}

int CString::Insert(int index, const char* s) {
    index = Clamp(index, 0, GetLength());
    if (s) m_s.insert(static_cast<size_t>(index), s);
    return GetLength();
}

int CString::Delete(int index, int count) {
    if (index < 0) index = 0;
    if (count > 0 && index < GetLength())
        m_s.erase(static_cast<size_t>(index), static_cast<size_t>(std::min(count, GetLength() - index)));
    return GetLength();
}

CString& CString::TrimLeft() {
    size_t i = 0;
    while (i < m_s.size() && IsSpace(m_s[i])) ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(char c) {
    size_t i = 0;
    while (i < m_s.size() && m_s[i] == c) ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(const char* set) {
    size_t i = m_s.find_first_not_of(set ? set : "");
    // npos means that no character lies outside the set, so the whole text goes.
    m_s.erase(0, i == std::string::npos ? m_s.size() : i);
    return *this;
}

CString& CString::TrimRight() {
    while (!m_s.empty() && IsSpace(m_s.back())) m_s.pop_back();
    return *this;
}

CString& CString::TrimRight(char c) {
    while (!m_s.empty() && m_s.back() == c) m_s.pop_back();
    return *this;
}

CString& CString::TrimRight(const char* set) {
    size_t i = m_s.find_last_not_of(set ? set : "");
    // i is the last character to keep; with none, erasing from 0 empties the text.
    m_s.erase(i == std::string::npos ? 0 : i + 1);
    return *this;
}

void CString::Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::FormatV(const char* fmt, va_list args) {
    m_s.clear();
    AppendFormatV(fmt, args);
}

void CString::AppendFormat(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    AppendFormatV(fmt, args);
    va_end(args);
}

void CString::AppendFormatV(const char* fmt, va_list args) {
    if (!fmt) return;
    char small[256];
    va_list copy;
    // vsnprintf uses up the list it is given, so the measuring pass works on a copy and args stays
    // fresh for the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return;
    // n leaves out the terminator: 255 characters still fit in small, while 256 need the vector of
    // 257.
    if (static_cast<size_t>(n) < sizeof small) {
        m_s.append(small, static_cast<size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, args);
    m_s.append(big.data(), static_cast<size_t>(n));
}

BOOL CString::LoadString(UINT id) {
    m_s.clear();
    if (!g_loader) return FALSE;
    // The loader fills a separate string, so whatever it wrote before failing is dropped and this
    // string stays empty.
    CString out;
    if (!g_loader(id, out)) return FALSE;
    *this = out;
    return TRUE;
}
