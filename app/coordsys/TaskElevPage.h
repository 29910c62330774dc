// Vertical-fit page: the inclined height plane (origin, slopes in ppm, constant) and whether it
// is used.
#pragma once

#include "DatumParam.h"
#include "PlatformUi.h"
#include "resource.h"

// Keeps the fields as text and converts them only when the wizard loads or stores the record. The
// owner sets m_pParam before the page is activated; the page does not delete it, and with null it
// skips both transfers.
class CTaskElevPage : public CPropertyPage {
public:
    CTaskElevPage();

    enum { IDD = IDD_TASK_ELEV };
    enum {
        IDC_ELEV_ON = 1106,
        IDC_ELEV_X0 = 1302,
        IDC_ELEV_Y0 = 1303,
        IDC_ELEV_A1 = 1074,
        IDC_ELEV_A2 = 1304,
        IDC_ELEV_A0 = 1305,
    };

    // Holds 0 or 1 and must match the check box, because OnVerAdj toggles it.
    int m_bVerAdj = 0;
    CString m_strX0 = "0.000";
    CString m_strY0 = "0.000";
    CString m_strA1 = "0.00000000";
    CString m_strA2 = "0.00000000";
    CString m_strA0 = "0.000";
    CDatumParam* m_pParam = nullptr;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void ShowByFlag();

    afx_msg void OnVerAdj();
    DECLARE_MESSAGE_MAP()
};
