/*
 * Asks for constant offsets, checks them and has them added in place to one of three kinds of
 * file. m_nMode has to be set before the page opens, since it decides the permitted ranges, the
 * fields shown, the texts loaded and the routine that does the rewrite. OnApply drives the work:
 * it reads the fields, refuses what cannot be shifted, asks the user, calls the routine of the
 * mode and reports the outcome. The offsets stay as texts in the members and become numbers in
 * OnApply, so the question and the parameter file get them as typed.
 */
#include "DealReviPage.h"

#include "BrelmontAppBase.h"
#include "NumberFields.h"
#include "PostMessages.h"
#include "PostProcessParamFile.h"
#include "ProjectFileDialog.h"

#include <cstdlib>

namespace {

// What a shift can be: grid metres for positioning and sample files; hundredths of an arc-second
// for the latitude (a quarter turn) and the longitude (half a turn) of depth files; metres for the
// depth and the height.
constexpr double kGridShift = 10000000.0;
// One degree is 360000 of these units, so the latitude limit is 32400000 either way and the
// longitude limit is twice that, 64800000.
constexpr double kLatitudeShift = 90.0 * 3600.0 * 100.0;
constexpr double kLongitudeShift = 180.0 * 3600.0 * 100.0;
constexpr double kLevelShift = 1000.0;

}  // namespace

CDealReviPage::CDealReviPage() : CPropertyPage(IDD) {}

void CDealReviPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_REVI_PATH, m_strPath);
    // The unit of the first two shifts follows the mode, so their range does too: 500000 means
    // metres in a positioning file, but 5000 arc-seconds, about 1.39 degrees, in a depth file.
    const bool depth = m_nMode == 1;
    const double northMax = depth ? kLatitudeShift : kGridShift, eastMax = depth ? kLongitudeShift : kGridShift;
    DDX_RealText(pDX, IDC_REVI_DN, m_strDeltaX, -northMax, northMax);
    DDX_RealText(pDX, IDC_REVI_DE, m_strDeltaY, -eastMax, eastMax);
    DDX_Check(pDX, IDC_REVI_OTHER, m_bOtherFiles);
    DDX_Check(pDX, IDC_REVI_BACKUP, m_bBackup);
    // Only the fields the mode shows are checked: a hidden one could not be mended.
    if (m_nMode == 1)
        DDX_RealText(pDX, IDC_REVI_DS, m_strDeltaS, -kLevelShift, kLevelShift);
    else
        DDX_Text(pDX, IDC_REVI_DS, m_strDeltaS);
    if (m_nMode != 2)
        DDX_RealText(pDX, IDC_REVI_DH, m_strDeltaH, -kLevelShift, kLevelShift);
    else
        DDX_Text(pDX, IDC_REVI_DH, m_strDeltaH);
}

BEGIN_MESSAGE_MAP(CDealReviPage, CPropertyPage)
    ON_BN_CLICKED(IDC_REVI_OTHER, &CDealReviPage::OnOtherFiles)
    ON_BN_CLICKED(IDC_REVI_BACKUP, &CDealReviPage::OnAutoBackup)
    ON_BN_CLICKED(IDC_REVI_BROWSE, &CDealReviPage::OnChooseFile)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BOOL CDealReviPage::OnInitDialog() {
    // The base class fills the controls from the members first. The stored shifts are loaded after
    // that, so the second transfer at the end is what brings them to the screen.
    CPropertyPage::OnInitDialog();
    EnablePathControls();
    ShowShiftFields();
    LoadShifts(theApp.m_strParFile);
    UpdateData(FALSE);
    return TRUE;
}

void CDealReviPage::EnablePathControls() {
    for (int id : {IDC_REVI_PATH, IDC_REVI_BROWSE})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(m_bOtherFiles);
}

void CDealReviPage::ShowShiftFields() {
    const bool showH = m_nMode != 2, showS = m_nMode == 1;
    for (int id : {IDC_REVI_DH_LABEL, IDC_REVI_DH})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(showH ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_REVI_DS_LABEL, IDC_REVI_DS})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(showS ? SW_SHOW : SW_HIDE);
}

void CDealReviPage::LoadShifts(const CString& parFile) {
    ShiftTexts s;
    s.deltaX = m_strDeltaX;
    s.deltaY = m_strDeltaY;
    s.deltaH = m_strDeltaH;
    s.deltaS = m_strDeltaS;
    // When nothing can be loaded the members keep the texts they had, "0.0" on a new page, and the
    // page still opens.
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
    // The member is flipped, not read from the box. The two stay in step because the transfer in
    // OnInitDialog gave both the same value, and a later UpdateData(TRUE) reads the box again.
    m_bOtherFiles = !m_bOtherFiles;
    EnablePathControls();
}

void CDealReviPage::OnAutoBackup() { m_bBackup = !m_bBackup; }

HBRUSH CDealReviPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH brush = CPropertyPage::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_REVI_REMARK) pDC->SetTextColor(RGB(255, 0, 0));
    return brush;
}

void CDealReviPage::OnChooseFile() {
    // Only the path changes: the shifts typed so far stay in their fields, checked or not.
    const int kind = m_nMode == 0 ? 1 : (m_nMode == 1 ? 2 : 10);
    CProjectFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(kind), this);
    if (dlg.DoModal() != IDOK) return;
    m_strPath = dlg.GetPathName();
    // UpdateData(FALSE) here would put the members' older texts back over the fields.
    SetDlgItemText(IDC_REVI_PATH, m_strPath);
}

ShiftOutcome CDealReviPage::ShiftPositionFile(const CString& path, double dN, double dE, double dH) {
    // Refreshes m_bBackup from its box for a caller that does not come through OnApply. The shifts
    // applied are the arguments, not the fields.
    UpdateData(TRUE);
    return ShiftPositionFileInPlace(path, dN, dE, dH, m_bBackup);
}

ShiftOutcome CDealReviPage::ShiftDepthFile(const CString& path, double dN, double dE, double dH, double dS) {
    UpdateData(TRUE);
    return ShiftDepthFileInPlace(path, dN, dE, dH, dS, m_bBackup);
}

ShiftOutcome CDealReviPage::ShiftSampleFile(const CString& path, double dN, double dE) {
    UpdateData(TRUE);
    return ShiftSampleFileInPlace(path, dN, dE, m_bBackup);
}

CString CDealReviPage::ShiftSummary() const {
    CString summary = "ΔN=" + m_strDeltaX + "  ΔE=" + m_strDeltaY;
    if (m_nMode != 2) summary += "  ΔH=" + m_strDeltaH;
    if (m_nMode == 1) summary += "  ΔS=" + m_strDeltaS;
    return summary;
}

int CDealReviPage::AskBeforeRewrite() const {
    CString consequence = m_bBackup ? PostText(IDS_SHIFT_BACKUP_TO, NextBackupPath(m_strPath))
                                    : PostText(IDS_SHIFT_NO_BACKUP);
    if (!m_strProjectFile.IsEmpty() && postfile::IsSameFile(m_strPath, m_strProjectFile))
        consequence += "\n" + PostText(IDS_SHIFT_PROJECT_FILE);
    // No is the default button, so pressing Enter at once leaves the file alone.
    return ShowPostMessage(m_hWnd, PostText(IDS_SHIFT_CONFIRM, m_strPath, ShiftSummary(), consequence),
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
}

void CDealReviPage::ReportShift(const ShiftOutcome& outcome) const {
    using postfile::FileFault;
    if (!outcome) {
        CString text;
        switch (outcome.fault) {
        case FileFault::CannotRead: text = PostText(IDS_SHIFT_CANNOT_READ, m_strPath); break;
        case FileFault::NoRecords: text = PostText(IDS_SHIFT_NO_RECORDS, m_strPath); break;
        case FileFault::CannotBackup:
            // With this fault an empty backup path means that no name was found for the copy;
            // otherwise the path tells which copy failed.
            text = outcome.backup.IsEmpty() ? PostText(IDS_REPORT_NO_BACKUP_NAME, m_strPath)
                                            : PostText(IDS_SHIFT_CANNOT_BACKUP, outcome.backup);
            break;
        default: text = PostText(IDS_SHIFT_CANNOT_WRITE, m_strPath); break;
        }
        ShowPostMessage(m_hWnd, text, MB_OK | MB_ICONWARNING);
        return;
    }
    CString text = PostText(IDS_SHIFT_DONE, m_strPath, PostNumber(outcome.changed));
    if (outcome.dropped > 0) text += "\n" + PostText(IDS_SHIFT_DROPPED, PostNumber(outcome.dropped));
    if (!outcome.backup.IsEmpty()) text += "\n" + PostText(IDS_SHIFT_BACKUP_KEPT, outcome.backup);
    ShowPostMessage(m_hWnd, text);
}

BOOL CDealReviPage::OnApply() {
    if (!UpdateData(TRUE)) return FALSE;
    m_strPath.Trim();
    if (m_strPath.IsEmpty()) {
        ShowPostMessage(m_hWnd, PostText(IDS_SHIFT_CHOOSE_FILE), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    const double dN = std::atof(m_strDeltaX), dE = std::atof(m_strDeltaY);
    // A field hidden by the mode counts as 0 whatever text it holds. In mode 2, with both grid
    // shifts 0 and a leftover height of 0.5, all four numbers are 0 and the request is refused
    // below.
    const double dH = m_nMode == 2 ? 0.0 : std::atof(m_strDeltaH);
    const double dS = m_nMode == 1 ? std::atof(m_strDeltaS) : 0.0;
    if (dN == 0.0 && dE == 0.0 && dH == 0.0 && dS == 0.0) {
        ShowPostMessage(m_hWnd, PostText(IDS_SHIFT_ALL_ZERO), MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    if (!PathFileExists(m_strPath)) {
        ShowPostMessage(m_hWnd, PostText(IDS_SHIFT_CANNOT_READ, m_strPath), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    // Everything that can be refused without an answer is tested before the question, so the user
    // is not asked to confirm a rewrite that would then be turned down.
    if (RefuseRecordedFile(m_hWnd, m_strPath, m_arrRecording, IDS_SHIFT_RECORDING)) return FALSE;
    if (AskBeforeRewrite() != IDYES) return FALSE;
    const ShiftOutcome outcome = m_nMode == 0 ? ShiftPositionFile(m_strPath, dN, dE, dH)
                               : m_nMode == 1 ? ShiftDepthFile(m_strPath, dN, dE, dH, dS)
                                              : ShiftSampleFile(m_strPath, dN, dE);
    ReportShift(outcome);
    if (!outcome) return FALSE;
    // Reached only after a successful rewrite, so a refused or failed shift does not replace the
    // stored values.
    SaveShifts(theApp.m_strParFile);
    return CPropertyPage::OnApply();
}
