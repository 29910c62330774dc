// Project overview page of the New project and Modify project sheet: name, folder, operator,
// comments and date of the project.
#pragma once

#include "PlatformUi.h"
#include "resource.h"

class CTaskNewPage : public CPropertyPage {
public:
    CTaskNewPage();

    // The default project name: the time as "%.4d%.2d%.2d%.2d%.2d%.2d" in local time.
    static CString ProjectNameOfTime(const CTime& time);

    enum { IDD = IDD_TASK_NEW };
    enum {
        IDC_PROJECT_NAME = 1017,
        IDC_SAVE_PATH = 1018,
        IDC_OPERATOR = 1019,
        IDC_COMMENTS = 1020,
        IDC_BROWSE = 1014,
        IDC_TIME = 1062,
        IDC_SELECT_TIME = 1063,
    };

    CString m_strProjectName;
    CString m_strSavePath;
    CString m_strOperator;
    CString m_strComments;
    CTime m_Time;
    int m_bSelectTime = 0;
    CString m_strFolder;  // the folder last chosen with "..."

    BOOL OnInitDialog() override;
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableTimePicker();

    afx_msg void OnSelectTime();
    afx_msg void OnBrowse();
    afx_msg LRESULT OnQuerySiblings(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
