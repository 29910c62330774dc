// "Print file": a positioning file (mode 0) or a depth record file (mode 1) printed as a ruled
// table with page header and footer, on a printer or in a print preview. The print frame calls
// back with its device context and print information for the start, every page and the end
// (the print frame's messages).
#pragma once

#include "FilePrint.h"
#include "PlatformUi.h"
#include "Print.h"
#include "resource.h"

#include <vector>

class CDealPrintDlg : public CDialog {
public:
    enum { IDD = IDD_DEAL_PRINT };
    explicit CDealPrintDlg(CWnd* pParent = nullptr);
    ~CDealPrintDlg() override;

    int m_nMode = PrintPositionFile;
    CString m_strPath;
    CString m_strInfo;
    std::vector<CString> m_lines;
    int m_nLines = 0;
    FilePrintLayout m_layout;

    // Every line of the file; the lines read before stay when it cannot be read.
    BOOL ReadLines(const CString& path);
    // The print steps, also called directly by tests with a device context of their own.
    BOOL BeginPrint(CDC* pDC, CPrintInfo* pInfo);
    void PrintPage(CDC* pDC, CPrintInfo* pInfo);
    void EndPrint(CDC* pDC);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnBrowse();
    afx_msg void OnPrintButton();
    afx_msg void OnPreviewButton();
    afx_msg LRESULT OnBeginPrint(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPrintPage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEndPrint(WPARAM wParam, LPARAM lParam);
    // FALSE (with the mode's message) when no file is named.
    BOOL CheckPath();
    DECLARE_MESSAGE_MAP()

private:
    CFont* m_pMeasureFont = nullptr;
    int m_nSavedMapMode = MM_TEXT;
};
