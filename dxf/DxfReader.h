// Reads an ASCII DXF file into a drawing store: the LAYER, LTYPE, STYLE and DIMSTYLE tables, the
// blocks and the entities of the kinds the store keeps. Everything else is skipped.
#pragma once

#include "DrawingStore.h"
#include "DxfProgress.h"
#include "DxfValues.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

enum class DxfReadResult {
    Ok,
    NoFile,         // null path, or the file cannot be opened
    NotDxf,         // no section at all, or a binary DXF file
    Truncated,      // the file ends before its 0 EOF: what came before the end is loaded (returns 1)
    LimitExceeded,  // a line, name, table or block count beyond what the store holds
    Damaged,        // lines lost or repeated: the items they fell in were skipped, the rest loaded (returns 1)
};

// Line ends CR LF, CR alone and LF alone are all accepted. Reads the whole file; on failure the
// store keeps what was added before it. ENTITIES go to the block of blockId (0: the top level).
// Returns 1 on success, for a file that ends before its 0 EOF (Truncated: the drawing read up to its
// end is usable, but incomplete; the item the end falls in is dropped) and for a damaged one
// (Damaged: where a line was lost or repeated the pairs go out of step, which shows as a code line
// that is no number or a group 0 whose value is one; the reader steps back into step and drops the
// entity, table entry or block header it was reading), 0 on failure, with the outcome in *result
// when given. A file both cut and damaged reports Truncated.
int DxfReader(DrawingStore& store, DWORD blockId, const char* path, const DxfProgressFn& progress,
              DxfReadResult* result = nullptr);
// The same on bytes in memory.
int DxfReaderFromBytes(DrawingStore& store, DWORD blockId, std::string_view bytes, const DxfProgressFn& progress,
                       DxfReadResult* result = nullptr);

// A rewindable reader of lines over a file read in 32 KB blocks, or over bytes in memory.
class DxfLineReader {
public:
    DxfLineReader() = default;
    ~DxfLineReader();
    DxfLineReader(const DxfLineReader&) = delete;
    DxfLineReader& operator=(const DxfLineReader&) = delete;

    bool OpenFile(const char* path);
    void OpenBytes(std::string_view bytes);
    void Close();

    // One line without its end into out, at most limit bytes kept; a longer line sets Overlong.
    // False, with out empty, at the end of the input.
    bool ReadLine(std::string& out, size_t limit);
    // The same as a view that stays valid until the next call: into the buffered bytes where the
    // line lies inside them, else into a copy.
    [[gnu::always_inline]] bool NextLine(std::string_view& line, size_t limit) {
        if (m_pos >= m_windowStart && m_pos < m_windowStart + m_windowSize) {
            const char* begin = m_window + (m_pos - m_windowStart);
            const char* end = m_window + m_windowSize;
            const char* p = FindLineEnd(begin, end);
            if (p + 1 < end) {  // the line and the byte after its end are buffered
                const size_t n = static_cast<size_t>(p - begin);
                if (n > limit) m_overlong = true;
                line = std::string_view(begin, n < limit ? n : limit);
                m_pos += n + 1;
                if (*p == '\r' && p[1] == '\n') ++m_pos;
                return true;
            }
        }
        return NextLineSlow(line, limit);
    }
    // A group code line of blanks and one to four digits ended by CR or LF, at most limit bytes,
    // read as its number when the line and the byte after it are buffered; -1 (nothing read)
    // otherwise.
    [[gnu::always_inline]] int NextCodeLine(size_t limit) {
        if (m_pos < m_windowStart || m_pos >= m_windowStart + m_windowSize) return -1;
        const char* begin = m_window + (m_pos - m_windowStart);
        const char* end = m_window + m_windowSize;
        if (end - begin >= 4 && limit >= 2) {
            // One or two digits ended by LF, the usual form, without the loop.
            const unsigned d0 = static_cast<unsigned char>(begin[0]) - '0';
            const unsigned d1 = static_cast<unsigned char>(begin[1]) - '0';
            if (d0 <= 9) {
                if (begin[1] == '\n') {
                    m_pos += 2;
                    return static_cast<int>(d0);
                }
                if (d1 <= 9 && begin[2] == '\n') {
                    m_pos += 3;
                    return static_cast<int>(d0 * 10 + d1);
                }
            }
        }
        const char* p = begin;
        while (p < end && *p == ' ') ++p;
        const char* digits = p;
        int v = 0;
        // A fifth digit is enough to refuse the line.
        for (unsigned d; p < end && p - digits < 5 && (d = static_cast<unsigned char>(*p) - '0') <= 9; ++p)
            v = v * 10 + static_cast<int>(d);
        if (p == digits || p - digits > 4 || static_cast<size_t>(p - begin) > limit || p + 1 >= end ||
            (*p != '\r' && *p != '\n'))
            return -1;
        m_pos += static_cast<std::uint64_t>(p - begin) + 1;
        if (*p == '\r' && p[1] == '\n') ++m_pos;
        return v;
    }
    // A value line that is a plain decimal (DxfToDouble's quick path) and nothing more, at most
    // limit bytes: read in one pass as the line, its number and the decimal's digits and count of
    // decimals when the line and the byte after it are buffered; false (nothing read) otherwise.
    [[gnu::always_inline]] bool NextNumberLine(std::string_view& line, double& number, std::uint64_t& digits, int& decimals,
                        size_t limit) {
        if (m_pos < m_windowStart || m_pos >= m_windowStart + m_windowSize) return false;
        const char* begin = m_window + (m_pos - m_windowStart);
        const char* end = m_window + m_windowSize;
        const char* p = begin;
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\v' || *p == '\f')) ++p;
        if (p < end && *p == '+') ++p;
        if (!DxfPlainDecimal(p, end, number, digits, decimals) || p + 1 >= end || (*p != '\r' && *p != '\n')) return false;
        const size_t n = static_cast<size_t>(p - begin);
        if (n > limit) return false;
        line = std::string_view(begin, n);
        m_pos += n + 1;
        if (*p == '\r' && p[1] == '\n') ++m_pos;
        return true;
    }
    std::uint64_t Mark() const { return m_pos; }
    void Rewind(std::uint64_t mark) { m_pos = mark; }
    std::uint64_t Length() const { return m_length; }
    // At the end of an input whose last line has no line end: the value just read may have been
    // cut short.
    bool AtCutEnd() const { return m_pos >= m_length && m_cutAtEnd; }
    bool Overlong() const { return m_overlong; }
    // After an overlong line that is not kept (a value read where its code should be).
    void ForgetOverlong() { m_overlong = false; }
    // The first bytes of the input, for recognising its kind.
    std::string Peek(size_t count);

private:
    static constexpr size_t kBlock = 32 * 1024;
    // Makes the byte at m_pos available; false at the end of the input.
    bool Load();
    bool NextLineSlow(std::string_view& line, size_t limit);
    static const char* FindLineEnd(const char* p, const char* end);

    std::FILE* m_file = nullptr;
    std::string_view m_bytes;
    std::vector<char> m_buffer;
    std::string m_spill;  // a line that crosses the end of the buffered window
    const char* m_window = nullptr;  // bytes of the buffered window
    std::uint64_t m_windowStart = 0;
    size_t m_windowSize = 0;
    std::uint64_t m_pos = 0;
    std::uint64_t m_length = 0;
    bool m_overlong = false;
    bool m_cutAtEnd = false;  // the last byte of the input is no line end
};

// The first CR or LF in [p, end), or end. Eight bytes at a time: a byte equal to CR or LF turns
// its lane's high bit on in the zero-byte test, and the lowest such lane is exact.
inline const char* DxfLineReader::FindLineEnd(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
        while (end - p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, sizeof w);
            const std::uint64_t lf = w ^ (ones * '\n'), cr = w ^ (ones * '\r');
            const std::uint64_t hit = ((lf - ones) & ~lf & highs) | ((cr - ones) & ~cr & highs);
            if (hit) return p + (std::countr_zero(hit) >> 3);
            p += 8;
        }
    }
    while (p < end && *p != '\r' && *p != '\n') ++p;
    return p;
}
