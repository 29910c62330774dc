/*
 * Asks for a direction and a DXF path, then imports or exports chart objects. Browse fills in the
 * path and remembers whether the save dialog has already settled its replacement; OK closes the
 * dialog only with a path that is not empty and, for an export, may be written over.
 * RunImageInteraction does the file work after the dialog has closed.
 */
#include "DrawTransDlg.h"

#include "AppUtilities.h"
#include "resource.h"

CDrawTransDlg::CDrawTransDlg(CWnd* pParent) : CDialog(IDD_DRAW_TRANS, pParent) {}

BEGIN_MESSAGE_MAP(CDrawTransDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_DRAWTRANS_KIND, &CDrawTransDlg::OnSelchangeKind)
    ON_BN_CLICKED(IDC_DRAWTRANS_BROWSE, &CDrawTransDlg::OnBrowse)
END_MESSAGE_MAP()

void CDrawTransDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_DRAWTRANS_KIND, m_nChoice);
    DDX_Text(pDX, IDC_DRAWTRANS_PATH, m_strPath);
}

BOOL CDrawTransDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    return TRUE;
}

void CDrawTransDlg::OnSelchangeKind() {
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_DRAWTRANS_KIND))) {
        const int sel = combo->GetCurSel();
        if (sel == kExport || sel == kImport) m_nChoice = sel;
    }
}

void CDrawTransDlg::OnBrowse() {
    UpdateData(TRUE);
    // An import gets an open dialog, an export a save dialog, which itself asks before an existing
    // file is replaced.
    CFileDialog dlg(m_nChoice == kImport, "dxf", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "dxf Files(*.dxf)|*.dxf|All Files(*.*)|*.*||", this);
    if (dlg.DoModal() != IDOK) return;
    m_strPath = dlg.GetPathName();
    // Kept so that OK does not ask a second time about the same path. A path typed or changed
    // later differs from it and is asked about.
    m_strConfirmedPath = m_nChoice == kExport ? m_strPath : CString();
    UpdateData(FALSE);
}

bool CDrawTransDlg::ConfirmReplace() {
    if (m_nChoice != kExport || !PathFileExists(m_strPath) || m_strPath == m_strConfirmedPath) return true;
    CString text;
    text.Format(LoadResString(IDS_DRAWTRANS_REPLACE), m_strPath.GetString());
    // "No" is the default button, so a hasty Enter key keeps the existing file.
    return ::MessageBox(m_hWnd, text, "Altmere", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

void CDrawTransDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_strPath.IsEmpty()) {
        MessageBoxById(m_hWnd, IDS_SELECT_SAVE_PATH, MB_OK);
        return;
    }
    if (!ConfirmReplace()) return;  // the dialog stays for another name
    EndDialog(IDOK);
}

// Gives the direction that was run, or -1 when the dialog was cancelled.
int RunImageInteraction(CWnd* pParent, const ChartObjectRefs& objects, ImportedChartObjects& imported) {
    CDrawTransDlg dlg(pParent);
    if (dlg.DoModal() != IDOK) return -1;
    // A file that cannot be opened does nothing, as the command reports nothing.
    if (dlg.m_nChoice == CDrawTransDlg::kImport)
        ImportChartObjectsDxf(dlg.m_strPath, imported);
    else
        ExportChartObjectsDxf(dlg.m_strPath, objects);
    return dlg.m_nChoice;
}
