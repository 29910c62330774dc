// Azimuth-distance calculation of the coordinate library: a start row, an azimuth in decimal
// degrees, a distance, and the row above which the new point goes.
#pragma once

#include "PlatformUi.h"
#include "resource.h"

class CCLibCalDlg : public CDialog {
public:
    explicit CCLibCalDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_CLIB_CAL };
    enum { IDC_START_ROW = 1074, IDC_AZIMUTH = 1075, IDC_DISTANCE = 1076, IDC_RESULT_ROW = 1077 };

    short m_nStartRow = 0;
    double m_dAzimuth = 0.0;   // decimal degrees
    double m_dDistance = 0.0;  // m
    short m_nResultRow = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
