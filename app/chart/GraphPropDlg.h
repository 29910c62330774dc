// The properties of one line, point or label. The kind comes from the type text: the string
// table's names of a line (43260), a point (43261) or a label (43262); any other text is a line.
#pragma once

#include "ColorPicker.h"
#include "PlatformUi.h"

class CText;

class CGraphPropDlg : public CDialog {
public:
    explicit CGraphPropDlg(CWnd* pParent = nullptr);

    CString m_strType;
    CString m_strCount;
    CString m_strValue1;  // a line's length, or the X of a point or label
    CString m_strValue2;  // a line's area, or the Y
    int m_nStyle = 0;     // GDI pen style 0 to 4
    CString m_strColor;   // decimal COLORREF
    short m_nWidth = 1;
    int m_nSize = 8;
    CString m_strText;
    CText* m_pText = nullptr;  // the label being edited, for ">>"

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    enum Kind { kLine, kPoint, kLabel };
    CColorPicker m_btnColor;
    BOOL m_bSyncing = FALSE;

    Kind KindFromType() const;
    afx_msg void OnSelStyle();
    afx_msg void OnChangeColor();
    afx_msg void OnColor();
    afx_msg void OnMore();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};
