// CString: a byte string in the ANSI code page (UTF-8 here), with the operations
// of the class library's string that the suite uses.
#pragma once

#include "Types.h"

#include <cstdarg>
#include <string>
#include <string_view>

// Wraps one std::string in a string class whose methods take int positions and C string pointers,
// so old-style text code runs on standard storage. Constructors and assignments fill the string,
// the extraction methods return new objects and leave the source as it was, and the editing
// methods change it in place. Code that writes through the raw buffer has to release it before
// relying on the length again. String-table text comes in through a loader function registered
// separately, and a hash functor lets the strings serve as keys in hashed containers.
class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    // A null pointer gives an empty string, because std::string must not be built from null. Bytes
    // after the first NUL are not taken.
    CString(const char* s) : m_s(s ? s : "") {}
    CString(const char* s, int n);
    // A repeat of zero or less gives an empty string; without the test, -1 would turn into a huge
    // size_t.
    CString(char c, int repeat = 1) : m_s(repeat > 0 ? static_cast<size_t>(repeat) : 0, c) {}
    CString(const std::string& s) : m_s(s) {}
    CString(std::string&& s) : m_s(std::move(s)) {}
    // Takes the view's full length, so NULs inside it are kept, unlike with the pointer
    // constructor.
    CString(std::string_view s) : m_s(s) {}

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
    CString& operator=(char c) { m_s.assign(1, c); return *this; }

    // Length and access
    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    // The index is not checked: it must lie between 0 and GetLength(), where the latter reads the
    // terminating NUL. A negative index becomes a huge size_t.
    char GetAt(int i) const { return m_s[static_cast<size_t>(i)]; }
    void SetAt(int i, char c) { m_s[static_cast<size_t>(i)] = c; }
    char operator[](int i) const { return m_s[static_cast<size_t>(i)]; }
    // The pointer belongs to this object and holds only until the string is changed or destroyed,
    // so don't keep one taken from a temporary.
    operator const char*() const { return m_s.c_str(); }
    const char* GetString() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }
    std::string& str() { return m_s; }

    // Raw buffer; ReleaseBuffer(-1) takes the length up to the first NUL.
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    // Concatenation
    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
    CString& operator+=(char c) { m_s += c; return *this; }
    // Copies exactly n bytes, NULs included, so s must have that many readable; a null s or an n
    // of 0 or less changes nothing.
    CString& Append(const char* s, int n) { if (s && n > 0) m_s.append(s, static_cast<size_t>(n)); return *this; }
    CString& AppendChar(char c) { m_s += c; return *this; }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
    friend CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
    friend CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }

    // Comparison
    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;
    int Collate(const char* s) const { return Compare(s); }
    int CollateNoCase(const char* s) const { return CompareNoCase(s); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    // Without the pointer overloads, comparing with a literal would be ambiguous between
    // converting the literal to CString and converting this object to a pointer.
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_s != b.m_s; }
    friend bool operator!=(const CString& a, const char* b) { return a.Compare(b) != 0; }
    friend bool operator!=(const char* a, const CString& b) { return b.Compare(a) != 0; }
    // Orders by unsigned byte value, so case counts: "Z" (90) sorts before "a" (97).
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }
    friend bool operator>(const CString& a, const CString& b) { return a.m_s > b.m_s; }
    friend bool operator<=(const CString& a, const CString& b) { return a.m_s <= b.m_s; }
    friend bool operator>=(const CString& a, const CString& b) { return a.m_s >= b.m_s; }

    // Extraction
    CString Left(int n) const;
    CString Right(int n) const;
    CString Mid(int first) const;
    CString Mid(int first, int n) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;
    // The string stays const; the position between calls lives in the caller's start, which is
    // passed by reference.
    CString Tokenize(const char* tokens, int& start) const;

    // Searching; -1 when absent
    int Find(char c, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char c) const;
    int FindOneOf(const char* set) const;

    // Editing
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    int Replace(char from, char to);
    int Replace(const char* from, const char* to);
    int Remove(char c);
    int Insert(int index, char c);
    int Insert(int index, const char* s);
    int Delete(int index, int count = 1);
    CString& TrimLeft();
    CString& TrimLeft(char c);
    CString& TrimLeft(const char* set);
    CString& TrimRight();
    CString& TrimRight(char c);
    CString& TrimRight(const char* set);
    CString& Trim() { TrimRight(); return TrimLeft(); }
    CString& Trim(char c) { TrimRight(c); return TrimLeft(c); }
    CString& Trim(const char* set) { TrimRight(set); return TrimLeft(set); }

    // Formatting (printf rules)
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* fmt, va_list args);
    // The object itself counts as argument 1, hence 2 for fmt and 3 for the first value. Pass
    // GetString() for a %s, since variadic arguments are not converted to pointers.
    void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormatV(const char* fmt, va_list args);

    // Text from the current resource module's string table; FALSE (and empty) when absent.
    BOOL LoadString(UINT id);

private:
    // Lengths and positions count bytes, not characters: "é" in UTF-8 has length 2.
    std::string m_s;
};

using LPCSTRING = const CString*;

// Hook through which the windows half supplies string-table lookups to LoadString.
namespace platform {
using StringLoader = bool (*)(UINT id, CString& out);
// The loader is a plain function pointer, so a lambda with captures cannot be registered.
void SetStringLoader(StringLoader loader);
}  // namespace platform

// Hashes the whole byte content, which agrees with operator== between two CStrings: equal strings
// hash alike, and "Key" and "KEY" are different keys.
struct CStringHash {
    size_t operator()(const CString& s) const { return std::hash<std::string>()(s.str()); }
};
