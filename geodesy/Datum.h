// CDatum: the storable, named local coordinate system: ellipsoid, Gauss-Krueger constants,
// seven-parameter datum shift, plane four-parameter adjustment and height fit. GetSystemParameters
// turns it into the record that SetSystem installs. Angle texts are kept as the user typed them.
#pragma once

#include "CoordTypes.h"

#include <cstdio>
#include <string>

class CMyObArray;
class CStdioFileEx;

class CDatum : public CObject {
    DECLARE_SERIAL(CDatum)

public:
    CDatum();
    CDatum(const CDatum&) = default;
    CDatum& operator=(const CDatum&) = default;

    SYSTEM_PARAMETERS GetSystemParameters(int withCorrections) const;
    void vSetSevenPar(BYTE mode, double dX, double dY, double dZ, double rX, double rY, double rZ,
                      double scale);
    void vSetFourParamter1(int flag, double x0, double y0, double tx, double ty, double rotation,
                           double scale);  // rotation in radians, stored in degrees
    void vSetNihePar(NIHE_DATA nihe);
    void vClearNihePar();
    void Inverse();

    // The "[DATUM]" record; the reader starts after the marker line.
    void WriteToFile(std::FILE* file) const;
    BOOL bGetFromFile(std::FILE* file);
    // The single-set file ("DatumOcx.ini") with the library's shift parameters after the record.
    void vWrite2FileOcx(CString path) const;
    BOOL bGetFromFileOcx(CString path);
    // The list of sets in folder\Datum.ini.
    static BOOL bGetDatumArray(CString folder, CMyObArray* list);

    void vWriteFile(CStdioFileEx& file) const;
    BOOL bReadFile(CStdioFileEx& file);

    void Serialize(CArchive& ar) override;

    CString m_strName;
    double m_dA;          // semi-major axis
    double m_dF;          // inverse flattening
    double m_dN0;         // false north
    double m_dE0;         // false east
    double m_dM;          // scale factor on the central meridian
    double m_dMapHigh;    // projection-plane height
    CString m_strBm;      // projection-plane latitude
    CString m_strB0;      // origin latitude
    CString m_strL0;      // central meridian
    BYTE m_uSevenPar;     // 0 off, 1 translations only, other: all seven
    double m_dDx, m_dDy, m_dDz;  // metres
    double m_dEx, m_dEy, m_dEz;  // arc-seconds
    double m_dK;                 // scale change, parts per million
    int m_bHorAdj;
    double m_dOrgx, m_dOrgy, m_dTransx, m_dTransy;
    double m_dCa;  // degrees
    double m_dCk;
    int m_bVerAdj;
    double m_dA0, m_dA1, m_dA2, m_dX0, m_dY0;

private:
    std::string RecordText() const;
};
