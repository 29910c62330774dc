// Inverse calculation: azimuth and distance between two points.
#pragma once

#include "ToolPointDlgBase.h"

class CToolAngDlg : public CToolPointDlgBase {
public:
    explicit CToolAngDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_TOOL_ANG };

protected:
    afx_msg void OnCalculate();
    DECLARE_MESSAGE_MAP()
};
