// Which parts of the double-GPS information bar are shown: five switches kept as bits of one
// value in the main settings file.
#pragma once

#include "PlatformUi.h"

// Bit 0 main GPS, 1 secondary GPS, 2 relation of the two, 3 axis relation, 4 trace point; read by
// the double-GPS information bar.
extern int g_nGFlag;

enum GFlagBit {
    kGFlagMain = 1,
    kGFlagSecond = 2,
    kGFlagRelation = 4,
    kGFlagAxis = 8,
    kGFlagTrace = 16,
};

class CSetDgps : public CDialog {
public:
    explicit CSetDgps(CWnd* pParent = nullptr);

    int m_bMain = 0;
    int m_bSecond = 0;
    int m_bRelation = 0;
    int m_bAxis = 0;
    int m_bTrace = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
