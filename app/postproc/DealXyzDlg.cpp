/*
 * Gathers input files, an output path and an input kind, then appends the points of the listed
 * files to one text file. m_listFiles is the real list, and the list box is rebuilt from it after
 * files are added or removed. OnOK takes over the typed output path, sets the bar's range and
 * calls WriteScatterFile, which picks a reader for each file and collects one report for the run.
 * OnChooseOutput and WriteScatterFile share m_strConfirmedPath, so the user is not asked twice
 * about replacing the same file.
 */
#include "DealXyzDlg.h"

#include "ProjectFileDialog.h"
#include "BrelmontAppBase.h"
#include "PostMessages.h"
#include "ScatterFile.h"
#include "resource.h"

#include <algorithm>

CDealXyzDlg::CDealXyzDlg(CWnd* pParent) : CDialog(IDD_DEAL_XYZ, pParent) {}

void CDealXyzDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_XYZ_KIND, m_comboKind);
    DDX_Control(pDX, IDC_XYZ_FILES, m_listBox);
    DDX_Control(pDX, IDC_XYZ_PROGRESS, m_progress);
    DDX_Text(pDX, IDC_XYZ_INPUT, m_strInput);
    DDX_Text(pDX, IDC_XYZ_OUTPUT, m_strOutput);
}

BEGIN_MESSAGE_MAP(CDealXyzDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_XYZ_KIND, &CDealXyzDlg::OnSelchangeKind)
    ON_BN_CLICKED(IDC_XYZ_CHOOSE_INPUT, &CDealXyzDlg::OnChooseInputs)
    ON_BN_CLICKED(IDC_XYZ_CHOOSE_OUTPUT, &CDealXyzDlg::OnChooseOutput)
    ON_LBN_SELCHANGE(IDC_XYZ_FILES, &CDealXyzDlg::OnSelchangeFiles)
    ON_BN_CLICKED(IDC_XYZ_REMOVE, &CDealXyzDlg::OnRemoveFile)
    ON_BN_CLICKED(IDC_XYZ_CLEAR, &CDealXyzDlg::OnClearFiles)
END_MESSAGE_MAP()

BOOL CDealXyzDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The combo entries follow the order of the kind enum, so an index can be stored as the kind.
    m_comboKind.SetCurSel(kindSample);
    m_nKind = kindSample;
    m_progress.SetRange32(0, 100);
    m_progress.SetPos(0);
    UpdateData(FALSE);
    return TRUE;
}

void CDealXyzDlg::OnSelchangeKind() {
    int sel = m_comboKind.GetCurSel();
    // GetCurSel gives -1 without a selection; the last valid kind is then kept.
    if (sel >= kindSample && sel <= kindBySuffix) m_nKind = sel;
}

BOOL CDealXyzDlg::IsFileListed(const CString& path) const {
    for (POSITION pos = m_listFiles.GetHeadPosition(); pos;)
        if (m_listFiles.GetNext(pos) == path) return TRUE;
    return FALSE;
}

void CDealXyzDlg::RefreshFileList() {
    m_listBox.ResetContent();
    for (POSITION pos = m_listFiles.GetHeadPosition(); pos;) m_listBox.AddString(m_listFiles.GetNext(pos));
}

void CDealXyzDlg::OnChooseInputs() {
    // Takes a typed output path into its member first, or the UpdateData(FALSE) at the end would
    // put the old value back over it.
    UpdateData(TRUE);
    CProjectFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ALLOWMULTISELECT,
                           theApp.GetFileFilter(8), this);
    if (dlg.DoModal() != IDOK) return;
    for (POSITION pos = dlg.GetStartPosition(); pos;) {
        CString path = dlg.GetNextPathName(pos);
        if (!IsFileListed(path)) m_listFiles.AddTail(path);
    }
    RefreshFileList();
    UpdateData(FALSE);
}

void CDealXyzDlg::OnChooseOutput() {
    UpdateData(TRUE);
    CProjectFileDialog dlg(FALSE, "xyz", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(4), this);
    if (dlg.DoModal() != IDOK) return;
    // Only a path set here counts as confirmed; one typed afterwards differs from
    // m_strConfirmedPath and is asked about.
    m_strOutput = m_strConfirmedPath = dlg.GetPathName();
    UpdateData(FALSE);
}

void CDealXyzDlg::OnSelchangeFiles() {
    int sel = m_listBox.GetCurSel();
    if (sel < 0) return;
    m_listBox.GetText(sel, m_strInput);
    UpdateData(FALSE);
}

void CDealXyzDlg::OnRemoveFile() {
    int sel = m_listBox.GetCurSel();
    if (sel < 0) return;
    CString text;
    m_listBox.GetText(sel, text);
    for (POSITION pos = m_listFiles.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the comparison, so the node to remove has to be remembered
        // here.
        POSITION at = pos;
        // Matched by text and not by index, so the list box need not show the files in the order
        // of m_listFiles.
        if (m_listFiles.GetNext(pos) == text) {
            m_listFiles.RemoveAt(at);
            break;
        }
    }
    RefreshFileList();
}

void CDealXyzDlg::OnClearFiles() {
    if (m_listFiles.IsEmpty()) return;
    m_listFiles.RemoveAll();
    RefreshFileList();
}

int CDealXyzDlg::GetFileKind(const CString& path) const { return GetScatterFileKind(path); }

int CDealXyzDlg::AppendDepthFile(CStdioFile& out, const CString& path, int* unsounded) {
    // Starts from the bar position the previous file left, so progress runs on across the files
    // instead of restarting.
    return AppendDepthRecords(out, path, m_progress.GetPos(), [this](int pos) { m_progress.SetPos(pos); }, unsounded);
}

int CDealXyzDlg::AppendSampleFile(CStdioFile& out, const CString& path) {
    return AppendSampleRecords(out, path, m_progress.GetPos(), [this](int pos) { m_progress.SetPos(pos); });
}

void CDealXyzDlg::WriteScatterFile(const CString& outputPath) {
    if (m_listFiles.IsEmpty()) return;
    // The whole list is checked before the output is opened, so a clash at the last input still
    // leaves every file untouched.
    for (POSITION pos = m_listFiles.GetHeadPosition(); pos;) {
        const CString& path = m_listFiles.GetNext(pos);
        if (postfile::IsSameFile(path, outputPath)) {  // opening the output would empty this input
            ShowPostMessage(m_hWnd, FaultText(postfile::FileFault::SameFile, path), MB_OK | MB_ICONWARNING);
            return;
        }
    }
    // Compared here because the next statement empties the member.
    const bool confirmed = outputPath == m_strConfirmedPath;
    m_strConfirmedPath.Empty();  // a second run onto the file just written asks
    if (!confirmed && !AskReplaceFiles(m_hWnd, OutputsThatReplace({outputPath}))) return;
    CStdioFile out;
    if (!out.Open(outputPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        ShowPostMessage(m_hWnd, FaultText(postfile::FileFault::CannotWrite, outputPath), MB_OK | MB_ICONWARNING);
        return;
    }
    FileReport report(IDS_REPORT_READ, IDS_REPORT_NOT_READ);
    int points = 0;
    try {
        for (POSITION pos = m_listFiles.GetHeadPosition(); pos;) {
            const CString& path = m_listFiles.GetNext(pos);
            // A chosen kind applies to each file whatever its suffix; only kindBySuffix decides
            // file by file.
            int kind = m_nKind == kindSample ? kScatterKindSample
                     : m_nKind == kindDepth  ? kScatterKindDepth
                                             : GetFileKind(path);
            int count = -1, unsounded = 0;
            if (kind == kScatterKindSample) count = AppendSampleFile(out, path);
            else if (kind == kScatterKindDepth) count = AppendDepthFile(out, path, &unsounded);
            // A file of no depth kind still has the initial count of -1, so this test must come
            // before the one for unreadable files.
            if (kind == kScatterKindNone)
                report.NotWritten(PostText(IDS_REPORT_NOT_DEPTH_KIND, path));
            else if (count < 0)
                report.NotWritten(path, postfile::FileFault::CannotRead);
            else if (count == 0)
                report.NotWritten(UnsoundedNote(FaultText(postfile::FileFault::NoRecords, path), unsounded));
            else
                report.Written(UnsoundedNote(PostText(IDS_REPORT_FILE_RECORDS, path, PostNumber(count)), unsounded));
            // Keeps the -1 of an unreadable file out of the total: counts of 120, -1 and 30 give
            // 150.
            points += std::max(count, 0);
        }
        // Closed inside the try block so that a CFileException from flushing the last text is
        // caught too.
        out.Close();
    } catch (const CFileException&) {
        // A full disk ends the run; what was written stays.
        ShowPostMessage(m_hWnd, FaultText(postfile::FileFault::CannotWrite, outputPath), MB_OK | MB_ICONWARNING);
        return;
    }
    report.Lead(PostText(IDS_REPORT_SCATTER, outputPath, PostNumber(points)));
    report.Show(m_hWnd);
}

void CDealXyzDlg::OnOK() {
    UpdateData(TRUE);
    if (m_listBox.GetCount() == 0 || m_strOutput.IsEmpty()) {
        ShowPostMessage(m_hWnd, PostText(m_listBox.GetCount() == 0 ? IDS_REPORT_NO_FILES : IDS_REPORT_CHOOSE_OUTPUT),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    const int n = static_cast<int>(m_listFiles.GetCount());
    // The full range of a 32-bit bar: 100 per file would overflow a 16-bit one beyond 655 files.
    m_progress.SetRange32(0, 100 * n);
    // The append methods take their start from the bar, so it must be back at 0 before the run.
    // With three files the range is 0 to 300.
    m_progress.SetPos(0);
    WriteScatterFile(m_strOutput);
    m_progress.SetPos(100 * n);
}
