// "库容计算": the volume between the sections of a section profile file, reported as text.
#pragma once

#include "SectionVolume.h"

#include "PlatformUi.h"

#include <list>

class CCubageDlg : public CDialog {
public:
    explicit CCubageDlg(CWnd* pParent = nullptr);

    CString m_strPath;    // edit 1150
    CString m_strReport;  // edit 1394
    std::list<secInfo> m_listSections;  // reverse file order
    double m_dTotal = 0.0;

    void ReadSectionProfileFile(const CString& path);
    secInfo FindSection(const CString& name) const;
    double ComputeVolume();
    // 1 greeting, 2 the sections, 3 the total.
    void AppendReport(int kind);
    void AppendText(const CString& text);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;  // Calculate: the dialog stays open
    afx_msg void OnChooseFile();

    CProgressCtrl m_progress;
    CEdit m_editReport;

    DECLARE_MESSAGE_MAP()
};
