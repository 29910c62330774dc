/*
 * Collects the name of a new parameter set and where it comes from; the import itself is left to
 * whoever opened the dialog, which reads the members after IDOK. The operation radio buttons
 * decide whether the file controls are enabled and whether OK asks for a file.
 */
#include "ParamImportDlg.h"

#include "BrelmontAppBase.h"

BEGIN_MESSAGE_MAP(CParamImportDlg, CDialog)
    ON_BN_CLICKED(IDC_OPERATION_EXPORT, &CParamImportDlg::OnOperation)
    ON_BN_CLICKED(IDC_OPERATION_IMPORT, &CParamImportDlg::OnOperation)
    ON_BN_CLICKED(IDC_IMPORT_BROWSE, &CParamImportDlg::OnBrowse)
END_MESSAGE_MAP()

CParamImportDlg::CParamImportDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CParamImportDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The radio group is read as an index from its first button: 0 for the first, 1 for the
    // second.
    DDX_Radio(pDX, IDC_OPERATION_EXPORT, m_nOperation);
    DDX_Text(pDX, IDC_IMPORT_NAME, m_strName);
    DDX_Control(pDX, IDC_IMPORT_FORMAT, m_FormatCombo);
    DDX_Text(pDX, IDC_IMPORT_FILE, m_strFile);
}

void CParamImportDlg::EnableByOperation() {
    const BOOL fromFile = m_nOperation == 1 ? TRUE : FALSE;
    for (int id : {IDC_IMPORT_FILE, IDC_IMPORT_FORMAT, IDC_IMPORT_BROWSE})
        if (CWnd* item = GetDlgItem(id)) item->EnableWindow(fromFile);
}

BOOL CParamImportDlg::OnInitDialog() {
    // Set before the base call, whose data exchange puts it into the radio buttons; the combo box
    // can be used only after that call has attached it.
    m_nOperation = 0;
    CDialog::OnInitDialog();
    m_FormatCombo.SetCurSel(0);
    EnableByOperation();
    return TRUE;
}

void CParamImportDlg::OnOperation() {
    UpdateData(TRUE);
    EnableByOperation();
}

void CParamImportDlg::OnBrowse() {
    // Takes in the name typed so far, which the UpdateData(FALSE) below would otherwise overwrite
    // with its old value.
    UpdateData(TRUE);
    CFileDialog dlg(TRUE, "rpt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(12));
    if (dlg.DoModal() == IDOK) {
        m_strFile = dlg.GetPathName();
        UpdateData(FALSE);
    }
}

void CParamImportDlg::OnOK() {
    UpdateData(TRUE);
    const bool english = theApp.m_nLanguage == 1;
    if (m_strName.IsEmpty()) {
        AfxMessageBox(english ? "Name Is Empty!" : "名称不能为空");
        return;
    }
    // The file is needed for operation 1 only; the name checked above is needed for both.
    if (m_nOperation == 1 && m_strFile.IsEmpty()) {
        AfxMessageBox(english ? "Please Select File!" : "请选择要导入的文件");
        return;
    }
    EndDialog(IDOK);
}
