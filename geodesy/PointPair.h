// CPointPair: a measured point and the same mark's known point, with the use type of the pair in a
// site calibration (0 none, 1 vertical, 2 horizontal, 3 both).
#pragma once

#include "PointArray.h"

class CStdioFileEx;

class CPointPair : public CObject {
    DECLARE_SERIAL(CPointPair)

public:
    enum : BYTE { USE_NONE = 0, USE_VERTICAL = 1, USE_HORIZONTAL = 2, USE_BOTH = 3 };

    CPointPair();
    CPointPair(const CPointArray& measured, const CPointArray& known, BYTE useType);
    CPointPair(const CPointPair& other);
    CPointPair& operator=(const CPointPair& other);

    void Serialize(CArchive& ar) override;
    void vWriteFile(CStdioFileEx& file) const;
    BOOL bReadFile(CStdioFileEx& file);

    CPointArray m_MeasuredPoint;  // the receiver's WGS-84 position
    CPointArray m_KnownPoint;     // the mark's local coordinates
    BYTE m_uUseType;
};
