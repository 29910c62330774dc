// Projection page: the projection kind with its preset constants, origin latitude, central
// meridian, scale, false northing and easting and projection height. In the parameter manager's
// wizard it loads and stores the set being edited.
#pragma once

#include "DatumParam.h"
#include "DmsEdit.h"
#include "PlatformUi.h"
#include "resource.h"

class CTaskProjPage : public CPropertyPage {
public:
    CTaskProjPage();

    enum { IDD = IDD_TASK_PROJ };
    enum {
        IDC_PROJ_LIST = 1032,
        IDC_PROJ_B0 = 1033,
        IDC_PROJ_L0 = 1034,
        IDC_PROJ_SCALE = 1035,
        IDC_PROJ_N0 = 1036,
        IDC_PROJ_E0 = 1037,
        IDC_PROJ_HEIGHT = 1038,
        IDC_PROJ_STANDARD = 1039,
    };
    static constexpr int kKinds = 3;
    static constexpr int kFields = 6;

    CString m_Presets[kKinds][kFields];  // the six edit texts of each projection kind
    CListBox m_ProjList;
    CString m_strB0;
    CString m_strL0;
    CString m_strScale;
    CString m_strN0;
    CString m_strE0;
    CString m_strHeight;
    CStatic m_stcStandard;
    int m_nProjType = 0;
    CDatumParam* m_pParam = nullptr;
    CDmsEdit m_editB0;
    CDmsEdit m_editL0;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    CString* Field(int index);
    void ShowControls();  // the controls from the members, without echoing edit notifications
    void LoadParam();
    void StoreParam();

    afx_msg void OnSelChangeProjection();
    afx_msg void OnEditChange(UINT id);
    DECLARE_MESSAGE_MAP()

    bool m_bShowing = false;
};
