/*
 * Implements a growable byte string and a derived string that adds a search cursor and a scratch
 * buffer. SetText and Append copy their source before Resize, because it may point into the buffer
 * that Resize moves; the length and terminator are set afterwards. For field searches,
 * SearchTokens sets the delimiters, mode and start offset, and each successful Search then moves
 * the offset on. Methods that return scratch pointers replace the previous scratch, so such a
 * pointer lasts only until the next replacement, an assignment or the object's destruction.
 */
#include "NString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Shared by all strings: nonzero makes CompareStr case-sensitive. Find does not consult it and
// compares exact bytes.
int CNString::m_bCase = 1;

namespace {
// C-locale classification of the byte taken as unsigned; bytes 0x80 and above belong to no class.
bool IsSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
bool IsAlpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsPrint(unsigned char c) { return c >= 0x20 && c <= 0x7E; }
bool IsGraph(unsigned char c) { return c >= 0x21 && c <= 0x7E; }
unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// Both sides must hold at least n bytes; the callers compare lengths first. Without case
// sensitivity only A to Z are folded, so bytes from 0x80 up must match exactly.
bool SameChars(const char* a, const char* b, size_t n, bool caseSensitive) {
    if (caseSensitive) return std::memcmp(a, b, n) == 0;
    for (size_t i = 0; i < n; ++i)
        if (Lower(static_cast<unsigned char>(a[i])) != Lower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two hexadecimal digits as one byte; anything else gives 0.
unsigned char HexTextToBytes(const char* text, size_t n) {
    if (n != 2) return 0;
    int hi = HexValue(text[0]);
    int lo = HexValue(text[1]);
    if (hi < 0 || lo < 0) return 0;
    // For example, "4A" gives 4 * 16 + 10 = 74.
    return static_cast<unsigned char>(hi * 16 + lo);
}

// Decodes backslash escapes of text[from, n) into out. With stopAtQuote an unescaped double quote
// ends the scan and is consumed. Returns the number of characters consumed.
size_t DecodeEscapes(const char* text, size_t from, size_t n, bool stopAtQuote, std::string& out) {
    size_t i = from;
    while (i < n) {
        char c = text[i];
        // An escaped quote does not reach this test, because its backslash consumes both
        // characters further down.
        if (stopAtQuote && c == '"') return i + 1 - from;
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= n) {  // a lone trailing backslash produces nothing
            ++i;
            continue;
        }
        char e = text[i + 1];
        i += 2;
        switch (e) {
            case '"': out += '\x22'; break;
            case '\\': out += '\x5C'; break;
            case 'a': out += '\x07'; break;
            case 'b': out += '\x08'; break;
            case 'f': out += '\x0C'; break;
            case 'n': out += '\x0A'; break;
            case 'r': out += '\x0D'; break;
            case 't': out += '\x09'; break;
            case 'v': out += '\x0B'; break;
            case 'x': {
                // Up to two characters are taken whether or not they are hexadecimal: "\xZZ!"
                // yields a zero byte followed by "!", and a single digit at the end of the text
                // also yields zero.
                size_t take = n - i < 2 ? n - i : 2;
                out += static_cast<char>(HexTextToBytes(text + i, take));
                i += take;
                break;
            }
            default: break;  // unknown escapes are dropped with their backslash
        }
    }
    return i - from;
}

std::string ParseEscapedString(const char* text, size_t n) {
    std::string out;
    DecodeEscapes(text, 0, n, false, out);
    return out;
}

// Rounds a length up to the base capacity plus whole steps. One byte over the base gives (1 +
// m_NSSTEP - 1) / m_NSSTEP = 1 step.
unsigned int CapacityFor(unsigned int n) {
    if (n <= CNString::m_NSBASE) return CNString::m_NSBASE;
    // The 64-bit arithmetic keeps the rounding from wrapping for lengths near the 32-bit limit.
    unsigned long long k = (static_cast<unsigned long long>(n) - CNString::m_NSBASE + CNString::m_NSSTEP - 1) /
                           CNString::m_NSSTEP;
    unsigned long long cap = CNString::m_NSBASE + CNString::m_NSSTEP * k;
    return cap > 0xFFFFFFFEull ? 0xFFFFFFFEu : static_cast<unsigned int>(cap);
}
}  // namespace

// ------------------------------------------------------------------ CNString

CNString::CNString(const char* text, unsigned int count) {
    // Gives even a null text an allocated, terminated buffer, which Clr and the comparisons
    // dereference without checking.
    Resize(0);
    if (text) Append(text, count);
}

// Takes the text up to the stop character, an asterisk, a line end or the terminator, whichever
// comes first. With stop ',' both "GGA,1" and "GGA*47" give "GGA".
CNString::CNString(const char* text, char stop) {
    Resize(0);
    if (!text) return;
    unsigned int n = 0;
    while (text[n] && text[n] != stop && text[n] != '*' && text[n] != '\r' && text[n] != '\n') ++n;
    SetText(text, n);
}

CNString::CNString(const CNString& src, unsigned int start, unsigned int count) {
    Resize(0);
    Append(src, start, count);
}

CNString::CNString(unsigned int count, char c) {
    Resize(0);
    Append(count, c);
}

CNString::CNString(char c) {
    Resize(0);
    Append(c);
}

CNString::~CNString() { std::free(m_pBuffer); }

CNString& CNString::operator=(const CNString& src) {
    if (this != &src) SetText(src.Str(), src.uSize());
    return *this;
}

CNString& CNString::operator=(const char* text) {
    if (!text) text = "";
    SetText(text, static_cast<unsigned int>(std::strlen(text)));
    return *this;
}

// Fits the capacity to n but does not set the length to n. It may move the buffer, so pointers
// into it must not be used afterwards. m_NSMAX is ignored as a size, and running out of memory
// aborts the program.
void CNString::Resize(unsigned int n) {
    if (n == m_NSMAX) return;
    unsigned int cap = CapacityFor(n);
    if (m_pBuffer && cap == m_uCapacity) return;
    bool fresh = m_pBuffer == nullptr;
    char* p = static_cast<char*>(std::realloc(m_pBuffer, static_cast<size_t>(cap) + 1));
    if (!p) std::abort();
    m_pBuffer = p;
    // uSize measures the buffer while the length is zero, so a new one must start out terminated.
    if (fresh) m_pBuffer[0] = 0;
    m_uCapacity = cap;
    // One byte beyond the capacity is allocated for this terminator. When shrinking, it ends the
    // cut text and the length is clipped to match.
    m_pBuffer[cap] = 0;
    if (m_uLength > cap) m_uLength = cap;
}

// Sets the text to n bytes (which may lie inside this string's own buffer).
void CNString::SetText(const char* text, unsigned int n) {
    // The count is trusted for a non-null text, so n bytes must be readable and zero bytes among
    // them are kept. A null text gives an empty string whatever n is.
    std::string copy(text ? text : "", text ? n : 0);
    Resize(static_cast<unsigned int>(copy.size()));
    std::memcpy(m_pBuffer, copy.data(), copy.size());
    m_pBuffer[copy.size()] = 0;
    m_uLength = static_cast<unsigned int>(copy.size());
}

CNString& CNString::Append(const CNString& src, unsigned int start, unsigned int count) {
    unsigned int srcLen = src.uSize();
    // A start equal to the length passes this test but leaves nothing to append; testing first
    // keeps the subtraction below from wrapping.
    if (start > srcLen) return *this;
    unsigned int n = srcLen - start < count ? srcLen - start : count;
    if (n == 0) return *this;
    std::string copy(src.Str(start), n);  // src may be this string
    return Append(copy.c_str(), n);
}

CNString& CNString::Append(const char* text, unsigned int count) {
    if (!text) return *this;
    // The text is measured before count is applied, so it must be zero-terminated even when only a
    // part is wanted.
    size_t available = std::strlen(text);
    size_t n = available < count ? available : count;
    if (n == 0) return *this;
    unsigned int len = uSize();
    // A result too long for the 32-bit length leaves the string unchanged.
    if (static_cast<unsigned long long>(len) + n > 0xFFFFFFFEull) return *this;
    std::string copy(text, n);  // text may lie inside the buffer that Resize moves
    Resize(len + static_cast<unsigned int>(n));
    std::memcpy(m_pBuffer + len, copy.data(), n);
    m_uLength = len + static_cast<unsigned int>(n);
    m_pBuffer[m_uLength] = 0;
    return *this;
}

CNString& CNString::Append(unsigned int count, char c) {
    unsigned int len = uSize();
    if (count == 0 || static_cast<unsigned long long>(len) + count > 0xFFFFFFFEull) return *this;
    Resize(len + count);
    std::memset(m_pBuffer + len, c, count);
    m_uLength = len + count;
    m_pBuffer[m_uLength] = 0;
    return *this;
}

unsigned int CNString::uSize() const {
    // Zero doubles as "not known", so the length is measured again from the buffer. For a string
    // that is really empty this costs one byte read per call.
    if (m_uLength == 0 && m_pBuffer) m_uLength = static_cast<unsigned int>(std::strlen(m_pBuffer));
    return m_uLength;
}

const char* CNString::Str(unsigned int i) const {
    // An index equal to the length is allowed and points at the terminator; beyond it the result
    // is null.
    if (i > uSize()) return nullptr;
    return m_pBuffer + i;
}

char* CNString::Str(unsigned int i) {
    if (i > uSize()) return nullptr;
    return m_pBuffer + i;
}

// An index out of range reads the first character, which is the terminator in an empty string.
char CNString::operator[](unsigned int i) const { return i < uSize() ? m_pBuffer[i] : m_pBuffer[0]; }

BOOL CNString::bHasAlpha() const {
    unsigned int n = uSize();
    for (unsigned int i = 0; i < n; ++i)
        if (IsAlpha(static_cast<unsigned char>(m_pBuffer[i]))) return TRUE;
    return FALSE;
}

BOOL CNString::CompareStr(const CNString& other) const {
    unsigned int n = uSize();
    if (n != other.uSize()) return FALSE;
    return SameChars(m_pBuffer, other.m_pBuffer, n, m_bCase != 0) ? TRUE : FALSE;
}

BOOL CNString::CompareStr(const char* text) const {
    if (!text) return FALSE;
    size_t n = std::strlen(text);
    if (n != uSize()) return FALSE;
    return SameChars(m_pBuffer, text, n, m_bCase != 0) ? TRUE : FALSE;
}

// Tests whether text, or its first count characters, stands at position start; what follows in
// this string is not compared. "ABCDEF" matches "CDX" with start 2 and count 2.
BOOL CNString::CompareStr(const char* text, int start, int count) const {
    if (!text) return FALSE;
    unsigned int len = uSize();
    size_t textLen = std::strlen(text);
    // An empty string matches only an empty text, whatever start and count are.
    if (len == 0) return textLen == 0 ? TRUE : FALSE;
    if (textLen == 0) return FALSE;
    if (start < 0 || static_cast<unsigned int>(start) > len) return FALSE;
    // A count of zero or less means the whole text.
    size_t n = count <= 0 ? textLen : static_cast<size_t>(count);
    if (n > textLen) return FALSE;
    if (static_cast<size_t>(start) + n > len) return FALSE;
    return SameChars(m_pBuffer + start, text, n, m_bCase != 0) ? TRUE : FALSE;
}

BOOL operator==(const CNString& s, const char* text) { return s.CompareStr(text); }

int CNString::Find(char c, unsigned int start) const {
    unsigned int n = uSize();
    for (unsigned int i = start; i < n; ++i)
        if (m_pBuffer[i] == c) return static_cast<int>(i);
    return -1;
}

int CNString::Find(const char* text, unsigned int start) const {
    if (!text) return -1;
    size_t len = uSize();
    size_t tlen = std::strlen(text);
    // start is checked against the length before the subtraction, which would otherwise wrap. An
    // empty text passes and is found at start itself.
    if (tlen > len || start > len || len - start < tlen) return -1;
    for (size_t i = start; i + tlen <= len; ++i)
        if (std::memcmp(m_pBuffer + i, text, tlen) == 0) return static_cast<int>(i);
    return -1;
}

CNString& CNString::Clr() {
    // Emptying comes before Resize, which then returns the buffer to the base capacity.
    m_pBuffer[0] = 0;
    m_uLength = 0;
    Resize(0);
    return *this;
}

CNString& CNString::Reset() { return Clr(); }

// Forces the length to n by padding with spaces or cutting the end: "abc" becomes "abc  " for 5
// and "ab" for 2. m_NSMAX leaves the text alone.
CNString& CNString::Fix(unsigned int n) {
    unsigned int len = uSize();
    if (n == m_NSMAX) return *this;
    if (n > len) return Append(n - len, ' ');
    // The cut is made before Resize, so the smaller buffer still holds the whole remaining text.
    m_pBuffer[n] = 0;
    m_uLength = n;
    Resize(n);
    return *this;
}

CNString& CNString::MakeUpper() {
    unsigned int n = uSize();
    for (unsigned int i = 0; i < n; ++i)
        if (m_pBuffer[i] >= 'a' && m_pBuffer[i] <= 'z') m_pBuffer[i] = static_cast<char>(m_pBuffer[i] - 32);
    return *this;
}

CNString& CNString::TrimString() {
    unsigned int n = uSize();
    unsigned int b = 0;
    while (b < n && IsSpace(static_cast<unsigned char>(m_pBuffer[b]))) ++b;
    // The end stops at b, so a text of nothing but blanks gives e - b = 0 and becomes empty.
    unsigned int e = n;
    while (e > b && IsSpace(static_cast<unsigned char>(m_pBuffer[e - 1]))) --e;
    SetText(m_pBuffer + b, e - b);
    return *this;
}

// Replaces each run of blanks, tabs and line ends by one space. Runs at the ends leave a space
// too: " a\t\n b " becomes " a b ".
CNString& CNString::WhiteSpace() {
    unsigned int n = uSize();
    std::string out;
    out.reserve(n);
    bool inRun = false;
    for (unsigned int i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(m_pBuffer[i]);
        if (IsSpace(c)) {
            if (!inRun) out += ' ';
            inRun = true;
        } else {
            out += static_cast<char>(c);
            inRun = false;
        }
    }
    SetText(out.data(), static_cast<unsigned int>(out.size()));
    return *this;
}

// Collapsing first leaves at most one space at either end for trimming; " a\t\n b " ends up as "A
// B".
CNString& CNString::Focus() { return WhiteSpace().TrimString().MakeUpper(); }

// Appends the bytes in printable form, with escapes for control and non-ASCII bytes. Existing text
// stays in front, and null bytes change nothing.
CNString& CNString::Binary(const unsigned char* bytes, unsigned int length) {
    if (!bytes) return *this;
    // A length of zero asks for measuring, so bytes must then be zero-terminated. Data containing
    // zero bytes needs an explicit length.
    if (length == 0) length = static_cast<unsigned int>(std::strlen(reinterpret_cast<const char*>(bytes)));
    if (length < 1) return *this;
    std::string out;
    out.reserve(length);
    static const char kEscapes[] = "abtnvfr";  // 0x07 .. 0x0D
    for (unsigned int i = 0; i < length; ++i) {
        unsigned char c = bytes[i];
        if (c == '"') {
            out += "\\\"";
        } else if (IsPrint(c)) {
            out += static_cast<char>(c);
        } else if (c >= 0x07 && c <= 0x0D) {
            out += '\\';
            // A line feed, 0x0A, picks index 3, the letter n.
            out += kEscapes[c - 0x07];
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return Append(out.c_str());
}

CNString CNString::Reverse() const {
    unsigned int n = uSize();
    std::string out(m_pBuffer, n);
    return CNString(std::string(out.rbegin(), out.rend()).c_str());
}

// Returns the token with the given zero-based index. Neighbouring delimiters count as one, so
// tokens are not empty: index 1 of "a,,b" is "b". An index without a token gives an empty string.
CNString CNString::Token(int index, const CNString& delimiters) const {
    unsigned int n = uSize();
    unsigned int dn = delimiters.uSize();
    auto isDelim = [&](char c) { return std::memchr(delimiters.Str(), c, dn) != nullptr; };
    int k = 0;
    unsigned int i = 0;
    while (i < n) {
        while (i < n && isDelim(m_pBuffer[i])) ++i;
        if (i >= n) break;
        unsigned int b = i;
        while (i < n && !isDelim(m_pBuffer[i])) ++i;
        if (k == index) return CNString(m_pBuffer + b, i - b);
        ++k;
    }
    return CNString();
}

unsigned int CNString::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    unsigned int r = vPrintf(format, args);
    va_end(args);
    return r;
}

unsigned int CNString::CallPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    unsigned int r = vPrintf(format, args);
    va_end(args);
    return r;
}

// Formats into a separate buffer and replaces the text only on success, so arguments may point
// into this string. A failure, or a result above 8191 characters, returns 0xFFFFFFFF and leaves
// the text as it was.
unsigned int CNString::vPrintf(const char* format, va_list args) {
    if (!format) return 0xFFFFFFFFu;
    size_t percents = 0;
    for (const char* p = format; *p; ++p)
        if (*p == '%') ++percents;
    // First guess of 256 characters per percent sign: "%d %d" gives 5 + 512 = 517. A longer result
    // is formatted once more at the full limit.
    size_t first = std::strlen(format) + 256 * percents;
    if (first > 8191) first = 8191;
    std::vector<char> buf(first + 1);
    va_list copy;
    // vsnprintf uses up its argument list, so each attempt works on a fresh copy.
    va_copy(copy, args);
    int n = std::vsnprintf(buf.data(), buf.size(), format, copy);
    va_end(copy);
    if (n < 0) return 0xFFFFFFFFu;
    if (static_cast<size_t>(n) + 1 > buf.size()) {
        buf.assign(8192, 0);
        va_copy(copy, args);
        n = std::vsnprintf(buf.data(), buf.size(), format, copy);
        va_end(copy);
        if (n < 0 || n > 8191) return 0xFFFFFFFFu;
    }
    SetText(buf.data(), static_cast<unsigned int>(n));
    return static_cast<unsigned int>(n);
}

// ------------------------------------------------------------------ CNCString

CNCString::~CNCString() { std::free(m_pScratch); }

CNCString& CNCString::operator=(const char* text) {
    CNString::operator=(text);
    // The scratch is freed only after the copy, so text may be a pointer that Search or Str
    // returned from this object. Delimiters and search mode are kept.
    ReplaceScratch(nullptr, 0);
    m_nOffset = 0;
    return *this;
}

CNCString& CNCString::operator=(const CNCString& src) {
    if (this == &src) return *this;
    return operator=(static_cast<const CNString&>(src));
}

CNCString& CNCString::operator=(const CNString& src) {
    // Assigning the string to itself through this overload keeps the text but still rewinds the
    // search and drops the scratch.
    if (this != &src) CNString::operator=(src);
    ReplaceScratch(nullptr, 0);
    m_nOffset = 0;
    return *this;
}

CNCString& CNCString::Reset() {
    CNString::Reset();
    // Only the text and the offset are reset; delimiters, mode and scratch stay.
    m_nOffset = 0;
    return *this;
}

// Frees the old scratch before copying, so bytes must not point into it. A null source just frees
// it. The zero-filled extra byte terminates the new text.
char* CNCString::ReplaceScratch(const char* bytes, size_t n) {
    std::free(m_pScratch);
    m_pScratch = nullptr;
    if (!bytes) return nullptr;
    m_pScratch = static_cast<char*>(std::calloc(n + 1, 1));
    if (!m_pScratch) std::abort();
    std::memcpy(m_pScratch, bytes, n);
    return m_pScratch;
}

bool CNCString::IsToken(char c) const { return std::memchr(m_Tokens.Str(), c, m_Tokens.uSize()) != nullptr; }

void CNCString::SearchTokens(const char* delimiters, int offset, int mode) {
    m_eMode = static_cast<SEARCH_MODE>(mode);
    // Without delimiters only the mode changes, so a running search can switch modes at its
    // present position.
    if (delimiters) {
        m_Tokens = delimiters;
        m_nOffset = offset;
    }
}

// Fetches the next field and returns 0 when none is left, unless bAtEnd asks for empty fields past
// the end. field is emptied first, so it must be a different object from this one.
int CNCString::Search(CNCString* field, int bAtEnd) {
    if (field) field->CNCString::operator=("");
    long long n = uSize();
    long long o = m_nOffset;
    if (o >= n) {
        // An offset exactly at the end, just after a delimiter, means one last empty field. For
        // "a,b," the offset goes 0, 2, 4; this branch then reports the empty field and moves to 5,
        // where the search ends.
        if (o > 0 && o <= n && IsToken(m_pBuffer[o - 1])) {
            m_nOffset = static_cast<int>(o + 1);
            return 1;
        }
        if (!bAtEnd) return 0;
    }
    if (m_eMode == SEARCH_SKIPRUNS) {
        if (o >= n) {
            m_nOffset = static_cast<int>(o + 1);
            return 1;
        }
        while (o < n && IsToken(m_pBuffer[o])) ++o;
    }
    long long i = o;
    while (i < n && !IsToken(m_pBuffer[i])) ++i;
    if (field && i > o) field->Append(m_pBuffer + o, static_cast<unsigned int>(i - o));
    // Steps over the delimiter. After a field that runs to the end, the offset becomes the length
    // plus one, which tells this case from a trailing delimiter.
    m_nOffset = static_cast<int>(i + 1);
    return 1;
}

const char* CNCString::Search(int bAtEnd) {
    CNCString field;
    if (!Search(&field, bAtEnd)) {
        ReplaceScratch(nullptr, 0);
        return nullptr;
    }
    // An empty field comes back as an empty text, so null means only that the search is over.
    return ReplaceScratch(field.Str(), field.uSize());
}

// Collects the next quoted argument from the search offset; returns the characters consumed.
unsigned int CNCString::QuotedArgument(bool decode, std::string& out) const {
    size_t n = uSize();
    size_t o = static_cast<size_t>(m_nOffset);
    size_t i = o;
    while (i < n && !IsGraph(static_cast<unsigned char>(m_pBuffer[i]))) ++i;
    // Only blanks and other invisible bytes are skipped. At any other character the scan stops in
    // front of it with an empty argument.
    if (i >= n || m_pBuffer[i] != '"') return static_cast<unsigned int>(i - o);
    ++i;  // the opening quote
    // Counts the skipped bytes, both quotes and the content: for a space followed by "ab" in
    // quotes, 2 + 3 = 5.
    if (decode) return static_cast<unsigned int>(i - o + DecodeEscapes(m_pBuffer, i, n, true, out));
    while (i < n) {
        char c = m_pBuffer[i];
        if (c == '"') return static_cast<unsigned int>(i + 1 - o);
        // Without decoding, an escaped quote is kept with its backslash and does not end the
        // argument.
        if (c == '\\' && i + 1 < n && m_pBuffer[i + 1] == '"') {
            out += "\\\"";
            i += 2;
            continue;
        }
        out += c;
        ++i;
    }
    return static_cast<unsigned int>(i - o);
}

int CNCString::SearchQuotes(CNCString* argument, int bAtEnd, int bDecode) {
    long long n = uSize();
    std::string out;
    // At the end, bAtEnd chooses between returning 0 with argument untouched and returning 1 with
    // it emptied.
    if (m_nOffset >= n) {
        if (!bAtEnd) return 0;
    } else {
        m_nOffset += static_cast<int>(QuotedArgument(bDecode != 0, out));
    }
    if (argument) {
        *argument = "";
        argument->Append(out.c_str(), static_cast<unsigned int>(out.size()));
    }
    return 1;
}

const char* CNCString::SearchQuotes(int bAtEnd, int bDecode) {
    long long n = uSize();
    std::string out;
    if (m_nOffset >= n) {
        if (!bAtEnd) {
            ReplaceScratch(nullptr, 0);
            return nullptr;
        }
    } else {
        m_nOffset += static_cast<int>(QuotedArgument(bDecode != 0, out));
    }
    return ReplaceScratch(out.data(), out.size());
}

CNCString CNCString::GetSearchRest() const {
    unsigned int n = uSize();
    unsigned int o = m_nOffset < 0 ? 0u : static_cast<unsigned int>(m_nOffset);
    // After the last field the offset can be one past the length; clamping makes the rest empty.
    if (o > n) o = n;
    return CNCString(m_pBuffer + o, n - o);
}

const unsigned char* CNCString::ASCII(int* count) {
    unsigned int n = uSize();
    std::string bytes = ParseEscapedString(m_pBuffer, n);
    // The decoded bytes may include zeros, so the caller needs this count to find their end.
    if (count) *count = static_cast<int>(bytes.size());
    // The scratch is as big as the text plus one byte and zero-filled; decoding never grows the text.
    std::free(m_pScratch);
    m_pScratch = static_cast<char*>(std::calloc(static_cast<size_t>(n) + 1, 1));
    if (!m_pScratch) std::abort();
    std::memcpy(m_pScratch, bytes.data(), bytes.size());
    return reinterpret_cast<const unsigned char*>(m_pScratch);
}

const char* CNCString::ASCII() {
    std::string bytes;
    DecodeEscapes(m_pBuffer, 0, uSize(), false, bytes);
    return ReplaceScratch(bytes.data(), bytes.size());
}

const char* CNCString::Str(unsigned int i, unsigned int n) {
    unsigned int len = uSize();
    if (i > len) return nullptr;
    unsigned int take = len - i < n ? len - i : n;
    // Copied before ReplaceScratch; an i equal to the length gives an empty text, a larger one
    // null.
    std::string copy(m_pBuffer + i, take);
    return ReplaceScratch(copy.data(), copy.size());
}

char& CNCString::operator[](unsigned int i) {
    if (i >= uSize()) return m_pBuffer[0];
    // The caller may write a zero through the reference and so shorten the text, hence the cached
    // length is dropped first.
    ClearCachedLength();
    return m_pBuffer[i];
}

// Removes the first and last character, whatever they are: a quoted ab of length 4 keeps 2
// characters from index 1. Two or fewer leave an empty text, which also keeps n - 2 from wrapping.
CNCString& CNCString::Prune() {
    unsigned int n = uSize();
    if (n <= 2) {
        SetText("", 0);
        return *this;
    }
    SetText(m_pBuffer + 1, n - 2);
    return *this;
}
