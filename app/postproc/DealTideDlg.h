// "Edit Tide Gauges's data": one tide station file created or opened, its position entered and
// its readings added one by one or for a whole day at a fixed interval, deleted and saved.
#pragma once

#include "GridCtrl.h"
#include "PlatformUi.h"
#include "resource.h"

class CDealTideDlg : public CDialog {
public:
    enum { IDD = IDD_DEAL_TIDE };
    static constexpr UINT kGridId = 2000;
    explicit CDealTideDlg(CWnd* pParent = nullptr);

    CString m_strName;
    CString m_strX;
    CString m_strY;
    CTime m_date;
    CString m_strStart = "08:30";
    CString m_strEnd = "18:30";
    CString m_strInterval = "10";
    CString m_strLevel = "8.23";
    CString m_strCurrent = "08:30";  // time of the next reading to add
    CString m_strPath;
    BOOL m_bModified = FALSE;
    BOOL m_bFileOpen = FALSE;
    CGridCtrl m_Grid;

    void InitTideGrid();
    void ResetFields();
    void SetEditorCaption();
    void EnableEditButtons(BOOL bEnable);
    // FALSE when nothing was written: refused for missing station data, no reading, or a file
    // that cannot be written.
    BOOL SaveTideFile(const CString& path);
    void LoadTideFile(const CString& path);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void AppendReading(const CString& date, const CString& time, const CString& level);
    BOOL RequireFile();
    // Asks to save a changed table: FALSE when the user cancels or the save failed.
    BOOL SaveChangesFirst();

    afx_msg void OnAddReading();
    afx_msg void OnAddReadings();
    afx_msg void OnDeleteReading();
    afx_msg void OnClear();
    afx_msg void OnStartTimeChange();
    afx_msg void OnNew();
    afx_msg void OnOpen();
    afx_msg void OnSave();
    afx_msg void OnSaveAs();
    afx_msg void OnExit();
    afx_msg void OnEndEditCell(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
