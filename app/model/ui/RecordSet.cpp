/*
 * Holds the rule for recording fixes in three globals and edits them in a dialog. The constructor
 * copies the globals into members; OnOK validates the input, writes it back and stores it in the
 * ini file.
 */
#include "RecordSet.h"

#include "BrelmontAppBase.h"
#include "resource.h"

int g_nRecType = 0;
int g_nRecTime = 1;
double g_dRecDis = 5.0;

CRecordSet::CRecordSet(CWnd* pParent) : CDialog(IDD_RECORD_SET, pParent) {
    m_nRecType = g_nRecType;
    m_nRecTime = static_cast<UINT>(g_nRecTime);
    // The dialog edits whole metres: 7.5 shows as 7.
    m_nRecDis = static_cast<UINT>(g_dRecDis);
}

void CRecordSet::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_REC_BYTIME, m_nRecType);
    // A rule of 0 seconds or metres is no rule: at least one of each.
    DDX_Text(pDX, IDC_REC_TIME, m_nRecTime);
    DDV_MinMaxUInt(pDX, m_nRecTime, 1, 86400);
    DDX_Text(pDX, IDC_REC_DIS, m_nRecDis);
    DDV_MinMaxUInt(pDX, m_nRecDis, 1, 100000);
}

void CRecordSet::OnOK() {
    // A value out of range keeps the dialog open with the globals unchanged.
    if (!UpdateData(TRUE)) return;
    g_nRecType = m_nRecType;
    g_nRecTime = static_cast<int>(m_nRecTime);
    g_dRecDis = static_cast<double>(m_nRecDis);
    const CString& ini = theApp.m_strIniFile;
    // Without an existing ini file the rule lasts for this run.
    if (PathFileExists(ini)) {
        CString text;
        text.Format("%d", g_nRecType);
        WritePrivateProfileString("Record Setting", "Rec Type", text, ini);
        text.Format("%d", g_nRecTime);
        WritePrivateProfileString("Record Setting", "Rec Time", text, ini);
        text.Format("%.2f", g_dRecDis);
        WritePrivateProfileString("Record Setting", "Rec Dis", text, ini);
    }
    EndDialog(IDOK);
}
