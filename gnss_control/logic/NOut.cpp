#include "NOut.h"

#include "TSIPFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {
const BYTE DLE = 0x10;
const BYTE ETX = 0x03;

struct Name {
    const char* name;
    DWORD id;
};

// OEM3 ASCII logs (kind 1).
const Name kOem3Logs[] = {
    {"ALMA", 0},      {"ACPA", 1},       {"AGCA", 2},     {"ATTA", 3},      {"BATA", 4},     {"BSLA", 5},
    {"CALA", 6},      {"CDSA", 7},       {"CLKA", 8},     {"CLMA", 9},      {"COM1", 10},    {"COM2", 11},
    {"CONSOLEA", 12}, {"CTSA", 13},      {"CORA", 14},    {"DCSA", 15},     {"DIRA", 16},    {"DOPA", 17},
    {"ETSA", 18},     {"FRMA", 19},      {"FRWA", 20},    {"GALA", 21},     {"GLCA", 22},    {"GEPA", 23},
    {"GRPA", 63},     {"GROUPA", 64},    {"HDRA", 65},    {"IONA", 66},     {"ISMRA", 67},   {"LPSTATUSA", 68},
    {"META", 69},     {"MKPA", 70},      {"MKTA", 71},    {"MPMA", 72},     {"MSGA", 73},    {"NAVA", 74},
    {"OPTA", 75},     {"P20A", 76},      {"PAVA", 78},    {"PDCA", 79},     {"PDCDBG1A", 80}, {"PDCVERA", 81},
    {"POSA", 82},     {"PNTA", 83},      {"PVAA", 84},    {"PXYA", 85},     {"PROJECTA", 86}, {"PRTKA", 87},
    {"PSNA", 88},     {"RALA", 90},      {"RASA", 91},    {"RBTA", 92},     {"RCCA", 93},    {"RCSA", 94},
    {"REPA", 95},     {"RGEA", 96},      {"RNGA", 97},    {"RPSA", 98},     {"RT20A", 99},   {"RTCMA", 100},
    {"RTCA", 101},    {"RTCM16T", 102},  {"RTKA", 103},   {"RTKOA", 104},   {"RVSA", 105},   {"SATA", 106},
    {"SBLA", 107},    {"SBTA", 108},     {"SCHA", 109},   {"SFDA", 110},    {"SITELOGA", 111}, {"STATUSA", 112},
    {"SNOA", 113},    {"SPHA", 114},     {"SVDA", 115},   {"TM1A", 116},    {"UTCA", 117},   {"VLHA", 118},
    {"VERA", 119},    {"WALA", 120},     {"WUTCA", 121},  {"WBRA", 122},    {"WRCA", 123},
};

const char* const kTalkerSentences[] = {"ALM", "GGA", "GLL", "GNS", "GRS", "GSA", "GST",
                                        "GSV", "RMB", "RMC", "VTG", "ZDA", "ZTG"};

constexpr unsigned Packed(const char* c) {
    return static_cast<unsigned>(static_cast<BYTE>(c[0])) << 16 | static_cast<unsigned>(static_cast<BYTE>(c[1])) << 8 |
           static_cast<BYTE>(c[2]);
}

// The index in kTalkerSentences of a packed sentence name, or -1.
int TalkerSentence(unsigned name) {
    switch (name) {
        case Packed("ALM"): return 0;
        case Packed("GGA"): return 1;
        case Packed("GLL"): return 2;
        case Packed("GNS"): return 3;
        case Packed("GRS"): return 4;
        case Packed("GSA"): return 5;
        case Packed("GST"): return 6;
        case Packed("GSV"): return 7;
        case Packed("RMB"): return 8;
        case Packed("RMC"): return 9;
        case Packed("VTG"): return 10;
        case Packed("ZDA"): return 11;
        case Packed("ZTG"): return 12;
        default: return -1;
    }
}

const Name kOtherSentences[] = {{"HEHDT", 131}, {"HEROT", 132}, {"CRMSK", 138}, {"CRMSS", 139}};

const Name kPashr[] = {{"POS", 77},  {"PRT", 128}, {"SAT", 129}, {"CSN", 130},  {"ACK", 131}, {"NAK", 132},
                       {"RDP", 133}, {"TMP", 134}, {"WARN", 135}, {"POW", 136}, {"CPD", 137}};

const Name kXRecords[] = {{"XOBS", 124}, {"XNAV", 125}, {"XOHD", 126}, {"XNHD", 127}};

const Name kOem4AsciiLogs[] = {
    {"ALMANACA", 22},    {"AVEPOSA", 23},    {"BESTPOSA", 24},  {"BESTVELA", 25},    {"CLOCKMODELA", 26},
    {"CHANDEBUGA", 27},  {"IONUTCA", 28},    {"MATCHEDPOSA", 29}, {"MARKPOSA", 30},  {"NAVIGATEA", 31},
    {"PSRPOSA", 32},     {"PSRVELA", 33},    {"PASSCOM1A", 34}, {"PASSCOM2A", 35},   {"PASSCOM3A", 36},
    {"PROPAGATEDCLOCKMODELA", 37}, {"RANGEA", 38}, {"RANGECMPA", 39}, {"RAWEPHEMA", 40},
    {"RAWGPSSUBFRAMEA", 42}, {"REFSTATIONA", 43}, {"RTKPOSA", 44}, {"RXCONFIGA", 45}, {"RXSTATUSA", 46},
    {"SATSTATA", 47},    {"TIMEA", 48},      {"TRACKSTATA", 49}, {"VERSIONA", 50},
};

const Name kZvFrames[] = {{"RG", 128}, {"RK", 129}, {"RZ", 130}, {"RX", 133}, {"RC", 134}, {"RR", 135},
                          {"RS", 136}, {"ST", 137}, {"VS", 138}, {"VD", 139}, {"VC", 140}, {"VF", 141},
                          {"VR", 142}, {"VI", 143}, {"VL", 144}, {"RH", 145}, {"SD", 146}, {"SI", 147}};

template <size_t N>
bool Lookup(const Name (&table)[N], const std::string& word, DWORD& id) {
    for (const Name& n : table)
        if (word == n.name) {
            id = n.id;
            return true;
        }
    return false;
}

// The word of text starting at from, up to one of the stop characters or the end.
std::string Word(const char* text, size_t from, const char* stops) {
    std::string w;
    for (const char* p = text + from; *p && !std::strchr(stops, *p); ++p) w += *p;
    return w;
}

bool StartsWith(const BYTE* frame, const char* prefix) {
    return std::strncmp(reinterpret_cast<const char*>(frame), prefix, std::strlen(prefix)) == 0;
}

int HexValue(BYTE c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// CnTestXor::Test of a framed line of n bytes (NUL-terminated, no NUL inside) whose bytes from the
// second up to its LF have the XOR x.
bool LineXorOk(const BYTE* line, int n, BYTE x) {
    if (n >= 6 && line[n - 5] == '*' && line[n - 2] == '\r') {  // "*hh" CR LF, as nearly every line ends
        const int hi = HexValue(line[n - 4]), lo = HexValue(line[n - 3]);
        if (hi >= 0 && lo >= 0) return (x ^ '*' ^ line[n - 4] ^ line[n - 3] ^ '\r') == hi * 16 + lo;
    }
    int star = n - 1;
    while (star >= 0 && line[star] != '*') --star;
    if (star < 1 || star + 2 >= n) return false;
    int hi = HexValue(line[star + 1]), lo = HexValue(line[star + 2]);
    if (hi < 0 || lo < 0) return false;
    for (int i = star; i < n - 1; ++i) x ^= line[i];  // leave out the star and what follows it
    return x == static_cast<BYTE>(hi * 16 + lo);
}

// The first bytes for which Read has a case.
struct FrameStarts {
    bool none[256];
    constexpr FrameStarts() : none() {
        for (bool& b : none) b = true;
        for (int c : {0x01, 0x02, 0x0A, 0x0D, 0x10, 0x20, 0x23, 0x24, 0x25, 0x3C, 0x40, 0x43, 0x46, 0x49, 0x4E, 0x4F,
                      0x50, 0x5B, 0x7E, 0xAA, 0xF1, 0xF2, 0xF5, 0xFF})
            none[c] = false;
    }
};
constexpr FrameStarts kStartsNoFrame;

enum FrameVerdict { NO_GOOD_FRAME, GOOD_FRAME, UNDECIDED };

// Where the text line starting at start of the n held bytes p stops: at its LF, at the first byte
// that no line holds, at n, or at the longest line a frame takes.
int LineStop(const BYTE* p, int n, int start) {
    int j = start + 1;
    while (j < n && j - start < CNOutUnknown::FRAME_SIZE - 2 && p[j] != '\n' &&
           ((p[j] >= 0x1F && p[j] <= 0x7E) || p[j] == '\r'))
        ++j;
    return j;
}

// Whether a '$' at one of the offsets [from, to) of the n held bytes p starts a complete line
// "$...*hh" CR LF (or LF alone) with a right XOR; UNDECIDED while such a line may still be
// arriving. A frame without a check of its own that holds one was begun by line noise. resume
// receives where a later look at the same bytes with more after them may start.
FrameVerdict GoodLineFrom(const BYTE* p, int n, int from, int to, int* resume) {
    const int last = to < n ? to : n;
    int i = from;
    *resume = from;
    while (i < last) {
        const BYTE* d = static_cast<const BYTE*>(std::memchr(p + i, '$', static_cast<size_t>(last - i)));
        if (!d) {
            i = last;
            break;
        }
        const int start = static_cast<int>(d - p);
        const int j = LineStop(p, n, start);
        if (j >= n) {  // every later '$' of this run reaches the end as well
            *resume = start;
            return UNDECIDED;
        }
        if (p[j] == '\n') {
            int star = (p[j - 1] == '\r' ? j - 1 : j) - 3;
            int hi = star > start ? HexValue(p[star + 1]) : -1, lo = star > start ? HexValue(p[star + 2]) : -1;
            if (star > start && p[star] == '*' && hi >= 0 && lo >= 0) {
                // The '$' of the line that a sentence reaching the star can start at, walking back
                // from the star with the XOR of what follows it: a sentence ends at a '$' (but for
                // the second of "$$") or a '!' after its first byte (see SentenceCut).
                BYTE x = 0;
                int dollars = 0, above = 0;  // the '$' after k, and the nearest of them
                for (int k = star - 1; k >= start; --k) {
                    if (p[k] == '!') break;
                    if (p[k] == '$') {
                        if (dollars > 1 || (dollars == 1 && above != k + 1)) break;
                        if (k < last && x == hi * 16 + lo) return GOOD_FRAME;
                        ++dollars;
                        above = k;
                    }
                    x ^= p[k];
                }
            }
        }
        i = j + 1;
    }
    *resume = i > from ? i : from;
    return NO_GOOD_FRAME;
}

// The checks of the binary frames, on a frame whose bytes are all in f (len: its length field).
bool CmcSumOk(const BYTE* f, int len) {
    unsigned sum = 0;
    for (int i = 0; i < len + 4; ++i) sum += f[i];
    return static_cast<WORD>(sum) == static_cast<WORD>(f[len + 4] | (f[len + 5] << 8));
}

bool TrimbleOk(const BYTE* f, int len) { return CNOut::uCheckSum(f + 1, len + 3) == f[len + 4] && f[len + 5] == ETX; }

bool Short40Ok(const BYTE* f, int len) {
    const BYTE x = CnTestXor::Checksum(f, len + 8);
    return x == 0 || x == 0x40;
}

bool Long40Ok(const BYTE* f, int len) {
    return CnTestXor::Checksum(f, len + 6) == 0 && CalcCRC8(f, len + 6) == f[len + 6];
}

// Which frames a look for a good frame inside an unchecked one counts.
enum NoiseKinds {
    SENTENCES,  // '$' lines
    TEXT,       // '$' lines and OEM4 ASCII logs: all that a text line can hold
    LOGS,       // '$' lines and OEM4 logs, ASCII and binary (a CRC-32 each)
    ALL,        // also every binary frame with a strong check, and TSIP packets
};

// Whether the n held bytes p begin with a whole frame of a kind other than a '$' line that passes
// a strong check of its own: an OEM4 ASCII or binary log (CRC-32), a CMC packet (complement and
// 16-bit sum), a Trimble packet (sum and ETX), the maker's 0x40 frames (complement with XOR, or
// XOR and CRC-8), a TSIP packet (DLE, id, data with every DLE doubled, DLE ETX), or a reply line
// ('<', text, CR LF: counted only inside binary frames, where such a run of text is no chance).
// UNDECIDED while such a frame may still be arriving; what the held bytes already rule out is
// NO_GOOD_FRAME.
FrameVerdict CheckedFrameAt(const BYTE* p, int n) {
    constexpr int kMax = CNOutUnknown::FRAME_SIZE;
    switch (p[0]) {
    case '#':
    case '<': {
        const int j = LineStop(p, n, 0);
        if (j >= n) return UNDECIDED;
        if (p[j] != '\n') return NO_GOOD_FRAME;
        if (p[0] == '<') return j >= 3 && p[j - 1] == '\r' ? GOOD_FRAME : NO_GOOD_FRAME;
        const std::string line(reinterpret_cast<const char*>(p), static_cast<size_t>(j + 1));
        return CCrc32::Test(line.c_str()) ? GOOD_FRAME : NO_GOOD_FRAME;
    }
    case 0xAA: {
        if ((n > 1 && p[1] != 0x44) || (n > 2 && p[2] != 0x12) || (n > 3 && p[3] != 28)) return NO_GOOD_FRAME;
        if (n < 10) return UNDECIDED;
        const int len = p[8] | (p[9] << 8);
        if (len > kMax - 32) return NO_GOOD_FRAME;
        if (n < len + 32) return UNDECIDED;
        return CCrc32::Test(p, len + 32) ? GOOD_FRAME : NO_GOOD_FRAME;
    }
    case 0x01: {
        if (n > 2 && p[2] != static_cast<BYTE>(255 - p[1])) return NO_GOOD_FRAME;
        if (n < 4 || n < p[3] + 6) return UNDECIDED;
        return CmcSumOk(p, p[3]) ? GOOD_FRAME : NO_GOOD_FRAME;
    }
    case 0x02:
        if (n < 4 || n < p[3] + 6) return UNDECIDED;
        return TrimbleOk(p, p[3]) ? GOOD_FRAME : NO_GOOD_FRAME;
    case 0x40: {
        if (n > 2 && p[2] != static_cast<BYTE>(~p[1])) return NO_GOOD_FRAME;
        if (n < 3) return UNDECIDED;
        if (p[1] < 100) {
            if (n < 7) return UNDECIDED;
            const DWORD len = static_cast<DWORD>(p[3]) | (static_cast<DWORD>(p[4]) << 8) |
                              (static_cast<DWORD>(p[5]) << 16) | (static_cast<DWORD>(p[6]) << 24);
            if (len > 1000) return NO_GOOD_FRAME;
            if (n < static_cast<int>(len) + 10) return UNDECIDED;
            return Short40Ok(p, static_cast<int>(len)) ? GOOD_FRAME : NO_GOOD_FRAME;
        }
        if (n < 5) return UNDECIDED;
        const int len = p[3] | (p[4] << 8);
        if (len > 100) return NO_GOOD_FRAME;
        if (n < len + 9) return UNDECIDED;
        return Long40Ok(p, len) ? GOOD_FRAME : NO_GOOD_FRAME;
    }
    case DLE: {
        if (n < 2) return UNDECIDED;
        if (p[1] == DLE || p[1] == ETX) return NO_GOOD_FRAME;
        // As the packet reader: its end within the raw bytes a frame takes.
        const int limit = std::min(n, kMax - 1);
        for (int i = 2;;) {
            if (i >= kMax - 1) return NO_GOOD_FRAME;
            if (i >= n) return UNDECIDED;
            const BYTE* d = static_cast<const BYTE*>(std::memchr(p + i, DLE, static_cast<size_t>(limit - i)));
            if (!d) {
                i = limit;
                continue;
            }
            i = static_cast<int>(d - p);
            if (i + 1 >= n) return UNDECIDED;
            if (p[i + 1] == ETX) return GOOD_FRAME;
            if (p[i + 1] != DLE) return NO_GOOD_FRAME;  // a DLE of the data that is not doubled
            i += 2;
        }
    }
    default: return NO_GOOD_FRAME;
    }
}

// The first bytes CheckedFrameAt looks at for all kinds; text holds '#' alone, logs '#' and 0xAA.
struct CheckedStarts {
    bool all[256];
    constexpr CheckedStarts() : all() {
        for (int c : {0x23, 0x3C, 0xAA, 0x01, 0x02, 0x40, 0x10}) all[c] = true;
    }
};
constexpr CheckedStarts kCheckedStarts;

// Whether a frame of the kinds counted (see CheckedFrameAt; '$' lines aside) starts at one of the
// offsets [from, to) of the n held bytes p; resume as for GoodLineFrom.
FrameVerdict CheckedFrameFrom(const BYTE* p, int n, int from, int to, NoiseKinds kinds, int* resume) {
    const int last = to < n ? to : n;
    *resume = from > last ? from : last;
    if (kinds == SENTENCES) return NO_GOOD_FRAME;
    int undecided = -1;
    const auto at = [&](int k) {
        const FrameVerdict v = CheckedFrameAt(p + k, n - k);
        if (v == UNDECIDED && (undecided < 0 || k < undecided)) undecided = k;
        return v == GOOD_FRAME;
    };
    if (kinds == ALL) {
        for (int k = from; k < last; ++k)
            if (kCheckedStarts.all[p[k]] && at(k)) return GOOD_FRAME;
    } else {
        // One or two first bytes: found where they are.
        for (const BYTE first : {BYTE('#'), BYTE(0xAA)}) {
            if (first == 0xAA && kinds != LOGS) break;
            for (int k = from; k < last; ++k) {
                const void* hit = std::memchr(p + k, first, static_cast<size_t>(last - k));
                if (!hit) break;
                k = static_cast<int>(static_cast<const BYTE*>(hit) - p);
                if (at(k)) return GOOD_FRAME;
            }
        }
    }
    if (undecided < 0) return NO_GOOD_FRAME;
    *resume = undecided;
    return UNDECIDED;
}

bool IsLetter(BYTE c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
}  // namespace

// ------------------------------------------------------------------ CNOutUnknown

void CNOutUnknown::Clear() {
    m_eState = static_cast<RETURN>(0);
    m_dwId = 0;
    m_eType = LOG_NONE;
    m_dwSize = 0;
    m_Buffer.Clear();
    m_Frame[0] = 0;
}

void CNOutUnknown::vSetStartAndOffset() {
    if (m_eState == NEED_MORE) {
        m_Buffer.Sync();
        m_eState = FRAME_READY;
    } else {
        m_Buffer.SetSync();
    }
}

CNOutUnknown::RETURN CNOutUnknown::eRead(BYTE* dst, int n, int bMove) {
    vSetStartAndOffset();
    m_eState = m_Buffer.Get(dst, n, bMove) == BUFFER_GET_OK ? FRAME_READY : NEED_MORE;
    return m_eState;
}

CNOutUnknown::RETURN CNOutUnknown::eRead(BYTE* dst, int nMax, char stop, int* pLen, int bMove) {
    vSetStartAndOffset();
    m_eState = m_Buffer.Get(dst, nMax, static_cast<BYTE>(stop), pLen, bMove) == BUFFER_GET_OK ? FRAME_READY
                                                                                            : NEED_MORE;
    return m_eState;
}

CNOutUnknown::RETURN CNOutUnknown::CopyStr(CnBuffer& buffer) {
    // Frame byte 8190 is the last place for the LF (source byte 8189); the NUL follows it.
    const int avail = buffer.iAmount();
    const int limit = avail < FRAME_SIZE - 3 ? avail : FRAME_SIZE - 3;
    const BYTE* src = buffer.Peek();
    int n;
    if (buffer.bLineRunKnown()) {
        // A line that began to arrive earlier: the scan goes on from where it stopped.
        n = buffer.iLineRun(limit);
        if (n < avail && src[n] == '\n') CnBuffer::CopyLineRun(m_Frame + 1, src, n, m_uLineXor);
    } else {
        // Scanned as it is copied; what a line still arriving holds is remembered for the next look.
        n = CnBuffer::CopyLineRun(m_Frame + 1, src, limit, m_uLineXor);
        if (!(n < avail && src[n] == '\n')) n = buffer.iLineRun(limit);
    }
    if (n < avail && src[n] == '\n') {
        m_Frame[n + 1] = '\n';
        m_Frame[n + 2] = 0;
        m_dwSize = static_cast<DWORD>(n + 2);
        buffer.Get(nullptr, n + 1, TRUE);
        return FRAME_READY;
    }
    if (n == avail) {
        // The line goes on: its start stays readable as text (enough for the port prompts).
        const int shown = n < 16 ? n : 16;
        std::memcpy(m_Frame + 1, src, static_cast<size_t>(shown));
        if (n > 0) m_Frame[shown + 1] = 0;
        buffer.Get(nullptr, n, TRUE);
        return NEED_MORE;
    }
    buffer.ReSync(1);  // a byte that no line holds, or no LF within the frame buffer
    return BAD_LINE;
}

// ------------------------------------------------------------------ CNOut

BYTE CNOut::uCheckSum(const BYTE* data, int n) {
    if (!data || n < 1) return 0;
    BYTE sum = 0;
    for (int i = 0; i < n; ++i) sum = static_cast<BYTE>(sum + data[i]);
    return sum;
}

CNOutUnknown::RETURN CNOut::Read() {
    m_dwId = 0;
    m_eType = LOG_NONE;
    if (m_bPaused) {
        if (GetTickCount() - m_dwPauseStart < m_dwF1PauseMs) return NEED_MORE;
        m_bPaused = false;
    }
    for (;;) {
        const bool sameFrame = m_eState == NEED_MORE;
        // Bytes that start no kind of frame are passed over together, as one by one they would be.
        if (!sameFrame) m_Buffer.SkipWhile(kStartsNoFrame.none);
        if (eRead(m_Frame, 1, TRUE) == NEED_MORE) {
            // Nothing held: no frame has begun, and the next one starts its noise look afresh
            // (the state now reads NEED_MORE, as in the middle of a frame).
            m_iNoiseFrom = m_iCutFrom = 0;
            return NEED_MORE;
        }
        if (!sameFrame) m_iNoiseFrom = m_iCutFrom = 0;
        BOOL handled;
        switch (m_Frame[0]) {
            case 0x01: handled = bProcress01(); break;
            case 0x02: handled = bProcress02(); break;
            case 0x0A: handled = bProcress0A(); break;
            case 0x0D: handled = bProcress0D(); break;
            case 0x10: handled = bProcress10(); break;
            case 0x20: handled = bProcress20(); break;
            case 0x23: handled = bProcress23(); break;
            case 0x24: handled = bProcress24(); break;
            case 0x25: handled = bProcress25(); break;
            case 0x3C: handled = bProcress3C(); break;
            case 0x40: handled = bProcress40(); break;
            case 0x43: handled = bProcress43(); break;
            case 0x46: handled = bProcress46(); break;
            case 0x49: handled = bProcress49(); break;
            case 0x4E: handled = bProcress4E(); break;
            case 0x4F: handled = bProcress4F(); break;
            case 0x50: handled = bProcress50(); break;
            case 0x5B: handled = bProcress5B(); break;
            case 0x7E: handled = bProcress7E(); break;
            case 0xAA: handled = bProcesssAA(); break;
            case 0xF1: handled = bProcressF1(); break;
            case 0xF2: handled = bProcressF2(); break;
            case 0xF5: handled = bProcressF5(); break;
            case 0xFF: handled = bProcressFF(); break;
            default: handled = Reject(); break;
        }
        if (handled) return m_eState == NEED_MORE ? NEED_MORE : FRAME_READY;
    }
}

BOOL CNOut::Reject(int resume) {
    m_Buffer.ReSync(resume);
    m_eState = FRAME_READY;
    return FALSE;
}

BOOL CNOut::NeedMore() {
    m_eState = NEED_MORE;
    return TRUE;
}

BOOL CNOut::Deliver(LOG_TYPE type, DWORD id, DWORD size) {
    m_eType = type;
    m_dwId = id;
    m_dwSize = size;
    m_eState = FRAME_READY;
    return TRUE;
}

bool CNOut::More(int at, int n) {
    if (n < 0 || at + n > FRAME_SIZE) return false;
    if (m_Buffer.Get(m_Frame + at, n, TRUE) != BUFFER_GET_OK) {
        m_eState = NEED_MORE;
        return false;
    }
    return true;
}

CNOutUnknown::RETURN CNOut::Line() {
    RETURN r = CopyStr(m_Buffer);
    if (r == NEED_MORE) m_eState = NEED_MORE;
    return r;
}

// A text reply recognised by the first of the prefixes that the line starts with.
BOOL CNOut::TextPrefixes(const char* const* prefixes, const DWORD* ids, int count, LOG_TYPE type) {
    RETURN r = Line();
    if (r == NEED_MORE) return TRUE;
    if (r == BAD_LINE) return FALSE;
    for (int i = 0; i < count; ++i)
        if (StartsWith(m_Frame, prefixes[i])) return DeliverLine(type, ids[i]);
    return Reject();
}

BOOL CNOut::DeliverLine(LOG_TYPE type, DWORD id) {
    if (NoiseBefore(1, static_cast<int>(m_dwSize), TEXT) == GOOD_FRAME) return Reject();
    return Deliver(type, id, m_dwSize);
}

// 0x01: a CMC frame.
BOOL CNOut::bProcress01() {
    if (!Enabled(0x1000)) return Reject();
    if (!More(1, 3)) return m_eState == NEED_MORE ? TRUE : Reject();
    if (m_Frame[2] != static_cast<BYTE>(255 - m_Frame[1])) return Reject();
    int len = m_Frame[3];
    if (!More(4, len + 2)) return m_eState == NEED_MORE ? WaitWeak(len + 6) : Reject();
    if (!CmcSumOk(m_Frame, len)) return Reject();
    // A 16-bit check passes by chance inside damaged bytes: a frame with a CRC-32 starting
    // inside this one shows that it is such a chance, which must not swallow that frame.
    const auto noise = static_cast<FrameVerdict>(NoiseBefore(1, len + 6, LOGS));
    if (noise == GOOD_FRAME) return Reject();
    if (noise == UNDECIDED) return NeedMore();
    return Deliver(LOG_CMC, m_Frame[1], static_cast<DWORD>(len + 6));
}

// 0x02: a Trimble packet.
BOOL CNOut::bProcress02() {
    if (!Enabled(0x800)) return Reject();
    if (!More(1, 3)) return m_eState == NEED_MORE ? TRUE : Reject();
    int len = m_Frame[3];
    if (!More(4, len + 2)) return m_eState == NEED_MORE ? WaitWeak(len + 6) : Reject();
    if (!TrimbleOk(m_Frame, len)) return Reject();
    // A 16-bit check passes by chance inside damaged bytes: a frame with a CRC-32 starting
    // inside this one shows that it is such a chance, which must not swallow that frame.
    const auto noise = static_cast<FrameVerdict>(NoiseBefore(1, len + 6, LOGS));
    if (noise == GOOD_FRAME) return Reject();
    if (noise == UNDECIDED) return NeedMore();
    return Deliver(LOG_TRIMBLE, m_Frame[2], static_cast<DWORD>(len + 6));
}

// LF: the line LF CR LF.
BOOL CNOut::bProcress0A() {
    if (!Enabled(0x80)) return Reject();
    BYTE next[2];
    if (m_Buffer.Get(next, 2, FALSE) != BUFFER_GET_OK) return NeedMore();
    if (next[0] != '\r' || next[1] != '\n') return Reject();
    RETURN r = Line();
    if (r != FRAME_READY) return r == NEED_MORE ? TRUE : FALSE;
    return Deliver(LOG_TEXT_REPLY, 8, m_dwSize);
}

// CR: the line CR LF.
BOOL CNOut::bProcress0D() {
    if (!Enabled(0x80)) return Reject();
    BYTE next;
    if (m_Buffer.Read(&next) != BUFFER_GET_OK) return NeedMore();
    if (next != '\n') return Reject();
    RETURN r = Line();
    if (r != FRAME_READY) return r == NEED_MORE ? TRUE : FALSE;
    return Deliver(LOG_TEXT_REPLY, 8, m_dwSize);
}

// DLE: a TSIP packet, kept de-stuffed.
BOOL CNOut::bProcress10() {
    if (!Enabled(0x80000)) return Reject();
    BYTE id;
    if (m_Buffer.Read(&id) != BUFFER_GET_OK) return NeedMore();
    if (id == DLE || id == ETX) return Reject();  // the tail of a packet, or a stuffed data byte
    int len = 0;
    if (m_Buffer.GetTSIPDat(m_Frame + 1, &len, TRUE, FRAME_SIZE - 2) == BUFFER_GET_OK) {
        // TSIP has no check: a packet of a report the decoder reads whose length is none of the
        // report's has lost bytes, gained a stray or run into the next packet.
        if (!CTSIPFormat::bReportLengthOk(m_Frame, len + 1)) return Reject();
        // Nor does a packet found inside damaged bytes swallow a sentence or an OEM4 log.
        const int wire = m_Buffer.iHeldFromSync() - m_Buffer.iAmount();
        const auto noise = static_cast<FrameVerdict>(NoiseBefore(1, wire, LOGS));
        if (noise == GOOD_FRAME) return Reject();
        if (noise == UNDECIDED) return NeedMore();
        return Deliver(LOG_TSIP, id, static_cast<DWORD>(len + 1));
    }
    if (len < 0) return Reject();  // broken, or no end within the frame buffer
    // A stray DLE on a sentence or OEM4 port would hold back every frame until its packet fails.
    if (NoiseBefore(1, FRAME_SIZE, LOGS) == GOOD_FRAME) return Reject();
    return NeedMore();
}

// ' ': " PEM:" lines.
BOOL CNOut::bProcress20() {
    if (!Enabled(0x200000)) return Reject();
    static const char* const prefixes[] = {" PEM:"};
    static const DWORD ids[] = {1};
    return TextPrefixes(prefixes, ids, 1, LOG_PEM);
}

// '#': an OEM4 ASCII log with its CRC.
BOOL CNOut::bProcress23() {
    if (!Enabled(0x1)) return Reject();
    RETURN r = Line();
    if (r == NEED_MORE) return TRUE;
    if (r == BAD_LINE) return FALSE;
    if (!CCrc32::Test(reinterpret_cast<const char*>(m_Frame))) return Reject();
    DWORD size = m_dwSize;
    DecodeOEM4Ascii();
    return Deliver(LOG_OEM4_ASCII, m_dwId, size);
}

// '$': "$$" frames, "$>" replies and NMEA, OEM3 and proprietary text lines.
BOOL CNOut::bProcress24() {
    BYTE next;
    if (m_Buffer.Read(&next) != BUFFER_GET_OK) return NeedMore();
    if (Enabled(0x8000) && next == '$') {
        // A stray '$' before a sentence makes a "$$" frame whose 8-bit check passes one time in
        // 256: a good sentence from the second '$' on shows that the first was noise.
        const auto noise = static_cast<FrameVerdict>(Enabled(0x20) ? NoiseBefore(1, 2, SENTENCES) : NO_GOOD_FRAME);
        if (noise == GOOD_FRAME) return Reject();
        if (!More(1, 5)) return NeedMore();
        // Two command letters: after a run of stray '$' another '$' or a frame's first byte follows.
        if (!IsLetter(m_Frame[2]) || !IsLetter(m_Frame[3])) return Reject();
        int len = m_Frame[5];
        if (!More(6, len + 3) || noise == UNDECIDED) return NeedMore();
        if (CnTestXor::Checksum(m_Frame, len + 7) != 0) return Reject();
        std::string letters(reinterpret_cast<const char*>(m_Frame + 2), 2);
        DWORD id = static_cast<DWORD>(m_Frame[2]) * 256 + m_Frame[3];
        Lookup(kZvFrames, letters, id);
        return Deliver(LOG_ZV_FRAME, id, static_cast<DWORD>(len + 9));
    }
    // A line cut short: what was read of it is dropped, and the next sentence starts.
    if (Enabled(0x400000) && next == '>') {
        if (const int cut = SentenceCut()) return Reject(cut);
        RETURN r = Line();
        if (r == NEED_MORE) return TRUE;
        if (r == BAD_LINE) return FALSE;
        const char* text = reinterpret_cast<const char*>(m_Frame);
        std::string first = Word(text, 2, ",\r\n");
        DWORD id = 0;
        if (first == "JI") {
            id = 140;
        } else if (first == "JK") {
            id = 141;
        } else if (first == "JSHOW") {
            size_t comma = std::strlen(text) > 2 + first.size() && text[2 + first.size()] == ',' ? 3 + first.size() : 0;
            if (comma && Word(text, comma, ",\r\n") == "MASK") id = 142;
        }
        return DeliverLine(LOG_DOLLAR_GT, id);
    }
    if (!Enabled(0x20)) return Deliver(LOG_NONE, 0, 1);
    if (const int cut = SentenceCut()) return Reject(cut);
    RETURN r = Line();
    if (r == NEED_MORE) return TRUE;
    if (r == BAD_LINE) return FALSE;
    const char* text = reinterpret_cast<const char*>(m_Frame);
    if (m_dwSize == 22 && std::memcmp(text, "$TRANSPARENTMODE OFF\r\n", 22) == 0)
        return Deliver(LOG_TEXT_REPLY, 0, m_dwSize);
    if (m_dwSize == 21 && std::memcmp(text, "$TRANSPARENTMODE ON\r\n", 21) == 0)
        return Deliver(LOG_TEXT_REPLY, 1, m_dwSize);
    if (!LineXorOk(m_Frame, static_cast<int>(m_dwSize), m_uLineXor)) return Reject();
    DWORD size = m_dwSize;
    DecodeAscii();
    if (m_dwId == 0) {
        m_eType = LOG_NONE;
        return Reject();
    }
    return Deliver(m_eType, m_dwId, size);
}

// '%': a letter, then 154 bytes for 'G' or the rest of the line.
BOOL CNOut::bProcress25() {
    if (!Enabled(0x100000)) return Reject();
    if (!More(1, 1)) return NeedMore();
    BYTE letter = m_Frame[1];
    if (!IsLetter(letter)) return Reject();
    if (letter == 'G') {
        // 154 bytes without a check: a good frame inside them means the "%G" was noise.
        const auto noise = static_cast<FrameVerdict>(NoiseBefore(2, 156, ALL));
        if (noise == GOOD_FRAME) return Reject();
        if (!More(2, 154) || noise == UNDECIDED) return NeedMore();
        return Deliver(LOG_PERCENT, letter, 156);
    }
    m_Buffer.ReSync(1);  // the letter stays in frame byte 1
    RETURN r = Line();
    if (r == NEED_MORE) return TRUE;
    if (r == BAD_LINE) return FALSE;
    return DeliverLine(LOG_PERCENT, letter);
}

// '<': replies to commands.
BOOL CNOut::bProcress3C() {
    if (!Enabled(0x10 | 0x100 | 0x200)) return Reject();
    RETURN r = Line();
    if (r == NEED_MORE) return TRUE;
    if (r == BAD_LINE) return FALSE;
    if (StartsWith(m_Frame, "<ERROR:")) return DeliverLine(LOG_ERROR_REPLY, 19);
    if (StartsWith(m_Frame, "<OK")) return DeliverLine(LOG_OK_REPLY, 21);
    return DeliverLine(LOG_REPLY, 0);
}

// 0x40: the maker's short and long frames.
BOOL CNOut::bProcress40() {
    if (!Enabled(0x2000)) return Reject();
    if (!More(1, 2)) return NeedMore();
    BYTE cmd = m_Frame[1];
    if (m_Frame[2] != static_cast<BYTE>(~cmd)) return Reject();
    if (cmd < 100) {
        if (!More(3, 4)) return NeedMore();
        DWORD len = static_cast<DWORD>(m_Frame[3]) | (static_cast<DWORD>(m_Frame[4]) << 8) |
                    (static_cast<DWORD>(m_Frame[5]) << 16) | (static_cast<DWORD>(m_Frame[6]) << 24);
        if (len > 1000) return Reject();
        int n = static_cast<int>(len);
        // Data, the XOR byte and two closing bytes; the size counts through the XOR byte.
        if (!More(7, n + 3)) return NeedMore();
        if (!Short40Ok(m_Frame, n)) return Reject();
        return Deliver(LOG_SHORT_40, cmd, static_cast<DWORD>(n + 8));
    }
    if (!More(3, 2)) return NeedMore();
    int n = m_Frame[3] | (m_Frame[4] << 8);
    if (n > 100) return Reject();
    if (!More(5, n + 4)) return NeedMore();
    if (!Long40Ok(m_Frame, n)) return Reject();
    return Deliver(LOG_LONG_40, cmd, static_cast<DWORD>(n + 9));
}

// 'C': port prompts and the connection reply.
BOOL CNOut::bProcress43() {
    if (!Enabled(0x400) || !Enabled(0x40000)) return Reject();
    // Count what CopyStr leaves when it runs out: the bytes held after frame byte 0.
    int held = m_Buffer.iAmount();
    RETURN r = Line();
    if (r == BAD_LINE) return FALSE;
    if (r == NEED_MORE) {
        if (held >= 4 && (StartsWith(m_Frame + 1, "om1>") || StartsWith(m_Frame + 1, "om2>"))) {
            DWORD id = m_Frame[3] == '1' ? 5 : 6;
            m_Buffer.ReSync(5);
            return Deliver(LOG_PORT_PROMPT, id, 5);
        }
        return TRUE;
    }
    const char* text = reinterpret_cast<const char*>(m_Frame);
    struct Prompt {
        const char* text;
        DWORD id;
    };
    static const Prompt exact[] = {{"Com1>\r\n", 2}, {"Com1>\n", 5},     {"Com2>\r\n", 3},
                                   {"Com2>\n", 6},   {"Console>\n", 7}, {"Console>\r\n", 7}};
    for (const Prompt& p : exact)
        if (std::strcmp(text, p.text) == 0) return Deliver(LOG_PORT_PROMPT, p.id, m_dwSize);
    if (StartsWith(m_Frame, "Com1>") || StartsWith(m_Frame, "Com2>")) {
        DWORD id = m_Frame[3] == '1' ? 5 : 6;
        m_Buffer.ReSync(5);
        return Deliver(LOG_PORT_PROMPT, id, 5);
    }
    if (StartsWith(m_Frame, "CONNECT")) return DeliverLine(LOG_CONNECT, 2);
    return Reject();
}

// 'F': tuning replies.
BOOL CNOut::bProcress46() {
    if (!Enabled(0x80)) return Reject();
    static const char* const prefixes[] = {"FSU Tuned", "FSU DeTuned"};
    static const DWORD ids[] = {9, 10};
    return TextPrefixes(prefixes, ids, 2, LOG_TEXT_REPLY);
}

// 'I': "Invalid ..." replies; the longer Doppler text is tested first.
BOOL CNOut::bProcress49() {
    if (!Enabled(0x80)) return Reject();
    static const char* const prefixes[] = {"Invalid Command Name",  "Invalid Number of Arguments",
                                           "Invalid Logger Datatype", "Invalid Command Option",
                                           "Invalid Channel Number", "Invalid Satellite Number",
                                           "Invalid Doppler Window", "Invalid Doppler", "Invalid"};
    static const DWORD ids[] = {11, 12, 13, 14, 15, 16, 18, 17, 19};
    return TextPrefixes(prefixes, ids, 9, LOG_TEXT_REPLY);
}

BOOL CNOut::bProcress4E() {
    if (!Enabled(0x80)) return Reject();
    static const char* const prefixes[] = {"NVM Error - Unable To Save"};
    static const DWORD ids[] = {20};
    return TextPrefixes(prefixes, ids, 1, LOG_TEXT_REPLY);
}

BOOL CNOut::bProcress4F() {
    if (!Enabled(0x40000)) return Reject();
    static const char* const prefixes[] = {"OK"};
    static const DWORD ids[] = {1};
    return TextPrefixes(prefixes, ids, 1, LOG_CONNECT);
}

BOOL CNOut::bProcress50() {
    if (!Enabled(0x200000)) return Reject();
    static const char* const prefixes[] = {"PEM:"};
    static const DWORD ids[] = {2};
    return TextPrefixes(prefixes, ids, 1, LOG_PEM);
}

// '[': "[COM1]" to "[COM3]".
BOOL CNOut::bProcress5B() {
    if (!Enabled(0x400)) return Reject();
    if (!More(1, 5)) return NeedMore();
    static const char* const ports[] = {"[COM1]", "[COM2]", "[COM3]"};
    for (int i = 0; i < 3; ++i)
        if (std::memcmp(m_Frame, ports[i], 6) == 0) return Deliver(LOG_PORT_PROMPT, static_cast<DWORD>(2 + i), 6);
    return Reject();
}

// '~': the bytes up to the next '~', only while enabled.
BOOL CNOut::bProcress7E() {
    if (!m_bTildeFrames || !Enabled(0x40000)) return Reject();
    int len = 0;
    if (m_Buffer.Get(m_Frame + 1, FRAME_SIZE - 1, '~', &len, TRUE) == BUFFER_GET_OK)
        return Deliver(LOG_CONNECT, 3, static_cast<DWORD>(len + 1));
    if (len >= FRAME_SIZE - 1) return Reject();
    return NeedMore();
}

// 0xAA: an OEM4 binary log with its CRC-32.
BOOL CNOut::bProcesssAA() {
    if (!Enabled(0x8)) return Reject();
    if (!More(1, 2)) return NeedMore();
    if (m_Frame[1] != 0x44 || m_Frame[2] != 0x12) return Reject();
    if (!More(3, 25)) return NeedMore();
    if (m_Frame[3] != 28) return Reject();
    int len = m_Frame[8] | (m_Frame[9] << 8);
    if (len > FRAME_SIZE - 32) return Reject();  // would not fit the frame buffer
    if (!More(28, len + 4)) {
        // A log cut short takes the bytes after it for its own until its CRC fails: a good log
        // or sentence that starts inside it meanwhile shows the cut, and is not held back.
        if (NoiseBefore(1, len + 32, LOGS) == GOOD_FRAME) return Reject();
        return NeedMore();
    }
    if (!CCrc32::Test(m_Frame, len + 32)) return Reject();
    DecodeOEM4Binary();
    return Deliver(LOG_OEM4_BINARY, m_dwId, static_cast<DWORD>(len + 32));
}

BOOL CNOut::bProcressF1() {
    if (!Enabled(0x4000)) return Reject();
    if (!More(1, 3)) return NeedMore();
    if (m_Frame[1] != 0x10 || m_Frame[2] != 0xFE || m_Frame[3] != 'P') return Reject();
    m_bPaused = m_dwF1PauseMs > 0;
    m_dwPauseStart = GetTickCount();
    return Deliver(LOG_FIXED_REPLY, 3, 4);
}

BOOL CNOut::bProcressF2() {
    if (!Enabled(0x4000)) return Reject();
    if (!More(1, 3)) return NeedMore();
    if (uCheckSum(m_Frame, 4) != 0xFF || m_Frame[1] != '#') return Reject();
    int more;
    DWORD id;
    switch (m_Frame[2]) {
        case 15: more = 23; id = 111; break;
        case 4: more = 9; id = 112; break;
        case 1: more = 15; id = 113; break;
        case 0: more = 23; id = 114; break;
        default: return Reject();
    }
    return DeliverUnchecked(4, more, id);
}

BOOL CNOut::bProcressF5() {
    if (!Enabled(0x4000)) return Reject();
    if (!More(1, 6)) return NeedMore();
    if (uCheckSum(m_Frame, 7) != 0xFF || m_Frame[1] != 0x11) return Reject();
    const BYTE* b = m_Frame + 2;
    int more;
    DWORD id;
    if (b[0] == 0x20) {
        more = 41;
        id = (b[1] == 0x00 && b[2] == 0x03 && b[3] == 0x20) ? 1 : (b[1] == 0x00 && b[2] == 0x04 && b[3] == 0x00) ? 2 : 0;
    } else if (b[0] == 0x08 && b[1] == 0x00 && b[2] == 0x03 && b[3] == 0x00) {
        more = 17;
        id = 115;
    } else if (b[0] == 0x03 && b[1] == 0x00 && b[2] == 0x02 && b[3] == 0xD8) {
        more = 12;
        id = 110;
    } else if (b[0] == 0x0D && b[1] == 0x00 && b[2] == 0x05 && b[3] == 0x20) {
        more = 22;
        id = 133;
    } else {
        return Reject();
    }
    return DeliverUnchecked(7, more, id);
}

BOOL CNOut::bProcressFF() {
    if (!Enabled(0x4000)) return Reject();
    // The reply has no check: a good frame inside it means the 0xFF was noise.
    const BYTE* held = m_Buffer.PeekFromSync();
    int end = m_Buffer.iHeldFromSync() > 3 ? 7 + (held[3] == 0x11 ? 21 : 40) : 47;
    const auto noise = static_cast<FrameVerdict>(NoiseBefore(1, end, ALL));
    if (noise == GOOD_FRAME) return Reject();
    if (!More(1, 6)) return NeedMore();
    int more = m_Frame[3] == 0x11 ? 21 : 40;
    if (!More(7, more) || noise == UNDECIDED) return NeedMore();
    return Deliver(LOG_FIXED_REPLY, 0, static_cast<DWORD>(7 + more));
}

BOOL CNOut::DeliverUnchecked(int at, int more, DWORD id) {
    // The body has no check: a good frame inside it means the head passed its check by chance.
    const auto noise = static_cast<FrameVerdict>(NoiseBefore(at, at + more, ALL));
    if (noise == GOOD_FRAME) return Reject();
    if (!More(at, more) || noise == UNDECIDED) return NeedMore();
    return Deliver(LOG_FIXED_REPLY, id, static_cast<DWORD>(at + more));
}

BOOL CNOut::WaitWeak(int size) {
    // A stray first byte on a sentence or OEM4 port would hold back the frames after it until
    // its own frame's bytes are in and fail.
    if (NoiseBefore(1, size, LOGS) == GOOD_FRAME) return Reject();
    return TRUE;
}

int CNOut::SentenceCut() {
    // The line's bytes held so far (frame bytes 1 on, as CopyStr takes them); what an earlier
    // look at this line found no such byte in is not looked at again.
    const int end = 1 + m_Buffer.iLineRun(FRAME_SIZE - 3);
    const BYTE* p = m_Buffer.PeekFromSync();
    const int from = std::max(m_iCutFrom, 1);
    int cut = end;
    if (from < end) {
        if (const void* b = std::memchr(p + from, '!', static_cast<size_t>(end - from)))
            cut = static_cast<int>(static_cast<const BYTE*>(b) - p);
        const int after = std::max(from, 2);
        if (after < cut)
            if (const void* d = std::memchr(p + after, '$', static_cast<size_t>(cut - after)))
                cut = static_cast<int>(static_cast<const BYTE*>(d) - p);
    }
    if (cut < end) return cut;
    m_iCutFrom = end;
    return 0;
}

int CNOut::NoiseBefore(int from, int to, int kinds) {
    // What an earlier look at this frame found nothing in is not looked at again.
    const BYTE* p = m_Buffer.PeekFromSync();
    const int n = m_Buffer.iHeldFromSync();
    const int start = std::max(from, m_iNoiseFrom);
    int lineResume = start, frameResume = start;
    const FrameVerdict lines = GoodLineFrom(p, n, start, to, &lineResume);
    if (lines == GOOD_FRAME) return GOOD_FRAME;
    const FrameVerdict others = CheckedFrameFrom(p, n, start, to, static_cast<NoiseKinds>(kinds), &frameResume);
    if (others == GOOD_FRAME) return GOOD_FRAME;
    m_iNoiseFrom = std::min(lineResume, frameResume);
    return lines == UNDECIDED || others == UNDECIDED ? UNDECIDED : NO_GOOD_FRAME;
}

void CNOut::DecodeAscii() {
    m_eType = LOG_OEM3_ASCII;
    m_dwId = 0;
    const char* text = reinterpret_cast<const char*>(m_Frame);
    static const char kStops[] = ",*\r\n";
    // Talker sentences first: they are nearly all the traffic, and no other name has their form.
    auto stop = [](char c) { return c == 0 || c == ',' || c == '*' || c == '\r' || c == '\n'; };
    if (text[1] == 'G' && (text[2] == 'P' || text[2] == 'L' || text[2] == 'N') && !stop(text[3]) && !stop(text[4]) &&
        !stop(text[5]) && stop(text[6])) {
        int t = text[2] == 'P' ? 0 : text[2] == 'L' ? 1 : 2;
        int k = TalkerSentence(Packed(text + 3));
        if (k >= 0) {
            m_eType = LOG_NMEA;
            m_dwId = static_cast<DWORD>(24 + 13 * t + k);
            return;
        }
    }
    std::string word = Word(text, 1, kStops);
    size_t second = 1 + word.size() + 1;
    auto secondWord = [&]() {
        return (text[1 + word.size()] == ',') ? Word(text, second, kStops) : std::string();
    };
    DWORD id = 0;
    if (Lookup(kOem3Logs, word, id)) {
        m_dwId = id;
        return;
    }
    if (word == "PTNL") {
        if (secondWord() == "GGK") m_dwId = 89;
        return;
    }
    if (word == "PASHR" || word == "$PASHR") {
        if (Lookup(kPashr, secondWord(), id)) {
            m_eType = LOG_NMEA;
            m_dwId = id;
        }
        return;
    }
    if (word.size() == 5) {
        static const char* const talkers[] = {"GP", "GL", "GN"};
        for (int t = 0; t < 3; ++t) {
            if (word.compare(0, 2, talkers[t]) != 0) continue;
            for (int s = 0; s < 13; ++s)
                if (word.compare(2, 3, kTalkerSentences[s]) == 0) {
                    m_eType = LOG_NMEA;
                    m_dwId = static_cast<DWORD>(24 + 13 * t + s);
                    return;
                }
        }
    }
    if (Lookup(kOtherSentences, word, id)) {
        m_eType = LOG_NMEA;
        m_dwId = id;
        return;
    }
    if (Lookup(kXRecords, word, id)) {
        m_eType = LOG_XRECORD;
        m_dwId = id;
    }
}

void CNOut::DecodeOEM4Ascii() {
    m_eType = LOG_OEM4_ASCII;
    m_dwId = 0;
    DWORD id = 0;
    if (Lookup(kOem4AsciiLogs, Word(reinterpret_cast<const char*>(m_Frame), 1, ",;*\r\n"), id)) m_dwId = id;
}

void CNOut::DecodeOEM4Binary() {
    m_eType = LOG_OEM4_BINARY;
    m_dwId = static_cast<DWORD>(m_Frame[4] | (m_Frame[5] << 8));
}
