// Forward calculation: the end point from a start point, an azimuth and a distance.
#pragma once

#include "ToolPointDlgBase.h"

class CToolCalDlg : public CToolPointDlgBase {
public:
    explicit CToolCalDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_TOOL_CAL };

protected:
    afx_msg void OnCalculate();
    DECLARE_MESSAGE_MAP()
};
