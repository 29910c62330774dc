// "Edit water depth file": the fix lines of a depth record file as a table of their eight letter
// fields; cells are edited in place, rows added, inserted, deleted or cleared, and the table is
// written back as fix lines.
#pragma once

#include "GridCtrl.h"
#include "PlatformUi.h"
#include "resource.h"

#include <vector>

class CDealEditSSDlg : public CDialog {
public:
    enum { IDD = IDD_DEAL_EDITSS };
    static constexpr UINT kGridId = 2000;
    explicit CDealEditSSDlg(CWnd* pParent = nullptr);

    CGridCtrl m_Grid;
    int m_nCount = 0;
    CString m_strPath;
    BOOL m_bModified = FALSE;
    // The record files a live survey is writing: never saved over.
    std::vector<CString> m_arrRecording;

    // Every line beginning with "N" becomes a row; FALSE (rows kept) when the file cannot be read.
    BOOL ReadDepthFile(const CString& path);
    // Rewrites the current file with one fix line per data row, keeping the original under a
    // numbered backup name, and says what was saved, or why not: a file being recorded is
    // refused, and so is a cell that does not hold what its field holds (the focus goes to it);
    // the table is kept. Asks first when told to.
    BOOL SaveAndReport(bool ask);
    CString GetPaneText(int pane) const { return m_strPane[pane & 1]; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void SetPaneText(int pane, const CString& text);
    void InitGrid();
    int DataRowOfFocus() const;

    afx_msg void OnFileOpen();
    afx_msg void OnFileSave();
    afx_msg void OnAddRow();
    afx_msg void OnInsertRow();
    afx_msg void OnDeleteRow();
    afx_msg void OnClearRows();
    afx_msg void OnOperation();
    afx_msg void OnEndEditCell(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CMenu m_menu;
    CToolBar m_toolBar;
    CStatusBar m_statusBar;
    CString m_strPane[2];
};
