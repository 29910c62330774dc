// CAntType: a receiver antenna (type name and the vertical offsets of its bottom, top and centre
// to the phase centre) and how its height was measured. g_Antenna is the library-wide record.
#pragma once

#include "PlatformCore.h"

#include <cstdio>
#include <string>

class CMyObArray;
class CStdioFileEx;

class CAntType : public CObject {
    DECLARE_SERIAL(CAntType)

public:
    enum { BOTTOM = 0, TOP = 1, CENTER = 2 };

    CAntType();
    CAntType(const CAntType&) = default;
    CAntType& operator=(const CAntType&) = default;
    void vInit();

    // TRUE when the names differ, the indexes differ, or a height or offset differs by 0.001 or more.
    BOOL operator!=(const CAntType& other) const;

    double dGetAntHeight() const;  // phase-centre height minus the offset of the measured-to point
    void vSetAntHeight(double measured, int index);

    // The "[ANTENNA]" record: name and offsets only.
    void WriteToFile(std::FILE* file) const;
    BOOL bGetFromFile(std::FILE* file);  // starts after the marker line
    void vWrite2FileOcx(CString path) const;
    BOOL bGetFromFileOcx(CString path);  // index and phase-centre height are kept

    static BOOL bGetAntArray(CString path, CMyObArray* list);
    static void vWriteAntArray2File(CString path, CMyObArray* list);
    static BOOL bAddOneAntType(CAntType& antenna, CMyObArray* list);

    void vWriteFile(CStdioFileEx& file) const;
    BOOL bReadFile(CStdioFileEx& file);

    void Serialize(CArchive& ar) override;

    CString m_strName;
    BYTE m_uMeasureTo;         // 0 bottom, 1 top, 2 centre
    float m_fPhaseHeight;      // phase centre above the mark, metres
    float m_fOffset[3];        // bottom, top, centre to the phase centre, metres

private:
    std::string RecordText() const;
};

extern CAntType g_Antenna;
