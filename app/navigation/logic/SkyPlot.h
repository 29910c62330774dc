// The sky plot's arithmetic: where a satellite lies on the polar plot, the table rows from the
// receiver's GSV texts or from the control's satellite records, and how a record's mark looks.
#pragma once

#include "PlatformCore.h"

#include <vector>

// The control's satellite table: at most 12 records of 6 bytes.
constexpr int kSkyRecordSize = 6;
constexpr int kSkyMaxRecords = 12;
constexpr int kSkyBufferSize = kSkyRecordSize * kSkyMaxRecords;

struct SkyRow {
    CString prn, elevation, azimuth, snr;
};

// Elevation 90 at the centre, 0 on the circle of radius R; north up, east right.
POINT SkyPlotPoint(int cx, int cy, double radius, double elevation, double azimuth);

// Rows of the 12 satellites of the GSV texts (PRN, elevation, azimuth, SNR each) whose elevation
// text is not empty; angles as "%d°".
std::vector<SkyRow> SkyRowsFromSatInfo(const CString* satInfo, int count);

// Rows of count records (clamped to 0..12) of the control's buffer.
std::vector<SkyRow> SkyRowsFromRecords(const BYTE* buffer, int count);

struct SkyMarkStyle {
    COLORREF fill;
    COLORREF text;
    CString label;
};

// Fill, text colour and label of one control record for the receiver family.
SkyMarkStyle SkyRecordStyle(int family, const BYTE* record);
