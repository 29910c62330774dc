// Reading NMEA-0183 sentences by their commas, with the checksum checked when one is sent, and
// the fix of a GGA sentence with its hemispheres.
#pragma once

#include "PlatformCore.h"

#include <string_view>
#include <vector>

struct NmeaSentence {
    enum Status { notNmea, badChecksum, ok };

    // "$GPGGA,..." -> fields[0] "$GPGGA"; the checksum and the line end are not part of any field.
    static Status Split(const char* text, NmeaSentence& out);
    // Split's status alone; *body (if given) receives the length of the text before the checksum
    // or line end.
    static Status Check(const char* text, size_t* body = nullptr);
    // The same on a text that ends at the view's end (a zero byte in it ends it as well).
    static Status Check(std::string_view text, size_t* body = nullptr);

    CString Field(size_t i) const { return i < fields.size() ? fields[i] : CString(); }
    CString Talker() const;  // the two letters behind '$' ("GP")
    CString Type() const;    // the three letters behind the talker ("GGA")

    std::vector<CString> fields;
    bool hasChecksum = false;

private:
    static Status CheckUpToLineEnd(std::string_view text, size_t* body);
};

// The fields of a sentence's body (the text before the checksum or line end) read in place: the
// first kKept as views into the text, the count of all of them.
struct NmeaFieldViews {
    static constexpr size_t kKept = 24;

    static void Split(std::string_view body, NmeaFieldViews& out);
    std::string_view operator[](size_t i) const { return i < count && i < kKept ? field[i] : std::string_view(); }

    std::string_view field[kKept];
    size_t count = 0;
};

// The position part of a GGA sentence.
struct GgaFix {
    CString strLatitude;   // NMEA text as received, without sign
    CString strLongitude;
    bool bSouth = false;
    bool bWest = false;
    double dLatNmea = 0.0;  // (d)ddmm.mmmm, negative for south; 0 without a position
    double dLonNmea = 0.0;  // negative for west
    double dLatitude = 0.0;   // degrees, negative for south
    double dLongitude = 0.0;  // degrees, negative for west
    int nQuality = 0;
    int nSatellites = 0;
    double dHdop = 0.0;
    double dAltitude = 0.0;  // above mean sea level
    double dGeoidSep = 0.0;
    long long nTimeMs = -1;  // UTC time of day of the fix in milliseconds; -1 when the field is empty or no time
};

enum class GgaParse {
    notGga,      // another sentence, or a talker other than GP and GN
    malformed,   // a GGA with a bad checksum, missing fields, a bad hemisphere or a bad angle
    noPosition,  // latitude or longitude empty or 0 (no fix)
    position,
};

// Reads a GGA sentence (talkers GP and GN). With noPosition the texts and numbers that were
// present are filled in.
GgaParse ParseGgaSentence(const char* sentence, GgaFix& fix);
// The same on a sentence already split.
GgaParse ParseGgaFields(const NmeaSentence& s, GgaFix& fix);
GgaParse ParseGgaFields(const NmeaFieldViews& s, GgaFix& fix);

// A decimal number that fills the text (blanks around it allowed); false for an empty or partly
// numeric text.
bool ParseNmeaNumber(const CString& text, double& value);
bool ParseNmeaNumber(std::string_view text, double& value);

// An NMEA time of day "hhmmss" with any decimals of the second, in milliseconds (rounded);
// -1 for an empty text or one that is no time of day.
long long ParseNmeaTimeMs(std::string_view text);

// What std::atof and std::atoi make of a field's text (the view's end ends it).
double NmeaAtof(std::string_view text);
int NmeaAtoi(std::string_view text);
