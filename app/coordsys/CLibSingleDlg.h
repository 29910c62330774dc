// Single point operation of the coordinate library: copy the point to a row, correct it by
// differences, or edit it.
#pragma once

#include "PlatformUi.h"
#include "resource.h"

class CCLibSingleDlg : public CDialog {
public:
    explicit CCLibSingleDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_CLIB_SINGLE };
    enum {
        IDC_POINT_NUMBER = 1136,
        IDC_POINT_X = 1137,
        IDC_POINT_Y = 1138,
        IDC_POINT_H = 1073,
        IDC_POINT_REMARK = 1003,
        IDC_OPERATION = 1141,
        IDC_VALUE_1 = 1094,
        IDC_VALUE_2 = 1095,
        IDC_VALUE_3 = 1101,
        IDC_LABEL_1 = 1144,
        IDC_LABEL_2 = 1145,
        IDC_LABEL_3 = 1146,
    };
    enum Operation { Copy = 0, Correct = 1, Edit = 2 };

    int m_nOperation = 0;
    CComboBox m_OperationList;
    CString m_strNumber;
    CString m_strX;
    CString m_strY;
    CString m_strH;
    CString m_strRemark;
    CString m_strValue1;  // target row (copy) or x difference (correct)
    CString m_strValue2;  // y difference
    CString m_strValue3;  // height difference
    CString m_strLabel1;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void ShowByOperation();

    afx_msg void OnSelChangeOperation();
    DECLARE_MESSAGE_MAP()
};
