// "Fixed point navigation settings": the navigation target chosen among the project's survey
// points or typed, the warning and alarm radii, the traction line and their styles; OK writes
// [Nav Setting] of the main settings file.
#pragma once

#include "ColorPicker.h"
#include "PlatformUi.h"
#include "SurveyPoint.h"

using CSurveyPointArray = CTypedPtrArray<CObArray, CSurveyPoint*>;

// The five line types of the circles and the traction line, by the interface language; a style is
// the entry's index (solid, dashed, dotted, dash-dot, dash-dot-dot).
const char* const* NavLineStyleNames(int language);

class CNavSettingDlg : public CDialog {
public:
    explicit CNavSettingDlg(CWnd* pParent = nullptr);

    CSurveyPointArray* m_pPoints = nullptr;
    int m_bCustom = 0;
    CString m_strX, m_strY;
    CString m_strPrevValue = "100.0";
    CString m_strAlertValue = "50.0";
    double m_dCurX = 0.0, m_dCurY = 0.0;
    int m_nSetIndex = -1;
    int m_nPrevStyle = 2;
    int m_nAlertStyle = 2;
    int m_nLineStyle = 2;
    COLORREF m_nPrevColor = RGB(0, 0, 255);
    COLORREF m_nAlertColor = RGB(255, 0, 0);
    COLORREF m_nLineColor = RGB(0, 255, 0);
    int m_bShowLine = 1;
    int m_bShowInfo = 1;
    int m_bPrevAlways = 0;
    int m_bAlertAlways = 0;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void FillPointList();
    void EnableCustom(BOOL custom);
    void EnableLineStyle(BOOL show);
    // Reads the controls, then writes [Nav Setting] when the file exists.
    void SaveNavSettings(CString iniPath);

protected:
    CListCtrl m_listPoints;
    CComboBox m_cbPointNo;
    CComboBox m_cbPrevStyle, m_cbAlertStyle, m_cbLineStyle;
    CColorPicker m_btnPrevColor, m_btnAlertColor, m_btnLineColor;

    void ReadControls();
    void ShowDistance(double distance);
    afx_msg void OnSelectPoint();
    afx_msg void OnNearestPoint();
    afx_msg void OnCustom();
    afx_msg void OnShowLine();
    afx_msg void OnShowInfo();
    afx_msg void OnPrevAlways();
    afx_msg void OnAlertAlways();
    afx_msg void OnPickColor();
    afx_msg void OnSelStyle();
    afx_msg void OnOkClicked();
    DECLARE_MESSAGE_MAP()
};
