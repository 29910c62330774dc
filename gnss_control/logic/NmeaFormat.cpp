/*
 * Turns NMEA, $PASHR and mask-reply sentences into member values of the format classes. A decoder
 * first builds a Fields index over the caller's bytes, then reads fields by number, converts units
 * and, except in the static position decoder, raises a flag for its sentence. Decoders of one
 * object share time, date and dilution members, so the latest sentence wins. RMC and ZDA also
 * derive the GPS week and seconds from the time and date they have just stored. vProcessPashrSat
 * has to fill the satellite table before vProcessPashrCsn can add to it.
 */
#include "NmeaFormat.h"

#include "Convert.h"
#include "GpsTime.h"
#include "TextUtils.h"

#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
const double kDegToRad = 0.017453292519943295;
const double kKnots = 0.51444;

// The fields of one sentence, found in one pass. Field n and the numbers read from it are those
// of CSentence (and atof/strtol on the field's text); plain decimals are read without a copy.
class Fields {
public:
    // Only the pointer is kept, so the sentence must outlive this object and the views it hands
    // out. Null is read as an empty sentence.
    explicit Fields(const unsigned char* sentence) : m_s(sentence ? reinterpret_cast<const char*>(sentence) : "") {
        m_len = static_cast<int>(std::strlen(m_s));
        m_lineEnd = m_len;
        // The scan skips the first character, so a separator there is not counted; field 0 starts
        // right after it.
        int i = m_len ? 1 : 0;
#if defined(__SSE2__)
        // Sixteen bytes at a time, as below.
        for (; i + 16 <= m_len; i += 16) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_s + i));
            // Bit k of the mask stands for byte k. Clearing the lowest set bit each round hands
            // the positions to Add in ascending order, which Field relies on.
            unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(w, _mm_set1_epi8(',')), _mm_cmpeq_epi8(w, _mm_set1_epi8('*')))));
            for (; hits; hits &= hits - 1) Add(i + __builtin_ctz(hits));
            const unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(w, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(w, _mm_set1_epi8('\n')))));
            // m_lineEnd still equal to m_len means no line end was found yet, so later blocks
            // cannot replace the first one.
            if (ends && m_lineEnd == m_len) m_lineEnd = i + __builtin_ctz(ends);
        }
#endif
        // Eight bytes at a time: a byte is a separator when it equals ',' or '*'.
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
        // Sets the top bit of exactly those bytes that are zero. Adding 0x7F to seven bits carries
        // into bit 7 unless they are all zero, and never into the next byte: 0x00 gives 0x7F,
        // inverted to 0x80, while 0x01 gives 0x80, inverted to nothing.
        auto zeros = [](std::uint64_t x) { return ~(((x & kLow7) + kLow7) | x) & ~kLow7; };
        for (std::uint64_t w; i + 8 <= m_len; i += 8) {
            std::memcpy(&w, m_s + i, 8);
            std::uint64_t hits = zeros(w ^ 0x2C2C2C2C2C2C2C2Cull) | zeros(w ^ 0x2A2A2A2A2A2A2A2Aull);
            // The mark sits in bit 7 of its byte, so bit 23 divided by 8 is offset 2. This counts
            // on little-endian loads, where the first character is the lowest byte.
            for (; hits; hits &= hits - 1) Add(i + __builtin_ctzll(hits) / 8);
            std::uint64_t ends = zeros(w ^ 0x0D0D0D0D0D0D0D0Dull) | zeros(w ^ 0x0A0A0A0A0A0A0A0Aull);
            if (ends && m_lineEnd == m_len) m_lineEnd = i + __builtin_ctzll(ends) / 8;
        }
        // Takes the last bytes, fewer than eight, that no whole block covers.
        for (; i < m_len; ++i) {
            if (m_s[i] == ',' || m_s[i] == '*') Add(i);
            if ((m_s[i] == '\r' || m_s[i] == '\n') && m_lineEnd == m_len) m_lineEnd = i;
        }
    }

    int Length() const { return m_len; }
    const char* Text() const { return m_s; }

    std::string_view Field(int n) const {
        if (n < 0 || m_len < 1) return {};
        int start;
        if (n == 0) {
            start = 1;
        } else if (n > m_nSeps) {
            // Too few separators gives the same empty view as a field that is present but blank,
            // so callers read both as zero.
            return {};
        } else if (n <= kMaxSeps) {
            start = m_seps[n - 1] + 1;
        } else {
            // Past the stored positions the search walks on from the last one. The loop needs no
            // length check because m_nSeps has already proved that the n-th separator exists.
            start = m_seps[kMaxSeps - 1] + 1;
            for (int k = kMaxSeps; k < n; ++k) {
                while (m_s[start] != ',' && m_s[start] != '*') ++start;
                ++start;
            }
        }
        // Up to the next separator when no CR or LF comes before it.
        if (n < m_nSeps && n < kMaxSeps && m_seps[n] <= m_lineEnd)
            return std::string_view(m_s + start, static_cast<size_t>(m_seps[n] - start));
        // Reached for the last field, for one cut short by a line end, and for those beyond the
        // stored positions.
        int end = start;
        while (end < m_len && m_s[end] != ',' && m_s[end] != '*' && m_s[end] != '\r' && m_s[end] != '\n') ++end;
        return std::string_view(m_s + start, static_cast<size_t>(end - start));
    }
    bool Is(int n, char c) const {
        std::string_view f = Field(n);
        return f.size() == 1 && f[0] == c;
    }
    double Double(int n) const { return ToDouble(Field(n)); }
    int Integer(int n) const { return ToInteger(Field(n)); }
    // The commas before the first '*'.
    int DataFields() const {
        if (m_len < 2) return 0;
        int n = 0;
        for (int i = 0; i < m_len && m_s[i] != '*'; ++i)
            if (m_s[i] == ',') ++n;
        return n;
    }

    // atof of the text: [sign] digits [. digits] with at most 2^53 as its digits and at most 22
    // decimals is the exact quotient of two exact doubles, rounded once as strtod rounds it.
    static double ToDouble(std::string_view f) {
        static const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const char* p = f.data();
        const char* const end = p + f.size();
        // Besides giving atof's result for empty text, this keeps the sign test below from reading
        // through an empty view.
        if (p == end) return 0.0;
        const bool negative = *p == '-';
        if (negative || *p == '+') ++p;
        const char* const first = p;
        std::uint64_t m = 0;
        ReadDigits(p, end, m);
        // Leading zeros count as digits too. The limit of 19 keeps m below 10^19 and so within 64
        // bits, which makes the comparison with 2^53 meaningful.
        long digits = p - first, decimals = 0;
        if (p < end && *p == '.') {
            const char* const point = ++p;
            ReadDigits(p, end, m);
            decimals = p - point;
            digits += decimals;
        }
        // What strtod would read further (an exponent, a second point, "0x") goes the long way.
        if (digits == 0 || digits > 19 || m > (std::uint64_t(1) << 53) || decimals > 22 ||
            (p < end && (*p == '.' || IsAlpha(*p))))
            return SlowDouble(f);
        // For "4807.038" m is 4807038 and decimals is 3, giving 4807038 / 1000. The sign is
        // applied last, so "-0.0" stays a negative zero as with atof.
        double v = static_cast<double>(static_cast<std::int64_t>(m)) / kPow10[decimals];
        return negative ? -v : v;
    }
    // strtol of the text, held in an int.
    static int ToInteger(std::string_view f) {
        const char* p = f.data();
        const char* const end = p + f.size();
        bool negative = false;
        if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
        const char* const first = p;
        std::uint64_t m = 0;
        ReadDigits(p, end, m);
        const long digits = p - first;
        // Eighteen digits fit a signed 64-bit value. A leading blank goes to strtol, which skips
        // white space; other text without digits simply yields 0, and "12.5" yields 12.
        if (digits > 18 || (digits == 0 && !f.empty() && f[0] <= ' ')) return SlowInteger(f);
        long long v = static_cast<long long>(m);
        if (negative) v = -v;
        if (v > 2147483647LL) return 2147483647;
        if (v < -2147483647LL - 1) return -2147483647 - 1;
        return static_cast<int>(v);
    }

private:
    // Adds the digits from p on, up to end, to the decimal m (modulo 2^64); p moves past them.
    static void ReadDigits(const char*& p, const char* end, std::uint64_t& m) {
        while (p < end && static_cast<unsigned>(*p - '0') < 10) m = m * 10 + static_cast<unsigned>(*p++ - '0');
    }
    [[gnu::noinline, gnu::cold]] static double SlowDouble(std::string_view f) {
        // The copy supplies a terminator at the end of the view, since the sentence itself
        // continues after it.
        return std::atof(std::string(f).c_str());
    }
    [[gnu::noinline, gnu::cold]] static int SlowInteger(std::string_view f) {
        long w = std::strtol(std::string(f).c_str(), nullptr, 10);
        if (w > 2147483647L) return 2147483647;
        if (w < -2147483647L - 1) return -2147483647 - 1;
        return static_cast<int>(w);
    }
    void Add(int at) {
        // Positions beyond the array are dropped but still counted, so Field can tell a far field
        // from a missing one.
        if (m_nSeps < kMaxSeps) m_seps[m_nSeps] = at;
        ++m_nSeps;
    }
    static bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    // Limits the stored positions, not the fields that can be read.
    static constexpr int kMaxSeps = 96;
    const char* m_s;
    int m_len = 0;
    int m_lineEnd = 0;  // the first CR or LF, or the length
    int m_nSeps = 0;
    // Ascending offsets; only the entries below both m_nSeps and kMaxSeps are set.
    int m_seps[kMaxSeps];
};

// Groups of fields that can exist in a sentence of that many fields.
int Groups(const Fields& s, int first, int width, int announced) {
    // One more than the commas, as field 0 has none before it; the WORD cast matches the type
    // CSentence returns.
    int fields = static_cast<WORD>(s.DataFields()) + 1;
    // Rounds up, so a truncated last group counts and its absent fields read as empty. With first
    // 3 and width 5, 13 fields give (10 + 4) / 5 = 2 groups. A negative announced count passes
    // through and makes the callers' loops run zero times.
    int possible = fields > first ? (fields - first + width - 1) / width : 0;
    return announced < possible ? announced : possible;
}
}  // namespace

// ------------------------------------------------------------------ CNmeaFormat

CNmeaFormat::CNmeaFormat()
    : m_dwWeek(0), m_lSeconds(0), m_bZDA(0), m_bGST(0), m_bRMC(0), m_bSpare(0), m_bGSA(0), m_bGGA(0),
      m_nHour(0), m_nMinute(0), m_dSecond(0), m_nSatellites(0), m_nQuality(0), m_dHdop(0), m_nDifAge(0),
      m_nStationId(0), m_dPdop(0), m_dVdop(0), m_dSpeed(0), m_dCourse(0), m_nYear(0), m_nMonth(0), m_nDay(0),
      m_dMagVar(0), m_nListedSats(0), m_dSigmaLat(0), m_dSigmaLon(0), m_dSigmaAlt(0), m_dRms(0) {}

namespace {
// bSetTime on a field of a sentence.
bool SetTime(CNmeaFormat& n, std::string_view field) {
    if (field.size() < 6) return false;
    // Characters below '0' wrap to huge unsigned values, so one upper bound rejects them as well.
    const unsigned h1 = static_cast<unsigned>(field[0] - '0'), h2 = static_cast<unsigned>(field[1] - '0'),
                   m1 = static_cast<unsigned>(field[2] - '0'), m2 = static_cast<unsigned>(field[3] - '0');
    // An OR is at least as large as each operand, so a result below 10 proves four digits. The
    // reverse does not hold: "1807" gives 1|8|0|7 = 15 and takes the other branch, with the same
    // 18 and 07.
    if ((h1 | h2 | m1 | m2) < 10) {  // hh and mm as digits, as every receiver sends them
        n.m_nHour = static_cast<int>(h1 * 10 + h2);
        n.m_nMinute = static_cast<int>(m1 * 10 + m2);
    } else {
        n.m_nHour = Fields::ToInteger(field.substr(0, 2));
        n.m_nMinute = Fields::ToInteger(field.substr(2, 2));
    }
    // Everything from the fifth character on is seconds, so "123519.25" gives 19.25.
    n.m_dSecond = Fields::ToDouble(field.substr(4));
    return true;
}
}  // namespace

BOOL CNmeaFormat::bSetTime(const CString& field) { return SetTime(*this, field.str()) ? TRUE : FALSE; }

void CNmeaFormat::vClearTime() {
    m_nHour = 0;
    m_nMinute = 0;
    m_dSecond = 0;
}

BOOL CNmeaFormat::bProcessGGA(const unsigned char* sentence) {
    Fields s(sentence);
    // The raw text is kept before the time is tested, so m_strGGA is replaced even when the
    // sentence is refused.
    m_strGGA.str().assign(s.Text(), static_cast<size_t>(s.Length()));
    // A blank time field means no fix time; the stored fix is then wiped so that old values cannot
    // pass for current ones.
    if (!SetTime(*this, s.Field(1))) {
        vClearTime();
        m_Pos = BLH();
        m_nSatellites = 0;
        m_nQuality = 0;
        m_dHdop = 0;
        m_nDifAge = 0;
        m_nStationId = 0;
        m_nListedSats = 0;
        m_bGGA = 0;
        return FALSE;
    }
    double lat = fGetGGARadius(s.Double(2));
    // The number on the wire has no sign; the hemisphere letter supplies it. A missing letter
    // leaves north, and likewise east below.
    if (s.Is(3, 'S')) lat = -lat;
    double lon = fGetGGARadius(s.Double(4));
    if (s.Is(5, 'W')) lon = -lon;
    // Altitude above mean sea level plus geoid separation gives the ellipsoidal height: 545.4 +
    // 46.9 = 592.3 m.
    m_Pos = BLH(lat, lon, s.Double(9) + s.Double(11));
    m_nQuality = s.Integer(6);
    m_nSatellites = s.Integer(7);
    m_dHdop = s.Double(8);
    // Blank without differential corrections, which reads as 0; a fraction of a second is cut off.
    m_nDifAge = s.Integer(13);
    m_nStationId = s.Integer(14);
    m_bGGA = 1;
    return TRUE;
}

BOOL CNmeaFormat::bProcessGSA(const unsigned char* sentence) {
    Fields s(sentence);
    // GSA carries no time, so nothing is refused here. The dilutions follow the twelve satellite
    // slots in fields 3 to 14, and m_dHdop overwrites the value from GGA.
    m_dPdop = s.Double(15);
    m_dHdop = s.Double(16);
    m_dVdop = s.Double(17);
    m_bGSA = 1;
    return TRUE;
}

BOOL CNmeaFormat::bProcessRMC(const unsigned char* sentence) {
    Fields s(sentence);
    if (!SetTime(*this, s.Field(1))) {
        vClearTime();
        m_dSpeed = 0;
        m_dCourse = 0;
        m_nYear = m_nMonth = m_nDay = 0;
        m_dMagVar = 0;
        m_bRMC = 0;
        return FALSE;
    }
    m_dSpeed = s.Double(7) * kKnots;
    m_dCourse = s.Double(8) * kDegToRad;
    // The date is ddmmyy read as one number. 150624 gives day 15, month 1506 % 100 = 6 and year
    // 2024; a lost leading zero does no harm, as 10624 still splits into 1, 6 and 24.
    int d = s.Integer(9);
    m_nDay = d / 10000;
    m_nMonth = (d / 100) % 100;
    m_nYear = 2000 + d % 100;
    m_dMagVar = s.Double(10);
    if (s.Is(11, 'W')) m_dMagVar = -m_dMagVar;
    // Must come after both time and date are stored, since it works from the members.
    vYMDTMS2GPS();
    m_bRMC = 1;
    return TRUE;
}

BOOL CNmeaFormat::bProcessGST(const unsigned char* sentence) {
    Fields s(sentence);
    if (!SetTime(*this, s.Field(1))) {
        vClearTime();
        m_dSigmaLat = m_dSigmaLon = m_dSigmaAlt = m_dRms = 0;
        m_bGST = 0;
        return FALSE;
    }
    // Fields 3 to 5 describe the error ellipse and are not kept.
    m_dRms = s.Double(2);
    m_dSigmaLat = s.Double(6);
    m_dSigmaLon = s.Double(7);
    m_dSigmaAlt = s.Double(8);
    m_bGST = 1;
    return TRUE;
}

BOOL CNmeaFormat::bProcessZDA(const unsigned char* sentence) {
    Fields s(sentence);
    if (!SetTime(*this, s.Field(1))) {
        vClearTime();
        m_nYear = m_nMonth = m_nDay = 0;
        m_bZDA = 0;
        return FALSE;
    }
    m_nDay = s.Integer(2);
    m_nMonth = s.Integer(3);
    // Here the year is sent in full, so no century is added as in RMC.
    m_nYear = s.Integer(4);
    vYMDTMS2GPS();
    m_bZDA = 1;
    return TRUE;
}

void CNmeaFormat::vYMDTMS2GPS() {
    // Wire dates beyond the supported calendar would overflow the day arithmetic.
    if (m_nYear < 1901 || m_nYear > 2099 || m_nMonth < 1 || m_nMonth > 12 || m_nDay < 0 || m_nDay > 31) return;
    // The return above keeps the previous week and seconds, for example when a blank RMC date
    // gives month 0.
    int week = 0;
    double sow = 0;
    ymdhms_to_gps(m_nYear, m_nMonth, m_nDay, m_nHour, m_nMinute, m_dSecond, &week, &sow);
    m_dwWeek = static_cast<WORD>(week);
    // The range test keeps the cast defined, and a NaN fails it and gives 0. The fraction of a
    // second is dropped.
    m_lSeconds = (sow > -2147483648.0 && sow < 2147483647.0) ? static_cast<LONG>(sow) : 0;
}

// ------------------------------------------------------------------ CThalesFormat

BOOL CThalesFormat::bProcessPashrPos(const unsigned char* sentence) {
    Fields s(sentence);
    // Mode and satellite count are stored before the time is tested, so they change even when the
    // result is FALSE. The previous position and m_bPOS are then left as they were.
    m_nPosMode = s.Integer(2);
    m_nSatellites = s.Integer(3);
    if (!SetTime(*this, s.Field(4))) return FALSE;
    double lat = fGetGGARadius(s.Double(5));
    if (s.Is(6, 'S')) lat = -lat;
    double lon = fGetGGARadius(s.Double(7));
    if (s.Is(8, 'W')) lon = -lon;
    // Field 9 is taken as the height by itself, with no separation added as in GGA.
    m_Pos = BLH(lat, lon, s.Double(9));
    m_dCourse = s.Double(11) * kDegToRad;
    m_dSpeed = s.Double(12) * kKnots;
    m_dVerticalVelocity = s.Double(13);
    m_dPdop = s.Double(14);
    m_dHdop = s.Double(15);
    m_dVdop = s.Double(16);
    m_dTdop = s.Double(17);
    m_strVersion = CString(s.Field(18));
    m_bPOS = 1;
    return TRUE;
}

void CThalesFormat::vProcessPashrSat(const unsigned char* sentence, SATELLITE_STATUS* table) {
    if (!table) return;
    // Clears the whole table, so rows left unfilled, and fSnr2 until a CSN sentence arrives, read
    // as zero.
    std::memset(table, 0, sizeof(SATELLITE_STATUS) * SAT_TABLE_SIZE);
    m_nListedSats = 0;
    Fields s(sentence);
    int groups = Groups(s, 3, 5, s.Integer(2));
    for (int k = 0; k < groups && m_nListedSats < SAT_TABLE_SIZE; ++k) {
        int first = 3 + 5 * k;
        BYTE prn = static_cast<BYTE>(s.Integer(first));
        // A skipped group takes no row, so the table has no gaps and m_nListedSats is the number
        // of filled rows.
        if (prn >= 32) continue;
        SATELLITE_STATUS& r = table[m_nListedSats++];
        r.uPrn = prn;
        r.wAzimuth = static_cast<WORD>(s.Integer(first + 1));
        r.uElevation = static_cast<BYTE>(s.Integer(first + 2));
        r.fSnr = static_cast<float>(s.Double(first + 3));
        r.bUsed = s.Is(first + 4, 'U') ? 1 : 0;
    }
    m_bSAT = 1;
}

void CThalesFormat::vProcessPashrCsn(const unsigned char* sentence, SATELLITE_STATUS* table) {
    // Without a SAT sentence there are no rows to match, so the sentence is ignored entirely.
    if (!m_bSAT || !table) return;
    Fields s(sentence);
    if (!SetTime(*this, s.Field(2))) return;
    m_nSatellites = s.Integer(3);
    // A report of no satellites still counts as received; the table keeps its values.
    if (m_nSatellites < 1) {
        m_bCSN = 1;
        return;
    }
    int groups = Groups(s, 5, 4, m_nSatellites);
    for (int k = 0; k < groups; ++k) {
        int first = 5 + 4 * k;
        int prn = s.Integer(first);
        // Updates the first row with this number. A satellite that SAT did not list is passed
        // over, not added.
        for (int i = 0; i < SAT_TABLE_SIZE; ++i) {
            if (table[i].uPrn != prn) continue;
            table[i].fSnr = static_cast<float>(s.Double(first + 1));
            table[i].fSnr2 = static_cast<float>(s.Double(first + 3));
            break;
        }
    }
    m_bCSN = 1;
}

BOOL CThalesFormat::bProcessPashrCPDPos(const unsigned char* sentence, XYZ& out) {
    Fields s(sentence);
    double latText = s.Double(3);
    double lonText = s.Double(5);
    // Blank coordinates read as 0 and are taken as no position; out is not touched.
    if (latText < 1.0 || lonText < 1.0) return FALSE;
    double lat = fGetGGARadius(latText);
    if (s.Is(4, 'S')) lat = -lat;
    double lon = fGetGGARadius(lonText);
    if (s.Is(6, 'W')) lon = -lon;
    CConvert convert;
    convert.BLHtoXYZ(lat, lon, s.Double(7), &out.X, &out.Y, &out.Z, false);
    return TRUE;
}

// ------------------------------------------------------------------ CCSIFormat

BOOL CCSIFormat::bProcessJShowMask(const unsigned char* sentence) {
    Fields s(sentence);
    // Tells a received mask of 0 from no reply at all; nothing here resets it.
    m_bMaskReply = 1;
    m_nMask = s.Integer(2);
    return TRUE;
}
