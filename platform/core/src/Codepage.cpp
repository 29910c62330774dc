/*
 * Converts text between UTF-8, GBK, other code pages and wide characters. Every real conversion
 * runs through Convert, a single iconv call that takes the whole input or fails. The platform
 * functions translate their length and buffer conventions around it, while the functions in the
 * platform namespace work on whole strings. UTF-8 is the layer's own encoding and is reported as
 * the active code page.
 */
#include "Codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {
bool Convert(const char* from, const char* to, const std::string& in, std::string& out) {
    out.clear();
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // Sized for the whole result in one call: an ASCII byte grows to four bytes as a 4-byte
    // wchar_t, so 3 input bytes get 28.
    std::vector<char> buf(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    size_t r = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    ::iconv_close(cd);
    // Invalid or cut-off input ends here, with out left empty; no partial result is returned.
    if (r == static_cast<size_t>(-1)) return false;
    out.assign(buf.data(), buf.size() - dstLeft);
    return true;
}

const char* IconvName(UINT cp) { return cp == CP_GBK ? "GBK" : "UTF-8"; }
}  // namespace

// Decodes each sequence to its code point, so that well-formed bytes with a forbidden value are
// refused as well. An empty input is valid.
bool platform::IsValidUtf8(const char* bytes, size_t length) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < length) {
        unsigned char c = p[i];
        size_t n;
        unsigned cp;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; }
        else return false;
        for (size_t k = 1; k <= n; ++k) {
            // The length test comes first, so a sequence cut off at the end is refused without
            // reading past it.
            if (i + k >= length || (p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Refuses values written longer than needed, such as C0 80 for 0, values above 0x10FFFF,
        // and surrogates.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

bool platform::GbkToUtf8(const std::string& gbk, std::string& utf8) { return Convert("GBK", "UTF-8", gbk, utf8); }
bool platform::Utf8ToGbk(const std::string& utf8, std::string& gbk) { return Convert("UTF-8", "GBK", utf8, gbk); }

bool platform::CodePageToUtf8(UINT codePage, const std::string& bytes, std::string& utf8) {
    if (codePage == CP_UTF8) {
        if (!IsValidUtf8(bytes.data(), bytes.size())) {
            utf8.clear();
            return false;
        }
        utf8 = bytes;
        return true;
    }
    if (codePage == CP_GBK) return GbkToUtf8(bytes, utf8);
    if (codePage == 1361) return Convert("JOHAB", "UTF-8", bytes, utf8);
    if (codePage == 0 || codePage > 65535) {
        utf8.clear();
        return false;
    }
    // Other pages are passed to iconv by number, 1252 as "CP1252"; a name it does not know makes
    // Convert fail.
    const std::string name = "CP" + std::to_string(codePage);
    return Convert(name.c_str(), "UTF-8", bytes, utf8);
}

std::string platform::TextFromEitherCodePage(const std::string& bytes) {
    // UTF-8 is tried first because its rules are strict, while many UTF-8 sequences would also
    // pass as GBK. Bytes that are neither come back unchanged.
    if (IsValidUtf8(bytes.data(), bytes.size())) return bytes;
    std::string out;
    return GbkToUtf8(bytes, out) ? out : bytes;
}

UINT GetACP() { return CP_UTF8; }

int MultiByteToWideChar(UINT codePage, DWORD, const char* src, int srcLength, wchar_t* dst, int dstLength) {
    if (!src || dstLength < 0) return 0;
    // A negative length means terminated text, and the terminator is converted and counted too:
    // "abc" with -1 gives 4, with 3 gives 3.
    size_t len = srcLength < 0 ? std::strlen(src) + 1 : static_cast<size_t>(srcLength);
    std::string utf8;
    std::string in(src, len);
    if (codePage == CP_GBK) {
        if (!Convert("GBK", "UTF-8", in, utf8)) return 0;
    } else {
        utf8 = in;
    }
    std::string wide;
    if (!Convert("UTF-8", "WCHAR_T", utf8, wide)) return 0;
    int count = static_cast<int>(wide.size() / sizeof(wchar_t));
    // A zero destination length asks for the size needed. A buffer that is too small gets nothing
    // written and the result is 0.
    if (dstLength == 0) return count;
    if (!dst || count > dstLength) return 0;
    std::memcpy(dst, wide.data(), wide.size());
    return count;
}

int WideCharToMultiByte(UINT codePage, DWORD, const wchar_t* src, int srcLength, char* dst, int dstLength,
                        const char*, BOOL* usedDefault) {
    // No replacement character is ever substituted: text that does not fit the target code page
    // makes the call return 0, so this flag stays FALSE.
    if (usedDefault) *usedDefault = FALSE;
    if (!src || dstLength < 0) return 0;
    size_t len = srcLength < 0 ? std::wcslen(src) + 1 : static_cast<size_t>(srcLength);
    std::string in(reinterpret_cast<const char*>(src), len * sizeof(wchar_t));
    std::string out;
    if (!Convert("WCHAR_T", IconvName(codePage == CP_GBK ? CP_GBK : CP_UTF8), in, out)) return 0;
    int count = static_cast<int>(out.size());
    if (dstLength == 0) return count;
    if (!dst || count > dstLength) return 0;
    std::memcpy(dst, out.data(), out.size());
    return count;
}
