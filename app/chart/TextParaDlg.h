// The parameters and text of one label.
#pragma once

#include "LabelStyleDlg.h"

class CTextParaDlg : public CLabelStyleDlg {
public:
    explicit CTextParaDlg(CWnd* pParent = nullptr);

    CString m_strX = "0.0";  // north
    CString m_strY = "0.0";  // east
    CString m_strText;

    void DoDataExchange(CDataExchange* pDX) override;
};
