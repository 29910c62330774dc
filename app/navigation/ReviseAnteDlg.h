// Antenna deviation: the measuring point's offsets from the antenna, the antenna height, the
// depth datum and the compass value, with a sketch of the boat's axes.
#pragma once

#include "PlatformUi.h"

// Offsets beyond 200 m either way are taken as mistyped: both come back as "0.0".
void LimitAntennaOffsets(CString& dx, CString& dy);

class CReviseAnteDlg : public CDialog {
public:
    explicit CReviseAnteDlg(CWnd* pParent = nullptr);

    enum { IDD = 162 };
    enum { IDC_DX = 1094, IDC_DY = 1095, IDC_HEIGHT = 1101, IDC_DATUM = 1073, IDC_COMPASS = 1074 };

    CString m_strDx, m_strDy, m_strHeight, m_strDatum, m_strCompass;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnPaint();
    afx_msg void OnOkClicked();
    DECLARE_MESSAGE_MAP()
};
