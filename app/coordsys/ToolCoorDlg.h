// Coordinate transformation: one point among WGS-84 geodetic, local geodetic and project grid
// coordinates, with the project's coordinate parameters.
#pragma once

#include "DmsEdit.h"
#include "PlatformUi.h"
#include "resource.h"

// Holds the texts of three coordinate groups, three fields each, which the button handlers read
// and fill.
class CToolCoorDlg : public CDialog {
public:
    explicit CToolCoorDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_TOOL_COOR };
    // The ids must match the dialog template. They need to be unique only within one dialog: 1075
    // is a height here and an end coordinate in the point calculators.
    enum {
        IDC_WGS_B = 1153,
        IDC_WGS_L = 1154,
        IDC_WGS_H = 1155,
        IDC_LOCAL_B = 1156,
        IDC_LOCAL_L = 1157,
        IDC_LOCAL_H = 1075,
        IDC_GRID_X = 1158,
        IDC_GRID_Y = 1159,
        IDC_GRID_H = 1078,
        IDC_FROM_WGS = 1160,
        IDC_FROM_LOCAL = 1144,
        IDC_FROM_GRID = 1145,
    };

    CString m_strWgsB = "0";
    CString m_strWgsL = "0";
    CString m_strWgsH = "0";
    // The local and grid texts start empty and are filled by a conversion or by the user.
    CString m_strLocalB;
    CString m_strLocalL;
    CString m_strLocalH;
    CString m_strGridX;
    CString m_strGridY;
    CString m_strGridH;
    // These are members because a subclassed window needs its object for as long as it is
    // attached.
    CDmsEdit m_editWgsB;
    CDmsEdit m_editWgsL;
    CDmsEdit m_editLocalB;
    CDmsEdit m_editLocalL;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnFromWgs84();
    afx_msg void OnFromLocal();
    afx_msg void OnFromGrid();
    DECLARE_MESSAGE_MAP()
};
