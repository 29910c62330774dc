// "水深散点": turns recorded depth files and depth-sample files into one scatter file.
#pragma once

#include "PlatformUi.h"

class CDealXyzDlg : public CDialog {
public:
    explicit CDealXyzDlg(CWnd* pParent = nullptr);

    // Input kinds of drop-down 1141.
    enum { kindSample = 0, kindDepth = 1, kindBySuffix = 2 };

    CStringList m_listFiles;  // the input files in list order, no path twice
    CString m_strInput;       // edit 1270: the path last selected in the list
    CString m_strOutput;      // edit 1077
    // The output chosen in the file dialog, which has asked whether to replace it: the next run
    // does not ask again. Any other existing output is asked about before it is replaced.
    CString m_strConfirmedPath;
    int m_nKind = kindSample;

    BOOL IsFileListed(const CString& path) const;
    void RefreshFileList();
    // Writes the points of every listed file into the scatter file and reports what was read,
    // written and skipped; nothing without inputs, nor when an existing file is not to be replaced.
    void WriteScatterFile(const CString& outputPath);
    // The points appended, -1 when the file cannot be opened; unsounded gets the fix lines left
    // out for their depth.
    int AppendDepthFile(CStdioFile& out, const CString& path, int* unsounded = nullptr);
    int AppendSampleFile(CStdioFile& out, const CString& path);
    // ScatterFileKind of the path's suffix.
    int GetFileKind(const CString& path) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;  // Start: the dialog stays open

    afx_msg void OnSelchangeKind();
    afx_msg void OnChooseInputs();
    afx_msg void OnChooseOutput();
    afx_msg void OnSelchangeFiles();
    afx_msg void OnRemoveFile();
    afx_msg void OnClearFiles();

    CComboBox m_comboKind;
    CListBox m_listBox;
    CProgressCtrl m_progress;

    DECLARE_MESSAGE_MAP()
};
