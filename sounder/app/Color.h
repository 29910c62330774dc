// The colour dialog: the five echogram colours and the two monitor colours, each chosen with the
// system colour dialog beside its swatch.
#pragma once

#include "PlatformUi.h"
#include "StaticColor.h"

class CColor : public CDialog {
public:
    explicit CColor(CWnd* pParent = nullptr);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPick(UINT nID);
    afx_msg void OnDefault();
    DECLARE_MESSAGE_MAP()

private:
    void ShowSwatches();
    void ClearEchogram();

    CStaticColor m_swatches[7];
};
