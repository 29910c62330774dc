// Coordinates mapping: chooses a library file, a range of its points and the kind of chart
// object (designed line, measuring points or labels) that the chart view makes from them.
#pragma once

#include "CoordLibTable.h"
#include "PlatformUi.h"
#include "resource.h"

class CCoorDrawDlg : public CDialog {
public:
    explicit CCoorDrawDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_COOR_DRAW };
    enum {
        IDC_CHOOSE_FILE = 1151,
        IDC_TYPE_LINE = 1065,
        IDC_TYPE_POINT = 1066,
        IDC_TYPE_LABEL = 1067,
        IDC_START = 1232,
        IDC_END = 1233,
        IDC_FILE_NAME = 1234,
        IDC_POINT_COUNT = 1235,
        IDC_METHOD_NOTE = 1100,
    };

    CString m_strLibPath;
    CLibUnitArray m_Points;
    int m_nStart = 1;
    int m_nEnd = 2;
    int m_nPoints = 0;
    int m_nType = 0;  // 0 designed line, 1 measuring points, 2 labels

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Reads the library's points; FALSE (the error shown, the points kept) when the file cannot
    // be opened.
    BOOL LoadLibraryFile(const CString& path);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void ShowFileInfo();
    void ShowMethodNote();

    afx_msg void OnChooseFile();
    afx_msg void OnType();
    DECLARE_MESSAGE_MAP()
};
