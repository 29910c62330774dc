// CMyChar, CMyWchar, CMyTChar: owned heap copies of a text, converted between the wide and the
// multibyte forms, for handing class-library strings to C run-time and socket calls.
#pragma once

#include "PlatformCore.h"

#include <cwchar>

class CMyChar {
public:
    explicit CMyChar(const char* text);
    explicit CMyChar(const wchar_t* text);
    ~CMyChar();
    CMyChar(const CMyChar&) = delete;
    CMyChar& operator=(const CMyChar&) = delete;

    int GetLength() const;
    operator char*() { return m_pBuffer; }
    operator const char*() const { return m_pBuffer; }

private:
    char* m_pBuffer = nullptr;
};

class CMyTChar {
public:
    explicit CMyTChar(const char* text);
    explicit CMyTChar(const wchar_t* text);
    ~CMyTChar();
    CMyTChar(const CMyTChar&) = delete;
    CMyTChar& operator=(const CMyTChar&) = delete;

    operator char*() { return m_pBuffer; }
    operator const char*() const { return m_pBuffer; }

private:
    char* m_pBuffer = nullptr;
};

class CMyWchar {
public:
    explicit CMyWchar(const wchar_t* text);
    explicit CMyWchar(const char* text);
    ~CMyWchar();
    CMyWchar(const CMyWchar&) = delete;
    CMyWchar& operator=(const CMyWchar&) = delete;

    operator wchar_t*() { return m_pBuffer; }
    operator const wchar_t*() const { return m_pBuffer; }

private:
    wchar_t* m_pBuffer = nullptr;
};
