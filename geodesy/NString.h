// CNString and CNCString: the library's own byte strings with a capacity rule, a cached length,
// tokens, escaped dumps and (CNCString) a search cursor over delimiter sets and quoted arguments.
#pragma once

#include "PlatformCore.h"

#include <cstdarg>
#include <type_traits>

class CNString {
public:
    // An int of -1 converts to this same value, so callers may pass either one to mean the whole
    // text.
    static constexpr unsigned int m_NSMAX = 0xFFFFFFFFu;  // "all of a text" wherever a count is taken
    static constexpr unsigned int m_NSBASE = 31;
    static constexpr unsigned int m_NSSTEP = 128;
    // One flag serves the whole program, so switching it for a single comparison changes the
    // others too until it is set back.
    static int m_bCase;  // nonzero: comparisons are case-sensitive

    static int Case() { return m_bCase; }
    static void Case(int bCase) { m_bCase = bCase; }

    CNString(const char* text = "", unsigned int count = m_NSMAX);
    // Gives an int count an exact match; without it a call such as CNString(text, 2) would be
    // ambiguous between the unsigned count and the char stop. A count of -1 becomes 0xFFFFFFFF,
    // which is m_NSMAX.
    CNString(const char* text, int count) : CNString(text, static_cast<unsigned int>(count)) {}
    // The characters before the stop character, '*', CR, LF or the end.
    CNString(const char* text, char stop);
    // With its defaults this is also the copy constructor, so a plain copy and a substring take
    // the same path.
    CNString(const CNString& src, unsigned int start = 0, unsigned int count = m_NSMAX);
    CNString(unsigned int count, char c);
    // Explicit, so that a lone char does not silently turn into a string where a CNString is
    // expected.
    explicit CNString(char c);
    virtual ~CNString();

    CNString& operator=(const CNString& src);
    CNString& operator=(const char* text);

    // Appending
    CNString& Append(const CNString& src, unsigned int start = 0, unsigned int count = m_NSMAX);
    CNString& Append(const char* text, unsigned int count = m_NSMAX);
    CNString& Append(unsigned int count, char c);
    CNString& Append(char c) { return Append(1u, c); }
    CNString& operator<<(const char* text) { return Append(text); }
    CNString& operator<<(char c) { return Append(c); }
    CNString& operator<<(const CNString& s) { return Append(s); }
    CNString& operator+=(const char* text) { return Append(text); }
    CNString& operator+=(char c) { return Append(c); }
    CNString& operator+=(const CNString& s) { return Append(s); }

    // Inspection and comparison
    unsigned int uSize() const;
    int Size() const { return static_cast<int>(uSize()); }
    BOOL IsEmpty() const { return uSize() == 0; }
    unsigned int uCapacity() const { return m_uCapacity; }
    const char* Str(unsigned int i = 0) const;
    char* Str(unsigned int i = 0);
    char operator[](unsigned int i) const;
    BOOL bHasAlpha() const;
    BOOL CompareStr(const CNString& other) const;
    BOOL CompareStr(const char* text) const;
    BOOL CompareStr(const char* text, int start, int count) const;
    int Find(char c, unsigned int start = 0) const;
    int Find(const char* text, unsigned int start = 0) const;
    // Only the pointer is handed on, without a length, so a zero byte inside the searched text
    // ends it there.
    int Find(const CNString& text, unsigned int start = 0) const { return Find(text.Str(), start); }

    // Editing
    CNString& Clr();
    CNString& Reset();
    CNString& Fix(unsigned int n);
    CNString& MakeUpper();
    CNString& TrimString();
    CNString& WhiteSpace();
    CNString& Focus();
    CNString& Binary(const unsigned char* bytes, unsigned int length);

    CNString Reverse() const;
    CNString Token(int index, const CNString& delimiters) const;

    // Replaces the text with the formatted result; 0xFFFFFFFF (text unchanged) beyond 8191 characters.
    unsigned int Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The constraint keeps plain char formats out. Without it a literal format with arguments
    // would choose this template, because deduced parameters rank above an ellipsis, and
    // format.Str() would not compile. The arguments end up in C varargs, so pass plain values such
    // as int, double or const char*, and a string object as its Str().
    template <class S, class... Args>
        requires std::is_base_of_v<CNString, S>
    unsigned int Printf(const S& format, Args... args) {
        return CallPrintf(format.Str(), args...);
    }
    // The caller runs va_start and va_end around this call and should not read further arguments
    // from args afterwards.
    unsigned int vPrintf(const char* format, va_list args);

protected:
    void Resize(unsigned int n);
    void SetText(const char* text, unsigned int n);
    // Needed after the buffer is written directly, since a nonzero cached length would otherwise
    // be taken as current.
    void ClearCachedLength() { m_uLength = 0; }

    char* m_pBuffer = nullptr;
    unsigned int m_uCapacity = 0;
    // An empty text has length 0 as well, so it cannot be told from an uncached one and is counted
    // again, which ends at the first byte. Mutable, so that const members can fill the cache.
    mutable unsigned int m_uLength = 0;  // 0: count again

private:
    // A va_list can be started only in a function with an ellipsis, which the Printf template
    // lacks; this is its way across.
    unsigned int CallPrintf(const char* format, ...);
};

BOOL operator==(const CNString& s, const char* text);

// The cursor (delimiters, offset and mode) lives in the object beside the text, so two interleaved
// scans of one text need two objects.
class CNCString : public CNString {
public:
    enum SEARCH_MODE { SEARCH_EACH = 0, SEARCH_SKIPRUNS = 1 };

    CNCString(const char* text = "", unsigned int count = m_NSMAX) : CNString(text, count) {}
    CNCString(const char* text, int count) : CNString(text, count) {}
    CNCString(const char* text, char stop) : CNString(text, stop) {}
    // Copies the text alone: the delimiters, offset, mode and scratch pointer take their member
    // defaults. The copy therefore starts at offset 0 in SEARCH_EACH, and the two objects do not
    // share a scratch buffer.
    CNCString(const CNCString& src, unsigned int start = 0, unsigned int count = m_NSMAX)
        : CNString(src, start, count) {}
    CNCString(unsigned int count, char c) : CNString(count, c) {}
    explicit CNCString(char c) : CNString(c) {}
    ~CNCString() override;

    CNCString& operator=(const char* text);
    CNCString& operator=(const CNCString& src);
    CNCString& operator=(const CNString& src);

    // Hides the base Reset, which is not virtual; a call through a CNString reference runs the
    // base version instead.
    CNCString& Reset();

    // Leaves the offset and delimiters alone, so the mode can change in mid-scan. The int is
    // stored without a range check.
    void SearchMode(int mode) { m_eMode = static_cast<SEARCH_MODE>(mode); }
    int GetSearchOffset() const { return m_nOffset; }
    void SearchTokens(const char* delimiters, int offset = 0, int mode = SEARCH_EACH);
    int Search(CNCString* field, int bAtEnd = 0);
    const char* Search(int bAtEnd = 0);
    int SearchQuotes(CNCString* argument, int bAtEnd = 0, int bDecode = 1);
    const char* SearchQuotes(int bAtEnd, int bDecode);
    CNCString GetSearchRest() const;

    // Backslash escapes of the whole text decoded into the scratch.
    const unsigned char* ASCII(int* count);
    const char* ASCII();

    using CNString::Str;
    const char* Str(unsigned int i, unsigned int n);
    // Repeated here because declaring the char& form below hides the operators of the base class.
    char operator[](unsigned int i) const { return CNString::operator[](i); }
    char& operator[](unsigned int i);
    CNCString& Prune();

private:
    char* ReplaceScratch(const char* bytes, size_t n);
    bool IsToken(char c) const;
    unsigned int QuotedArgument(bool decode, std::string& out) const;

    CNString m_Tokens;
    int m_nOffset = 0;
    SEARCH_MODE m_eMode = SEARCH_EACH;
    char* m_pScratch = nullptr;
};
