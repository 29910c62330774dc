// "断面资料": the table editor of section line files (*.sdb), one section line a row.
#pragma once

#include "GridCtrl.h"
#include "PlatformUi.h"

class CSectionLineDlg : public CDialog {
public:
    explicit CSectionLineDlg(CWnd* pParent = nullptr);

    CString m_strPath;         // empty until a file is chosen
    CString m_strBaseCaption;  // the window's caption when the dialog opened
    BOOL m_bModified = FALSE;  // rows added, inserted or deleted, or a cell edited

    CGridCtrl& Grid() { return m_grid; }

    void SetupGrid();
    void ReadFile(const CString& path);
    // Writes the table and says what was saved, or why not; FALSE when nothing was written.
    BOOL WriteFile(const CString& path);
    // The smallest serial not used by a data row; -1 when all are taken.
    int FindFreeSerial() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;  // Enter does not close the table

    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();
    afx_msg void OnFileExit();
    afx_msg void OnAddRow();
    afx_msg void OnInsertRow();
    afx_msg void OnDeleteRow();
    afx_msg void OnGridEndEdit(NMHDR* pNotify, LRESULT* pResult);

    // The save prompt before New, Open and Exit: FALSE when the command must end here.
    BOOL PromptSave();
    // The file dialog of New and Open; FALSE when cancelled.
    BOOL ChooseFile(BOOL bOpen, CString& path);
    void ShowPathInCaption();

    CGridCtrl m_grid;
    CMenu m_menu;

    DECLARE_MESSAGE_MAP()
};
