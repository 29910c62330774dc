// CRefPt: the base station of a real-time link as the rover learns it, with the grid shift that
// ties the converted GNSS position to the station's known local coordinates.
#pragma once

#include "AntType.h"
#include "CoordTypes.h"

class CStdioFileEx;

class CRefPt : public CObject {
    DECLARE_SERIAL(CRefPt)

public:
    // Set-up types: no shift, base on a known point (shift computed), shift given.
    enum { SETUP_NONE = 0, SETUP_KNOWN = 1, SETUP_GIVEN = 2 };

    CRefPt();
    CRefPt(const CRefPt&) = default;
    CRefPt& operator=(const CRefPt&) = default;
    CRefPt& operator=(const CRefPt* other);
    CRefPt& operator=(const XYZ& ecef);  // defaults, then this position
    void vInit();

    BOOL operator==(const CRefPt& other) const;  // positions within 0.001 m
    BOOL operator==(const XYZ& ecef) const;
    BOOL operator==(const CRefPt* other) const;  // positions and antennas
    BOOL operator!=(const CRefPt& other) const;  // any field
    BOOL operator!=(const CRefPt* other) const;  // positions only

    // Makes this record's shift the library's shift; FALSE only for set-up type 0.
    BOOL bComShiftPar(XYH* previousShift = nullptr);
    // Computes the shift from a known grid point and a GNSS position (set-up type 2 after).
    void vComShiftPar(XYH known, BLH gnss);
    void vSetGPSOnUnKnown();

    void vWriteFile(CStdioFileEx& file) const;
    BOOL bReadFile(CStdioFileEx& file);
    void Serialize(CArchive& ar) override;

    BYTE m_uBroadcastType;
    CString m_strIndex;
    CAntType m_Antenna;
    XYH m_GridPos;
    XYZ m_Ecef;
    BYTE m_uSetupType;
    XYH m_Shift;

private:
    XYH GridOfEcef() const;  // local datum, geodetic, grid, antenna height removed
};
