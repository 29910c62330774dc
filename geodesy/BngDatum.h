// British National Grid: a fixed transverse Mercator on the Airy 1830 ellipsoid
// plus the grid's text form of two letters and up to ten digits.
#pragma once

#include "TranMercDatum.h"

constexpr LONG BNG_LAT_ERROR = 0x4;
constexpr LONG BNG_LON_ERROR = 0x8;
constexpr LONG BNG_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG BNG_NORTHING_ERROR = DATUM_NORTHING_ERROR;
constexpr LONG BNG_INVALID_AREA_ERROR = 0x100;
constexpr LONG BNG_STRING_ERROR = 0x200;
constexpr LONG BNG_ELLIPSOID_ERROR = 0x400;

class CBngDatum : public CTranMercDatum {
public:
    CBngDatum();
    CBngDatum(const CBngDatum& src) = default;
    CBngDatum& operator=(const CBngDatum& src);

    LONG Set_BNG_Parameters(char* ellipsoidCode);
    void Get_BNG_Parameters(char* ellipsoidCode) const;

    // precision: digits per coordinate, 0..5; text holds 3 + 2 * precision characters and a terminator.
    LONG Convert_Geodetic_To_BNG(double lat, double lon, LONG precision, char* text);
    LONG Convert_BNG_To_Geodetic(char* text, double* lat, double* lon);
    LONG Convert_Transverse_Mercator_To_BNG(double easting, double northing, LONG precision, char* text);
    LONG Convert_BNG_To_Transverse_Mercator(char* text, double* easting, double* northing);

    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    char m_szEllipsoidCode[3];
    double m_dMaxEasting;
    double m_dMaxNorthing;
    double m_dMinEasting;
    double m_dMinNorthing;
    char m_szLetters[3];         // letters of the last parsed text, upper case
    double m_dEastingInSquare;   // digits of the last parsed text, in metres
    double m_dNorthingInSquare;
    LONG m_lTextParsed;          // 1 while the members above are still to be used
    char m_szAcceptedCode[3];

private:
    static LONG Find_Index(char letter, const char* table, LONG* index);
    static LONG Round_BNG(double value);
    static void Make_BNG_String(const char letters[3], LONG easting, LONG northing, char* text, LONG precision);
    static LONG Check_Out_Of_Area(char first, char second);
    LONG Break_BNG_String(const char* text, char letters[3], double* easting, double* northing, LONG* precision);
};
