/*
 * Restores the last library path, object type and point range from the ini file, lets the user
 * change them and writes them back on OK. The section and the sPath key are the ones the library
 * editing dialog uses, so both dialogs share the remembered path. The loaded points stay in
 * m_Points for the caller.
 */
#include "CoorDrawDlg.h"

#include "BrelmontAppBase.h"
#include "CoordSysUi.h"

#include <climits>

namespace {
const char* const kSection = "Coordinate Lib";
}

BEGIN_MESSAGE_MAP(CCoorDrawDlg, CDialog)
    ON_BN_CLICKED(IDC_CHOOSE_FILE, &CCoorDrawDlg::OnChooseFile)
    ON_BN_CLICKED(IDC_TYPE_LINE, &CCoorDrawDlg::OnType)
    ON_BN_CLICKED(IDC_TYPE_POINT, &CCoorDrawDlg::OnType)
    ON_BN_CLICKED(IDC_TYPE_LABEL, &CCoorDrawDlg::OnType)
END_MESSAGE_MAP()

CCoorDrawDlg::CCoorDrawDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CCoorDrawDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_TYPE_LINE, m_nType);
    // Point numbers of the library counted from 1; an end past the last point stops at it.
    DDX_Text(pDX, IDC_START, m_nStart);
    // With 120 points loaded the start must lie in 1 to 120; with none loaded there is no count to
    // test against, so every positive start passes.
    DDV_MinMaxInt(pDX, m_nStart, 1, m_nPoints > 0 ? m_nPoints : INT_MAX);
    DDX_Text(pDX, IDC_END, m_nEnd);
    // The lower bound is the start just read, so the start must be exchanged first: 5 to 5 passes,
    // 5 to 4 is refused.
    DDV_MinMaxInt(pDX, m_nEnd, m_nStart, INT_MAX);
}

BOOL CCoorDrawDlg::LoadLibraryFile(const CString& path) {
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead, &error)) {
        ReportFileError(error);
        return FALSE;
    }
    // Declared after the file, the archive is destroyed before it, while the file is still open.
    CArchive ar(&file, CArchive::load);
    try {
        LoadLibUnits(ar, m_Points, m_nPoints);
    } catch (const CArchiveException& e) {
        ReportFileError(e);
    } catch (const CFileException& e) {
        ReportFileError(e);
    }
    return TRUE;
}

void CCoorDrawDlg::ShowFileInfo() {
    if (m_strLibPath.IsEmpty()) return;
    SetDlgItemText(IDC_FILE_NAME, "文件名：" + m_strLibPath);
    CString count;
    count.Format("最大点: %d", m_nPoints);
    SetDlgItemText(IDC_POINT_COUNT, count);
}

void CCoorDrawDlg::ShowMethodNote() {
    static const char* const notes[] = {
        "说明：将起点至终点的各点连成折线，折点必须按顺序存放.",
        "说明：在起点至终点的各点都做测量点符号.",
        "说明：在起点至终点的各点都写上标注字，文本取自坐标库中“说明”项.",
    };
    // The notes stand in the order of the radio buttons. The range test is needed because the type
    // may come straight from the ini file, or be -1 when no button is checked.
    if (m_nType >= 0 && m_nType <= 2) SetDlgItemText(IDC_METHOD_NOTE, notes[m_nType]);
}

BOOL CCoorDrawDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const CString& ini = theApp.m_strIniFile;
    char path[MAX_PATH] = {};
    GetPrivateProfileString(kSection, "sPath", "", path, sizeof path, ini);
    m_strLibPath = path;
    m_nType = static_cast<int>(GetPrivateProfileInt(kSection, "Type", 0, ini));
    m_nStart = static_cast<int>(GetPrivateProfileInt(kSection, "Start", 1, ini));
    m_nEnd = static_cast<int>(GetPrivateProfileInt(kSection, "End", 2, ini));
    if (!m_strLibPath.IsEmpty() && PathFileExists(m_strLibPath)) LoadLibraryFile(m_strLibPath);
    ShowFileInfo();
    ShowMethodNote();
    // The base class has already filled the controls with the members' earlier values, so the
    // restored ones need a second transfer.
    UpdateData(FALSE);
    return TRUE;
}

void CCoorDrawDlg::OnType() {
    // The radio group is exchanged before the two numbers, so m_nType is up to date even when a
    // number is refused.
    UpdateData(TRUE);
    ShowMethodNote();
}

void CCoorDrawDlg::OnChooseFile() {
    CFileDialog dlg(TRUE, "klb", "Tarvel Lib", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "KLB Files(*.klb)|*.klb|All Files(*.*)|*.*||");
    dlg.m_ofn.lpstrTitle = theApp.m_nLanguage == 1 ? "Open" : "打开";
    if (dlg.DoModal() != IDOK) return;
    m_strLibPath = dlg.GetPathName();
    if (LoadLibraryFile(m_strLibPath)) ShowFileInfo();
}

void CCoorDrawDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    const CString& ini = theApp.m_strIniFile;
    // Writing a profile string would create a missing ini file, so the settings are kept only
    // where one exists.
    if (PathFileExists(ini)) {
        CString number;
        WritePrivateProfileString(kSection, "sPath", m_strLibPath, ini);
        number.Format("%d", m_nType);
        WritePrivateProfileString(kSection, "Type", number, ini);
        number.Format("%d", m_nStart);
        WritePrivateProfileString(kSection, "Start", number, ini);
        number.Format("%d", m_nEnd);
        WritePrivateProfileString(kSection, "End", number, ini);
    }
    EndDialog(IDOK);
}
