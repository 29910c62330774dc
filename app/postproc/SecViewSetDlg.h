// "显示设置": which elements of the section chart to show, their colours and text sizes and a
// bottom note, kept in "Section.ini".
#pragma once

#include "ColorPicker.h"
#include "PlatformUi.h"

class CSecViewSetDlg : public CDialog {
public:
    explicit CSecViewSetDlg(CWnd* pParent = nullptr);

    // Rows: grid, scale, coordinates, elevation values, section name, bottom note.
    enum { rowGrid = 0, rowScale, rowCoordinate, rowElevation, rowName, rowNote, rowCount };

    int m_bShow[rowCount];
    COLORREF m_crColor[rowCount];
    int m_nSize[rowCount];  // the grid row has no size
    CString m_strNote;
    // The settings file; the application's "Section.ini" unless set before DoModal.
    CString m_strIniFile;

    void ReadSettings();
    void WriteSettings();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnCheck(UINT nID);
    afx_msg void OnColor(UINT nID);

    void EnableRow(int row);

    CColorPicker m_picker[rowCount];

    DECLARE_MESSAGE_MAP()
};
