// Choice of the boat's outline among the ship files of the program's "Boat\" folder, with a live
// preview, or the built-in hull. The caller reads m_strPath and m_bUseDefault after IDOK.
#pragma once

#include "PlatformUi.h"
#include "StaticShipView.h"

class CSelShipDlg : public CDialog {
public:
    explicit CSelShipDlg(CWnd* pParent = nullptr);

    CString m_strFolder;      // program folder + "Boat\"
    CString m_strPath;        // the chosen file
    int m_bUseDefault = 0;    // the built-in hull instead of a file

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    CStaticShipView m_Preview;

    CString SelectedPath() const;  // folder + selected title + ".shp" (folder + ".shp" without one)
    void ShowPath();
    afx_msg void OnSelChangeList();
    afx_msg void OnDblClkList();
    afx_msg void OnEdit();
    afx_msg void OnUseDefault();
    DECLARE_MESSAGE_MAP()
};
