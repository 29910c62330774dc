/*
 * Edits the colours, font, ranges and alarm limits of the yaw indicator. The file's values are
 * read into the members before the controls are filled, the selection handlers keep the members
 * current, and OK validates the fields, reads all controls once more and writes the section. The
 * members outlive the window, which lets the caller copy them after DoModal returns.
 */
#include "LeeWaySetDlg.h"

#include "BrelmontAppBase.h"
#include "LeewaySettings.h"
#include "resource.h"

#include <cstdlib>

namespace {

// Returns -1 when nothing is selected; ReadControls therefore tests the selection before it takes
// the number.
int SelectedNumber(CComboBox& combo) {
    const int index = combo.GetCurSel();
    if (index < 0) return -1;
    CString text;
    combo.GetLBText(index, text);
    return std::atoi(text);
}

// Selects the first entry that begins with the number; none when no entry does.
void SelectNumber(CComboBox& combo, int value) {
    CString text;
    text.Format("%d", value);
    // FindString answers -1 when nothing matches, and SetCurSel(-1) clears the selection.
    // ReadControls then leaves the member alone, so a value that is not offered survives an OK.
    combo.SetCurSel(combo.FindString(-1, text));
}

}  // namespace

BEGIN_MESSAGE_MAP(CLeeWaySetDlg, CDialog)
    ON_BN_CLICKED(IDOK, &CLeeWaySetDlg::OnOkClicked)
    ON_CBN_SELCHANGE(IDC_LEEWAY_SIZE, &CLeeWaySetDlg::OnSelSize)
    ON_CBN_SELCHANGE(IDC_LEEWAY_MAX, &CLeeWaySetDlg::OnSelMax)
    ON_CBN_SELCHANGE(IDC_LEEWAY_MAXCUR, &CLeeWaySetDlg::OnSelMaxCur)
    ON_CBN_SELCHANGE(IDC_LEEWAY_FACE, &CLeeWaySetDlg::OnSelFace)
    ON_BN_CLICKED(IDC_LEEWAY_BACK, &CLeeWaySetDlg::OnPickBack)
    ON_BN_CLICKED(IDC_LEEWAY_FRONT, &CLeeWaySetDlg::OnPickFront)
    ON_BN_CLICKED(IDC_LEEWAY_LEFT, &CLeeWaySetDlg::OnPickLeft)
    ON_BN_CLICKED(IDC_LEEWAY_RIGHT, &CLeeWaySetDlg::OnPickRight)
    ON_BN_CLICKED(IDC_LEEWAY_FONTCOLOR, &CLeeWaySetDlg::OnPickFont)
END_MESSAGE_MAP()

CLeeWaySetDlg::CLeeWaySetDlg(CWnd* pParent) : CDialog(IDD_LEEWAY_SET, pParent) {}

// Each range check directly follows the exchange of its own field, because MFC returns the focus
// to the control exchanged last when a check fails. A failed check makes UpdateData return FALSE.
// The face list is not attached here but in OnInitDialog.
void CLeeWaySetDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LEEWAY_BACK, m_btnBack);
    DDX_Control(pDX, IDC_LEEWAY_FRONT, m_btnFront);
    DDX_Control(pDX, IDC_LEEWAY_LEFT, m_btnLeft);
    DDX_Control(pDX, IDC_LEEWAY_RIGHT, m_btnRight);
    DDX_Control(pDX, IDC_LEEWAY_FONTCOLOR, m_btnFont);
    DDX_Control(pDX, IDC_LEEWAY_SIZE, m_cbSize);
    DDX_Control(pDX, IDC_LEEWAY_MAX, m_cbMax);
    DDX_Control(pDX, IDC_LEEWAY_MAXCUR, m_cbMaxCur);
    DDX_Text(pDX, IDC_LEEWAY_WARNING, m_strWarning);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strWarning), 0.0, 32000.0);
    DDX_Text(pDX, IDC_LEEWAY_WARNINGCUR, m_strWarningCur);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strWarningCur), 0.0, 360.0);
}

BOOL CLeeWaySetDlg::OnInitDialog() {
    // Has to come before the base call, which runs DoDataExchange and copies the two alarm texts
    // into their edit fields. Loaded later, the file's limits would not appear there.
    LoadLeewaySettings(theApp.m_strIniFile);
    CDialog::OnInitDialog();
    // Offers 14, 16 and so on up to 24. A stored size of 15 matches no entry and leaves the box
    // without a selection.
    for (int size = 14; size <= 24; size += 2) {
        CString text;
        text.Format("%d", size);
        m_cbSize.AddString(text);
    }
    // SelectNumber searches by prefix from the top, so a shorter number must precede the longer
    // ones that begin with it: 100 before 1000, 200 before 2000.
    for (const char* range : {"100", "200", "500", "1000", "2000", "4000", "8000", "16000", "32000"})
        m_cbMax.AddString(range);
    for (int degrees = 10; degrees <= 360; degrees += 10) {
        CString text;
        text.Format("%d", degrees);
        m_cbMaxCur.AddString(text);
    }
    SelectNumber(m_cbSize, m_nFontSize);
    SelectNumber(m_cbMax, m_nMax);
    SelectNumber(m_cbMaxCur, m_nMaxCur);
    m_btnBack.SetColor(m_clrBack);
    m_btnFront.SetColor(m_clrFront);
    m_btnLeft.SetColor(m_clrLeft);
    m_btnRight.SetColor(m_clrRight);
    m_btnFont.SetColor(m_clrFont);
    // The base call must have created the controls before the face list can be attached, and the
    // list is filled before the stored face can be selected in it.
    m_cbFace.SubclassDlgItem(IDC_LEEWAY_FACE, this);
    m_cbFace.Initialize();
    m_cbFace.SelectFace(m_strFace);
    return TRUE;
}

// When the section cannot be read, the members keep what the caller or the class defaults put
// there. The limits stay text, as the edit fields need them.
void CLeeWaySetDlg::LoadLeewaySettings(CString iniPath) {
    LeewaySettings s;
    if (!ReadLeewaySection(iniPath, s)) return;
    m_clrBack = s.clrBack;
    m_clrFront = s.clrFront;
    m_clrLeft = s.clrLeft;
    m_clrRight = s.clrRight;
    m_clrFont = s.clrFont;
    m_nFontSize = s.nFontSize;
    m_strFace = s.strFace;
    m_nMax = s.nMax;
    m_strWarning = s.strWarning;
    m_nMaxCur = s.nMaxCur;
    m_strWarningCur = s.strWarningCur;
}

void CLeeWaySetDlg::ReadControls() {
    // The result is not tested here; OnOkClicked has already turned invalid fields away. The
    // controls must still exist, so this cannot run after the dialog has closed.
    UpdateData(TRUE);
    m_clrBack = m_btnBack.GetColor();
    m_clrFront = m_btnFront.GetColor();
    m_clrLeft = m_btnLeft.GetColor();
    m_clrRight = m_btnRight.GetColor();
    m_clrFont = m_btnFont.GetColor();
    // Combos keep the loaded value while nothing is selected in them.
    if (m_cbSize.GetCurSel() >= 0) m_nFontSize = SelectedNumber(m_cbSize);
    if (m_cbMax.GetCurSel() >= 0) m_nMax = SelectedNumber(m_cbMax);
    if (m_cbMaxCur.GetCurSel() >= 0) m_nMaxCur = SelectedNumber(m_cbMaxCur);
    const int face = m_cbFace.GetCurSel();
    if (face >= 0) m_cbFace.GetLBText(face, m_strFace);
}

// Fills a complete LeewaySettings from the members, so a setting added to that type must be copied
// here and in LoadLeewaySettings alike.
void CLeeWaySetDlg::SaveLeewaySettings(CString iniPath) {
    ReadControls();
    LeewaySettings s;
    s.clrBack = m_clrBack;
    s.clrFront = m_clrFront;
    s.clrLeft = m_clrLeft;
    s.clrRight = m_clrRight;
    s.clrFont = m_clrFont;
    s.nFontSize = m_nFontSize;
    s.strFace = m_strFace;
    s.nMax = m_nMax;
    s.strWarning = m_strWarning;
    s.nMaxCur = m_nMaxCur;
    s.strWarningCur = m_strWarningCur;
    WriteLeewaySection(iniPath, s);
}

// The file is written before CDialog::OnOK ends the dialog, while the controls can still be read.
void CLeeWaySetDlg::OnOkClicked() {
    if (!UpdateData(TRUE)) return;  // a refused field keeps the dialog open
    SaveLeewaySettings(theApp.m_strIniFile);
    CDialog::OnOK();
}

// These handlers keep the members in step while the dialog is open. Saving does not depend on
// them, since ReadControls fetches every value again.
void CLeeWaySetDlg::OnSelSize() { m_nFontSize = SelectedNumber(m_cbSize); }
void CLeeWaySetDlg::OnSelMax() { m_nMax = SelectedNumber(m_cbMax); }
void CLeeWaySetDlg::OnSelMaxCur() { m_nMaxCur = SelectedNumber(m_cbMaxCur); }
void CLeeWaySetDlg::OnSelFace() {
    const int face = m_cbFace.GetCurSel();
    if (face >= 0) m_cbFace.GetLBText(face, m_strFace);
}
void CLeeWaySetDlg::OnPickBack() { m_clrBack = m_btnBack.GetColor(); }
void CLeeWaySetDlg::OnPickFront() { m_clrFront = m_btnFront.GetColor(); }
void CLeeWaySetDlg::OnPickLeft() { m_clrLeft = m_btnLeft.GetColor(); }
void CLeeWaySetDlg::OnPickRight() { m_clrRight = m_btnRight.GetColor(); }
void CLeeWaySetDlg::OnPickFont() { m_clrFont = m_btnFont.GetColor(); }
