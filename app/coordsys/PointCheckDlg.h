// Site calibration: control points with both WGS-84 and local coordinates, fitted by the
// receiver control's plane and height solvers; Use installs the results in the project.
#pragma once

#include "ControlPoints.h"
#include "DmsEdit.h"
#include "PlatformUi.h"

#include <functional>
#include <memory>
#include <vector>

// The control's two solvers (bHCheck, bVCheck); by default those of the main frame's control.
struct PointCheckSolvers {
    std::function<void(LONG, double*, double*, double*, double*, double*)> hCheck;
    std::function<void(LONG, double*, double*, double*, double*, double*)> vCheck;
};

class CPointCheckDlg : public CDialog {
public:
    explicit CPointCheckDlg(CWnd* pParent = nullptr);

    enum { IDD = 297 };
    enum {
        IDC_POINT_LIST = 1131,
        IDC_NAME = 1169,
        IDC_WGS_B = 1446,
        IDC_WGS_L = 1447,
        IDC_WGS_H = 1448,
        IDC_REF_N = 1074,
        IDC_REF_E = 1076,
        IDC_REF_H = 1075,
        IDC_H_RESULT = 1077,
        IDC_V_RESULT = 1078,
        IDC_H_CHECK = 1451,
        IDC_V_CHECK = 1017,
        IDC_ADD = 1015,
        IDC_MODIFY = 1139,
        IDC_DELETE = 1133,
        IDC_CLEAR = 1146,
        IDC_SOLVE = 1266,
    };
    static constexpr const char* kFileName = "chkpt.dat";
    // The list's columns after the seven texts of a point.
    enum { kHResidualColumn = 7, kVResidualColumn = 8 };

    void SetSolvers(PointCheckSolvers solvers) { m_solvers = std::move(solvers); }

    CString m_strName, m_strB, m_strL, m_strH, m_strN, m_strE, m_strRefH;
    CString m_strHResult, m_strVResult;
    int m_bHCheck = 0;
    int m_bVCheck = 0;

    void SaveControlPoints();
    void LoadControlPoints();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void InitPointList();
    // The fields of a point (Add, Modify) and every row (Solve): FALSE after a refusal.
    BOOL CheckFields();
    BOOL CheckRows();
    ControlPointRow FieldRow() const;
    void AppendRow(const ControlPointRow& row);
    void SetRow(int index, const ControlPointRow& row);
    int SelectedRow() const;
    // The residual columns: each pair's residual of a solved fit, empty for one not solved.
    void ShowResiduals(const std::vector<double>& h, const std::vector<double>& v);
    CString ConcernText(const FitConcern& concern) const;

    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnAdd();
    afx_msg void OnModify();
    afx_msg void OnDelete();
    afx_msg void OnClear();
    afx_msg void OnHCheck();
    afx_msg void OnVCheck();
    afx_msg void OnSolve();
    afx_msg void OnUse();
    DECLARE_MESSAGE_MAP()

    CListCtrl m_list;
    CDmsEdit m_editB;
    CDmsEdit m_editL;
    PointCheckSolvers m_solvers;
    std::unique_ptr<HorizontalRecord> m_pHRecord;
    std::unique_ptr<VerticalRecord> m_pVRecord;
    // The flags as they were at the last solve: only a record the control filled is installed.
    int m_bHSolved = 0;
    int m_bVSolved = 0;
    // The warnings of the last solve, each line led by a line feed; empty when it met the limits.
    CString m_strConcerns;
};
