// CPointCheck: a site-calibration set. Pairs of a measured WGS-84 point and the same mark's known
// local point give the datum shift (three translations), the four-parameter plane transformation
// and the height surface of a result coordinate system, and each pair's residuals. Every check
// exists for the parameter set CDatum and, with the suffix New, for the new-style system.
#pragma once

#include "Datum.h"
#include "DatumNew.h"
#include "MyObArray.h"
#include "PointPair.h"

class CStdioFileEx;

// Shows a refusal of the set to the user (text, caption). The library has no windows of its own:
// the host installs a message box here; without one the refusal is only reported by the result.
using PFN_CHECK_MESSAGE = void (*)(const char* text, const char* caption);
PFN_CHECK_MESSAGE pSetCheckMessageHandler(PFN_CHECK_MESSAGE handler);

class CPointCheck : public CObject {
    DECLARE_SERIAL(CPointCheck)

public:
    CPointCheck();
    ~CPointCheck() override;
    CPointCheck(const CPointCheck&) = delete;
    CPointCheck& operator=(const CPointCheck&) = delete;

    // Appends a copy of the pair after the name tests; the current index takes index.
    int bAddOnePointPair(CPointPair& pair, int index);
    // Replaces the pair at position (the name tests against all other pairs).
    int bInsertOnePointPair(int position, CPointPair& pair, int index);
    int bRemoveOnePointPair(int position);
    void vRemoveAllPointPair();

    // Working system (without plane transformation and height surface) and result system.
    void vSetCheckDatum(CDatum& system);
    void vSetCheckDatum(CDatumNew& system);

    // Run in this order after vSetCheckDatum: they leave a complete result system.
    void vTransformCheck();
    void vHorizontalCheck();
    void vVerticalCheck();
    void vTransformCheckNew();
    void vHorizontalCheckNew();
    void vVerticalCheckNew();

    // Residuals of one pair against the result system; -1.0 for a part the use type leaves out.
    int bCalError(int position, double& horizontal, double& vertical);
    int bCalErrorNew(int position, double& horizontal, double& vertical);

    void Serialize(CArchive& ar) override;
    void vWriteFile(CStdioFileEx& file) const;
    BOOL bReadFile(CStdioFileEx& file);

    // Residual and coordinate tables (".csv" is appended unless the path ends in it).
    int bExportCheckFile(CString path, CDatum& system);

    int GetCount() const { return static_cast<int>(m_PointPairs.GetSize()); }
    CPointPair* GetAt(int position) const { return static_cast<CPointPair*>(m_PointPairs.GetAt(position)); }

    int m_bRun;                  // 1 once a check has run
    CDatum m_Datum;              // result system
    CDatumNew m_DatumNew;        // result new-style system
    int m_nIndex;                // -1 while empty
    CMyObArray m_PointPairs;     // owned CPointPair objects
    CDatum m_WorkDatum;          // working system
    CDatumNew m_WorkDatumNew;    // working new-style system

private:
    BOOL bNameTests(const CPointPair& pair, int skipPosition) const;
    BOOL bResidual(int position, bool newStyle, double& horizontal, double& vertical);
};
