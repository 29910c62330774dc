// First page of the parameter manager's wizard: the set's name and its ellipsoid, chosen from or
// added to the ellipsoid list.
#pragma once

#include "DatumParam.h"
#include "EllipseList.h"
#include "PlatformUi.h"
#include "resource.h"

class CCoorMgrFirstPage : public CPropertyPage {
public:
    CCoorMgrFirstPage();

    enum { IDD = IDD_COORMGR_FIRST };
    enum {
        IDC_PARAM_NAME = 1169,
        IDC_ELLIPSE_NAME = 1170,
        IDC_ELLIPSE_A = 1202,
        IDC_ELLIPSE_F = 1341,
        IDC_ELLIPSE_LIST = 1131,
        IDC_ELLIPSE_ADD = 1015,
        IDC_ELLIPSE_DELETE = 1016,
    };

    CString m_strParamName = "Unknown";
    CString m_strEllipseName = "BeiJing 1954";
    double m_dA = 6378245.0;
    double m_dF = 298.3;
    CDatumParam* m_pParam = nullptr;
    CListBox m_EllipseList;
    CEllipseList m_Ellipses;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnSelChangeEllipse();
    afx_msg void OnAddEllipse();
    afx_msg void OnDeleteEllipse();
    DECLARE_MESSAGE_MAP()
};
