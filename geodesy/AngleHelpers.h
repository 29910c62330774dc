// Angles between radians, decimal degrees, degree-minute-second triples and text.
#pragma once

#include "PlatformCore.h"

double DegreesToRadians(const double& deg);
double RadiansToDegrees(const double& rad);
// Decimal degrees to degree, minute, second; for a negative input all three carry the sign.
void vDegree2Degree(double deg, int* d, int* m, double* s);
void vRAD2Degree(double rad, int* d, int* m, double* s);
double DMSToDecimalDegrees(double d, double m, double s);
// The packed form ddd.mmss (seconds truncated); a negative angle gives the negated packed form
// of its magnitude.
double dDegree2Degree(double deg);
// Degrees, degree sign, minutes, apostrophe, seconds and double quote; precision 2, 3, 5, 6 or 13
// and mode 0 (signed), 1 (latitude, N/S) or 2 (longitude, E/W); anything else gives "".
CString strRAD2String(double rad, unsigned char precision, unsigned char mode);
// Colon form d:mm:ss.sssss (precision 5) or d:mm:ss.ssssss.
CString strRAD2Degree(double rad, unsigned char precision);
