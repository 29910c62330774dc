// Horizontal-fit page: the four-parameter plane transform (origin, shifts, rotation, scale in
// ppm) and whether it is used.
#pragma once

#include "DatumParam.h"
#include "DmsEdit.h"
#include "PlatformUi.h"
#include "resource.h"

// Serves both the project's sheet and the parameter wizard. The owner supplies m_pParam for the
// wizard and keeps ownership of it; when it is null, activation and Next leave the texts alone.
class CTaskLocalPage : public CPropertyPage {
public:
    CTaskLocalPage();

    enum { IDD = IDD_TASK_LOCAL };
    enum {
        IDC_LOCAL_TRANSX = 1137,
        IDC_LOCAL_TRANSY = 1138,
        IDC_LOCAL_ROTATION = 1202,
        IDC_LOCAL_SCALE = 1203,
        IDC_LOCAL_ORGX = 1096,
        IDC_LOCAL_ORGY = 1097,
        IDC_LOCAL_ON = 1106,
    };

    CString m_strTransX = "0.000";
    CString m_strTransY = "0.000";
    CString m_strRotation = "0";
    // This default is the factor of the project's sheet. In the wizard OnSetActive replaces it
    // with ppm taken from the record, where no scale change is 0.
    CString m_strScale = "1.00000000";
    CString m_strOrgX = "0.000";
    CString m_strOrgY = "0.000";
    // Holds 0 or 1 in step with the check box, since OnHorAdj inverts it without reading the
    // control.
    int m_bHorAdj = 0;
    CDatumParam* m_pParam = nullptr;
    CDmsEdit m_editRotation;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void ShowByFlag();

    afx_msg void OnHorAdj();
    DECLARE_MESSAGE_MAP()
};
