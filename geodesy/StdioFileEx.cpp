/*
 * Reads trimmed lines and turns them into numbers, and converts text between the locale's code
 * page and wide characters. The typed reads all go through ReadString and consume one line each.
 */
#include "StdioFileEx.h"

#include <cstdlib>
#include <cstring>

BOOL CStdioFileEx::ReadString(CString& line) {
    if (!CStdioFile::ReadString(line)) return FALSE;
    line.Trim();
    return TRUE;
}

BOOL CStdioFileEx::bReadString(CString text) {
    CString line;
    ReadString(line);
    // Since the line is trimmed, a text with blanks at either end cannot match.
    return line == text ? TRUE : FALSE;
}

int CStdioFileEx::ReadInt() {
    CString line;
    // The end of the file and text without a leading number both give 0; "12abc" gives 12.
    if (!ReadString(line)) return 0;
    return std::atoi(line);
}

LONG CStdioFileEx::ReadLong() {
    CString line;
    if (!ReadString(line)) return 0;
    long v = std::strtol(line, nullptr, 10);
    return static_cast<LONG>(v);
}

double CStdioFileEx::ReadDouble(int* pResult) {
    CString line;
    BOOL ok = ReadString(line);
    // Tells only whether a line was read: "abc" gives 0.0 with TRUE.
    if (pResult) *pResult = ok;
    if (!ok) return 0.0;
    return std::strtod(line, nullptr);
}

void CStdioFileEx::WriteDouble(double value) {
    CString text;
    text.Format("%.12lf\r\n", value);
    WriteString(text);
}

BOOL CStdioFileEx::nfeof() const {
    // Despite the name, TRUE means the end is reached or no file is open.
    if (!IsOpen()) return TRUE;
    return GetPosition() == GetLength() ? TRUE : FALSE;
}

UINT CStdioFileEx::GetCurrentLocaleCodePage() { return GetACP(); }

int CStdioFileEx::GetUnicodeStringFromMultiByteString(const char* text, wchar_t* buffer, int size) {
    if (!text || !buffer) return 0;
    if (size > 0) std::wmemset(buffer, 0, static_cast<size_t>(size));
    int n = MultiByteToWideChar(GetCurrentLocaleCodePage(), 0, text, -1, buffer, size);
    // The count leaves out the closing zero: "AB" converts to 3 and returns 2.
    return n > 0 ? n - 1 : 0;
}

int CStdioFileEx::GetMultiByteStringFromUnicodeString(const wchar_t* text, char* buffer, int size) {
    if (size <= 0 || !text || !buffer) return 0;
    std::memset(buffer, 0, static_cast<size_t>(size));
    int n = WideCharToMultiByte(GetCurrentLocaleCodePage(), 0, text, -1, buffer, size, "#", nullptr);
    return n > 0 ? n - 1 : 0;
}

int CStdioFileEx::GetRequiredMultiByteLengthForUnicodeString(const wchar_t* text) {
    if (!text) return 0;
    // Includes the closing zero, so "AB" needs 3.
    return WideCharToMultiByte(GetCurrentLocaleCodePage(), 0, text, -1, nullptr, 0, nullptr, nullptr);
}
