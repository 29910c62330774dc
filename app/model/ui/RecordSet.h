// When the view records a fix while surveying: by time, by distance or by the Space key.
#pragma once

#include "PlatformUi.h"

// 0 by time, 1 by distance, 2 by the Space key.
extern int g_nRecType;
// Seconds between fixes recorded by time.
extern int g_nRecTime;
// Metres between fixes recorded by distance.
extern double g_dRecDis;

class CRecordSet : public CDialog {
public:
    explicit CRecordSet(CWnd* pParent = nullptr);

    int m_nRecType = 0;
    UINT m_nRecTime = 1;
    UINT m_nRecDis = 5;

    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
