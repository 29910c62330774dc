// Group values as text: conversions that do not depend on the process's locale (the windows half
// may switch LC_NUMERIC to a decimal comma).
#pragma once

#include <string>
#include <string_view>

// Like atoi: leading blanks skipped, an optional sign, digits up to the first other character;
// clamped to the range of int.
int DxfToInt(std::string_view s);
// Like atof for decimal numbers; text that is no finite number gives 0.
double DxfToDouble(std::string_view s);
// Appends the value as "%f" would (six decimals); a value that is not finite is written as 0.
void AppendDxfReal(std::string& out, double v);

// Texts and names of a drawing as UTF-8. Its header names the code page: $DWGCODEPAGE
// ("ANSI_1252", "ANSI_936", "UTF-8"...) and $ACADVER (AC1021, 2007, and later are UTF-8). 0 when it
// names none.
unsigned DxfCodePage(std::string_view dwgCodePage, std::string_view acadVersion);
// True when the text needs no conversion (ASCII without backslashes).
inline bool DxfTextIsPlain(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\') return false;
    return true;
}
// The text as UTF-8: "\U+XXXX" is that Unicode character and "\M+nXXXX" a double-byte
// character of code page n (1 Japanese, 2 traditional Chinese, 3 Korean, 4 Johab, 5 simplified
// Chinese); every other backslash stays as it is with the character after it. The bytes between
// are read in the drawing's code page. With none named, UTF-8 is kept, and other bytes are read as
// GBK where every byte of 0x80 and above pairs with another one. Bytes that are no text of that
// page are read as the western page (1252, else Latin-1), so no byte is ever dropped.
std::string DxfTextToUtf8(std::string_view bytes, unsigned codePage);
