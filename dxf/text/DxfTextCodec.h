// Texts of a drawing in its code page, as UTF-8: shared by the DXF library and the program's own
// DXF text import.
#pragma once

#include <string>
#include <string_view>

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
