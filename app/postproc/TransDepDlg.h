// "水深文件转换": converts depth files, sample files or other comma-separated depth files, one
// output per input, into one of the fixed text layouts.
#pragma once

#include "PlatformUi.h"
#include "PostFileLines.h"

class CTransDepDlg : public CDialog {
public:
    explicit CTransDepDlg(CWnd* pParent = nullptr);

    CString m_strFolder;  // edit 1427
    int m_nFileType = -1; // input kind, unset until chosen
    int m_nFormat = 0;    // layout index

    postfile::FileOutcome ConvertFile(const CString& inputPath, const CString& outputPath, int inputKind, int layout);
    // The output path of an input: folder text (with a separator) + file title + extension.
    CString OutputPathFor(const CString& inputPath, const CString& extension) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;  // converts; the dialog stays open

    afx_msg void OnSelchangeFileType();
    afx_msg void OnSelchangeFormat();
    afx_msg void OnAddFiles();
    afx_msg void OnChooseFolder();

    CListBox m_listFiles;
    CComboBox m_comboFormat;
    CComboBox m_comboType;
    CComboBox m_comboExt;
    CProgressCtrl m_progress;

    DECLARE_MESSAGE_MAP()
};
