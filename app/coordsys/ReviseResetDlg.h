// "Reset Grid": collects a point's measured grid and geodetic values and a 3D adjustment; the
// caller uses none of them.
#pragma once

#include "PlatformUi.h"

class CReviseResetDlg : public CDialog {
public:
    explicit CReviseResetDlg(CWnd* pParent = nullptr);

    enum { IDD = 306 };
    enum {
        IDC_NAME = 1169,
        IDC_GRID_X = 1137,
        IDC_GRID_Y = 1138,
        IDC_GRID_H = 1073,
        IDC_LAT = 1446,
        IDC_LON = 1447,
        IDC_HEIGHT = 1448,
        IDC_DX = 1094,
        IDC_DY = 1095,
        IDC_DH = 1101,
        IDC_BROWSE = 1459,
        IDC_RESET = 1460,
    };

    CString m_strName;
    double m_dX = 0, m_dY = 0, m_dH = 0, m_dLat = 0, m_dLon = 0, m_dHeight = 0, m_dDx = 0, m_dDy = 0, m_dDh = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
