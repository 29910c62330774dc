/*
 * Lets the user choose the heading source, a manual angle and a correction. OnOK checks the
 * entries and saves them in the settings file if it exists. StoreLiveSettings is a separate step
 * that copies the members to the global heading state, so OnOK alone does not change those
 * globals.
 */
#include "ShipCourseDlg.h"

#include "BrelmontAppBase.h"
#include "RealTimeState.h"
#include "resource.h"

#include <cstdlib>

CShipCourseDlg::CShipCourseDlg(CWnd* pParent) : CDialog(IDD_SHIP_COURSE, pParent) {}

BEGIN_MESSAGE_MAP(CShipCourseDlg, CDialog)
    ON_BN_CLICKED(IDC_COURSE_AUTO, &CShipCourseDlg::OnMode)
    ON_BN_CLICKED(IDC_COURSE_ROUTE, &CShipCourseDlg::OnMode)
    ON_BN_CLICKED(IDC_COURSE_INSTRUMENT, &CShipCourseDlg::OnMode)
    ON_BN_CLICKED(IDC_COURSE_MANUAL, &CShipCourseDlg::OnMode)
    ON_BN_CLICKED(IDC_COURSE_CHECK, &CShipCourseDlg::OnCorrectionCheck)
END_MESSAGE_MAP()

void CShipCourseDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_COURSE_AUTO, m_nMode);
    DDX_Text(pDX, IDC_COURSE_ANGLE, m_dManualHeading);
    DDV_MinMaxDouble(pDX, m_dManualHeading, 0.0, 360.0);
    DDX_Check(pDX, IDC_COURSE_CHECK, m_bCorrection);
    DDX_Text(pDX, IDC_COURSE_CORRECT, m_strCorrection);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strCorrection), -360.0, 360.0);
}

BOOL CShipCourseDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowManualControls();
    if (CWnd* edit = GetDlgItem(IDC_COURSE_CORRECT)) edit->EnableWindow(m_bCorrection);
    return TRUE;
}

void CShipCourseDlg::ShowManualControls() {
    // Hiding does not skip the range check: the angle is still exchanged and must lie within 0 to
    // 360 in the other modes.
    const int show = m_nMode == 3 ? SW_SHOW : SW_HIDE;
    if (CWnd* w = GetDlgItem(IDC_COURSE_ANGLE)) w->ShowWindow(show);
    if (CWnd* w = GetDlgItem(IDC_COURSE_DEGREE)) w->ShowWindow(show);
}

void CShipCourseDlg::OnMode() {
    // The array order gives the mode number and must match the radio group's order in DDX_Radio:
    // IDC_COURSE_INSTRUMENT checked sets mode 2.
    const int ids[] = {IDC_COURSE_AUTO, IDC_COURSE_ROUTE, IDC_COURSE_INSTRUMENT, IDC_COURSE_MANUAL};
    for (int k = 0; k < 4; ++k)
        if (IsDlgButtonChecked(ids[k])) m_nMode = k;
    ShowManualControls();
}

void CShipCourseDlg::OnCorrectionCheck() {
    m_bCorrection = !m_bCorrection;
    if (CWnd* edit = GetDlgItem(IDC_COURSE_CORRECT)) edit->EnableWindow(m_bCorrection);
}

void CShipCourseDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (PathFileExists(theApp.m_strIniFile)) {
        const char* ini = theApp.m_strIniFile;
        CString value;
        value.Format("%d", m_nMode);
        WritePrivateProfileString("Ship Setting", "CType", value, ini);
        // The file gets two decimals, so 123.456 is saved as 123.46 while the member keeps the
        // full value.
        value.Format("%.2f", m_dManualHeading);
        WritePrivateProfileString("Ship Setting", "Angle", value, ini);
        value.Format("%d", m_bCorrection);
        WritePrivateProfileString("Ship Setting", "HCheck", value, ini);
        WritePrivateProfileString("Ship Setting", "HValue", m_strCorrection, ini);
    }
    // UpdateData has already run above; CDialog::OnOK would run it a second time.
    EndDialog(IDOK);
}

double CShipCourseDlg::CorrectionValue() const { return std::atof(m_strCorrection); }

void CShipCourseDlg::StoreLiveSettings() const {
    g_nHeadingMode = m_nMode;
    g_dManualHeading = m_dManualHeading;
    g_bHeadingCorr = m_bCorrection;
    // Stored even when the correction is off; g_bHeadingCorr carries the switch.
    g_dHeadingCorr = CorrectionValue();
}
