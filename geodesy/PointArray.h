// CPointArray: a named, coded survey point: a CGPSPoint with a point-type code, an optional stake-out
// error, an optional antenna and an optional property record.
#pragma once

#include "GPSPoint.h"

class CAntType;
class CStdioFileEx;

struct stDHProp {
    BYTE m_uClass = 100;
    float m_fValue = 100.0f;
    CString m_strText;
};

class CPointArray : public CObject {
    DECLARE_SERIAL(CPointArray)

public:
    // Presence bits of the point-type byte; bits 0-5 hold the point-type code.
    enum : BYTE { HAS_STAKE_ERROR = 0x80, HAS_ANTENNA = 0x40, TYPE_MASK = 0x3F };

    CPointArray();
    CPointArray(const CGPSPoint& point, BYTE pointType, CString name, CString code);
    CPointArray(const CPointArray& other);
    ~CPointArray() override;
    // A full copy: a block the source lacks is removed from the target, so that an assignment
    // never leaves an older stake error, antenna or property record behind to be stored again.
    CPointArray& operator=(const CPointArray& other);
    void vReplace(const CPointArray& other) { *this = other; }

    BYTE uGetPointype() const { return m_uPointType & TYPE_MASK; }
    void vSetPointType(BYTE type) { m_uPointType = type; }  // the whole byte, presence bits included
    void vSetStakeError(double x, double y, double h);
    void vSetPtAntenna(CAntType& antenna);
    void vSetDHProp(stDHProp* prop);

    // The point type in the library's language, and its own English text.
    CString strGetPointType() const;
    CString strGetPointTypeEng() const;

    void Serialize(CArchive& ar) override;
    void vWriteFile(CStdioFileEx& file) const;
    BOOL bReadFile(CStdioFileEx& file);

    XYH* m_pStakeError;
    CAntType* m_pAntenna;
    CGPSPoint m_Point;
    CString m_strName;
    CString m_strCode;
    int m_nPropFlag;  // 1 when a property record is set
    stDHProp* m_pDHProp;
    BYTE m_uPointType;

private:
    BYTE uWritableType() const;
    void vSwap(CPointArray& other);
};
