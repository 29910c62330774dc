// "Special file conversion": a text file of any layout copied line by line with one segment of
// every line (between marker texts or between byte positions) rewritten or filtered, from a
// chosen start line on.
#pragma once

#include "FileConversion.h"
#include "PlatformUi.h"
#include "resource.h"

class CToolSpeDlg : public CDialog {
public:
    enum { IDD = IDD_TOOL_SPE };
    explicit CToolSpeDlg(CWnd* pParent = nullptr);

    CString m_strInput;
    CString m_strOutput;
    // The output chosen in the save dialog, which asked whether to replace it: the next start
    // does not ask again. Any other existing output is asked about before it is replaced.
    CString m_strConfirmedPath;
    short m_nStartLine = 0;
    int m_nOperator = -1;
    int m_nMarkMode = 0;
    CString m_strStartMark;
    CString m_strEndMark;
    CString m_strParam;
    CListBox m_listPreview;
    CProgressCtrl m_progress;
    CSpinButtonCtrl m_spinStart;

    void UpdateMarkLabels();
    // The segment of one line through the chosen operator (unchanged without one).
    CString AdjustSegment(const CString& segment);
    CString ConvertLine(const CString& line);
    SpecialConversion CurrentConversion() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnBrowseInput();
    afx_msg void OnBrowseOutput();
    afx_msg void OnSelchangeMarkMode();
    afx_msg void OnStart();
    DECLARE_MESSAGE_MAP()
};
