#include "DxfReader.h"

#include "DxfValues.h"
#include "Files.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

// ------------------------------------------------------------------------------------- line reader

DxfLineReader::~DxfLineReader() { Close(); }

bool DxfLineReader::OpenFile(const char* path) {
    Close();
    m_file = std::fopen(platform::NativePath(path).c_str(), "rb");
    if (!m_file) return false;
    if (std::fseek(m_file, 0, SEEK_END) != 0) {
        Close();
        return false;
    }
    const long end = std::ftell(m_file);
    int last = '\n';
    if (end > 0 && std::fseek(m_file, end - 1, SEEK_SET) == 0) last = std::fgetc(m_file);
    if (end < 0 || std::fseek(m_file, 0, SEEK_SET) != 0) {
        Close();
        return false;
    }
    m_cutAtEnd = last != '\n' && last != '\r' && last != EOF;
    m_length = static_cast<std::uint64_t>(end);
    m_buffer.resize(kBlock);
    m_window = m_buffer.data();
    m_windowStart = 0;
    m_windowSize = 0;
    m_pos = 0;
    m_overlong = false;
    return true;
}

void DxfLineReader::OpenBytes(std::string_view bytes) {
    Close();
    m_bytes = bytes;
    m_window = bytes.data();
    m_windowStart = 0;
    m_windowSize = bytes.size();
    m_length = bytes.size();
    m_pos = 0;
    m_overlong = false;
    m_cutAtEnd = !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
}

void DxfLineReader::Close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_bytes = {};
    m_window = nullptr;
    m_windowSize = 0;
    m_length = 0;
}

bool DxfLineReader::Load() {
    if (m_pos >= m_length) return false;
    if (m_pos >= m_windowStart && m_pos < m_windowStart + m_windowSize) return true;
    if (!m_file) return false;
    // Reading on moves the window by what it held; a rewind before it seeks back.
    if (m_pos != m_windowStart + m_windowSize && std::fseek(m_file, static_cast<long>(m_pos), SEEK_SET) != 0)
        return false;
    m_windowStart = m_pos;
    m_windowSize = std::fread(m_buffer.data(), 1, kBlock, m_file);
    if (m_windowSize == 0) {
        m_length = m_pos;  // the file shrank while it was read
        return false;
    }
    return true;
}

bool DxfLineReader::ReadLine(std::string& out, size_t limit) {
    out.clear();
    if (!Load()) return false;
    {
        // The usual case: the line and the byte after its end lie in the window.
        const char* begin = m_window + (m_pos - m_windowStart);
        const char* end = m_window + m_windowSize;
        const char* p = begin;
        while (p < end && *p != '\r' && *p != '\n') ++p;
        if (p + 1 < end) {
            const size_t n = static_cast<size_t>(p - begin);
            if (n > limit) m_overlong = true;
            out.assign(begin, std::min(n, limit));
            m_pos += n + 1;
            if (*p == '\r' && p[1] == '\n') ++m_pos;
            return true;
        }
    }
    size_t kept = 0;
    for (;;) {
        if (!Load()) return true;  // the last line has no end
        const char* begin = m_window + (m_pos - m_windowStart);
        const char* end = m_window + m_windowSize;
        const char* p = begin;
        while (p < end && *p != '\r' && *p != '\n') ++p;
        const size_t n = static_cast<size_t>(p - begin);
        if (kept < limit) {
            const size_t take = std::min(n, limit - kept);
            out.append(begin, take);
            kept += take;
            if (take < n) m_overlong = true;
        } else if (n > 0) {
            m_overlong = true;
        }
        m_pos += n;
        if (p == end) continue;  // the line goes on in the next block
        const char c = *p;
        ++m_pos;
        if (c == '\r' && Load() && m_window[m_pos - m_windowStart] == '\n') ++m_pos;
        return true;
    }
}

bool DxfLineReader::NextLineSlow(std::string_view& line, size_t limit) {
    const bool got = ReadLine(m_spill, limit);
    line = m_spill;
    return got;
}

std::string DxfLineReader::Peek(size_t count) {
    std::string out;
    const std::uint64_t keep = m_pos;
    while (out.size() < count && Load()) {
        out.push_back(m_window[m_pos - m_windowStart]);
        ++m_pos;
    }
    m_pos = keep;
    return out;
}

// ------------------------------------------------------------------------------------------ reader

namespace {

constexpr size_t kCodeLine = 31;
constexpr size_t kValueLine = 2047;

// A group as read; its value stays valid until the next pair is read. A real number's value
// may come with its number and the decimal's digits and count of decimals, read with the line.
struct Pair {
    int code = 0;
    std::string_view value;
    bool hasNumber = false;
    double number = 0;
    std::uint64_t digits = 0;
    int decimals = 0;
};

double RealOf(const Pair& p) { return p.hasNumber ? p.number : DxfToDouble(p.value); }

// A group code line: blanks, an optional sign, digits and blanks (any number of digits, clamped).
// False for anything else, which is a value read where a code should be: the pairs are out of step.
[[gnu::noinline]] bool CodeOf(std::string_view s, int& code) {
    size_t i = 0;
    const auto blank = [&s](size_t k) { return s[k] == ' ' || s[k] == '\t' || s[k] == '\v' || s[k] == '\f'; };
    while (i < s.size() && blank(i)) ++i;
    const size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == digits) return false;
    const size_t stop = i;
    while (i < s.size() && blank(i)) ++i;
    if (i != s.size()) return false;
    code = DxfToInt(s.substr(start, stop - start));
    return true;
}

// A value that reads as a group code line. Names, the usual values of a group 0, begin with a
// letter and are told at once.
inline bool LooksLikeCode(std::string_view s) {
    if (s.empty() || static_cast<unsigned char>(s[0]) >= 'A') return false;
    int code;
    return CodeOf(s, code);
}

bool IsSectionName(std::string_view s) {
    for (const char* n : {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS", "THUMBNAILIMAGE", "ACDSDATA"})
        if (s == n) return true;
    return false;
}

bool IsTableName(std::string_view s) {
    for (const char* n : {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"})
        if (s == n) return true;
    return false;
}

// An entity as read, before its names become ids.
struct EntityRead {
    EntityHeader header;
    std::string layer;
    std::string lineType;
    std::string style;      // TEXT
    std::string blockName;  // INSERT, DIMENSION
    std::string dimStyle;   // DIMENSION
    int dimKind = 0;        // DIMENSION: its type (group 70 without its flag bits)
    unsigned dimPoints = 0; // DIMENSION: the groups of its points read, by kDim* bits
    EntityData data;
    std::vector<DecimalNumber> numbers;  // the decimals of the data's numbers, in the order read
};

// The groups that place a linear dimension: the dimension line point and both definition points.
constexpr unsigned kDimLineX = 1, kDimLineY = 2, kDimFirstX = 4, kDimFirstY = 8, kDimSecondX = 16, kDimSecondY = 32;
constexpr unsigned kDimAllPoints = 63;

unsigned DimensionPointBit(int code) {
    switch (code) {
    case 10: return kDimLineX;
    case 20: return kDimLineY;
    case 13: return kDimFirstX;
    case 23: return kDimFirstY;
    case 14: return kDimSecondX;
    case 24: return kDimSecondY;
    default: return 0;
    }
}

// Notes the decimal a data field's number was read from, when it came with one.
void NoteDecimal(EntityRead& e, const Pair& p, double v) {
    if (!p.hasNumber) return;
    DecimalNumber& n = e.numbers.emplace_back();
    std::memcpy(&n.bits, &v, sizeof v);
    n.digits = p.digits;
    n.decimals = p.decimals;
}

// A value that is exactly the word: compared in place, the word's length known.
template <size_t N>
bool Is(std::string_view value, const char (&word)[N]) {
    return value.size() == N - 1 && std::memcmp(value.data(), word, N - 1) == 0;
}

// Names of a few bytes compared without a call.
bool SameShortName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

[[gnu::always_inline]] inline WORD KindByName(std::string_view name) {
    if (name.empty()) return ENT_NONE;
    switch (name[0]) {
    case 'L': return Is(name, "LINE") ? ENT_LINE : ENT_NONE;
    case 'P':
        if (Is(name, "POINT")) return ENT_POINT;
        return Is(name, "POLYLINE") ? ENT_POLYLINE : ENT_NONE;
    case 'C': return Is(name, "CIRCLE") ? ENT_CIRCLE : ENT_NONE;
    case 'E': return Is(name, "ELLIPSE") ? ENT_ELLIPSE : ENT_NONE;
    case 'T': return Is(name, "TEXT") ? ENT_TEXT : ENT_NONE;
    case 'A': return Is(name, "ARC") ? ENT_ARC : ENT_NONE;
    case 'S': return Is(name, "SOLID") ? ENT_SOLID : ENT_NONE;
    case 'I': return Is(name, "INSERT") ? ENT_INSERT : ENT_NONE;
    case 'D': return Is(name, "DIMENSION") ? ENT_DIMENSION : ENT_NONE;
    default: return ENT_NONE;
    }
}

// The alternative T in d at its defaults; a text or vertex list keeps its room.
template <class T>
void Fresh(EntityData& d) {
    T* t = std::get_if<T>(&d);
    if (!t) {
        d.emplace<T>();
        return;
    }
    if constexpr (std::is_same_v<T, PolylineData>) {
        t->vertices.clear();
        t->flags = 0;
    } else if constexpr (std::is_same_v<T, TextData> || std::is_same_v<T, DimensionData>) {
        std::string text = std::move(t->text);
        *t = T{};
        text.clear();
        t->text = std::move(text);
    } else {
        *t = T{};
    }
}

[[gnu::always_inline]] inline void FreshDataOf(WORD kind, EntityData& d) {
    switch (kind) {
    case ENT_LINE: return Fresh<LineData>(d);
    case ENT_POINT: return Fresh<PointData>(d);
    case ENT_CIRCLE: return Fresh<CircleData>(d);
    case ENT_ELLIPSE: return Fresh<EllipseData>(d);
    case ENT_TEXT: return Fresh<TextData>(d);
    case ENT_ARC: return Fresh<ArcData>(d);
    case ENT_SOLID: return Fresh<SolidData>(d);
    case ENT_INSERT: return Fresh<InsertData>(d);
    case ENT_POLYLINE: return Fresh<PolylineData>(d);
    case ENT_DIMENSION: return Fresh<DimensionData>(d);
    default: d = std::monostate{};
    }
}

// Sets x, y or z of a point from a group whose code ends the point's codes at base.
bool SetCoordinate(Point3& p, int code, int base, double v) {
    if (code == base) p.x = v;
    else if (code == base + 10) p.y = v;
    else if (code == base + 20) p.z = v;
    else return false;
    return true;
}

class Reader {
public:
    Reader(DrawingStore& store, DWORD blockId, const DxfProgressFn& progress)
        : m_store(store), m_blockId(blockId), m_progress(progress) {}

    DxfLineReader lines;

    DxfReadResult Run() {
        if (lines.Peek(18) == "AutoCAD Binary DXF") return DxfReadResult::NotDxf;
        m_progress.Start();
        bool anySection = false;
        std::string name;
        while (Ok() && FindSection(name)) {
            anySection = true;
            if (name == "HEADER") ReadHeader();
            else if (name == "TABLES") ReadTables();
            else if (name == "BLOCKS") ReadBlocks();
            else if (name == "ENTITIES") ReadEntities();
            else SkipSection();
        }
        m_progress.Finish();
        if (Ok() && !anySection) Fail(DxfReadResult::NotDxf);
        // Sections without the 0 EOF that ends every drawing: the file was cut between sections.
        if (Ok() && !m_sawEof) Fail(DxfReadResult::Truncated);
        if (Ok() && m_damaged) return DxfReadResult::Damaged;
        return m_result;
    }

private:
    bool Ok() const { return m_result == DxfReadResult::Ok; }
    void Fail(DxfReadResult r) {
        if (Ok()) m_result = r;
    }

    // False at the end of the input (the pair then reads as code 0 with an empty value). Where the
    // pairs are out of step (a line lost or repeated) a line that cannot be a code is stepped
    // over, and a code line read as the value of a group 0 is read again as a code.
    [[gnu::always_inline]] bool ReadPair(Pair& p) {
        if (m_aheadAt == lines.Mark()) {
            // The pair an item's end gave back: its view is still good, nothing was read since.
            p = m_ahead;
            lines.Rewind(m_aheadEnd);
            m_aheadAt = kNoPair;
            return Ok();
        }
        m_aheadAt = kNoPair;
        p.code = 0;
        p.value = {};
        p.hasNumber = false;
        if (const int code = lines.NextCodeLine(kCodeLine); code >= 0) p.code = code;
        else if (!ReadCodeSlowly(p)) return false;
        // Codes 10 to 59 are real numbers.
        const std::uint64_t valueAt = lines.Mark();
        p.hasNumber = p.code >= 10 && p.code <= 59 &&
                      lines.NextNumberLine(p.value, p.number, p.digits, p.decimals, kValueLine);
        const bool gotValue = p.hasNumber || lines.NextLine(p.value, kValueLine);
        if (lines.Overlong()) Fail(DxfReadResult::LimitExceeded);
        if (!gotValue) {
            p.code = 0;
            return false;
        }
        if (p.code == 0 && LooksLikeCode(p.value)) [[unlikely]]
            return ReadPairAgainAt(p, valueAt);
        return Ok();
    }

    // A code line that is no plain one: read in full, and passed over while it is no code (the
    // pairs are out of step); false at the end of the input.
    [[gnu::noinline]] bool ReadCodeSlowly(Pair& p) {
        for (;;) {
            const std::uint64_t at = lines.Mark();
            std::string_view line;
            if (!lines.NextLine(line, kCodeLine)) return false;
            const bool overlong = lines.Overlong();
            if (overlong) lines.ForgetOverlong();
            if (!overlong && CodeOf(line, p.code)) return true;
            OutOfStep(at);
        }
    }

    // The value of a group 0 was a code line: the pair is read again from there.
    [[gnu::noinline]] bool ReadPairAgainAt(Pair& p, std::uint64_t at) {
        OutOfStep(at);
        lines.Rewind(at);
        return ReadPair(p);
    }

    // The pairs went out of step at that position: the item being read is dropped (items compare
    // m_steps before and after), and the damage is counted once however often it is read.
    void OutOfStep(std::uint64_t at) {
        ++m_steps;
        if (at >= m_damageEnd) {
            ++m_damaged;
            m_damageEnd = at + 1;
        }
    }

    // The next section's name. A group 2 naming a section met outside any also starts one: its
    // 0 SECTION was lost. At the end of the input false, positioned where the search began.
    bool FindSection(std::string& name) {
        const std::uint64_t mark = lines.Mark();
        Pair p;
        while (ReadPair(p)) {
            if (p.code == 0 && Is(p.value, "SECTION")) {
                if (!ReadName(p, IsSectionName)) {
                    Fail(DxfReadResult::Truncated);
                    return false;
                }
                name = p.value;
                if (LooksLikeCode(name)) name = GuessSectionName();
                return true;
            }
            if (p.code == 2 && IsSectionName(p.value)) {
                name = p.value;
                return true;
            }
            if (p.code == 0 && Is(p.value, "EOF")) m_sawEof = true;
        }
        if (Ok()) lines.Rewind(mark);
        return false;
    }

    // A section whose name pair read a code line as the name (the name line lost, or the code line
    // repeated): the name read from where that code line began, or the one its first item gives.
    std::string GuessSectionName() {
        const std::uint64_t at = m_nameValueAt;
        OutOfStep(at);
        lines.Rewind(at);
        Pair p;
        if (!ReadPair(p)) return {};
        if (p.code == 2 && IsSectionName(p.value)) return std::string(p.value);  // the code line came twice
        lines.Rewind(at);
        if (p.code == 9) return "HEADER";
        if (p.code != 0) return {};
        if (Is(p.value, "TABLE")) return "TABLES";
        if (Is(p.value, "BLOCK")) return "BLOCKS";
        if (Is(p.value, "CLASS")) return "CLASSES";
        return KindByName(p.value) != ENT_NONE ? "ENTITIES" : std::string();
    }

    // The name pair after 0 SECTION or 0 TABLE (its code is not looked at). When the line where
    // its code belongs is no code but a known name, the code line was lost and the line is the name.
    // m_nameValueAt is where the value line began (the line after the code line).
    bool ReadName(Pair& p, bool (*known)(std::string_view)) {
        const std::uint64_t mark = lines.Mark();
        std::string_view line;
        m_nameValueAt = mark;
        if (lines.NextLine(line, kCodeLine)) {
            int code;
            const bool isCode = !lines.Overlong() && CodeOf(line, code);
            if (!isCode && !lines.Overlong() && known(line)) {
                OutOfStep(mark);
                p.code = 2;
                p.value = line;
                return true;
            }
            lines.ForgetOverlong();
            m_nameValueAt = lines.Mark();
        }
        lines.Rewind(mark);
        return ReadPair(p);
    }

    // A section ends at its ENDSEC; a following SECTION or EOF without it also ends it.
    enum class Next { Group, End, Item };
    Next Classify(const Pair& p, std::uint64_t mark) {
        if (p.code != 0) return Next::Group;
        if (Is(p.value, "ENDSEC")) return Next::End;
        if (Is(p.value, "SECTION") || Is(p.value, "EOF")) {
            lines.Rewind(mark);
            return Next::End;
        }
        return Next::Item;
    }

    void SkipSection() {
        Pair p;
        while (Ok()) {
            const std::uint64_t mark = lines.Mark();
            if (!ReadPair(p)) return Fail(DxfReadResult::Truncated);
            if (Classify(p, mark) == Next::End) return;
        }
    }

    // Reads the groups of one item up to the next group 0, which is left to be read. An item the
    // input ends in is cut short: the load is then Truncated, and the caller drops the item.
    template <class F>
    void ReadGroups(F&& apply) {
        Pair p;
        while (Ok()) {
            const std::uint64_t mark = lines.Mark();
            if (!ReadPair(p)) return Fail(DxfReadResult::Truncated);
            if (p.code == 0) {
                m_ahead = p;
                m_aheadEnd = lines.Mark();
                m_aheadAt = mark;
                lines.Rewind(mark);
                return;
            }
            apply(p);
        }
    }

    // True when the pairs went out of step since the item began: it is dropped.
    bool Skipped(unsigned steps) const { return m_steps != steps; }

    bool CheckLength(const std::string& s, size_t limit) {
        if (s.size() <= limit) return true;
        Fail(DxfReadResult::LimitExceeded);
        return false;
    }

    // A refusal because the store is full fails the load; a repeated name does not.
    bool Stored(DWORD id) {
        if (!id && m_store.LastRefusal() == StoreRefusal::Full) Fail(DxfReadResult::LimitExceeded);
        return id != 0;
    }

    // A text or name of the drawing as UTF-8, in place.
    void Decode(std::string& s) const {
        if (!DxfTextIsPlain(s)) s = Utf8WithinLine(s);
    }

    // A value as UTF-8, cut at a character to the longest line the reader takes, so that what is
    // read can be written and read again (a byte of a western page takes two bytes in UTF-8).
    std::string Utf8WithinLine(std::string_view value) const {
        std::string s = DxfTextToUtf8(value, m_codePage);
        if (s.size() > kValueLine) {
            size_t end = kValueLine;
            while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
            s.resize(end);
        }
        return s;
    }

    // ------------------------------------------------------------------------------------ header

    // Only the variables that say how the texts are written are read.
    void ReadHeader() {
        Pair p;
        std::string variable, page, version;
        while (Ok()) {
            const std::uint64_t mark = lines.Mark();
            if (!ReadPair(p)) return Fail(DxfReadResult::Truncated);
            if (Classify(p, mark) == Next::End) break;
            if (p.code == 9) variable = p.value;
            else if (p.code == 3 && variable == "$DWGCODEPAGE") page = p.value;
            else if (p.code == 1 && variable == "$ACADVER") version = p.value;
        }
        m_codePage = DxfCodePage(page, version);
    }

    // ------------------------------------------------------------------------------------ tables

    void ReadTables() {
        Pair p;
        while (Ok()) {
            const std::uint64_t mark = lines.Mark();
            if (!ReadPair(p)) return Fail(DxfReadResult::Truncated);
            const Next n = Classify(p, mark);
            if (n == Next::End) return;
            if (n == Next::Item && p.value == "TABLE") {
                Pair name;
                if (!ReadName(name, IsTableName)) return Fail(DxfReadResult::Truncated);
                if (LooksLikeCode(name.value)) {
                    // The name line was lost: the code line read as the name starts the entries,
                    // whose own name tells the table's.
                    OutOfStep(m_nameValueAt);
                    lines.Rewind(m_nameValueAt);
                    ReadTable({});
                } else {
                    ReadTable(std::string(name.value));
                }
            } else if (n == Next::Group && p.code == 2 && IsTableName(p.value)) {
                ReadTable(std::string(p.value));  // a table whose 0 TABLE was lost
            }
        }
    }

    // Entries of the table of that name; an empty name takes the first entry's when it names a table.
    void ReadTable(std::string name) {
        Pair p;
        while (Ok()) {
            const std::uint64_t mark = lines.Mark();
            if (!ReadPair(p)) return Fail(DxfReadResult::Truncated);
            if (p.code != 0) continue;
            if (p.value == "ENDTAB") return;
            if (p.value == "ENDSEC" || p.value == "TABLE" || p.value == "SECTION" || p.value == "EOF") {
                lines.Rewind(mark);  // a table without its ENDTAB
                return;
            }
            if (name.empty() && IsTableName(p.value)) name = p.value;
            if (p.value != name) continue;  // an entry of another name: its groups are skipped
            if (name == "LAYER") ReadLayer();
            else if (name == "LTYPE") ReadLineType();
            else if (name == "STYLE") ReadTextStyle();
            else if (name == "DIMSTYLE") ReadDimStyle();
        }
    }

    void ReadLayer() {
        const unsigned steps = m_steps;
        LayerRecord r;
        std::string lineType;
        ReadGroups([&](const Pair& p) {
            switch (p.code) {
            case 2: r.name = p.value; break;
            case 6: lineType = p.value; break;
            case 62: r.color = static_cast<SHORT>(DxfToInt(p.value)); break;
            case 70: r.flags = static_cast<BYTE>(DxfToInt(p.value)); break;
            default: break;
            }
        });
        Decode(r.name), Decode(lineType);
        if (!Ok() || Skipped(steps) || !CheckLength(r.name, dxf_limits::kName)) return;
        // A line type missing from LTYPE leaves the layer without one instead of failing the load.
        r.lineTypeId = lineType.empty() ? 0 : m_store.LineTypeIdByName(lineType);
        Stored(m_store.AddTableEntry(r));
    }

    void ReadLineType() {
        const unsigned steps = m_steps;
        LineTypeRecord r;
        int dashes = 0;
        int count = 0;
        ReadGroups([&](const Pair& p) {
            switch (p.code) {
            case 2: r.name = p.value; break;
            case 3: r.description = p.value; break;
            case 40: r.totalLength = DxfToDouble(p.value); break;
            case 49:
                if (dashes < dxf_limits::kDashes) r.dashes[dashes] = DxfToDouble(p.value);
                ++dashes;
                break;
            case 70: r.flags = static_cast<BYTE>(DxfToInt(p.value)); break;
            case 73: count = DxfToInt(p.value); break;
            default: break;
            }
        });
        Decode(r.name), Decode(r.description);
        if (!Ok() || Skipped(steps) || !CheckLength(r.name, dxf_limits::kName) ||
            !CheckLength(r.description, dxf_limits::kName))
            return;
        if (dashes > dxf_limits::kDashes || count > dxf_limits::kDashes) return Fail(DxfReadResult::LimitExceeded);
        r.dashCount = static_cast<SHORT>(std::max(count, 0));
        Stored(m_store.AddTableEntry(r));
    }

    void ReadTextStyle() {
        const unsigned steps = m_steps;
        TextStyleRecord r;
        ReadGroups([&](const Pair& p) {
            switch (p.code) {
            case 2: r.name = p.value; break;
            case 3: r.fontFile = p.value; break;
            case 40: r.fixedHeight = DxfToDouble(p.value); break;
            case 41: r.widthFactor = DxfToDouble(p.value); break;
            case 42: r.lastHeight = DxfToDouble(p.value); break;
            case 50: r.obliqueAngle = DxfToDouble(p.value); break;
            case 70: r.flags = static_cast<BYTE>(DxfToInt(p.value)); break;
            case 71: r.generationFlags = static_cast<BYTE>(DxfToInt(p.value)); break;
            default: break;
            }
        });
        Decode(r.name), Decode(r.fontFile);
        if (!Ok() || Skipped(steps) || !CheckLength(r.name, dxf_limits::kName) ||
            !CheckLength(r.fontFile, dxf_limits::kName))
            return;
        Stored(m_store.AddTableEntry(r));
    }

    void ReadDimStyle() {
        const unsigned steps = m_steps;
        DimStyleRecord r;
        ReadGroups([&](const Pair& p) {
            switch (p.code) {
            case 2: r.name = p.value; break;
            case 6: r.arrow1 = p.value; break;
            case 7: r.arrow2 = p.value; break;
            case 41: r.arrowSize = DxfToDouble(p.value); break;
            case 42: r.dimexo = DxfToDouble(p.value); break;
            case 44: r.dimexe = DxfToDouble(p.value); break;
            case 46: r.dimdle = DxfToDouble(p.value); break;
            case 70: r.flags = static_cast<BYTE>(DxfToInt(p.value)); break;
            case 77: r.dimtad = static_cast<BYTE>(DxfToInt(p.value)); break;
            case 140: r.dimtxt = DxfToDouble(p.value); break;
            case 147: r.dimgap = DxfToDouble(p.value); break;
            case 176: r.dimLineColor = static_cast<SHORT>(DxfToInt(p.value)); break;
            case 177: r.extLineColor = static_cast<SHORT>(DxfToInt(p.value)); break;
            case 178: r.textColor = static_cast<SHORT>(DxfToInt(p.value)); break;
            default: break;  // 340 names the text style by handle, which the store does not keep
            }
        });
        Decode(r.name), Decode(r.arrow1), Decode(r.arrow2);
        if (!Ok() || Skipped(steps) || !CheckLength(r.name, dxf_limits::kName) || !CheckLength(r.arrow1, dxf_limits::kArrowName) ||
            !CheckLength(r.arrow2, dxf_limits::kArrowName))
            return;
        // No group names the text style: a style with an empty name is taken when the drawing has
        // one, otherwise the dimension style has none.
        r.textStyleId = m_store.TextStyleIdByName("");
        Stored(m_store.AddTableEntry(r));
    }

    // ------------------------------------------------------------------------------------ blocks

    void ReadBlocks() {
        Pair p;
        while (Ok()) {
            const std::uint64_t mark = lines.Mark();
            if (!ReadPair(p)) return Fail(DxfReadResult::Truncated);
            const Next n = Classify(p, mark);
            if (n == Next::End) return;
            if (n == Next::Item && p.value == "BLOCK") ReadBlock();
        }
    }

    void ReadBlock() {
        const unsigned steps = m_steps;
        BlockRecord b;
        std::string layer;
        ReadGroups([&](const Pair& p) {
            switch (p.code) {
            case 2:
            case 3: b.name = p.value; break;
            case 8: layer = p.value; break;
            case 10: b.baseX = DxfToDouble(p.value); break;
            case 20: b.baseY = DxfToDouble(p.value); break;
            case 30: b.baseZ = DxfToDouble(p.value); break;
            case 70: b.flags = static_cast<BYTE>(DxfToInt(p.value)); break;
            default: break;
            }
        });
        Decode(b.name), Decode(layer);
        if (!Ok()) return;
        // A block of a name already stored, or whose header was damaged, is read and its entities
        // dropped.
        DWORD id = 0;
        if (!Skipped(steps)) {
            if (!CheckLength(b.name, dxf_limits::kName)) return;
            b.layerId = layer.empty() ? 0 : m_store.LayerIdByName(layer);
            id = m_store.AddBlock(b);
            if (!Stored(id) && !Ok()) return;
        }
        Pair p;
        while (Ok()) {
            const std::uint64_t mark = lines.Mark();
            if (!ReadPair(p)) return Fail(DxfReadResult::Truncated);
            if (p.code != 0) continue;
            if (Is(p.value, "ENDBLK")) {
                ReadGroups([](const Pair&) {});
                return;
            }
            if (Is(p.value, "ENDSEC") || Is(p.value, "BLOCK") || Is(p.value, "SECTION") || Is(p.value, "EOF")) {
                lines.Rewind(mark);  // a block without its ENDBLK
                return;
            }
            ReadEntity(p.value, id != 0, id);
        }
    }

    // ---------------------------------------------------------------------------------- entities

    void ReadEntities() {
        // A record takes less than half the bytes of its entity's text: room for the rest of the
        // file at once spares a large drawing's store most of its page faults.
        m_store.ReserveEntityBytes(m_blockId, static_cast<size_t>((lines.Length() - lines.Mark()) / 2));
        Pair p;
        while (Ok()) {
            const std::uint64_t mark = lines.Mark();
            if (!ReadPair(p)) return Fail(DxfReadResult::Truncated);
            const Next n = Classify(p, mark);
            if (n == Next::End) return;
            if (n == Next::Item) ReadEntity(p.value, true, m_blockId);
        }
    }

    void ReadEntity(std::string_view name, bool keep, DWORD target) {
        const WORD kind = KindByName(name);
        if (kind != ENT_NONE) {
            // One entity as read is kept for the whole load: its strings keep their room.
            const unsigned steps = m_steps;
            EntityRead& e = m_entity;
            e.header = EntityHeader{};
            e.header.kind = kind;
            e.layer.clear(), e.lineType.clear(), e.style.clear(), e.blockName.clear(), e.dimStyle.clear();
            e.dimKind = 0, e.dimPoints = 0;
            FreshDataOf(kind, e.data);
            e.numbers.clear();
            ReadGroups([&](const Pair& p) { ApplyGroup(e, p); });
            if (kind == ENT_POLYLINE) ReadVertices(e);
            if (Ok() && !Skipped(steps) && keep) Store(e, target);
        }
        // Other kinds: their groups are skipped by the caller's loop.
        m_progress.Update(lines.Mark(), lines.Length());
    }

    void ReadVertices(EntityRead& e) {
        PolylineData& poly = std::get<PolylineData>(e.data);
        Pair p;
        while (Ok()) {
            const std::uint64_t mark = lines.Mark();
            if (!ReadPair(p)) return Fail(DxfReadResult::Truncated);
            if (p.code != 0 || !Is(p.value, "VERTEX")) {
                // The input ends inside the word that ends the list ("VER"): the list may go on
                // beyond the cut, and the polyline is dropped like any cut entity.
                if (lines.AtCutEnd()) return Fail(DxfReadResult::Truncated);
                lines.Rewind(mark);
                break;
            }
            PolylineVertex v;
            ReadGroups([&](const Pair& g) {
                double* field = nullptr;
                switch (g.code) {
                case 10: field = &v.x; break;
                case 20: field = &v.y; break;
                case 30: field = &v.z; break;
                case 42: field = &v.bulge; break;
                default: return;
                }
                *field = RealOf(g);
                NoteDecimal(e, g, *field);
            });
            poly.vertices.push_back(v);
        }
        // The store keeps the last vertex first.
        std::reverse(poly.vertices.begin(), poly.vertices.end());
    }

    void ApplyGroup(EntityRead& e, const Pair& p) {
        switch (p.code) {
        case 8: e.layer = p.value; return;
        case 6: e.lineType = p.value; return;
        case 62: e.header.color = static_cast<SHORT>(DxfToInt(p.value)); return;
        case 39: e.header.thickness = RealOf(p); return;
        case 48: e.header.lineTypeScale = RealOf(p); return;
        default: break;
        }
        // Codes 10 to 59 are the kinds' real numbers; the others are texts and integers.
        double v = 0.0;
        if (p.code >= 10 && p.code <= 59) {
            v = RealOf(p);
            NoteDecimal(e, p, v);
        }
        switch (e.header.kind) {
        case ENT_LINE: {
            auto& d = std::get<LineData>(e.data);
            SetCoordinate(d.start, p.code, 10, v) || SetCoordinate(d.end, p.code, 11, v);
            break;
        }
        case ENT_POINT:
            SetCoordinate(std::get<PointData>(e.data).pt, p.code, 10, v);
            break;
        case ENT_CIRCLE: {
            auto& d = std::get<CircleData>(e.data);
            if (p.code == 40) d.radius = v;
            else SetCoordinate(d.centre, p.code, 10, v);
            break;
        }
        case ENT_ELLIPSE: {
            auto& d = std::get<EllipseData>(e.data);
            if (p.code == 40) d.ratio = v;
            else if (p.code == 41) d.startParam = v;
            else if (p.code == 42) d.endParam = v;
            else SetCoordinate(d.centre, p.code, 10, v) || SetCoordinate(d.majorEnd, p.code, 11, v);
            break;
        }
        case ENT_TEXT: {
            auto& d = std::get<TextData>(e.data);
            switch (p.code) {
            case 1:
                if (DxfTextIsPlain(p.value)) d.text = p.value;
                else d.text = Utf8WithinLine(p.value);
                break;
            case 7: e.style = p.value; break;
            case 40: d.height = v; break;
            case 41: d.widthFactor = v; break;
            case 50: d.rotation = v; break;
            case 72: d.justification = static_cast<WORD>((d.justification & 0xFF00) | (DxfToInt(p.value) & 0xFF)); break;
            case 73: d.justification = static_cast<WORD>((d.justification & 0x00FF) | ((DxfToInt(p.value) & 0xFF) << 8)); break;
            default: SetCoordinate(d.first, p.code, 10, v) || SetCoordinate(d.second, p.code, 11, v); break;
            }
            break;
        }
        case ENT_ARC: {
            auto& d = std::get<ArcData>(e.data);
            if (p.code == 40) d.radius = v;
            else if (p.code == 50) d.startAngle = v;
            else if (p.code == 51) d.endAngle = v;
            else SetCoordinate(d.centre, p.code, 10, v);
            break;
        }
        case ENT_SOLID: {
            auto& d = std::get<SolidData>(e.data);
            for (int i = 0; i < 4; ++i)
                if (SetCoordinate(d.corner[i], p.code, 10 + i, v)) break;
            break;
        }
        case ENT_INSERT: {
            auto& d = std::get<InsertData>(e.data);
            switch (p.code) {
            case 2: e.blockName = p.value; break;
            case 41: d.scale.x = v; break;
            case 42: d.scale.y = v; break;
            case 43: d.scale.z = v; break;
            case 50: d.rotation = v; break;
            default: SetCoordinate(d.insert, p.code, 10, v); break;
            }
            break;
        }
        case ENT_POLYLINE:
            if (p.code == 70) std::get<PolylineData>(e.data).flags = static_cast<WORD>(DxfToInt(p.value));
            break;
        case ENT_DIMENSION: {
            auto& d = std::get<DimensionData>(e.data);
            switch (p.code) {
            case 1: d.text = p.value; break;
            case 2: e.blockName = p.value; break;
            case 3: e.dimStyle = p.value; break;
            case 53: d.rotation = v; break;
            case 70: e.dimKind = DxfToInt(p.value) & 0x0F; break;  // 32, 64 and 128 are flags
            default:
                e.dimPoints |= DimensionPointBit(p.code);
                SetCoordinate(d.dimLine, p.code, 10, v) || SetCoordinate(d.def1, p.code, 13, v) ||
                    SetCoordinate(d.def2, p.code, 14, v);
                break;
            }
            break;
        }
        default:
            break;
        }
    }

    void Store(EntityRead& e, DWORD target) {
        EntityHeader& h = e.header;
        bool buildDimensionBlock = true;
        Decode(e.layer), Decode(e.lineType), Decode(e.style), Decode(e.blockName), Decode(e.dimStyle);
        h.layerId = LayerId(e.layer);
        h.lineTypeId = e.lineType.empty() ? 0 : m_store.LineTypeIdByName(e.lineType);
        if (auto* text = std::get_if<TextData>(&e.data)) {
            text->styleId = e.style.empty() ? 0 : m_store.TextStyleIdByName(e.style);
        } else if (auto* insert = std::get_if<InsertData>(&e.data)) {
            insert->blockId = m_store.BlockIdByName(e.blockName);
            if (!insert->blockId) return;  // a block not (yet) stored: the insert is dropped
        } else if (auto* dim = std::get_if<DimensionData>(&e.data)) {
            Decode(dim->text);
            if (!CheckLength(dim->text, dxf_limits::kDimensionText)) return;
            dim->blockId = m_store.BlockIdByName(e.blockName);
            dim->dimStyleId = m_store.DimStyleIdByName(e.dimStyle);
            if (e.blockName.size() > 2) m_store.RaiseHighestDimensionBlock(DxfToInt(e.blockName.substr(2)));
            // Without its block the store draws a dimension again from its points, as a linear
            // one: only a rotated or aligned dimension whose points were all read fits that. Any
            // other keeps no picture, and a block it named but that is gone (dropped for damage)
            // makes the drawing damaged.
            const bool linear = (e.dimKind == 0 || e.dimKind == 1) && e.dimPoints == kDimAllPoints;
            dim->fromPoints = linear;
            if (!dim->blockId && !linear) {
                buildDimensionBlock = false;
                if (!e.blockName.empty()) ++m_damaged;
            }
        }
        Stored(m_store.AddEntity(target, h, e.data, DecimalNumbers{e.numbers.data(), e.numbers.size()},
                                 buildDimensionBlock));
    }

    // Entities mostly name a few layers: the first ones found are kept with their ids, looked at
    // before the table. Nothing leaves a table during a load, so a name once found keeps its id.
    DWORD LayerId(const std::string& name) {
        if (name.empty()) return 0;
        for (const auto& [known, id] : m_layers)
            if (SameShortName(known, name)) return id;
        const DWORD id = m_store.LayerIdByName(name);
        if (id && m_layers.size() < kKnownLayers) m_layers.emplace_back(name, id);
        return id;
    }

    DrawingStore& m_store;
    DWORD m_blockId;
    EntityRead m_entity;
    unsigned m_codePage = 0;  // of the texts, as the header names it (0: none named)
    static constexpr size_t kKnownLayers = 16;
    std::vector<std::pair<std::string, DWORD>> m_layers;  // the first layers found by name
    DxfProgress m_progress;
    DxfReadResult m_result = DxfReadResult::Ok;
    bool m_sawEof = false;
    std::uint64_t m_nameValueAt = 0;   // of the last name pair read by ReadName
    unsigned m_steps = 0;              // times the pairs were put back into step
    unsigned m_damaged = 0;            // places where they went out of step
    std::uint64_t m_damageEnd = 0;     // damage before this position is counted already
    // The group 0 that ended an item, read once and given back for the next read.
    static constexpr std::uint64_t kNoPair = ~std::uint64_t{0};
    Pair m_ahead;
    std::uint64_t m_aheadAt = kNoPair;
    std::uint64_t m_aheadEnd = 0;
};

int Finish(DxfReadResult r, DxfReadResult* result) {
    if (result) *result = r;
    return r == DxfReadResult::Ok || r == DxfReadResult::Truncated || r == DxfReadResult::Damaged ? 1 : 0;
}

}  // namespace

int DxfReader(DrawingStore& store, DWORD blockId, const char* path, const DxfProgressFn& progress,
              DxfReadResult* result) {
    if (!path) return Finish(DxfReadResult::NoFile, result);
    Reader reader(store, blockId, progress);
    if (!reader.lines.OpenFile(path)) return Finish(DxfReadResult::NoFile, result);
    return Finish(reader.Run(), result);
}

int DxfReaderFromBytes(DrawingStore& store, DWORD blockId, std::string_view bytes, const DxfProgressFn& progress,
                       DxfReadResult* result) {
    Reader reader(store, blockId, progress);
    reader.lines.OpenBytes(bytes);
    return Finish(reader.Run(), result);
}
