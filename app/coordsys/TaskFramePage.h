// Coordinate-system page of the project sheet: the project ellipsoid, chosen from or added to
// the ellipsoid list "ellipse.dat".
#pragma once

#include "EllipseList.h"
#include "PlatformUi.h"
#include "resource.h"

// Works on two views of the same data: m_Ellipses holds the entries and m_EllipseList displays
// them, so a change to the collection needs the list box refilled. The three texts describe the
// project's choice and are separate from both.
class CTaskFramePage : public CPropertyPage {
public:
    CTaskFramePage();

    enum { IDD = IDD_TASK_FRAME };
    enum {
        IDC_ELLIPSE_LIST = 1028,
        IDC_ELLIPSE_NAME = 1029,
        IDC_ELLIPSE_A = 1030,
        IDC_ELLIPSE_F = 1031,
        IDC_ELLIPSE_ADD = 1015,
        IDC_ELLIPSE_DELETE = 1016,
    };

    CEllipseList m_Ellipses;
    CListBox m_EllipseList;
    CString m_strEllipseName = "BeiJing 1954";
    CString m_strA = "6378245.00";
    // This is the inverse flattening: 298.3 stands for a flattening of 1/298.3, about 0.00335.
    CString m_strF = "298.300000000";

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

    BOOL LoadEllipses();
    BOOL SaveEllipses();
    void FillEllipseList();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnSelChangeEllipse();
    afx_msg void OnAddEllipse();
    afx_msg void OnDeleteEllipse();
    DECLARE_MESSAGE_MAP()
};
