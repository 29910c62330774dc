/*
 * Converts angles between radians and the texts of edit fields. On the way out an angle object
 * formats the value and ConvertAngleText with mode 1 gives the field form; on the way back mode 0
 * is applied before the object parses the text.
 */
#include "AngleFields.h"

#include "AppUtilities.h"
#include "MainGeodesy.h"

#include <cstdlib>

CString RadiansToFieldText(double radians) { return SignedDmsFieldText(radians); }

CString SignedDmsFieldText(double radians) {
    DMS dms;
    dms = radians;
    return ConvertAngleText(dms.strOut(0, 5), 1);
}

double FieldTextToRadians(const CString& text) {
    DMS dms;  // cleared, so an unreadable text gives 0
    dms.iGet(ConvertAngleText(text, 0));
    return dms.dRadian();
}

CString LatitudeFieldText(double radians) { return ConvertAngleText(LATITUDE(radians).strOut(5), 1); }

CString LongitudeFieldText(double radians) { return ConvertAngleText(LONGITUDE(radians).strOut(5), 1); }

double FieldTextToLatitude(const CString& text) {
    LATITUDE latitude;
    return latitude.dGet(ConvertAngleText(text, 0));
}

double FieldTextToLongitude(const CString& text) {
    LONGITUDE longitude;
    return longitude.dGet(ConvertAngleText(text, 0));
}

// Parsing stops at the first character that does not fit: "12.5m" gives 12.5, and a text without a
// leading number gives 0.
double TextToDouble(const CString& text) { return std::atof(text); }
