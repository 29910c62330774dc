/*
 * Converts between geographic coordinates, transverse Mercator metres and grid text of two letters
 * plus digits. Outward, the base class projects and Convert_Transverse_Mercator_To_BNG picks the
 * letters; coming back, Break_BNG_String parses the text into members, which
 * Convert_BNG_To_Transverse_Mercator turns into metres for the base inverse. m_lTextParsed tells
 * that step whether the members already hold the parsed text, so conversions running at once must
 * not share an object. LocBL2XY and LocXY2BL pass through five-digit text, which limits their grid
 * coordinates to whole metres.
 */
#include "BngDatum.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace projconst;

namespace {
// Listed row by row from the south-west, five letters to a row, so the index is 5 * row + column.
constexpr char SQUARE_LETTERS[] = "VWXYZQRSTULMNOPFGHJKABCDE";
// Two letters to a row going north: S and T, then N and O, then H and J.
constexpr char FIVE_HUNDRED_KM_LETTERS[] = "STNOHJ";
constexpr double MIN_LAT = 0.8639379797371932;   // 49.5 degrees
constexpr double MAX_LAT = 1.0733774899765127;   // 61.5 degrees
constexpr double MIN_LON = -0.17453292519943295; // -10 degrees
constexpr double MAX_LON = 0.061086523819801536; // 3.5 degrees

// strchr also finds the terminator, so '\0' needs its own test.
bool InList(char c, const char* list) { return c != '\0' && std::strchr(list, c) != nullptr; }
}  // namespace

CBngDatum::CBngDatum()
    : m_szEllipsoidCode{'A', 'A', '\0'},
      m_dMaxEasting(759961.0),
      m_dMaxNorthing(1257875.0),
      m_dMinEasting(-133134.0),
      m_dMinNorthing(-14829.0),
      m_szLetters{'S', 'V', '\0'},
      m_dEastingInSquare(0.0),
      m_dNorthingInSquare(0.0),
      m_lTextParsed(0),
      m_szAcceptedCode{'A', 'A', '\0'} {
    m_dA = 6377563.396;
    m_dF = 1.0 / 299.3249646;
    m_byKind = KIND_BNG;
    m_dOriginLat = 49.0 * PI / 180.0;
    m_dCentralMeridian = -2.0 * PI / 180.0;
    m_dFalseEasting = 400000.0;
    m_dFalseNorthing = -100000.0;
    m_dScaleFactor = 0.9996012717;
    // Derive the constants for Airy now, so that a new object converts on its own ellipsoid.
    vComputeEllipse();
    vComputePar();
}

CBngDatum& CBngDatum::operator=(const CBngDatum& src) {
    std::memcpy(m_szEllipsoidCode, src.m_szEllipsoidCode, sizeof m_szEllipsoidCode);
    CTranMercDatum::operator=(src);
    return *this;
}

// Accepts just the code in m_szAcceptedCode, with its case, and sets the projection again from the
// values already held. Clearing m_lTextParsed discards an earlier parse.
LONG CBngDatum::Set_BNG_Parameters(char* ellipsoidCode) {
    if (!ellipsoidCode || std::strcmp(ellipsoidCode, m_szAcceptedCode) != 0) return BNG_ELLIPSOID_ERROR;
    std::memcpy(m_szEllipsoidCode, m_szAcceptedCode, sizeof m_szEllipsoidCode);
    m_lTextParsed = 0;
    Set_Transverse_Mercator_Parameters(m_dOriginLat, m_dCentralMeridian, m_dFalseEasting, m_dFalseNorthing,
                                       m_dScaleFactor);
    return DATUM_NO_ERROR;
}

void CBngDatum::Get_BNG_Parameters(char* ellipsoidCode) const {
    std::memcpy(ellipsoidCode, m_szEllipsoidCode, sizeof m_szEllipsoidCode);
}

LONG CBngDatum::Find_Index(char letter, const char* table, LONG* index) {
    if (!table || !*table) return BNG_STRING_ERROR;
    for (LONG i = 0; table[i]; ++i) {
        if (table[i] == letter) {
            *index = i;
            return DATUM_NO_ERROR;
        }
    }
    return BNG_STRING_ERROR;
}

// For non-negative input a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
LONG CBngDatum::Round_BNG(double value) {
    double integral = 0.0;
    const double fraction = std::modf(value, &integral);
    LONG whole = static_cast<LONG>(integral);
    if (fraction > 0.5 || (fraction == 0.5 && whole % 2 == 1)) ++whole;
    return whole;
}

void CBngDatum::Make_BNG_String(const char letters[3], LONG easting, LONG northing, char* text, LONG precision) {
    text[0] = letters[0];
    text[1] = letters[1];
    text[2] = letters[2];
    const double divisor = std::pow(10.0, 5 - precision);
    const LONG limit = static_cast<LONG>(std::lround(std::pow(10.0, precision)));
    char* out = text + 3;
    for (const LONG coordinate : {easting, northing}) {
        LONG value = Round_BNG(coordinate / divisor);
        // Rounding can produce one digit too many: 99960 at precision 3 becomes 1000, which is
        // held at 999 so that the text keeps its width and its square.
        if (value == limit) value = limit - 1;
        if (precision == 0 && value == 1) value = 0;
        // The precision pads with leading zeros, so 42 at precision 5 prints as 00042; with
        // precision 0 a value of 0 prints nothing.
        out += std::sprintf(out, "%*.*ld", static_cast<int>(precision), static_cast<int>(precision),
                            static_cast<long>(value));
    }
    *out = '\0';
}

LONG CBngDatum::Check_Out_Of_Area(char first, char second) {
    bool outside;
    switch (first) {
    case 'H': outside = second < 'L'; break;
    case 'J': outside = !InList(second, "LMQRVW"); break;
    case 'N': outside = second == 'V'; break;
    case 'O': outside = InList(second, "CDEJKOPTUYZ"); break;
    case 'S': outside = InList(second, "AFL"); break;
    case 'T': outside = InList(second, "DEJKOPTUXYZ"); break;
    default: outside = true; break;
    }
    return outside ? BNG_INVALID_AREA_ERROR : DATUM_NO_ERROR;
}

LONG CBngDatum::Break_BNG_String(const char* text, char letters[3], double* easting, double* northing,
                                 LONG* precision) {
    // Set even when the parse fails, so each caller has to clear it again.
    m_lTextParsed = 1;
    if (!text) return BNG_STRING_ERROR;
    const auto uc = [](char c) { return static_cast<unsigned char>(c); };
    long length = static_cast<long>(std::strlen(text));
    long i = 0;
    while (text[i] == ' ') ++i;
    const long letterStart = i;
    while (std::isalpha(uc(text[i]))) ++i;
    if (i - letterStart != 2) return BNG_STRING_ERROR;
    letters[0] = static_cast<char>(std::toupper(uc(text[letterStart])));
    letters[1] = static_cast<char>(std::toupper(uc(text[letterStart + 1])));
    letters[2] = '\0';
    LONG bits = Check_Out_Of_Area(letters[0], letters[1]);

    while (text[i] == ' ') ++i;
    const long digitStart = i;
    // Drops one trailing blank. For "TQ " this leaves length below digitStart, which is why the
    // digit count below is held at 0.
    if (length > 0 && text[length - 1] == ' ') --length;
    for (long j = i; j < length; ++j) {
        if (!std::isdigit(uc(text[j]))) {
            bits |= BNG_STRING_ERROR;
            break;
        }
    }
    if (bits) return bits;

    const long digits = length > digitStart ? length - digitStart : 0;
    if (digits > 10 || digits % 2 != 0) return BNG_STRING_ERROR;
    const long n = digits / 2;
    *precision = n;
    // Letters alone stand for the south-west corner of their square.
    if (n == 0) {
        *easting = 0.0;
        *northing = 0.0;
        return DATUM_NO_ERROR;
    }
    // At most five digits per group, so the values fit.
    long east = 0, north = 0;
    for (long j = 0; j < n; ++j) {
        east = east * 10 + (text[digitStart + j] - '0');
        north = north * 10 + (text[digitStart + n + j] - '0');
    }
    // For "TQ3080" n is 2 and the factor 1000, so the groups 30 and 80 become 30000 and 80000
    // metres.
    const double factor = std::pow(10.0, 5 - n);
    *easting = east * factor;
    *northing = north * factor;
    return DATUM_NO_ERROR;
}

LONG CBngDatum::Convert_BNG_To_Transverse_Mercator(char* text, double* easting, double* northing) {
    LONG bits = DATUM_NO_ERROR;
    // When Convert_BNG_To_Geodetic has just parsed the text, the members are used as they stand
    // and the text is not read again.
    if (!m_lTextParsed) {
        LONG precision = 0;
        bits = Break_BNG_String(text, m_szLetters, &m_dEastingInSquare, &m_dNorthingInSquare, &precision);
    }
    m_lTextParsed = 0;
    if (bits) return bits;

    LONG i = 0, j = 0;
    // For "TQ", T has i = 1, giving 500000 east and 0 north, and Q has j = 5, giving 0 east and
    // 100000 north; the digits are added to that.
    bits |= Find_Index(m_szLetters[0], FIVE_HUNDRED_KM_LETTERS, &i);
    bits |= Find_Index(m_szLetters[1], SQUARE_LETTERS, &j);
    if (bits) return bits;
    *easting = 500000.0 * (i % 2) + 100000.0 * (j % 5) + m_dEastingInSquare;
    *northing = 500000.0 * (i / 2) + 100000.0 * (j / 5) + m_dNorthingInSquare;
    return DATUM_NO_ERROR;
}

LONG CBngDatum::Convert_Transverse_Mercator_To_BNG(double easting, double northing, LONG precision, char* text) {
    LONG bits = DATUM_NO_ERROR;
    if (easting < m_dMinEasting || easting > m_dMaxEasting) bits |= BNG_EASTING_ERROR;
    if (northing < m_dMinNorthing || northing > m_dMaxNorthing) bits |= BNG_NORTHING_ERROR;
    if (bits) return bits;

    // Moves the origin two 500 km squares west and one south, since S sits at column 2, row 1 of
    // the letter table. Easting 530000 and northing 180000 give x = 3, y = 1, index 8, letter T;
    // the remainders 30000 and 180000 give index 5, letter Q.
    LONG E = Round_BNG(easting) + 1000000;
    LONG N = Round_BNG(northing) + 500000;
    const auto indexBits = [](LONG x, LONG y) {
        // Both tests restate that 5 * y + x lies outside 0 to 24, so the two bits come together.
        LONG b = DATUM_NO_ERROR;
        if (x >= 25 - 5 * y || x < -5 * y) b |= BNG_EASTING_ERROR;
        if (5 * y >= 25 - x || 5 * y < -x) b |= BNG_NORTHING_ERROR;
        return b;
    };
    char letters[3] = {' ', ' ', ' '};
    LONG x = E / 500000, y = N / 500000;
    LONG index = 5 * y + x;
    if (index < 0 || index > 24) return indexBits(x, y);
    letters[0] = SQUARE_LETTERS[index];
    E %= 500000;
    N %= 500000;
    x = E / 100000;
    y = N / 100000;
    index = 5 * y + x;
    if (index < 0 || index > 24) return indexBits(x, y);
    letters[1] = SQUARE_LETTERS[index];

    // A rounded easting below zero gives x = 1 and a first letter of W, R, M or G, which is
    // refused here.
    bits = Check_Out_Of_Area(letters[0], letters[1]);
    if (bits) return bits;
    Make_BNG_String(letters, E % 100000, N % 100000, text, precision);
    return DATUM_NO_ERROR;
}

LONG CBngDatum::Convert_Geodetic_To_BNG(double lat, double lon, LONG precision, char* text) {
    LONG bits = DATUM_NO_ERROR;
    if (lat < MIN_LAT || lat > MAX_LAT) bits |= BNG_LAT_ERROR;
    if (lon < MIN_LON || lon > MAX_LON) bits |= BNG_LON_ERROR;
    if (bits) return bits;

    double easting = 0.0, northing = 0.0;
    bits = CTranMercDatum::LocBL2XY(lat, lon, &easting, &northing);
    // Values just below zero are pulled onto the grid edge: an easting of -1.5 would otherwise
    // round to -1, fall into the next column of squares and be refused.
    if (easting > -2.0 && easting < 0.0) easting = 0.0;
    if (northing > -2.0 && northing < 0.0) northing = 0.0;
    if (easting < m_dMinEasting || easting > m_dMaxEasting || northing < m_dMinNorthing ||
        northing > m_dMaxNorthing)
        bits |= BNG_INVALID_AREA_ERROR;
    if (bits) return bits;
    return Convert_Transverse_Mercator_To_BNG(easting, northing, precision, text);
}

LONG CBngDatum::Convert_BNG_To_Geodetic(char* text, double* lat, double* lon) {
    LONG precision = 0;
    LONG bits = Break_BNG_String(text, m_szLetters, &m_dEastingInSquare, &m_dNorthingInSquare, &precision);
    if (bits) {
        // A refused text must not be taken up by the next conversion from text.
        m_lTextParsed = 0;
        return bits;
    }
    double easting = 0.0, northing = 0.0;
    bits = Convert_BNG_To_Transverse_Mercator(text, &easting, &northing);
    if (!bits && (easting < m_dMinEasting || easting > m_dMaxEasting || northing < m_dMinNorthing ||
                  northing > m_dMaxNorthing))
        bits |= BNG_INVALID_AREA_ERROR;
    if (bits) return bits;

    double outLat = 0.0, outLon = 0.0;
    bits = CTranMercDatum::LocXY2BL(easting, northing, &outLat, &outLon);
    // Other bits from the inverse do not stop the result: the position is stored and the bits are
    // returned with it.
    if (bits & (TRANMERC_EASTING_ERROR | TRANMERC_NORTHING_ERROR)) return bits;
    *lat = outLat;
    *lon = outLon;
    // Tested after the outputs are stored, so a position outside the area is still delivered along
    // with the error bit.
    if (outLat < MIN_LAT || outLat > MAX_LAT || outLon < MIN_LON || outLon > MAX_LON) bits |= BNG_INVALID_AREA_ERROR;
    return bits;
}

LONG CBngDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    // Two letters, a blank, ten digits and the terminator.
    char text[14];
    const LONG bits = Convert_Geodetic_To_BNG(lat, lon, 5, text);
    if (bits) return bits;
    return Convert_BNG_To_Transverse_Mercator(text, easting, northing);
}

LONG CBngDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    char text[14];
    const LONG bits = Convert_Transverse_Mercator_To_BNG(easting, northing, 5, text);
    if (bits) return bits;
    return Convert_BNG_To_Geodetic(text, lat, lon);
}
