// "Edit positioning file": the point lines of a positioning file in a list; the point number and
// time of the selected line are edited in place, lines are deleted or duplicated, and the file is
// saved back with its header.
#pragma once

#include "PlatformUi.h"
#include "PositionFile.h"
#include "resource.h"

class CDealEditDatDlg : public CDialog {
public:
    enum { IDD = IDD_DEAL_EDITDAT };
    explicit CDealEditDatDlg(CWnd* pParent = nullptr);

    CString m_strNumber = "0";
    CString m_strTime = "00:00:00";
    CString m_strNorth = "00:00:00";
    CString m_strEast = "00:00:00";
    CString m_strLabel = "0.0";
    CString m_strTask;
    CString m_strDate;
    CString m_strLine;
    CString m_strSwNorth = "0.0";
    CString m_strSwEast = "0.0";
    CListBox m_list;
    int m_nCount = 0;
    PositionFileLines m_Lines;
    CString m_strPath;
    BOOL m_bLoadFailed = FALSE;

    void ClearAll();
    void LoadLines(const CString& path);
    // Writes every line over the file, keeping the original under a numbered backup name, and
    // says what was saved, or why not; FALSE when nothing was written. A time that is no time of
    // day, or a coordinate that is no number, is refused (the line selected). Asks first when
    // told to.
    BOOL SaveLines(const CString& path, bool ask);
    BOOL CheckLines();
    void FillList();
    // The texts of the two status-bar panes.
    CString GetPaneText(int pane) const { return m_strPane[pane & 1]; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void SetPaneText(int pane, const CString& text);
    void ShowPathPane();
    // Rewrites the selected line through the rule, keeps it selected.
    template <typename Rule>
    void RewriteSelectedLine(Rule rule);

    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();
    afx_msg void OnSelchangeList();
    afx_msg void OnChangeNumber();
    afx_msg void OnChangeTime();
    afx_msg void OnChangeIgnored();
    afx_msg void OnDelete();
    afx_msg void OnInsert();
    DECLARE_MESSAGE_MAP()

private:
    void SetEditText(int id, const CString& text);
    CMenu m_menu;
    CToolBar m_toolBar;
    CStatusBar m_statusBar;
    CString m_strPane[2];
    BOOL m_bSettingEdits = FALSE;  // the dialog itself is filling the edits
};
