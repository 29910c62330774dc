// "System error adjustment": the page that adds constant shifts to a positioning file (mode 0) or
// a depth record file (mode 1) in place, and keeps the shifts of each file kind in the parameter
// file (mode 2, depth-sample files, only keeps them).
#pragma once

#include "PlatformUi.h"
#include "resource.h"

class CDealReviPage : public CPropertyPage {
public:
    enum { IDD = IDD_DEAL_REVI };
    CDealReviPage();

    CString m_strPath;
    CString m_strDeltaX = "0.0";  // ΔN
    CString m_strDeltaY = "0.0";  // ΔE
    int m_bOtherFiles = 0;
    int m_bBackup = 1;
    int m_nMode = 0;
    CString m_strDeltaS = "0.0";
    CString m_strDeltaH = "0.0";

    void ShowShiftFields();
    void LoadShifts(const CString& parFile);
    void SaveShifts(const CString& parFile);
    BOOL ShiftPositionFile(const CString& path, double dN, double dE, double dH);
    BOOL ShiftDepthFile(const CString& path, double dN, double dE, double dH, double dS);
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void EnablePathControls();
    afx_msg void OnOtherFiles();
    afx_msg void OnAutoBackup();
    afx_msg void OnChooseFile();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};

