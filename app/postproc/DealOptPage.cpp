/*
 * Gathers the input files and the output folder of a batch depth correction; the correction itself
 * does not run here. Chosen paths go both to the list box and to a global list that outlives the
 * page. The file controls follow the adopt switch, and confirming with it on derives one output
 * path per input and asks about replacements.
 */
#include "DealOptPage.h"

#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "PostFileLines.h"
#include "PostMessages.h"
#include "ProgramFolder.h"
#include "ProjectFileDialog.h"

CStringList g_DealFileList;

CString ChooseOutputFolder(HWND owner, const CString& current) {
    CString folder = BrowseForFolder(owner, theApp.GetProjectFolder());
    if (folder.IsEmpty()) return current;
    return FolderWithSeparator(folder);
}

// Folder "D:\out " with input "C:\a\x.zsm" gives "D:\out\x.zsm".
CString CorrectionOutputPath(const CString& folder, const CString& input) {
    CString text = folder;
    text.Trim();
    if (text.IsEmpty() || text == "\\" || text == "/") return CString();
    return FolderWithSeparator(text) + postfile::FileNameOfPath(input);
}

CDealOptPage::CDealOptPage() : CPropertyPage(IDD) {}

BOOL CDealOptPage::OnApply() {
    if (!UpdateData(TRUE)) return FALSE;
    if (m_bAdopt) {
        std::vector<CString> inputs, outputs;
        for (POSITION pos = g_DealFileList.GetHeadPosition(); pos;) {
            inputs.push_back(g_DealFileList.GetNext(pos));
            // Both vectors grow together, so an output has the same index as its input.
            outputs.push_back(CorrectionOutputPath(m_strFolder, inputs.back()));
        }
        if (!AskReplaceFiles(m_hWnd, OutputsThatReplace(outputs, inputs))) return FALSE;
    }
    return CPropertyPage::OnApply();
}

void CDealOptPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_OPT_ADOPT, m_bAdopt);
    DDX_Control(pDX, IDC_OPT_FILES, m_listFiles);
    DDX_Text(pDX, IDC_OPT_FOLDER, m_strFolder);
}

BEGIN_MESSAGE_MAP(CDealOptPage, CPropertyPage)
    ON_BN_CLICKED(IDC_OPT_ADOPT, &CDealOptPage::OnAdopt)
    ON_BN_CLICKED(IDC_OPT_CHOOSE, &CDealOptPage::OnChooseFiles)
    ON_BN_CLICKED(IDC_OPT_BROWSEFOLDER, &CDealOptPage::OnChooseOutputFolder)
END_MESSAGE_MAP()

BOOL CDealOptPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_bAdopt = 0;
    m_listFiles.ResetContent();
    // The list is global, so paths from an earlier opening of the page would otherwise still be in
    // it.
    g_DealFileList.RemoveAll();
    EnableFileControls(FALSE);
    UpdateData(FALSE);
    return TRUE;
}

void CDealOptPage::EnableFileControls(BOOL bEnable) {
    for (int id : {IDC_OPT_FOLDER, IDC_OPT_FILES, IDC_OPT_CHOOSE, IDC_OPT_BROWSEFOLDER})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(bEnable);
}

void CDealOptPage::OnAdopt() {
    // Flips the member without reading the box; the two agree because OnInitDialog starts both at
    // 0.
    m_bAdopt = !m_bAdopt;
    EnableFileControls(m_bAdopt);
}

void CDealOptPage::OnChooseFiles() {
    // Fetches a folder typed by hand first, since the UpdateData(FALSE) at the end would otherwise
    // overwrite it with the old member.
    UpdateData(TRUE);
    CProjectFileDialog dlg(TRUE, "zsm", nullptr, OFN_ALLOWMULTISELECT | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           theApp.GetFileFilter(10), this);
    if (dlg.DoModal() == IDOK) {
        POSITION pos = dlg.GetStartPosition();
        while (pos) {
            CString path = dlg.GetNextPathName(pos);
            m_listFiles.AddString(path);
            g_DealFileList.AddTail(path);
        }
    }
    UpdateData(FALSE);
}

void CDealOptPage::OnChooseOutputFolder() {
    UpdateData(TRUE);
    m_strFolder = ChooseOutputFolder(m_hWnd, m_strFolder);
    UpdateData(FALSE);
}
