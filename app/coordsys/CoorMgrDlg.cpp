/*
 * Keeps the named parameter sets in memory while they are edited: the array is read from the datum
 * file when the dialog opens and written back by Save or after a Yes to the save question. New,
 * Edit and Import build a set in a local variable and put it into the array only when the user has
 * finished, then refill the list box and set m_bModified. The list box shows the array backwards,
 * so a selection is turned into a set by its name through FindParam. Selecting a set copies it to
 * m_SelParam, which Reuse leaves behind together with m_bReuse.
 */
#include "CoorMgrDlg.h"

#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "CoorMgrFirstPage.h"
#include "CoorMgrLastPage.h"
#include "DialogCheckIds.h"
#include "ParamImport.h"
#include "ParamImportDlg.h"
#include "ParamSummary.h"
#include "TaskConvPage.h"
#include "TaskElevPage.h"
#include "TaskLocalPage.h"
#include "TaskProjPage.h"

#include <cstring>

namespace {

const char* const kHelpText =
    "坐标管理并套用\r\n"
    "增加：增加新的坐标参数，注意参数名称不要重复；\r\n"
    "删除：删除已有的坐标参数；\r\n"
    "编辑：编辑已有的坐标参数；\r\n"
    "保存：当对坐标参数进行修改时，保存参数以便下次使用\r\n"
    "套用：选择并套用已有的坐标参数，这时系统参数设置将采用所选的参数\r\n"
    "帮助：对操作的简单说明。\r\n";

}  // namespace

BEGIN_MESSAGE_MAP(CCoorMgrDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_PARAM_LIST, &CCoorMgrDlg::OnSelChangeParam)
    ON_BN_CLICKED(IDC_PARAM_ADD, &CCoorMgrDlg::OnAddParam)
    ON_COMMAND(ID_PARAM_NEW, &CCoorMgrDlg::OnNewParam)
    ON_COMMAND(ID_PARAM_IMPORT, &CCoorMgrDlg::OnImportParam)
    ON_BN_CLICKED(IDC_PARAM_EDIT, &CCoorMgrDlg::OnEditParam)
    ON_BN_CLICKED(IDC_PARAM_DELETE, &CCoorMgrDlg::OnDeleteParam)
    ON_BN_CLICKED(IDC_PARAM_SAVE, &CCoorMgrDlg::OnSaveParams)
    ON_BN_CLICKED(IDC_PARAM_REUSE, &CCoorMgrDlg::OnReuse)
    ON_BN_CLICKED(IDC_PARAM_HELP, &CCoorMgrDlg::OnHelp)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CCoorMgrDlg::CCoorMgrDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CCoorMgrDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PARAM_LIST, m_List);
}

BOOL CCoorMgrDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches m_List to its control; filling the list
    // before it would work on a control that is not there yet.
    CDialog::OnInitDialog();
    LoadParams();
    FillParamList();
    return TRUE;
}

void CCoorMgrDlg::LoadParams() { ReadDatumFile(theApp.m_strDatumFile, m_Params); }

void CCoorMgrDlg::SaveParams() { WriteDatumFile(theApp.m_strDatumFile, m_Params); }

void CCoorMgrDlg::FillParamList() {
    m_List.ResetContent();
    // The newest set at the top.
    for (INT_PTR i = m_Params.GetSize() - 1; i >= 0; --i) m_List.AddString(m_Params[i].m_szName);
}

int CCoorMgrDlg::FindParam(const CString& name, CDatumParam& out) const {
    for (INT_PTR i = 0; i < m_Params.GetSize(); ++i) {
        if (std::strcmp(name, m_Params[i].m_szName) == 0) {
            out = m_Params[i];
            return static_cast<int>(i);
        }
    }
    // The out set has not been touched when the search ends here, so callers test the index before
    // they use it.
    return -1;
}

void CCoorMgrDlg::OnSelChangeParam() {
    const int sel = m_List.GetCurSel();
    // GetCurSel gives -1 when nothing is selected; the last summary and m_SelParam then stay as
    // they are.
    if (sel < 0) return;
    CString name;
    m_List.GetText(sel, name);
    CDatumParam found;
    if (FindParam(name, found) < 0) return;
    m_SelParam = found;
    SetDlgItemText(IDC_PARAM_INFO, FormatParamSummary(m_SelParam, SummaryVariant::Manager, theApp.m_nLanguage));
}

void CCoorMgrDlg::OnAddParam() {
    // The choice in the popup comes back to this dialog as a command, which the message map sends
    // to OnNewParam or OnImportParam.
    CMenu menu;
    if (!menu.LoadMenu(IDR_CONTEXT_MENUS)) return;
    CMenu* popup = menu.GetSubMenu(kTemplatePopup);
    if (!popup) return;
    CRect rect;
    if (CWnd* add = GetDlgItem(IDC_PARAM_ADD)) add->GetWindowRect(&rect);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rect.left, rect.top, this);
}

// All six pages write straight into the same working set, so a cancelled wizard may leave it half
// changed. Callers therefore pass a copy and drop it when this returns false.
bool CCoorMgrDlg::RunWizard(CDatumParam& working) {
    CCoorMgrFirstPage first;
    CTaskProjPage proj;
    CTaskConvPage conv;
    CTaskLocalPage local;
    CTaskElevPage elev;
    CCoorMgrLastPage last;
    first.m_pParam = proj.m_pParam = conv.m_pParam = local.m_pParam = elev.m_pParam = last.m_pParam = &working;
    CString caption;
    caption.LoadString(IDS_COORD_PARAM_WIZARD);
    CPropertySheet sheet(caption);
    // The sheet keeps pointers to the pages, which must live until DoModal returns. The order of
    // these calls is the order in which the wizard shows them.
    sheet.AddPage(&first);
    sheet.AddPage(&proj);
    sheet.AddPage(&conv);
    sheet.AddPage(&local);
    sheet.AddPage(&elev);
    sheet.AddPage(&last);
    sheet.SetWizardMode();
    return sheet.DoModal() == ID_WIZFINISH;
}

void CCoorMgrDlg::OnNewParam() {
    CDatumParam working;
    if (!RunWizard(working)) return;
    m_Params.Add(working);
    FillParamList();
    m_bModified = 1;
}

void CCoorMgrDlg::OnEditParam() {
    const int sel = m_List.GetCurSel();
    if (sel < 0) {
        MessageBoxById(m_hWnd, IDS_SELECT_PARAM_TO_EDIT, MB_OK);
        return;
    }
    CString name;
    m_List.GetText(sel, name);
    CDatumParam working;
    const int index = FindParam(name, working);
    if (index < 0) return;
    if (!RunWizard(working)) return;
    // The finished copy takes the place of the old set at the same index, so an edit that changes
    // the name keeps the position in the list.
    m_Params[index] = working;
    FillParamList();
    m_bModified = 1;
}

void CCoorMgrDlg::OnImportParam() {
    CParamImportDlg dlg;
    if (dlg.DoModal() != IDOK) return;
    CDatumParam set;
    if (dlg.m_nOperation == 0) {
        set = ParamFromProject(dlg.m_strName);
    } else {
        // A new set needs a source: without a file name nothing is added and the modified flag
        // stays as it was.
        if (dlg.m_strFile.IsEmpty()) return;
        SetParamName(set, dlg.m_strName);
        ImportResultFile(dlg.m_strFile, set);
    }
    m_Params.Add(set);
    FillParamList();
    m_bModified = 1;
}

void CCoorMgrDlg::OnDeleteParam() {
    const int sel = m_List.GetCurSel();
    if (sel < 0) {
        MessageBoxById(m_hWnd, IDS_SELECT_PARAM_TO_DELETE, MB_OK);
        return;
    }
    CString name;
    m_List.GetText(sel, name);
    CDatumParam found;
    const int index = FindParam(name, found);
    if (index < 0) return;
    if (MessageBoxById(m_hWnd, IDS_CONFIRM_DELETE_PARAM, MB_YESNO) != IDYES) return;
    // The index was found in the array, not taken from the list box, whose order is the reverse:
    // with three sets, list row 0 is array index 2.
    m_Params.RemoveAt(index);
    m_bModified = 1;
    FillParamList();
}

void CCoorMgrDlg::OnSaveParams() {
    SaveParams();
    m_bModified = 0;
}

void CCoorMgrDlg::OnReuse() {
    if (m_Params.GetSize() == 0) return;
    if (m_List.GetCurSel() < 0) {
        MessageBoxById(m_hWnd, IDS_SELECT_PARAM_TO_USE, MB_OK);
        return;
    }
    // Reuse and OK both end the dialog with IDOK; this flag is what tells them apart, and OnOK
    // sets it back to 0.
    m_bReuse = 1;
    EndDialog(IDOK);
}

// The help takes the place of the summary in the same box until a set is selected again.
void CCoorMgrDlg::OnHelp() { SetDlgItemText(IDC_PARAM_INFO, kHelpText); }

void CCoorMgrDlg::AskToSave() {
    // There is no cancel here: after No the dialog still closes and the changes made since the
    // last save are dropped.
    if (m_bModified == 1 && MessageBoxById(m_hWnd, IDS_FILE_MODIFIED_SAVE, MB_YESNO) == IDYES) OnSaveParams();
}

void CCoorMgrDlg::OnOK() {
    AskToSave();
    m_bReuse = 0;
    EndDialog(IDOK);
}

void CCoorMgrDlg::OnClose() {
    AskToSave();
    CDialog::OnClose();
}
