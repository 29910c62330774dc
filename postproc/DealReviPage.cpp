/*
 * A property page that takes coordinate shifts as text and applies them to a position or depth
 * file. The mode decides which shift fields show, which file filter is offered and which shift
 * routine runs. The texts are loaded from the parameter file when the page opens and saved there
 * on Apply; they become numbers only at that point.
 */
#include "DealReviPage.h"

#include "BrelmontAppBase.h"
#include "PostProcessParamFile.h"
#include "SystemShift.h"

#include <cstdlib>

CDealReviPage::CDealReviPage() : CPropertyPage(IDD) {}

void CDealReviPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_REVI_PATH, m_strPath);
    DDX_Text(pDX, IDC_REVI_DN, m_strDeltaX);
    DDX_Text(pDX, IDC_REVI_DE, m_strDeltaY);
    DDX_Check(pDX, IDC_REVI_OTHER, m_bOtherFiles);
    DDX_Check(pDX, IDC_REVI_BACKUP, m_bBackup);
    DDX_Text(pDX, IDC_REVI_DS, m_strDeltaS);
    DDX_Text(pDX, IDC_REVI_DH, m_strDeltaH);
}

BEGIN_MESSAGE_MAP(CDealReviPage, CPropertyPage)
    ON_BN_CLICKED(IDC_REVI_OTHER, &CDealReviPage::OnOtherFiles)
    ON_BN_CLICKED(IDC_REVI_BACKUP, &CDealReviPage::OnAutoBackup)
    ON_BN_CLICKED(IDC_REVI_BROWSE, &CDealReviPage::OnChooseFile)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BOOL CDealReviPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    EnablePathControls();
    ShowShiftFields();
    // Loaded into the members first; the UpdateData(FALSE) after it carries them into the fields.
    LoadShifts(theApp.m_strParFile);
    UpdateData(FALSE);
    return TRUE;
}

void CDealReviPage::EnablePathControls() {
    for (int id : {IDC_REVI_PATH, IDC_REVI_BROWSE})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(m_bOtherFiles);
}

void CDealReviPage::ShowShiftFields() {
    // Mode 0 shows the H field, mode 1 both H and S, mode 2 neither.
    const bool showH = m_nMode != 2, showS = m_nMode == 1;
    for (int id : {IDC_REVI_DH_LABEL, IDC_REVI_DH})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(showH ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_REVI_DS_LABEL, IDC_REVI_DS})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(showS ? SW_SHOW : SW_HIDE);
}

void CDealReviPage::LoadShifts(const CString& parFile) {
    // Starts from the present texts, so an entry the loader leaves untouched keeps its value, and
    // a failed load changes no member. The leading :: selects the free function instead of this
    // method.
    ShiftTexts s;
    s.deltaX = m_strDeltaX;
    s.deltaY = m_strDeltaY;
    s.deltaH = m_strDeltaH;
    s.deltaS = m_strDeltaS;
    if (!::LoadShifts(parFile, m_nMode, s)) return;
    m_strDeltaX = s.deltaX;
    m_strDeltaY = s.deltaY;
    m_strDeltaH = s.deltaH;
    m_strDeltaS = s.deltaS;
}

void CDealReviPage::SaveShifts(const CString& parFile) {
    ShiftTexts s;
    s.deltaX = m_strDeltaX;
    s.deltaY = m_strDeltaY;
    s.deltaH = m_strDeltaH;
    s.deltaS = m_strDeltaS;
    ::SaveShifts(parFile, m_nMode, s);
}

void CDealReviPage::OnOtherFiles() {
    // Flipped by hand on each click, so the member must match the check box beforehand;
    // OnInitDialog sets that up.
    m_bOtherFiles = !m_bOtherFiles;
    EnablePathControls();
}

void CDealReviPage::OnAutoBackup() { m_bBackup = !m_bBackup; }

HBRUSH CDealReviPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // The base class's brush is returned unchanged; only the remark's text turns red.
    HBRUSH brush = CPropertyPage::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_REVI_REMARK) pDC->SetTextColor(RGB(255, 0, 0));
    return brush;
}

void CDealReviPage::OnChooseFile() {
    UpdateData(TRUE);
    // Modes 0, 1 and 2 ask for filters 1, 2 and 10.
    const int kind = m_nMode == 0 ? 1 : (m_nMode == 1 ? 2 : 10);
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(kind), this);
    if (dlg.DoModal() == IDOK) m_strPath = dlg.GetPathName();
    UpdateData(FALSE);
}

BOOL CDealReviPage::ShiftPositionFile(const CString& path, double dN, double dE, double dH) {
    // Refreshes m_bBackup from the check box before it is passed on.
    UpdateData(TRUE);
    return ShiftPositionFileInPlace(path, dN, dE, dH, m_bBackup);
}

BOOL CDealReviPage::ShiftDepthFile(const CString& path, double dN, double dE, double dH, double dS) {
    UpdateData(TRUE);
    return ShiftDepthFileInPlace(path, dN, dE, dH, dS, m_bBackup);
}

BOOL CDealReviPage::OnApply() {
    UpdateData(TRUE);
    // atof gives 0 for empty or non-numeric text, meaning no shift on that axis, and stops at the
    // first foreign character: "1.5m" counts as 1.5.
    const double dN = std::atof(m_strDeltaX), dE = std::atof(m_strDeltaY);
    const double dH = std::atof(m_strDeltaH), dS = std::atof(m_strDeltaS);
    // Any mode other than 0 and 1 shifts no file here and only stores the texts.
    if (m_nMode == 0)
        ShiftPositionFile(m_strPath, dN, dE, dH);
    else if (m_nMode == 1)
        ShiftDepthFile(m_strPath, dN, dE, dH, dS);
    SaveShifts(theApp.m_strParFile);
    return CPropertyPage::OnApply();
}
