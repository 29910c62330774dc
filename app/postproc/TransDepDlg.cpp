/*
 * Runs a batch conversion of the listed files. The selection handlers keep the input kind and the
 * layout in members as the user chooses them. OnOK checks the choices, works out the output paths
 * with OutputPathFor, asks about files that would be replaced, and then converts the inputs one by
 * one through ConvertFile. The progress bar carries state between files: where one file leaves it
 * is the base from which the next one counts.
 */
#include "TransDepDlg.h"

#include "ProjectFileDialog.h"
#include "DepthConversion.h"
#include "BrelmontAppBase.h"
#include "AppUtilities.h"
#include "PostMessages.h"
#include "ProgramFolder.h"
#include "resource.h"

#include <algorithm>

CTransDepDlg::CTransDepDlg(CWnd* pParent) : CDialog(IDD_TRANS_DEP, pParent) {}

void CTransDepDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TDEP_FILES, m_listFiles);
    DDX_Control(pDX, IDC_TDEP_FORMAT, m_comboFormat);
    DDX_Control(pDX, IDC_TDEP_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_TDEP_TYPE, m_comboType);
    DDX_Control(pDX, IDC_TDEP_EXT, m_comboExt);
    DDX_Text(pDX, IDC_TDEP_FOLDER, m_strFolder);
}

BEGIN_MESSAGE_MAP(CTransDepDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_TDEP_TYPE, &CTransDepDlg::OnSelchangeFileType)
    ON_CBN_SELCHANGE(IDC_TDEP_FORMAT, &CTransDepDlg::OnSelchangeFormat)
    ON_BN_CLICKED(IDC_TDEP_ADD, &CTransDepDlg::OnAddFiles)
    ON_BN_CLICKED(IDC_TDEP_CHOOSE_FOLDER, &CTransDepDlg::OnChooseFolder)
END_MESSAGE_MAP()

void CTransDepDlg::OnSelchangeFileType() { m_nFileType = m_comboType.GetCurSel(); }

// Layouts 20 and 21 fix the extension, so the box is set and locked for them. Choosing another
// layout unlocks it but keeps the extension last set.
void CTransDepDlg::OnSelchangeFormat() {
    m_nFormat = m_comboFormat.GetCurSel();
    if (m_nFormat == 20) {
        m_comboExt.SetCurSel(2);  // ".dat"
        m_comboExt.EnableWindow(FALSE);
    } else if (m_nFormat == 21) {
        m_comboExt.SetCurSel(4);  // ".xyz"
        m_comboExt.EnableWindow(FALSE);
    } else {
        m_comboExt.EnableWindow(TRUE);
    }
}

void CTransDepDlg::OnAddFiles() {
    // Takes the folder typed so far into m_strFolder; without this, UpdateData(FALSE) below would
    // put the old text back over it.
    UpdateData(TRUE);
    CProjectFileDialog dlg(TRUE, nullptr, nullptr,
                           OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT,
                           theApp.GetFileFilter(m_nFileType == kDepthInputRecord ? 2 : 10), this);
    if (dlg.DoModal() != IDOK) return;
    for (POSITION pos = dlg.GetStartPosition(); pos;) m_listFiles.AddString(dlg.GetNextPathName(pos));
    UpdateData(FALSE);
}

void CTransDepDlg::OnChooseFolder() {
    UpdateData(TRUE);
    m_strFolder = BrowseForFolder(GetSafeHwnd(), theApp.GetProjectFolder());
    m_strFolder = FolderWithSeparator(m_strFolder);
    UpdateData(FALSE);
}

// With the folder "D:\out" and the extension ".xyz", "C:\a\line.01.dep" gives
// "D:\out\line.01.xyz", as only the last dot ends the name. Without a slash both searches give -1,
// and Mid(0) keeps the whole name.
CString CTransDepDlg::OutputPathFor(const CString& inputPath, const CString& extension) const {
    CString name = inputPath;
    int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
    name = name.Mid(slash + 1);
    int dot = name.ReverseFind('.');
    if (dot >= 0) name = name.Left(dot);
    const CString folder = m_strFolder.IsEmpty() ? m_strFolder : FolderWithSeparator(m_strFolder);
    return folder + name + extension;
}

postfile::FileOutcome CTransDepDlg::ConvertFile(const CString& inputPath, const CString& outputPath, int inputKind,
                                                int layout) {
    return ConvertDepthFile(inputPath, outputPath, inputKind, layout, m_progress.GetPos(),
                            [this](int pos) { m_progress.SetPos(pos); });
}

void CTransDepDlg::OnOK() {
    UpdateData(TRUE);
    const int count = m_listFiles.GetCount();
    if (count <= 0) {
        ShowPostMessage(m_hWnd, PostText(IDS_REPORT_NO_FILES), MB_OK | MB_ICONWARNING);
        return;
    }
    const bool english = theApp.m_nLanguage == 1;
    if (m_nFileType < 0) {
        MessageBox(english ? "Select file type!" : "选择文件类型!");
        return;
    }
    // Asked of the box itself, since m_nFormat starts at 0 and cannot show that nothing was
    // chosen.
    if (m_comboFormat.GetCurSel() < 0) {
        MessageBox(english ? "Select file format!" : "选择转换格式!");
        return;
    }
    CString folder = m_strFolder;
    folder.Trim();
    // A lone separator would put the outputs in the root of the current drive, so it counts as no
    // folder.
    if (folder.IsEmpty() || folder == "\\" || folder == "/") {
        ShowPostMessage(m_hWnd, PostText(IDS_REPORT_NO_FOLDER), MB_OK | MB_ICONWARNING);
        return;
    }
    const CString extension = DepthOutputExtension(m_comboExt.GetCurSel());
    // The paths are all built before the first conversion, so one question covers the batch and a
    // refusal leaves nothing converted.
    std::vector<CString> inputs, outputs;
    for (int i = 0; i < count; ++i) {
        CString input;
        m_listFiles.GetText(i, input);
        inputs.push_back(input);
        outputs.push_back(OutputPathFor(input, extension));
    }
    if (!AskReplaceFiles(m_hWnd, OutputsThatReplace(outputs, inputs))) return;
    // A 32-bit range, so that any number of files fits.
    m_progress.SetRange32(0, 100 * count);
    m_progress.SetPos(0);
    FileReport report;
    for (int i = 0; i < count; ++i)
        AddToReport(report, inputs[static_cast<size_t>(i)], outputs[static_cast<size_t>(i)],
                    ConvertFile(inputs[static_cast<size_t>(i)], outputs[static_cast<size_t>(i)], m_nFileType, m_nFormat));
    // Files that cannot be read and unsounded lines at the end of a file do not move the bar, so
    // it is filled here.
    m_progress.SetPos(100 * count);
    report.Show(m_hWnd);
}
