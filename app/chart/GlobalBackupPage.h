// "Save" page: automatic saving of the project and its interval in minutes. Written to the main
// settings file; the opener gives the values.
#pragma once

#include "PlatformUi.h"

class CGlobalBackupPage : public CPropertyPage {
public:
    CGlobalBackupPage();

    int m_bBackupAuto = 0;   // "BackupAuto"
    UINT m_nBackupTime = 5;  // "BackupTime", minutes

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    afx_msg void OnBackupAuto();
    afx_msg void OnChanged();
    DECLARE_MESSAGE_MAP()
};
