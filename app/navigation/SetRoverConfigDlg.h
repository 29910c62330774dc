// Rover receiver options kept in the receiver control: data link module, VRS, elevation mask,
// base station index and its check, and the broadcast format. Nothing goes to the settings file.
#pragma once

#include "DKestromOcx.h"
#include "PlatformUi.h"

class CSetRoverConfigDlg : public CDialog {
public:
    explicit CSetRoverConfigDlg(CWnd* pParent = nullptr);

    int m_bLimitBase = 0;
    int m_bVRS = 0;
    float m_fElevMask = 0.0f;
    CString m_strStation;
    int m_nModule = 0;     // 0 internal module, 1 external module, 2 PDA network
    int m_nDifFormat = 0;  // broadcast format by list index
    CDKestromOcx* m_pOcx = nullptr;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
