// Where the heading that turns the ship comes from, and an optional correction added to it.
#pragma once

#include "PlatformUi.h"

class CShipCourseDlg : public CDialog {
public:
    explicit CShipCourseDlg(CWnd* pParent = nullptr);

    int m_nMode = 0;                 // 0 automatic, 1 track, 2 instrument, 3 manual
    double m_dManualHeading = 0.0;   // degrees, 0 to 360
    int m_bCorrection = 0;
    CString m_strCorrection = "0.00";  // degrees, as typed

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The correction as a number; text that is not a number counts as 0.
    double CorrectionValue() const;
    // Hands the choice to the live heading settings (after IDOK).
    void StoreLiveSettings() const;

protected:
    void ShowManualControls();
    afx_msg void OnMode();
    afx_msg void OnCorrectionCheck();
    DECLARE_MESSAGE_MAP()
};
