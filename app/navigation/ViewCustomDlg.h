// "Custom view": which of the nineteen live data items the customised information view shows,
// with its colours and font, kept in [Customize View] of the main settings file.
#pragma once

#include "ColorPicker.h"
#include "FontCombo.h"
#include "PlatformUi.h"

// One item of the list.
struct CUnit {
    CString m_strLabel;
    BOOL m_bVisible = TRUE;
};

class CViewCustomDlg : public CDialog {
public:
    enum { IDD = 168 };
    static constexpr int kItemCount = 19;

    explicit CViewCustomDlg(CWnd* pParent = nullptr);

    COLORREF m_clrBack = 6184542;
    COLORREF m_clrOut = 13160660;
    COLORREF m_clrName = 16777215;
    COLORREF m_clrData = 13421823;
    int m_nFontSize = 12;
    CString m_strFace = "宋体";
    CArray<CUnit, const CUnit&> m_items;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The nineteen items in their fixed order, all shown, labelled in the current language.
    void BuildItemList();
    // Reads the section into the members when the file exists; "Units" applies to m_items.
    void LoadViewSettings(CString iniPath);
    // Reads the controls, then writes the section when the file exists.
    void SaveViewSettings(CString iniPath);

protected:
    CColorPicker m_btnBack, m_btnOut, m_btnName, m_btnData;
    CComboBox m_cbSize;
    CFontCombo m_cbFace;
    CListBox m_lstHidden, m_lstShown;

    void FillLists();
    void ReadControls();
    void ShowPickers();
    void DrawPreview(CDC* pDC);
    void SetVisibleByLabel(CListBox& list, BOOL visible);

    afx_msg void OnShowAll();
    afx_msg void OnShowSelected();
    afx_msg void OnHideSelected();
    afx_msg void OnHideAll();
    afx_msg void OnRestoreDefaults();
    afx_msg void OnPickBack();
    afx_msg void OnPickOut();
    afx_msg void OnPickName();
    afx_msg void OnPickData();
    afx_msg void OnSelSize();
    afx_msg void OnSelFace();
    afx_msg void OnPaint();
    afx_msg void OnOkClicked();
    DECLARE_MESSAGE_MAP()
};
