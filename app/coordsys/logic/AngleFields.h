// Angle texts of the coordinate dialogs. Angle-entry fields show degrees, minutes and seconds
// with their signs (the sign form of ConvertAngleText); values are read through the colon form.
#pragma once

#include "PlatformCore.h"

// A rotation or azimuth as an angle field shows it: DMS of the radians, five decimals of
// seconds, a leading "-" when negative, in the sign form.
CString RadiansToFieldText(double radians);
// An angle field's text in the colon form. A text still as typed (no signs yet, because the
// field kept the focus until the value was read) is converted as the angle entry converts it.
CString FieldTextToColonForm(const CString& text);
// A record's angle text (colon form) as a field shows it. A text of whole degrees without colons
// (the record's defaults "0" and "120", or "-87") is read as D:00:00, so that it shows and is
// stored back as the same angle.
CString RecordAngleToFieldText(const CString& text);
// The field's text in radians; 0 when it cannot be read.
double FieldTextToRadians(const CString& text);

// Latitude and longitude results with their hemisphere letter ("%3d:%02d:%08.5lf" and N/S or
// E/W), in the sign form.
CString LatitudeFieldText(double radians);
CString LongitudeFieldText(double radians);
// A latitude or longitude field in radians: negative only with S or W in the text.
double FieldTextToLatitude(const CString& text);
double FieldTextToLongitude(const CString& text);

// A DMS text of the radians with a "-" for a negative angle (no hemisphere letter), sign form.
CString SignedDmsFieldText(double radians);

// The C library's decimal reading: a text that does not parse reads as 0.
double TextToDouble(const CString& text);
