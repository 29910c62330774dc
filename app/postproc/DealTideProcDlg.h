// "Tide Gauges deviation adjustment": the chosen depth-sample files copied into an output folder
// with the tide level of the ticked stations at each fix.
#pragma once

#include "PlatformUi.h"
#include "TideCorrection.h"
#include "resource.h"

#include <vector>

class CDealTideProcDlg : public CDialog {
public:
    enum { IDD = IDD_DEAL_TIDEPROC };
    using TideData = ::TideData;
    explicit CDealTideProcDlg(CWnd* pParent = nullptr);

    std::vector<TideData> m_listTide;
    CListCtrl m_listStations;
    CString m_strPath;
    CString m_strFolder;
    CStringList m_listChecked;
    CProgressCtrl m_progress;
    CListBox m_listFiles;

    void InitStationList();
    // A ticked row for the station file, unless a row already holds the path (any letter case).
    void AddStationFile(const CString& path);
    void LoadCheckedStations();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnChooseDepthFiles();
    afx_msg void OnDepthFileSelect();
    afx_msg void OnChooseStations();
    afx_msg void OnChooseOutputFolder();
    afx_msg void OnStart();
    DECLARE_MESSAGE_MAP()
};
