// New parameters for every label of one kind (ordinary, depth or all labels).
#pragma once

#include "LabelStyleDlg.h"

class CTextBatDlg : public CLabelStyleDlg {
public:
    explicit CTextBatDlg(CWnd* pParent = nullptr);

    int m_nKind = 0;   // 0 ordinary labels, 1 depth labels, 2 all labels
    int m_nStyle = 0;  // depth-label style

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    // Colour for labels other than depth labels, the style only for depth labels.
    void EnableForKind(int kind);
    afx_msg void OnSelKind();
    DECLARE_MESSAGE_MAP()
};
