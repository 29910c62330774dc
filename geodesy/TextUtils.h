// Text services of the library: chainage (station) text, comma and blank separated fields, path
// and file names, character doubling, NMEA and packed degree angle text, string resources.
#pragma once

#include "PlatformCore.h"

// Chainage text "km+metres", e.g. 2+5.500 for 2005.5 m.
double dString2Station(CString text);
CString strStation2String(double metres);

int nFieldCommaCount(CString text);
// Normalises text in place (trimmed, tabs to blanks, runs of blanks to one), then returns field n.
CString Field(CString& text, int n, char separator);
double DoubleField(CString& text, int n, char separator);
// The field read as packed degrees ddd.mmss, in radians.
double RadDoubleField(CString& text, int n, char separator);

CString strGetPath(const char* path);
CString strGetFileName(const char* path);
// Every single c doubled; a pair cc stays a pair.
CString strDuplicateChar(CString text, char c);

// NMEA angle text: ddmm.mmmmmmmN (latitude) and dddmm.mmmmmmmE (longitude); with bComma the
// hemisphere is its own field ("...,N,").
CString strGetLat(double latitude, int bComma);
CString strGetLon(double longitude, int bComma);
// Packed degrees-minutes-seconds text d.mmsssssss, with S or W for negative angles.
CString strGetDMSLat(double latitude);
CString strGetDMSLon(double longitude);
// An NMEA ddmm.mmmm value in radians.
double fGetGGARadius(double nmea);
void vDoubleSwap(double& a, double& b);

CString strLoad(UINT id);
// The same text; valid until the next call on this thread.
const char* lpstrLoad(UINT id);

class CSortStringArray : public CStringArray {
public:
    CSortStringArray() = default;
    ~CSortStringArray() override = default;
};
