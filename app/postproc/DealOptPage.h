// The file page of the batch depth corrections: the sample files to correct (kept in
// g_DealFileList) and the folder their corrected copies go to.
#pragma once

#include "PlatformUi.h"
#include "resource.h"

// The input paths chosen on the page, in the order they were chosen.
extern CStringList g_DealFileList;

// The output-folder browse of the post-processing dialogs: the chosen folder with a trailing
// separator; a cancelled browse keeps the current text.
CString ChooseOutputFolder(HWND owner, const CString& current);
// Where the corrected copy of an input goes: the folder's text (blanks around it dropped, a
// separator added) and the input's file name; empty without a folder ("", "\\" or "/").
CString CorrectionOutputPath(const CString& folder, const CString& input);

class CDealOptPage : public CPropertyPage {
public:
    enum { IDD = IDD_DEAL_OPT };
    CDealOptPage();

    int m_bAdopt = 0;
    CListBox m_listFiles;
    CString m_strFolder;

    void EnableFileControls(BOOL bEnable);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Confirming the sheet with the correction chosen: asks before corrected copies replace
    // files in the folder; No keeps the sheet open.
    BOOL OnApply() override;
    afx_msg void OnAdopt();
    afx_msg void OnChooseFiles();
    afx_msg void OnChooseOutputFolder();
    DECLARE_MESSAGE_MAP()
};
