/*
 * Merges several scatter files into one text output. m_listFiles holds the chosen paths and
 * decides what is written and in which order; the list box is a view that RefreshFileList rebuilds
 * after a change. The kind chosen in the combo box sends a file to the sample or the depth
 * appender, or leaves the choice to GetFileKind. OK scales the progress bar to the number of files
 * and then writes them one after another into the same open output.
 */
#include "DealXyzDlg.h"

#include "ScatterFile.h"
#include "BrelmontAppBase.h"
#include "resource.h"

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
    m_comboKind.SetCurSel(kindSample);
    m_nKind = kindSample;
    m_progress.SetRange32(0, 100);
    m_progress.SetPos(0);
    UpdateData(FALSE);
    return TRUE;
}

void CDealXyzDlg::OnSelchangeKind() {
    int sel = m_comboKind.GetCurSel();
    // With nothing selected GetCurSel gives a negative value, and the kind chosen before stays.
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
    // Brings edited text into the members first, or the UpdateData(FALSE) at the end would put the
    // old text back.
    UpdateData(TRUE);
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ALLOWMULTISELECT,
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
    CFileDialog dlg(FALSE, "xyz", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(4), this);
    if (dlg.DoModal() != IDOK) return;
    m_strOutput = dlg.GetPathName();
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
    // Searches by text instead of by index, so the right path goes even if the list box shows its
    // entries in another order. IsFileListed lets no path in twice, so the first match is the only
    // one.
    for (POSITION pos = m_listFiles.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the position of the path under test is kept for RemoveAt.
        POSITION at = pos;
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

void CDealXyzDlg::AppendDepthFile(CStdioFile& out, const CString& path) {
    AppendDepthRecords(out, path, m_progress.GetPos(), [this](int pos) { m_progress.SetPos(pos); });
}

void CDealXyzDlg::AppendSampleFile(CStdioFile& out, const CString& path) {
    AppendSampleRecords(out, path, m_progress.GetPos(), [this](int pos) { m_progress.SetPos(pos); });
}

void CDealXyzDlg::WriteScatterFile(const CString& outputPath) {
    if (m_listFiles.IsEmpty()) return;
    CStdioFile out;
    if (!out.Open(outputPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) return;
    try {
        for (POSITION pos = m_listFiles.GetHeadPosition(); pos;) {
            const CString& path = m_listFiles.GetNext(pos);
            // A fixed choice holds for the whole list; otherwise each file is asked for its kind,
            // so one list can mix both. A file of neither kind adds nothing.
            int kind = m_nKind == kindSample ? kScatterKindSample
                     : m_nKind == kindDepth  ? kScatterKindDepth
                                             : GetFileKind(path);
            if (kind == kScatterKindSample) AppendSampleFile(out, path);
            else if (kind == kScatterKindDepth) AppendDepthFile(out, path);
        }
        // Closed inside the try, since the last buffered text is written here and can still fail.
        out.Close();
    } catch (const CFileException&) {
        // A full disk ends the run; what was written stays.
    }
}

// Does not call EndDialog, so the dialog stays open for another run.
void CDealXyzDlg::OnOK() {
    UpdateData(TRUE);
    if (m_listBox.GetCount() == 0 || m_strOutput.IsEmpty()) return;
    const int n = static_cast<int>(m_listFiles.GetCount());
    // The full range of a 32-bit bar: 100 per file would overflow a 16-bit one beyond 655 files.
    m_progress.SetRange32(0, 100 * n);
    m_progress.SetPos(0);
    WriteScatterFile(m_strOutput);
    m_progress.SetPos(100 * n);
}
