/*
 * Lets the user pick a ship file or the built-in hull. The list holds file titles only;
 * SelectedPath rebuilds the full path from the selected one, and ShowPath passes m_strPath to both
 * the label and the preview, so it must follow every change of that member. OK stores just the
 * built-in choice in the settings file, while the path stays in the member.
 */
#include "SelShipDlg.h"

#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "DiyShipDlg.h"
#include "Files.h"
#include "resource.h"

CSelShipDlg::CSelShipDlg(CWnd* pParent) : CDialog(IDD_SEL_SHIP, pParent) {}

BEGIN_MESSAGE_MAP(CSelShipDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_SHIP_LIST, &CSelShipDlg::OnSelChangeList)
    ON_LBN_DBLCLK(IDC_SHIP_LIST, &CSelShipDlg::OnDblClkList)
    ON_BN_CLICKED(IDC_SHIP_EDIT, &CSelShipDlg::OnEdit)
    ON_BN_CLICKED(IDC_SHIP_DEFAULT, &CSelShipDlg::OnUseDefault)
END_MESSAGE_MAP()

void CSelShipDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SHIP_PREVIEW, m_Preview);
    DDX_Check(pDX, IDC_SHIP_DEFAULT, m_bUseDefault);
}

BOOL CSelShipDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_strFolder = GetProgramDir() + "Boat/";
    SetCurrentDirectory(m_strFolder);
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SHIP_LIST))) {
        CFileFind finder;
        BOOL more = finder.FindFile(m_strFolder + "*.shp");
        while (more) {
            // FindFile only starts the search; this call loads the current match and tells whether
            // another follows. The last file therefore arrives with FALSE and must still be added.
            more = finder.FindNextFile();
            if (finder.IsDots() || finder.IsDirectory()) continue;
            list->AddString(finder.GetFileTitle());
        }
        finder.Close();
    }
    // Previewed at the start without selecting a row, so OnOK still asks for a choice unless the
    // built-in hull is on.
    m_strPath = m_strFolder + "300.shp";
    ShowPath();
    return TRUE;
}

CString CSelShipDlg::SelectedPath() const {
    CString title;
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SHIP_LIST))) {
        const int sel = list->GetCurSel();
        if (sel >= 0) list->GetText(sel, title);
    }
    return m_strFolder + title + ".shp";
}

void CSelShipDlg::ShowPath() {
    // Shown with the desktop's separators (the program joins its paths with backslashes).
    const CString shown = platform::NativePath(m_strPath).c_str();
    SetDlgItemText(IDC_SHIP_LABEL, (theApp.m_nLanguage == 1 ? CString("Vessel:") : CString("选择船形:")) + shown);
    m_Preview.m_strPath = m_strPath;
    if (m_Preview.GetSafeHwnd()) m_Preview.Invalidate(TRUE);
}

void CSelShipDlg::OnSelChangeList() {
    m_strPath = SelectedPath();
    ShowPath();
}

void CSelShipDlg::OnDblClkList() { OnEdit(); }

void CSelShipDlg::OnEdit() {
    CDiyShipDlg dlg;
    dlg.m_strPath = SelectedPath();
    dlg.DoModal();
    if (m_Preview.GetSafeHwnd()) m_Preview.Invalidate(TRUE);  // the file may have changed
}

void CSelShipDlg::OnUseDefault() { m_bUseDefault = !m_bUseDefault; }

void CSelShipDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SHIP_LIST));
    // A ship file counts only when a row is selected; otherwise the dialog stays open.
    if (!m_bUseDefault && (!list || list->GetCurSel() < 0)) {
        AfxMessageBox("请选择适合船形！", MB_OK);
        return;
    }
    // Writing a profile string would create a missing file, so the setting is stored only where
    // the file already exists.
    if (PathFileExists(theApp.m_strIniFile)) {
        CString value;
        value.Format("%d", m_bUseDefault);
        WritePrivateProfileString("Ship Setting", "DShip", value, theApp.m_strIniFile);
    }
    EndDialog(IDOK);
}
