// "Add axis": an axis line by its end points and, optionally, the survey lines laid across it;
// the values persist in section "Axes Setting" of the main settings.
#pragma once

#include "PlatformUi.h"

class CAxesDlg : public CDialog {
public:
    explicit CAxesDlg(CWnd* pParent = nullptr);

    CString m_strName;
    double m_dFromX = 0.0;  // north
    double m_dFromY = 0.0;  // east
    double m_dToX = 0.0;
    double m_dToY = 0.0;
    int m_bMore = 0;        // lay out survey lines across the axis
    int m_nCDP = 0;         // first station
    double m_dSpace = 0.0;  // interval along the axis, metres
    double m_dDistance = 0.0;  // length of each survey line, metres
    double m_dAngle = 0.0;  // between survey lines and axis, degrees
    int m_bNameRule = 0;
    int m_nNameRule = 0;    // what names a survey line (0..4)
    int m_nShowRule = 0;    // where the name is shown (0..3)
    int m_bInteger = 0;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

protected:
    void LoadSettings(const CString& ini);
    void SaveSettings(const CString& ini) const;
    void EnableSurveyLines();
    void EnableNaming();
    afx_msg void OnMore();
    afx_msg void OnNameRule();
    afx_msg void OnInteger();
    afx_msg void OnSelNameRule();
    afx_msg void OnSelShowRule();
    DECLARE_MESSAGE_MAP()
};
