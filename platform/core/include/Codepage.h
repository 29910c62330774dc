// Code pages. The ANSI code page here is UTF-8; GBK (936) is read and written through iconv
// for files that may come from systems using it. Wide characters are wchar_t (UTF-32).
#pragma once

#include "Strings.h"

#include <string>

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_GBK = 936;
constexpr UINT CP_UTF8 = 65001;

namespace platform {
bool IsValidUtf8(const char* bytes, size_t length);
// GBK bytes as UTF-8; false (and the output empty) when they are not valid GBK.
bool GbkToUtf8(const std::string& gbk, std::string& utf8);
bool Utf8ToGbk(const std::string& utf8, std::string& gbk);
// Bytes of a Windows code page (936, 950, 932, 949, 874, 1250 to 1258, 437, 850, 65001 and the
// other pages iconv knows as CP<n>) as UTF-8; false (and the output empty) for an unknown page or
// bytes that are no text of it.
bool CodePageToUtf8(UINT codePage, const std::string& bytes, std::string& utf8);
// Text read from a file that may be in either code page: kept when it is UTF-8, else read as GBK;
// bytes valid in neither are kept as they stand.
std::string TextFromEitherCodePage(const std::string& bytes);
}  // namespace platform

UINT GetACP();
// Windows semantics: a source length of -1 includes the terminator; a destination size of 0 asks
// for the count needed. Returns the count written (or needed), 0 on failure.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLength, wchar_t* dst, int dstLength);
int WideCharToMultiByte(UINT codePage, DWORD flags, const wchar_t* src, int srcLength, char* dst, int dstLength,
                        const char* defaultChar, BOOL* usedDefault);
