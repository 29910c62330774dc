/*
 * Asks for a path and writes the text that the m_writeObjects callback produces to that file. The
 * callback prints into a memory stream, whose text OnOK copies and hands to the atomic file write;
 * the dialog closes only after that write succeeds. A path picked in OnBrowse is remembered, so
 * that OnOK asks about replacing a file only when the path came from elsewhere.
 */
#include "DrawExportDlg.h"

#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "Files.h"
#include "PostMessages.h"
#include "ProjectFileDialog.h"
#include "resource.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

CDrawExportDlg::CDrawExportDlg(CWnd* pParent) : CDialog(IDD_DRAW_EXPORT, pParent) {}

BEGIN_MESSAGE_MAP(CDrawExportDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_DRAWEXP_OPTION, &CDrawExportDlg::OnSelchangeOption)
    ON_BN_CLICKED(IDC_DRAWEXP_BROWSE, &CDrawExportDlg::OnBrowse)
END_MESSAGE_MAP()

void CDrawExportDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DRAWEXP_PATH, m_strPath);
    DDX_CBIndex(pDX, IDC_DRAWEXP_OPTION, m_nOption);
}

BOOL CDrawExportDlg::OnInitDialog() {
    // Set before the base call, whose data exchange puts the member into the combo box.
    m_nOption = 0;
    CDialog::OnInitDialog();
    ShowCategory();
    return TRUE;
}

void CDrawExportDlg::ShowCategory() {
    const int show = m_nOption == 0 ? SW_SHOW : SW_HIDE;
    if (m_nOption == 0)
        if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_DRAWEXP_CATEGORY))) combo->ResetContent();
    if (CWnd* w = GetDlgItem(IDC_DRAWEXP_CATEGORY)) w->ShowWindow(show);
    if (CWnd* w = GetDlgItem(IDC_DRAWEXP_CATEGORY_LABEL)) w->ShowWindow(show);
}

void CDrawExportDlg::OnSelchangeOption() {
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_DRAWEXP_OPTION))) m_nOption = combo->GetCurSel();
    ShowCategory();
}

void CDrawExportDlg::OnBrowse() {
    UpdateData(TRUE);
    CProjectFileDialog dlg(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(7), this);
    if (dlg.DoModal() != IDOK) return;
    m_strPath = m_strConfirmedPath = dlg.GetPathName();
    UpdateData(FALSE);
}

void CDrawExportDlg::OnOK() {
    // A failed exchange leaves the dialog open with nothing written.
    if (!UpdateData(TRUE)) return;
    if (m_strPath.IsEmpty()) {
        MessageBoxById(m_hWnd, IDS_SELECT_EXPORT_PATH, MB_OK);
        return;
    }
    if (m_strPath != m_strConfirmedPath && !AskReplaceFiles(m_hWnd, OutputsThatReplace({m_strPath}))) return;
    // The text is gathered in memory and written in one step, so no half-written file is left.
    char* buffer = nullptr;
    size_t size = 0;
    std::string text;
    if (FILE* fp = open_memstream(&buffer, &size)) {
        if (m_writeObjects) m_writeObjects(fp);
        // The stream has to be closed before buffer and size are read: open_memstream brings them
        // up to date only on a flush or close.
        std::fclose(fp);
        text.assign(buffer, size);
    }
    // The stream allocates the buffer but leaves it to the caller to free; text holds its own copy
    // by now.
    std::free(buffer);
    if (!platform::WriteFileAtomically(m_strPath, text)) {
        ShowPostMessage(m_hWnd, FaultText(postfile::FileFault::CannotWrite, m_strPath), MB_OK | MB_ICONWARNING);
        return;
    }
    // Counts line ends, so "a\nb\n" is reported as 2 lines.
    const auto lines = std::count(text.begin(), text.end(), '\n');
    ShowPostMessage(m_hWnd, PostText(IDS_REPORT_EXPORTED, m_strPath, PostNumber(lines)));
    EndDialog(IDOK);
}
