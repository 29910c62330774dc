// CGPSPoint: one surveyed position in one of four coordinate kinds, with optional precision, GPS
// time, PDOP and satellite data, and the conversions of the stored position into the other kinds.
#pragma once

#include "CoordTypes.h"

class CDatum;
class CDatumNew;
class CStdioFileEx;

struct PointTime {
    WORD uWeek = 0;   // GPS week
    DWORD ulMs = 0;   // time of week, milliseconds
};

struct SatElev {
    BYTE uSatNum = 0;   // satellites in use
    float fElev = 0.0f; // elevation mask, degrees
};

class CGPSPoint : public CObject {
    DECLARE_SERIAL(CGPSPoint)

public:
    // Coordinate kinds (type byte bits 0 and 1).
    enum : BYTE { WGS84_BLH = 0, LOCAL_BLH = 1, LOCAL_XYH = 2, WGS84_XYZ = 3 };
    // Presence bits of the optional blocks.
    enum : BYTE { HAS_ERROR = 0x80, HAS_TIME = 0x40, HAS_PDOP = 0x20, HAS_SATELEV = 0x10 };

    CGPSPoint();
    CGPSPoint(const CGPSPoint& other);
    ~CGPSPoint() override;
    // Copies the type byte and the position, and the blocks the source flags; blocks the source
    // lacks stay allocated in the target with their bits clear.
    CGPSPoint& operator=(const CGPSPoint& other);

    // Store a position and set the whole type byte: the presence bits are cleared. Set the position
    // before the optional data.
    void XYZ84Set(XYZ xyz);
    void BLH84Set(BLH blh);
    void BLHSet(BLH blh);
    void XYHSet(XYH xyh);
    BYTE uGetCoordType() const { return m_uType & 3; }

    void vSetError(double x, double y, double h);
    void vSetTime(WORD week, DWORD ms);
    void vSetPDOP(float pdop);
    void vSetSatElev(BYTE satellites, float elevation);
    // TRUE and the block's values when its presence bit is set; a block left over from before the
    // last position setter is not reported.
    BOOL bGetError(XYH& error) const;
    BOOL bGetTime(PointTime& time) const;
    BOOL bGetPDOP(float& pdop) const;
    BOOL bGetSatElev(SatElev& satElev) const;

    // The stored position in each kind, through the library's current conversions.
    XYH XYHGet() const;
    // The grid position under the given system (radians, no direct-to-local branch, no grid shift);
    // the library-wide state is exactly as before afterwards.
    XYH XYHGetDefPar(CDatumNew& system) const;
    XYH XYHGetDefPar(CDatum& system) const;
    BLH BLHGet() const;
    BLH BLH84Get() const;
    XYZ XYZ84Get() const;

    void Serialize(CArchive& ar) override;
    void vWriteFile(CStdioFileEx& file) const;
    BOOL bReadFile(CStdioFileEx& file);

    XYH* m_pError;        // precision in x, y, h
    PointTime* m_pTime;
    float* m_pPDOP;
    SatElev* m_pSatElev;
    BYTE m_uType;         // kind in bits 0-1, presence bits 4-7
    double m_dCoord[3];   // the position in its kind

private:
    // The type byte with presence bits only for blocks that exist: what the archive and the
    // report may promise a reader.
    BYTE uWritableType() const;
    XYH XYHConvert(bool allowDirect) const;
    void vSwap(CGPSPoint& other);
};
