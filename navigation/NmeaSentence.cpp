/*
 * Turns one received line into checked, comma-separated fields and a GGA sentence into a position
 * fix. Check finds the end of the body and verifies the checksum, Split cuts the body into fields,
 * and ParseGgaFields reads them by position. ParseGgaSentence runs the whole chain and maps the
 * failures of the first two steps to its own results.
 */
#include "NmeaSentence.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// A sentence without '*' passes as ok, so a caller that insists on a checksum must look at
// hasChecksum. The body length is stored before the checksum is tested, which lets Split use it
// after badChecksum; after notNmea it is not written.
NmeaSentence::Status NmeaSentence::Check(const char* text, size_t* bodyLength) {
    if (!text || text[0] != '$') return notNmea;
    size_t end = std::strcspn(text, "\r\n");
    const char* star = static_cast<const char*>(std::memchr(text, '*', end));
    size_t body = star ? static_cast<size_t>(star - text) : end;
    if (bodyLength) *bodyLength = body;
    if (star) {
        // Sent checksum: two hex digits that must match the XOR of the bytes between '$' and '*'.
        const size_t after = end - body - 1;
        // Fewer than two characters between '*' and the line end cannot hold the checksum; extra
        // ones are ignored. For "$A*41" the body is 2 long, the XOR is 0x41 and 4 * 16 + 1 = 65
        // matches.
        if (after < 2) return badChecksum;
        const int hi = HexValue(star[1]), lo = HexValue(star[2]);
        if (hi < 0 || lo < 0) return badChecksum;
        unsigned char sum = 0;
        for (size_t i = 1; i < body; ++i) sum ^= static_cast<unsigned char>(text[i]);
        if (sum != hi * 16 + lo) return badChecksum;
    }
    return ok;
}

NmeaSentence::Status NmeaSentence::Split(const char* text, NmeaSentence& out) {
    out.fields.clear();
    out.hasChecksum = false;
    size_t body = 0;
    const Status status = Check(text, &body);
    if (status == notNmea) return notNmea;
    out.hasChecksum = text[body] == '*';
    if (status == badChecksum) return badChecksum;
    out.fields.reserve(24);
    size_t start = 0;
    // Running up to i == body closes the last field, which no comma follows. "$GPGGA,1," gives
    // "$GPGGA", "1" and an empty field, and field 0 keeps its '$'.
    for (size_t i = 0; i <= body; ++i) {
        if (i == body || text[i] == ',') {
            out.fields.emplace_back(text + start, static_cast<int>(i - start));
            start = i + 1;
        }
    }
    return ok;
}

// With the '$' a standard id has six characters: "$GPGGA" splits into talker "GP" and type "GGA".
// Other lengths give an empty text in both methods.
CString NmeaSentence::Talker() const {
    const CString f = Field(0);
    return f.GetLength() == 6 ? f.Mid(1, 2) : CString();
}

CString NmeaSentence::Type() const {
    const CString f = Field(0);
    return f.GetLength() == 6 ? f.Mid(3, 3) : CString();
}

// The whole text must be a number, apart from spaces around it. On failure value is left as it
// was.
bool ParseNmeaNumber(const CString& text, double& value) {
    const char* s = text.GetString();
    while (*s == ' ') ++s;
    if (!*s) return false;
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    if (end == s) return false;
    while (*end == ' ') ++end;
    if (*end) return false;
    // strtod also accepts "inf" and "nan", which are refused here.
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

namespace {

// Strictly (d)ddmm.mmmm: digits with at most one point, minutes below 60, degrees within range.
bool ParseNmeaAngle(const CString& text, double maxDegrees, double& value) {
    const std::string& s = text.str();
    if (s.empty()) return false;
    int points = 0;
    for (char c : s) {
        if (c == '.') ++points;
        else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    if (points > 1) return false;
    const double v = std::atof(s.c_str());
    // The hundreds are the degrees: 3030.5 gives 30 degrees and 30.5 minutes, or 30.50833 degrees.
    // With a limit of 90, 9000 passes and 9000.01 does not.
    const double degrees = std::trunc(v / 100.0);
    const double minutes = v - degrees * 100.0;
    if (minutes >= 60.0 || degrees + minutes / 60.0 > maxDegrees) return false;
    value = v;
    return true;
}

double NmeaToDegrees(double nmea) {
    const double degrees = std::trunc(nmea / 100.0);
    return degrees + (nmea - degrees * 100.0) / 60.0;
}

}  // namespace

// The fix is reset first but filled step by step, so after malformed it can hold some of the
// fields; use it according to the result. Only the talkers GP and GN are taken.
GgaParse ParseGgaFields(const NmeaSentence& s, GgaFix& fix) {
    fix = GgaFix();
    if (s.fields.empty()) return GgaParse::notGga;
    const CString& id = s.fields[0];
    if (id.GetLength() != 6 || std::strcmp(id.GetString() + 3, "GGA") != 0 || id[1] != 'G' ||
        (id[2] != 'P' && id[2] != 'N'))
        return GgaParse::notGga;
    // Through the geoid separation and its unit: a sentence cut short (and sent without its
    // checksum) would otherwise pass with a wrong altitude or separation.
    if (s.fields.size() < 13) return GgaParse::malformed;

    fix.strLatitude = s.Field(2);
    fix.strLongitude = s.Field(4);
    const CString ns = s.Field(3), ew = s.Field(5);
    // An empty coordinate is not an error: it stays zero and ends as noPosition, and its
    // hemisphere letter is not examined.
    if (!fix.strLatitude.IsEmpty()) {
        if (ns != "N" && ns != "S") return GgaParse::malformed;
        if (!ParseNmeaAngle(fix.strLatitude, 90.0, fix.dLatNmea)) return GgaParse::malformed;
        fix.bSouth = ns == "S";
    }
    if (!fix.strLongitude.IsEmpty()) {
        if (ew != "E" && ew != "W") return GgaParse::malformed;
        if (!ParseNmeaAngle(fix.strLongitude, 180.0, fix.dLonNmea)) return GgaParse::malformed;
        fix.bWest = ew == "W";
    }
    if (fix.bSouth) fix.dLatNmea = -fix.dLatNmea;
    if (fix.bWest) fix.dLonNmea = -fix.dLonNmea;
    fix.dLatitude = (fix.bSouth ? -1 : 1) * NmeaToDegrees(std::fabs(fix.dLatNmea));
    fix.dLongitude = (fix.bWest ? -1 : 1) * NmeaToDegrees(std::fabs(fix.dLonNmea));

    fix.nQuality = std::atoi(s.Field(6));
    fix.nSatellites = std::atoi(s.Field(7));
    fix.dHdop = std::atof(s.Field(8));
    fix.dAltitude = std::atof(s.Field(9));
    fix.dGeoidSep = std::atof(s.Field(11));
    // The decision rests on the coordinates alone, not on nQuality, which callers must test
    // themselves. The quality, satellite and height fields are filled for noPosition too.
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
    // The checksum is judged before the sentence type, so a damaged sentence of another type is
    // also reported as malformed.
    if (status == NmeaSentence::badChecksum) {
        fix = GgaFix();
        return GgaParse::malformed;
    }
    return ParseGgaFields(s, fix);
}
