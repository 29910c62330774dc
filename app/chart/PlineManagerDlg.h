// The lines manager: a table of the project's lines, filtered by kind, from which the user picks
// one line. Its rows come from the document's list g_PlineMgrList.
#pragma once

#include "PlatformUi.h"

// One line of the project as the lines manager lists it.
struct pline_mgr {
    int nKind = 0;  // 0 planned, 1 track, 2 axis
    CString strName;
    int nCount = 0;  // vertices
    double dStartX = 0.0, dStartY = 0.0;
    double dEndX = 0.0, dEndY = 0.0;
};
// Filled by the document (in the reverse order of its line array).
extern CList<pline_mgr> g_PlineMgrList;

class CPlineManagerDlg : public CDialog {
public:
    explicit CPlineManagerDlg(CWnd* pParent = nullptr);

    // The chosen line, read back from the table's texts (coordinates to the millimetre).
    CString m_strName;
    int m_nCount = 0;
    double m_dStartX = 0.0, m_dStartY = 0.0;
    double m_dEndX = 0.0, m_dEndY = 0.0;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

protected:
    CListCtrl m_list;
    CComboBox m_comboKind;
    // -1 lists every line, else only the lines of that kind.
    void Fill(int kind);
    afx_msg void OnSelKind();
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
