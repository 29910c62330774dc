#include "DxfTextCodec.h"

#include "Codepage.h"

namespace {

// The digits at the start of s (no sign), as a number; 0 without digits.
int LeadingInt(std::string_view s) {
    int v = 0;
    for (size_t i = 0; i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 1000000; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

// Four hexadecimal digits at s[at], or -1.
long Hex4(std::string_view s, size_t at) {
    if (at + 4 > s.size()) return -1;
    long v = 0;
    for (size_t i = at; i < at + 4; ++i) {
        const char c = s[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

void AppendUtf8(std::string& out, unsigned long c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A control character (a line end above all) has no place in a value line: an escape that stands
// for one stays as written.
bool HasControl(const std::string& s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x20) return true;
    return false;
}

bool IsAscii(const std::string& s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Chinese text in GBK is pairs of bytes of 0x80 and above among ASCII. Where no page is named,
// a byte of 0x80 and above next to ASCII (as in western text: "Stra\xDFe") is no such pair, and
// an ASCII byte, a backslash above all, never becomes the second byte of a character.
bool PairedHighBytes(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) {
            if (i + 1 >= s.size() || static_cast<unsigned char>(s[i + 1]) < 0x80) return false;
            ++i;
        }
    return true;
}

// Bytes of the drawing's code page between escapes.
void AppendRun(std::string& out, const std::string& run, unsigned codePage) {
    if (IsAscii(run)) return void(out += run);
    const bool utf8 = platform::IsValidUtf8(run.data(), run.size());
    if ((codePage == 0 || codePage == 65001) && utf8) return void(out += run);
    std::string converted;
    if (codePage == 0 ? PairedHighBytes(run) && platform::CodePageToUtf8(936, run, converted)
                      : codePage != 65001 && platform::CodePageToUtf8(codePage, run, converted))
        return void(out += converted);
    if (utf8) return void(out += run);
    if (platform::CodePageToUtf8(1252, run, converted)) return void(out += converted);
    for (const char c : run) AppendUtf8(out, static_cast<unsigned char>(c));  // Latin-1
}

}  // namespace

unsigned DxfCodePage(std::string_view page, std::string_view version) {
    if (version.size() >= 6 && SameLetters(version.substr(0, 2), "AC") && LeadingInt(version.substr(2)) >= 1021)
        return 65001;
    if (SameLetters(page, "UTF-8") || SameLetters(page, "UTF8")) return 65001;
    for (const std::string_view prefix : {std::string_view("ANSI_"), std::string_view("DOS")})
        if (page.size() > prefix.size() && SameLetters(page.substr(0, prefix.size()), prefix)) {
            const int n = LeadingInt(page.substr(prefix.size()));
            return n > 0 && n < 65536 ? static_cast<unsigned>(n) : 0;
        }
    return 0;
}

std::string DxfTextToUtf8(std::string_view s, unsigned codePage) {
    if (DxfTextIsPlain(s)) return std::string(s);
    static constexpr unsigned kBigFontPages[] = {932, 950, 949, 1361, 936};
    std::string out, run;
    out.reserve(s.size() + s.size() / 2);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 2 < s.size() && s[i + 2] == '+') {
            if (s[i + 1] == 'U') {
                const long c = Hex4(s, i + 3);
                if (c >= 0x20 && (c < 0xD800 || c > 0xDFFF)) {
                    AppendRun(out, run, codePage);
                    run.clear();
                    AppendUtf8(out, static_cast<unsigned long>(c));
                    i += 6;
                    continue;
                }
            } else if (s[i + 1] == 'M' && i + 3 < s.size() && s[i + 3] >= '1' && s[i + 3] <= '5') {
                const long c = Hex4(s, i + 4);
                std::string utf8;
                if (c >= 0x100 &&
                    platform::CodePageToUtf8(kBigFontPages[s[i + 3] - '1'],
                                             std::string{static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)}, utf8) &&
                    !utf8.empty() && !HasControl(utf8)) {
                    AppendRun(out, run, codePage);
                    run.clear();
                    out += utf8;
                    i += 7;
                    continue;
                }
            }
        }
        run += s[i];
    }
    AppendRun(out, run, codePage);
    return out;
}
