/*
 * Makes owned heap copies of narrow or wide text, converting through CStdioFileEx when source and
 * target forms differ. Each constructor allocates with new[] and the matching destructor frees it.
 * Null input becomes an empty text, so the buffer is not null and GetLength can measure it
 * directly.
 */
#include "MyChar.h"

#include "StdioFileEx.h"

#include <cstring>

namespace {
char* CopyText(const char* text) {
    if (!text) text = "";
    size_t n = std::strlen(text);
    char* p = new char[n + 1];
    std::memcpy(p, text, n + 1);
    return p;
}

char* FromWide(const wchar_t* text) {
    if (!text) text = L"";
    int size = CStdioFileEx::GetRequiredMultiByteLengthForUnicodeString(text);
    // Keeps room for a terminator even when the reported length is zero or negative.
    if (size < 1) size = 1;
    char* p = new char[static_cast<size_t>(size)]();
    CStdioFileEx::GetMultiByteStringFromUnicodeString(text, p, size);
    return p;
}
}  // namespace

CMyChar::CMyChar(const char* text) : m_pBuffer(CopyText(text)) {}
CMyChar::CMyChar(const wchar_t* text) : m_pBuffer(FromWide(text)) {}
CMyChar::~CMyChar() { delete[] m_pBuffer; }
int CMyChar::GetLength() const { return static_cast<int>(std::strlen(m_pBuffer)); }

CMyTChar::CMyTChar(const char* text) : m_pBuffer(CopyText(text)) {}
CMyTChar::CMyTChar(const wchar_t* text) : m_pBuffer(FromWide(text)) {}
CMyTChar::~CMyTChar() { delete[] m_pBuffer; }

CMyWchar::CMyWchar(const wchar_t* text) {
    if (!text) text = L"";
    size_t n = std::wcslen(text);
    m_pBuffer = new wchar_t[n + 1];
    std::wmemcpy(m_pBuffer, text, n + 1);
}

CMyWchar::CMyWchar(const char* text) {
    if (!text) text = "";
    // A multibyte character takes at least one byte, so the byte count plus one is enough wide
    // characters.
    size_t n = std::strlen(text) + 1;
    m_pBuffer = new wchar_t[n]();
    CStdioFileEx::GetUnicodeStringFromMultiByteString(text, m_pBuffer, static_cast<int>(n));
}

CMyWchar::~CMyWchar() { delete[] m_pBuffer; }
