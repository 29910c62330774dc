/*
 * Loads and stores the yaw indicator's appearance and ranges as keys of one settings-file section.
 * Reading hands each current value to the profile call as its default, so a partly filled section
 * changes only the keys it has. Both directions first require the file to exist, and the key names
 * must stay the same in the two functions.
 */
#include "LeewaySettings.h"

#include <cstdlib>

namespace {

constexpr const char* kSection = "Leeway View";

CString ReadKey(const CString& ini, const char* key, const char* def) {
    // Holds up to 255 characters and the terminating zero; a longer value is cut.
    char buffer[256] = {};
    GetPrivateProfileString(kSection, key, def, buffer, sizeof buffer, ini);
    return buffer;
}

// Text that does not begin with a number reads as 0, not as the default, which applies to a
// missing key.
int ReadNumber(const CString& ini, const char* key, const char* def) { return std::atoi(ReadKey(ini, key, def)); }

void WriteNumber(const CString& ini, const char* key, long long value) {
    CString text;
    text.Format("%d", static_cast<int>(value));
    WritePrivateProfileString(kSection, key, text, ini);
}

}  // namespace

BOOL ReadLeewaySection(const CString& iniPath, LeewaySettings& s) {
    if (iniPath.IsEmpty() || !PathFileExists(iniPath)) return FALSE;
    // A key missing from the section leaves the value it had, as a missing file does.
    const auto number = [&](const char* key, long long value) {
        // The current value travels as decimal text and comes back through atoi: a grey of
        // RGB(128, 128, 128) becomes "8421504" and then the same number again.
        CString def;
        def.Format("%lld", value);
        return ReadNumber(iniPath, key, def);
    };
    // Colours are stored as decimal COLORREF values.
    s.clrBack = static_cast<COLORREF>(number("Back", s.clrBack));
    s.clrFront = static_cast<COLORREF>(number("Front", s.clrFront));
    s.clrLeft = static_cast<COLORREF>(number("Left", s.clrLeft));
    s.clrRight = static_cast<COLORREF>(number("Right", s.clrRight));
    s.clrFont = static_cast<COLORREF>(number("Font", s.clrFont));
    s.nFontSize = number("Size", s.nFontSize);
    s.strFace = ReadKey(iniPath, "Face", s.strFace);
    s.nMax = number("Max", s.nMax);
    // The alarm limits stay text, so they are written back just as they were read.
    s.strWarning = ReadKey(iniPath, "Warning", s.strWarning);
    s.nMaxCur = number("MaxCur", s.nMaxCur);
    s.strWarningCur = ReadKey(iniPath, "WarningCur", s.strWarningCur);
    return TRUE;
}

BOOL WriteLeewaySection(const CString& iniPath, const LeewaySettings& s) {
    // The profile call would create a missing file, so without this test saving could leave a new
    // file holding this section alone.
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
