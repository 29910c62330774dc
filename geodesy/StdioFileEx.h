// CStdioFileEx: the text file of the labelled records, with trimmed line reading, typed reads and
// writes, an end-of-file test and conversions between wide and multibyte text.
#pragma once

#include "PlatformCore.h"

#include <cwchar>

class CStdioFileEx : public CStdioFile {
public:
    CStdioFileEx() = default;
    // Opens at once; throws CFileException like the base when the file cannot be opened.
    CStdioFileEx(const char* fileName, UINT openFlags) : CStdioFile(fileName, openFlags) {}

    // The next line without its line end and with white space removed at both ends.
    BOOL ReadString(CString& line);
    using CStdioFile::ReadString;
    // TRUE when the next (trimmed) line equals text exactly.
    BOOL bReadString(CString text);
    int ReadInt();
    LONG ReadLong();
    // pResult (when given) receives FALSE at the end of the file.
    double ReadDouble(int* pResult = nullptr);
    void WriteDouble(double value);
    void WriteString(const char* text) { CStdioFile::WriteString(text); }
    BOOL nfeof() const;

    static UINT GetCurrentLocaleCodePage();
    static int GetUnicodeStringFromMultiByteString(const char* text, wchar_t* buffer, int size);
    static int GetMultiByteStringFromUnicodeString(const wchar_t* text, char* buffer, int size);
    static int GetRequiredMultiByteLengthForUnicodeString(const wchar_t* text);
};
