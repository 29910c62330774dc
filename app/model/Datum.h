// The main program's datum record: ellipsoid, Gauss-Krueger projection constants and the
// seven datum-shift values from WGS-84 to the local datum. A plain value type, distinct from the
// control library's class of the same name.
#pragma once

#include "FieldLimits.h"
#include "MainGeodesy.h"
#include "PlatformCore.h"

#include <cstdio>

class CDatum {
public:
    CDatum() = default;
    CDatum(const CDatum&) = default;
    CDatum& operator=(const CDatum&) = default;
    ~CDatum() = default;

    // The record as text, one value a line: the "[DATUM]" line only for index -1, the index
    // itself in place of the kind line when it is 0 or more.
    void WriteToFile(FILE* file, int index) const;
    // Reads what WriteToFile wrote for an index of 0 or more (no "[DATUM]" line); the index line
    // only when *index is 0 or more on entry. A value whose line does not parse keeps what it
    // held. Always 1.
    int bGetFromFile(FILE* file, int* index);

    // The current-system form: projection axis enlarged by the projection height at the mean
    // latitude, flattening from 1/f, the angle texts in radians, the seven shift values.
    SYSTEM_PARAMETERS GetSystemParameters() const;
    // In place: the inverse shift to first order (signs of translations and rotations change,
    // k becomes 1/(1+k) - 1).
    void InvertSevenParams();

    CString m_strName;               // ellipsoid name
    double m_dA = 6378137.0;         // semi-major axis, m
    double m_dF = 298.2572235634;    // inverse flattening
    double m_dN0 = 0.0;              // false northing, m
    double m_dE0 = 0.0;              // false easting, m
    double m_dM = 1.0;               // projection scale factor
    double m_dMapHigh = 0.0;         // projection height, m
    CString m_strBm = "0";           // mean latitude, D:M:S
    double m_dDx = 0.0, m_dDy = 0.0, m_dDz = 0.0;  // translations, m
    double m_dEx = 0.0, m_dEy = 0.0, m_dEz = 0.0;  // rotations, radians (arc-seconds in the copy handed to XYZ::bConvert)
    double m_dK = 0.0;               // scale difference: the transform scales by 1 + k
    CString m_strB0 = "0";           // origin latitude, D:M:S
    CString m_strL0 = "120";         // central meridian, D:M:S
};
