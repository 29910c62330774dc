/*
 * Runs a dialog that reads section records from a chosen file, computes their total volume and
 * logs each stage in an editable report. Choosing a file fills the section list, and OK computes
 * from whatever that list then holds. Report text passes through UpdateData in both directions, so
 * user edits survive each append.
 */
#include "CubageDlg.h"

#include "BrelmontAppBase.h"
#include "ProjectFileDialog.h"
#include "resource.h"

CCubageDlg::CCubageDlg(CWnd* pParent) : CDialog(IDD_CUBAGE, pParent) {}

void CCubageDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CUB_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_CUB_REPORT, m_editReport);
    DDX_Text(pDX, IDC_CUB_PATH, m_strPath);
    DDX_Text(pDX, IDC_CUB_REPORT, m_strReport);
}

BEGIN_MESSAGE_MAP(CCubageDlg, CDialog)
    ON_BN_CLICKED(IDC_CUB_CHOOSE, &CCubageDlg::OnChooseFile)
END_MESSAGE_MAP()

BOOL CCubageDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    AppendReport(1);
    m_progress.SetRange32(0, 100);
    m_progress.SetPos(0);
    return TRUE;
}

void CCubageDlg::OnChooseFile() {
    // Takes in the typed report text first, since the UpdateData(FALSE) below rewrites both text
    // fields.
    UpdateData(TRUE);
    CProjectFileDialog dlg(TRUE, "sec", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(3), this);
    if (dlg.DoModal() != IDOK) return;
    m_strPath = dlg.GetPathName();
    UpdateData(FALSE);
    ReadSectionProfileFile(m_strPath);
    AppendReport(2);
}

void CCubageDlg::ReadSectionProfileFile(const CString& path) {
    std::list<secInfo> records;
    if (!ReadSectionRecords(path, records, [this](int pos) {
            if (pos == 0) m_progress.SetRange32(0, 100);
            m_progress.SetPos(pos);
        }))
        return;
    // Reached only after a successful read, so a failed one keeps the earlier sections.
    m_listSections.swap(records);
}

secInfo CCubageDlg::FindSection(const CString& name) const { return FindSectionRecord(m_listSections, name); }

double CCubageDlg::ComputeVolume() {
    m_progress.SetRange32(0, 100);
    return ComputeTotalVolume(m_listSections, [this](int pos) { m_progress.SetPos(pos); });
}

// CDialog::OnOK is not called, so the dialog stays open and the volume can be computed again.
void CCubageDlg::OnOK() {
    m_dTotal = ComputeVolume();
    AppendReport(3);
}

void CCubageDlg::AppendReport(int kind) {
    switch (kind) {
    case 1: AppendText(VolumeReportGreeting()); break;
    case 2: {
        // A file chosen answers the greeting's request: the report starts with what was read.
        UpdateData(TRUE);  // what the user typed into the report stays
        const CString greeting = VolumeReportGreeting();
        // Matches only while the unedited greeting still opens the report; otherwise nothing is
        // removed.
        if (m_strReport.Left(greeting.GetLength()) == greeting) {
            m_strReport = m_strReport.Mid(greeting.GetLength());
            UpdateData(FALSE);
        }
        AppendText(VolumeReportSections(m_listSections));
        break;
    }
    case 3: AppendText(VolumeReportTotal(m_dTotal)); break;
    default: break;
    }
}

void CCubageDlg::AppendText(const CString& text) {
    UpdateData(TRUE);
    m_strReport += text;
    UpdateData(FALSE);
    // The full line count is at least the distance to the end, so the newest text comes into view.
    m_editReport.LineScroll(m_editReport.GetLineCount());
}
