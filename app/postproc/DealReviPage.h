// "System error adjustment": the page that adds constant shifts to a positioning file (mode 0), a
// depth record file (mode 1) or a depth-sample file (mode 2) in place, and keeps the shifts of each
// file kind in the parameter file. The file is rewritten only after the user has said yes to a
// question that names it; what was done is reported.
#pragma once

#include "PlatformUi.h"
#include "SystemShift.h"
#include "resource.h"

#include <vector>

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
    // The project's own record file of this mode (set by the command); the question says so when
    // it is the file to be rewritten.
    CString m_strProjectFile;
    // The files the recorder is writing (set by the command): never rewritten under it.
    std::vector<CString> m_arrRecording;

    void ShowShiftFields();
    void LoadShifts(const CString& parFile);
    void SaveShifts(const CString& parFile);
    ShiftOutcome ShiftPositionFile(const CString& path, double dN, double dE, double dH);
    ShiftOutcome ShiftDepthFile(const CString& path, double dN, double dE, double dH, double dS);
    ShiftOutcome ShiftSampleFile(const CString& path, double dN, double dE);
    // OK of the sheet: refuses (the sheet stays open) without a file, with all shifts 0, for a
    // file being recorded, on the answer No or when the rewrite fails, each with its message; otherwise rewrites the file,
    // saves the shifts and reports what was done.
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void EnablePathControls();
    // The shifts of the fields this mode shows, as "ΔN=... ΔE=...".
    CString ShiftSummary() const;
    // The answer to the question before the file is rewritten (IDYES to go on).
    int AskBeforeRewrite() const;
    void ReportShift(const ShiftOutcome& outcome) const;
    afx_msg void OnOtherFiles();
    afx_msg void OnAutoBackup();
    afx_msg void OnChooseFile();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};

