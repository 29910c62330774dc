/*
 * Checks NMEA sentences, splits them into fields and reads numbers, times and GGA position fixes
 * from them. A sentence passes through Check, which tests the checksum and finds where the body
 * ends, then through Split, and then through ParseGgaFields. Splitting gives either owned strings
 * or views into the caller's text; the owned form is turned into views so that one GGA parser
 * serves both. Number reading tries a quick exact path first and leaves unusual text to the C
 * library, so both paths must agree on what they accept.
 */
#include "NmeaSentence.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The XOR of n bytes, eight at a time.
unsigned XorOf(const char* p, size_t n) {
    std::uint64_t word = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        // Copying the bytes allows the text to start at any address; reading through a cast
        // pointer would need alignment.
        std::memcpy(&w, p + i, 8);
        word ^= w;
    }
    // Folding the halves together XORs the eight byte columns into the lowest byte. Byte order
    // does not matter, since XOR gives the same result in any order.
    word ^= word >> 32;
    word ^= word >> 16;
    word ^= word >> 8;
    unsigned sum = static_cast<unsigned>(word & 0xFF);
    for (; i < n; ++i) sum ^= static_cast<unsigned char>(p[i]);
    return sum;
}

// Non-zero when a byte of v is zero.
constexpr std::uint64_t HasZeroByte(std::uint64_t v) {
    // This answers only whether there is a zero byte, not where: the subtraction's borrow can also
    // mark a 0x01 byte above a real zero.
    return (v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull;
}

// The XOR of n bytes as XorOf; false when one of them is a line end or a zero byte.
bool XorOfPlainBytes(const char* p, size_t n, unsigned& sum) {
    std::uint64_t word = 0, ends = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        word ^= w;
        // XOR with a repeated character turns its occurrences into zero bytes, so one test finds
        // zero, line feed and carriage return.
        ends |= HasZeroByte(w) | HasZeroByte(w ^ 0x0A0A0A0A0A0A0A0Aull) | HasZeroByte(w ^ 0x0D0D0D0D0D0D0D0Dull);
    }
    // The marks are gathered over the loop and tested once, which keeps the loop free of branches.
    if (ends) return false;
    word ^= word >> 32;
    word ^= word >> 16;
    word ^= word >> 8;
    sum = static_cast<unsigned>(word & 0xFF);
    for (; i < n; ++i) {
        const char c = p[i];
        if (c == 0 || c == '\n' || c == '\r') return false;
        sum ^= static_cast<unsigned char>(c);
    }
    return true;
}

// [sign] digits [. digits] filling the text, at most 15 significant digits: the quotient of two
// exact doubles, rounded once, as strtod rounds the decimal. False for anything else.
bool SimpleDecimal(std::string_view s, double& value) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    size_t i = 0;
    const size_t n = s.size();
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::uint64_t mantissa = 0;
    int digits = 0, significant = 0, decimals = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char c = s[i];
        // A second point falls through to the digit test and is refused there.
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        ++digits;
        if (point) ++decimals;
        // Leading zeros do not use up significant digits, but those after the point still count as
        // decimals: "0.0012" becomes 12 / 10^4.
        if (mantissa == 0 && c == '0') continue;
        // Fifteen digits stay below 2^53 and powers of ten up to 10^22 are exact doubles, so the
        // division below is the single rounding. Raising either limit would break the match with
        // strtod.
        if (++significant > 15) return false;
        mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
    }
    if (digits == 0 || decimals > 22) return false;
    const double v = static_cast<double>(mantissa) / kPow10[decimals];
    value = negative ? -v : v;
    return true;
}

// A field's text with its terminating zero, for the library's readers.
template <class Read>
auto WithZero(std::string_view s, Read read) {
    char buffer[64];
    // A view has no terminating zero, so the library could read on into the next field. Texts up
    // to 63 characters are copied to the stack; longer ones need an allocation.
    if (s.size() < sizeof buffer) {
        std::memcpy(buffer, s.data(), s.size());
        buffer[s.size()] = 0;
        return read(static_cast<const char*>(buffer));
    }
    const std::string text(s);
    return read(text.c_str());
}

}  // namespace

double NmeaAtof(std::string_view text) {
    double value = 0.0;
    if (SimpleDecimal(text, value)) return value;
    // Exponents, leading blanks, trailing text and long numbers come here. Text without a number
    // gives 0.
    return WithZero(text, [](const char* s) { return std::atof(s); });
}

int NmeaAtoi(std::string_view text) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
    // Nine digits cannot overflow an int. A longer text, an empty one or one with other
    // characters, such as "12x", goes to atoi.
    if (text.size() > i && text.size() - i <= 9) {
        int value = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
        if (i == text.size()) return negative ? -value : value;
    }
    return WithZero(text, [](const char* s) { return std::atoi(s); });
}

NmeaSentence::Status NmeaSentence::Check(const char* text, size_t* bodyLength) {
    // A string_view must not be built from a null pointer, so null is answered here.
    if (!text) return notNmea;
    return Check(std::string_view(text), bodyLength);
}

NmeaSentence::Status NmeaSentence::Check(std::string_view view, size_t* bodyLength) {
    const char* text = view.data();
    if (view.empty() || text[0] != '$') return notNmea;
    // Mostly the bytes up to the first '*' hold no line end and no zero byte: one pass sums them.
    const char* star = static_cast<const char*>(std::memchr(text, '*', view.size()));
    const size_t span = star ? static_cast<size_t>(star - text) : view.size();
    unsigned sum = 0;
    // A line end or zero before the '*' means that the '*' may belong to a later line, so the
    // slower path first finds where this sentence ends.
    if (!XorOfPlainBytes(text + 1, span - 1, sum)) return CheckUpToLineEnd(view, bodyLength);
    // The length is set before the checksum is judged, so callers get it with badChecksum as well;
    // with notNmea it stays untouched.
    if (bodyLength) *bodyLength = span;
    // A sentence without a checksum is accepted.
    if (!star) return ok;
    // Two hex digits must follow (a line end or zero byte there is no digit).
    if (span + 2 >= view.size()) return badChecksum;
    const int hi = HexValue(star[1]), lo = HexValue(star[2]);
    if (hi < 0 || lo < 0) return badChecksum;
    // For "$A*41" the sum is the code of 'A', 65, and the digits give 4 * 16 + 1 = 65, so it
    // matches.
    return sum == static_cast<unsigned>(hi * 16 + lo) ? ok : badChecksum;
}

NmeaSentence::Status NmeaSentence::CheckUpToLineEnd(std::string_view view, size_t* bodyLength) {
    if (const void* zero = std::memchr(view.data(), 0, view.size()))
        view = view.substr(0, static_cast<size_t>(static_cast<const char*>(zero) - view.data()));
    const char* text = view.data();
    if (view.empty() || text[0] != '$') return notNmea;
    size_t end = view.size();
    if (const void* lf = std::memchr(text, '\n', end)) end = static_cast<size_t>(static_cast<const char*>(lf) - text);
    // Searching for the carriage return only before the line feed leaves end at whichever comes
    // first. In "$A\r\n$B*42" the body is "$A", and the '*' of the second sentence is not seen.
    if (const void* cr = std::memchr(text, '\r', end)) end = static_cast<size_t>(static_cast<const char*>(cr) - text);
    const char* star = static_cast<const char*>(std::memchr(text, '*', end));
    size_t body = star ? static_cast<size_t>(star - text) : end;
    if (bodyLength) *bodyLength = body;
    if (star) {
        // Sent checksum: two hex digits that must match the XOR of the bytes between '$' and '*'.
        const size_t after = end - body - 1;
        if (after < 2) return badChecksum;
        const int hi = HexValue(star[1]), lo = HexValue(star[2]);
        if (hi < 0 || lo < 0) return badChecksum;
        if (XorOf(text + 1, body - 1) != static_cast<unsigned>(hi * 16 + lo)) return badChecksum;
    }
    return ok;
}

NmeaSentence::Status NmeaSentence::Split(const char* text, NmeaSentence& out) {
    // Cleared before any test, so a refused sentence leaves no fields of the previous one behind.
    out.fields.clear();
    out.hasChecksum = false;
    size_t body = 0;
    const Status status = Check(text, &body);
    if (status == notNmea) return notNmea;
    // Reading at body stays inside the string: it is at most the text's length, where the
    // terminating zero stands.
    out.hasChecksum = text[body] == '*';
    if (status == badChecksum) return badChecksum;
    out.fields.reserve(24);
    size_t start = 0;
    for (size_t i = 0; i <= body; ++i) {
        // The end of the body closes the last field, so n commas give n + 1 fields and empty
        // fields are kept.
        if (i == body || text[i] == ',') {
            out.fields.emplace_back(text + start, static_cast<int>(i - start));
            start = i + 1;
        }
    }
    return ok;
}

// The views point into body, so its text must outlive them. Fields beyond kKept are counted but
// not stored, and entries past the last field keep their old contents, so count has to be checked
// before an entry is used.
void NmeaFieldViews::Split(std::string_view body, NmeaFieldViews& out) {
    size_t count = 0, start = 0;
    const char* text = body.data();
    const size_t n = body.size();
    auto comma = [&](size_t at) {
        if (count < kKept) out.field[count] = std::string_view(text + start, at - start);
        ++count;
        start = at + 1;
    };
    // Eight bytes at a time (the host is little-endian): the high bit of each byte that is a comma.
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text + i, 8);
        const std::uint64_t x = w ^ 0x2C2C2C2C2C2C2C2Cull;
        // Adding 0x7F to the low seven bits cannot carry into the next byte, so exactly the comma
        // bytes are marked. HasZeroByte would not do here, because it can mark a wrong neighbour.
        std::uint64_t commas = ~(((x & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | x) & 0x8080808080808080ull;
        // The lowest set bit is the earliest byte, and commas must be handled in text order
        // because each one ends the field begun by the one before. A mark at bit 23 means byte 23
        // / 8 = 2.
        for (; commas; commas &= commas - 1) comma(i + static_cast<size_t>(std::countr_zero(commas)) / 8);
    }
    for (; i < n; ++i)
        if (text[i] == ',') comma(i);
    if (count < kKept) out.field[count] = std::string_view(text + start, n - start);
    out.count = count + 1;
}

CString NmeaSentence::Talker() const {
    const CString f = Field(0);
    // Field 0 includes the '$', so "$GPGGA" has six characters: the talker is at 1 and 2, the type
    // from 3 on. Other lengths give an empty string.
    return f.GetLength() == 6 ? f.Mid(1, 2) : CString();
}

CString NmeaSentence::Type() const {
    const CString f = Field(0);
    return f.GetLength() == 6 ? f.Mid(3, 3) : CString();
}

bool ParseNmeaNumber(const CString& text, double& value) {
    const char* s = text.GetString();
    while (*s == ' ') ++s;
    if (!*s) return false;
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    if (end == s) return false;
    while (*end == ' ') ++end;
    // Apart from blanks around it, the number must fill the text. On failure value keeps what it
    // had.
    if (*end) return false;
    // strtod also accepts "inf" and "nan" and returns infinity on overflow; none of these may pass
    // as a reading.
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

bool ParseNmeaNumber(std::string_view text, double& value) {
    if (SimpleDecimal(text, value)) return true;
    return ParseNmeaNumber(CString(text), value);
}

namespace {

// Strictly (d)ddmm.mmmm: digits with at most one point, minutes below 60, degrees within range.
bool ParseNmeaAngle(std::string_view s, double maxDegrees, double& value) {
    if (s.empty()) return false;
    int points = 0;
    for (char c : s) {
        // Signs are refused too, since the hemisphere letter carries the sign.
        if (c == '.') ++points;
        else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    if (points > 1) return false;
    const double v = NmeaAtof(s);
    const double degrees = std::trunc(v / 100.0);
    const double minutes = v - degrees * 100.0;
    // 4807.038 splits into 48 degrees and 7.038 minutes. With a limit of 90, 9000 passes and
    // 9000.01 does not.
    if (minutes >= 60.0 || degrees + minutes / 60.0 > maxDegrees) return false;
    value = v;
    return true;
}

double NmeaToDegrees(double nmea) {
    const double degrees = std::trunc(nmea / 100.0);
    return degrees + (nmea - degrees * 100.0) / 60.0;
}

}  // namespace

GgaParse ParseGgaFields(const NmeaSentence& s, GgaFix& fix) {
    NmeaFieldViews views;
    // The full number of fields is passed on even if fewer are copied, because the parser judges
    // completeness by it. The views borrow the strings of s, which live through the call.
    views.count = s.fields.size();
    for (size_t i = 0; i < views.count && i < NmeaFieldViews::kKept; ++i) {
        // Each field up to a zero byte, as its text reads.
        const CString& f = s.fields[i];
        views.field[i] = std::string_view(f.GetString());
    }
    return ParseGgaFields(views, fix);
}

GgaParse ParseGgaFields(const NmeaFieldViews& s, GgaFix& fix) {
    // Values of an earlier fix must not survive a failure. A malformed sentence can still leave
    // the fields filled before the fault was met.
    fix = GgaFix();
    if (s.count == 0) return GgaParse::notGga;
    const std::string_view id = s[0];
    // The length is tested first, which makes the character accesses valid. "$GPGGA" and "$GNGGA"
    // pass.
    if (id.size() != 6 || id.substr(3) != "GGA" || id[1] != 'G' || (id[2] != 'P' && id[2] != 'N'))
        return GgaParse::notGga;
    // Through the geoid separation and its unit: a sentence cut short (and sent without its
    // checksum) would otherwise pass with a wrong altitude or separation.
    if (s.count < 13) return GgaParse::malformed;

    const std::string_view latitude = s[2], longitude = s[4];
    fix.strLatitude = CString(latitude);
    fix.strLongitude = CString(longitude);
    const std::string_view ns = s[3], ew = s[5];
    // An empty angle is not an error: its hemisphere letter is not looked at and the value stays
    // as GgaFix() set it.
    if (!latitude.empty()) {
        if (ns != "N" && ns != "S") return GgaParse::malformed;
        if (!ParseNmeaAngle(latitude, 90.0, fix.dLatNmea)) return GgaParse::malformed;
        fix.bSouth = ns == "S";
    }
    if (!longitude.empty()) {
        if (ew != "E" && ew != "W") return GgaParse::malformed;
        if (!ParseNmeaAngle(longitude, 180.0, fix.dLonNmea)) return GgaParse::malformed;
        fix.bWest = ew == "W";
    }
    // The sign goes on after the range check, which works on unsigned text.
    if (fix.bSouth) fix.dLatNmea = -fix.dLatNmea;
    if (fix.bWest) fix.dLonNmea = -fix.dLonNmea;
    fix.dLatitude = (fix.bSouth ? -1 : 1) * NmeaToDegrees(std::fabs(fix.dLatNmea));
    fix.dLongitude = (fix.bWest ? -1 : 1) * NmeaToDegrees(std::fabs(fix.dLonNmea));

    fix.nQuality = NmeaAtoi(s[6]);
    fix.nSatellites = NmeaAtoi(s[7]);
    fix.dHdop = NmeaAtof(s[8]);
    fix.dAltitude = NmeaAtof(s[9]);
    fix.dGeoidSep = NmeaAtof(s[11]);
    // An unreadable time gives -1 and does not make the sentence fail.
    fix.nTimeMs = ParseNmeaTimeMs(s[1]);
    // An angle of exactly 0 counts as no position. The test comes last, so quality, satellites and
    // time are filled in for such a sentence as well.
    if (fix.dLatNmea == 0.0 || fix.dLonNmea == 0.0) return GgaParse::noPosition;
    return GgaParse::position;
}

GgaParse ParseGgaSentence(const char* sentence, GgaFix& fix) {
    NmeaSentence s;
    const NmeaSentence::Status status = NmeaSentence::Split(sentence, s);
    if (status == NmeaSentence::notNmea) {
        fix = GgaFix();
        return GgaParse::notGga;
    }
    if (status == NmeaSentence::badChecksum) {
        fix = GgaFix();
        return GgaParse::malformed;
    }
    return ParseGgaFields(s, fix);
}

long long ParseNmeaTimeMs(std::string_view text) {
    if (text.size() < 6) return -1;
    for (size_t i = 0; i < 6; ++i)
        if (text[i] < '0' || text[i] > '9') return -1;
    // Safe to read without further tests, as the loop above has proved the first six characters to
    // be digits.
    const auto two = [&](size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    const int hours = two(0), minutes = two(2), seconds = two(4);
    // Second 60 is allowed for a leap second, so "235960" gives 86400000, one full day.
    if (hours > 23 || minutes > 59 || seconds > 60) return -1;
    double fraction = 0.0;
    if (text.size() > 6) {
        if (text[6] != '.') return -1;
        double scale = 0.1;
        for (size_t i = 7; i < text.size(); ++i, scale /= 10) {
            if (text[i] < '0' || text[i] > '9') return -1;
            fraction += (text[i] - '0') * scale;
        }
    }
    // "123519.25" gives 45319 seconds and 250 ms, so 45319250. Rounding the fraction may carry
    // into the next second: .9996 adds 1000 ms.
    return (hours * 3600LL + minutes * 60LL + seconds) * 1000LL + static_cast<long long>(std::llround(fraction * 1000.0));
}
