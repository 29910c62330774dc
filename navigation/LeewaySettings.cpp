/*
 * Loads and stores the display settings of one INI section, with numbers, colours and texts all
 * kept as strings. Reading and writing use the same key names, so a key renamed on one side must
 * be renamed on the other.
 */
#include "LeewaySettings.h"

#include <cstdlib>

namespace {

constexpr const char* kSection = "Leeway View";

// A value longer than 255 characters is cut to fit the buffer.
CString ReadKey(const CString& ini, const char* key, const char* def) {
    char buffer[256] = {};
    GetPrivateProfileString(kSection, key, def, buffer, sizeof buffer, ini);
    return buffer;
}

int ReadNumber(const CString& ini, const char* key, const char* def) { return std::atoi(ReadKey(ini, key, def)); }

// The wide parameter takes both int and unsigned COLORREF; a 24-bit colour fits the cast to int.
void WriteNumber(const CString& ini, const char* key, long long value) {
    CString text;
    text.Format("%d", static_cast<int>(value));
    WritePrivateProfileString(kSection, key, text, ini);
}

}  // namespace

// On FALSE s is untouched. On TRUE a missing key has taken its default, such as 8421504 =
// 0x808080, mid grey. In a COLORREF red is the low byte, so 10040064 = 0x993300 is red 0, green
// 51, blue 153.
BOOL ReadLeewaySection(const CString& iniPath, LeewaySettings& s) {
    if (iniPath.IsEmpty() || !PathFileExists(iniPath)) return FALSE;
    // Colours are stored as decimal COLORREF values.
    s.clrBack = static_cast<COLORREF>(ReadNumber(iniPath, "Back", "8421504"));
    s.clrFront = static_cast<COLORREF>(ReadNumber(iniPath, "Front", "16777195"));
    s.clrLeft = static_cast<COLORREF>(ReadNumber(iniPath, "Left", "10040064"));
    s.clrRight = static_cast<COLORREF>(ReadNumber(iniPath, "Right", "3381555"));
    s.clrFont = static_cast<COLORREF>(ReadNumber(iniPath, "Font", "0"));
    s.nFontSize = ReadNumber(iniPath, "Size", "16");
    s.strFace = ReadKey(iniPath, "Face", "宋体");
    s.nMax = ReadNumber(iniPath, "Max", "2000");
    s.strWarning = ReadKey(iniPath, "Warning", "100.0");
    s.nMaxCur = ReadNumber(iniPath, "MaxCur", "60");
    s.strWarningCur = ReadKey(iniPath, "WarningCur", "30.0");
    return TRUE;
}

// An INI file that does not exist yet is not created here.
BOOL WriteLeewaySection(const CString& iniPath, const LeewaySettings& s) {
    if (iniPath.IsEmpty() || !PathFileExists(iniPath)) return FALSE;
    WriteNumber(iniPath, "Back", s.clrBack);
    WriteNumber(iniPath, "Front", s.clrFront);
    WriteNumber(iniPath, "Left", s.clrLeft);
    WriteNumber(iniPath, "Right", s.clrRight);
    WriteNumber(iniPath, "Font", s.clrFont);
    WriteNumber(iniPath, "Size", s.nFontSize);
    WritePrivateProfileString(kSection, "Face", s.strFace, iniPath);
    WriteNumber(iniPath, "Max", s.nMax);
    WriteNumber(iniPath, "MaxCur", s.nMaxCur);
    WritePrivateProfileString(kSection, "Warning", s.strWarning, iniPath);
    WritePrivateProfileString(kSection, "WarningCur", s.strWarningCur, iniPath);
    return TRUE;
}
