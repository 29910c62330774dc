/*
 * Translates between radians, the sign form shown in angle fields and the colon form used for
 * reading. Text for display is formatted by an angle class and passed to ConvertAngleText with 1.
 * Text from a field goes through FieldTextToColonForm before an angle class parses it.
 */
#include "AngleFields.h"

#include "AngleEntry.h"
#include "MainGeodesy.h"

#include <cstdlib>

CString RadiansToFieldText(double radians) { return SignedDmsFieldText(radians); }

CString SignedDmsFieldText(double radians) {
    DMS dms;
    dms = radians;
    return ConvertAngleText(dms.strOut(0, 5), 1);
}

CString FieldTextToColonForm(const CString& text) {
    // A bare "0" has no signs either, but skips the conversion for typed text.
    if (!HasAngleSigns(text) && text != "0") return ConvertAngleText(TypedAngleText(text), 0);
    return ConvertAngleText(text, 0);
}

CString RecordAngleToFieldText(const CString& text) {
    if (text.Find(':') >= 0 || text.IsEmpty()) return ConvertAngleText(text, 1);
    // Whole degrees: the minutes and seconds go in front of a hemisphere letter.
    const int letter = text.FindOneOf("NSEWnsew");
    // "120E" has its letter at position 3 and becomes "120:00:00E"; "-87" has none and becomes
    // "-87:00:00" below.
    if (letter > 0) return ConvertAngleText(text.Left(letter) + ":00:00" + text.Mid(letter), 1);
    return ConvertAngleText(text + ":00:00", 1);
}

double FieldTextToRadians(const CString& text) {
    DMS dms;  // cleared, so an unreadable text gives 0
    dms.iGet(FieldTextToColonForm(text));
    return dms.dRadian();
}

CString LatitudeFieldText(double radians) { return ConvertAngleText(LATITUDE(radians).strOut(5), 1); }

CString LongitudeFieldText(double radians) { return ConvertAngleText(LONGITUDE(radians).strOut(5), 1); }

double FieldTextToLatitude(const CString& text) {
    LATITUDE latitude;
    return latitude.dGet(FieldTextToColonForm(text));
}

double FieldTextToLongitude(const CString& text) {
    LONGITUDE longitude;
    return longitude.dGet(FieldTextToColonForm(text));
}

double TextToDouble(const CString& text) { return std::atof(text); }
