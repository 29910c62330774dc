// Colour, width and pen style for every line of one kind (planned, track, or all lines).
#pragma once

#include "ColorPicker.h"
#include "PlatformUi.h"

class CEditLineBatDlg : public CDialog {
public:
    explicit CEditLineBatDlg(CWnd* pParent = nullptr);

    int m_nKind = 0;  // 0 planned lines, 1 track lines, 2 all lines
    COLORREF m_crColor = 0;
    int m_nWidth = 1;  // 1 to 8
    int m_nStyle = 0;  // GDI pen style 0 to 4

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    CColorPicker m_btnColor;
    afx_msg void OnSelKind();
    afx_msg void OnSelWidth();
    afx_msg void OnSelStyle();
    afx_msg void OnColor();
    DECLARE_MESSAGE_MAP()
};
