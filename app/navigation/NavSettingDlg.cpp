/*
 * Sets up a navigation target, taken from a list of survey points or typed in, together with
 * radii, colours and line styles. OnInitDialog fills the controls from members the caller has set.
 * Choosing a point writes its coordinates into the same X and Y fields that a typed target uses,
 * so saving treats both alike. OnOkClicked validates the fields, insists on a selected point
 * unless the custom flag is on, saves, and only then closes.
 */
#include "NavSettingDlg.h"

#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "FieldLimits.h"
#include "PlaneGeometry.h"
#include "resource.h"

#include <cstdlib>

namespace {

constexpr const char* kSection = "Nav Setting";

// The cast makes the argument match %d, as a long long would not. Colours are stored as plain
// decimals: RGB(0, 0, 255) is written as 16711680.
void WriteNumber(const CString& ini, const char* key, long long value) {
    CString text;
    text.Format("%d", static_cast<int>(value));
    WritePrivateProfileString(kSection, key, text, ini);
}

}  // namespace

// Language 0 gives the Chinese names, any other value the English ones. The tables are static, so
// the caller must not free them and must keep its index within 0 to 4. Both must keep the same
// order, because the index is what gets saved.
const char* const* NavLineStyleNames(int language) {
    static const char* const kChinese[] = {"实线", "虚线", "点线", "点划线", "双点划线"};
    static const char* const kEnglish[] = {"real line", "broken line", "piont line", "dashdotted", "double dashdotted"};
    return language == 0 ? kChinese : kEnglish;
}

BEGIN_MESSAGE_MAP(CNavSettingDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_NAV_POINTNO, &CNavSettingDlg::OnSelectPoint)
    ON_BN_CLICKED(IDC_NAV_NEAREST, &CNavSettingDlg::OnNearestPoint)
    ON_BN_CLICKED(IDC_NAV_CUSTOM, &CNavSettingDlg::OnCustom)
    ON_BN_CLICKED(IDC_NAV_SHOWLINE, &CNavSettingDlg::OnShowLine)
    ON_BN_CLICKED(IDC_NAV_SHOWINFO, &CNavSettingDlg::OnShowInfo)
    ON_BN_CLICKED(IDC_NAV_PREVALWAYS, &CNavSettingDlg::OnPrevAlways)
    ON_BN_CLICKED(IDC_NAV_ALERTALWAYS, &CNavSettingDlg::OnAlertAlways)
    ON_BN_CLICKED(IDC_NAV_PREVCOLOR, &CNavSettingDlg::OnPickColor)
    ON_BN_CLICKED(IDC_NAV_ALERTCOLOR, &CNavSettingDlg::OnPickColor)
    ON_BN_CLICKED(IDC_NAV_LINECOLOR, &CNavSettingDlg::OnPickColor)
    ON_CBN_SELCHANGE(IDC_NAV_PREVSTYLE, &CNavSettingDlg::OnSelStyle)
    ON_CBN_SELCHANGE(IDC_NAV_ALERTSTYLE, &CNavSettingDlg::OnSelStyle)
    ON_CBN_SELCHANGE(IDC_NAV_LINESTYLE, &CNavSettingDlg::OnSelStyle)
    ON_BN_CLICKED(IDOK, &CNavSettingDlg::OnOkClicked)
END_MESSAGE_MAP()

CNavSettingDlg::CNavSettingDlg(CWnd* pParent) : CDialog(IDD_NAV_SETTING, pParent) {}

// Each range check must directly follow the DDX_Text of its field, because a refusal returns the
// focus to the control exchanged last. A refusal also ends the exchange, so the fields after it
// are not read and UpdateData returns FALSE.
void CNavSettingDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NAV_POINTLIST, m_listPoints);
    DDX_Control(pDX, IDC_NAV_POINTNO, m_cbPointNo);
    DDX_Control(pDX, IDC_NAV_PREVSTYLE, m_cbPrevStyle);
    DDX_Control(pDX, IDC_NAV_ALERTSTYLE, m_cbAlertStyle);
    DDX_Control(pDX, IDC_NAV_LINESTYLE, m_cbLineStyle);
    DDX_Control(pDX, IDC_NAV_PREVCOLOR, m_btnPrevColor);
    DDX_Control(pDX, IDC_NAV_ALERTCOLOR, m_btnAlertColor);
    DDX_Control(pDX, IDC_NAV_LINECOLOR, m_btnLineColor);
    DDX_Check(pDX, IDC_NAV_CUSTOM, m_bCustom);
    DDX_Check(pDX, IDC_NAV_SHOWLINE, m_bShowLine);
    DDX_Check(pDX, IDC_NAV_SHOWINFO, m_bShowInfo);
    DDX_Check(pDX, IDC_NAV_PREVALWAYS, m_bPrevAlways);
    DDX_Check(pDX, IDC_NAV_ALERTALWAYS, m_bAlertAlways);
    // A typed target only counts while the custom point is chosen.
    DDX_Text(pDX, IDC_NAV_X, m_strX);
    if (m_bCustom) DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strX), -kGridNorthLimit, kGridNorthLimit);
    DDX_Text(pDX, IDC_NAV_Y, m_strY);
    // X is held to the north limit and Y to the east limit, so the two bounds must not be swapped.
    if (m_bCustom) DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strY), -kGridEastLimit, kGridEastLimit);
    DDX_Text(pDX, IDC_NAV_PREVVALUE, m_strPrevValue);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strPrevValue), 0.0, 1e6);
    DDX_Text(pDX, IDC_NAV_ALERTVALUE, m_strAlertValue);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strAlertValue), 0.0, 1e6);
}

BOOL CNavSettingDlg::OnInitDialog() {
    // This call runs DoDataExchange, which binds the list, combo boxes and colour buttons to their
    // windows; they can't be filled before it.
    CDialog::OnInitDialog();
    const bool english = theApp.m_nLanguage != 0;
    m_listPoints.SetExtendedStyle(m_listPoints.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_listPoints.InsertColumn(0, english ? "Point Num" : "点号", LVCFMT_LEFT, 36);
    m_listPoints.InsertColumn(1, english ? "X" : "X坐标", LVCFMT_LEFT, 80);
    m_listPoints.InsertColumn(2, english ? "Y" : "Y坐标", LVCFMT_LEFT, 80);
    m_listPoints.InsertColumn(3, english ? "Name" : "名称", LVCFMT_LEFT, 60);

    const char* const* names = NavLineStyleNames(theApp.m_nLanguage);
    // A style is saved as its row number, so these combo boxes must keep the order in which the
    // names are added.
    for (CComboBox* combo : {&m_cbPrevStyle, &m_cbAlertStyle, &m_cbLineStyle})
        for (int i = 0; i < 5; ++i) combo->AddString(names[i]);
    m_cbPrevStyle.SetCurSel(m_nPrevStyle);
    m_cbAlertStyle.SetCurSel(m_nAlertStyle);
    m_cbLineStyle.SetCurSel(m_nLineStyle);

    m_btnPrevColor.SetColor(m_nPrevColor);
    m_btnAlertColor.SetColor(m_nAlertColor);
    m_btnLineColor.SetColor(m_nLineColor);

    FillPointList();
    // The click handlers only act on later changes, so the enabled state has to be matched to the
    // flags once here.
    EnableCustom(m_bCustom);
    EnableLineStyle(m_bShowLine);
    return TRUE;
}

// Rebuilds the list and the combo box together, so that row i in both stands for point i of the
// array. OnSelectPoint and OnNearestPoint rely on that match. The number shown is one higher than
// the row.
void CNavSettingDlg::FillPointList() {
    m_cbPointNo.ResetContent();
    m_listPoints.DeleteAllItems();
    // A null array counts as an empty one and leaves both controls without rows.
    const INT_PTR count = m_pPoints ? m_pPoints->GetSize() : 0;
    for (INT_PTR i = 0; i < count; ++i) {
        const CSurveyPoint* point = m_pPoints->GetAt(i);
        CString number, x, y;
        number.Format("%3d", static_cast<int>(i + 1));
        x.Format("%.4f", point->m_dX);
        y.Format("%.4f", point->m_dY);
        const int row = m_listPoints.InsertItem(static_cast<int>(i), number);
        m_listPoints.SetItemText(row, 1, x);
        m_listPoints.SetItemText(row, 2, y);
        m_listPoints.SetItemText(row, 3, point->m_strName);
        m_cbPointNo.AddString(number);
    }
    CString text;
    text.Format("坐标X: %.4f", m_dCurX);
    SetDlgItemText(IDC_NAV_CURX, text);
    text.Format("坐标Y: %.4f", m_dCurY);
    SetDlgItemText(IDC_NAV_CURY, text);
    // The combo box has just been reset and nothing is selected, so there is no distance to show
    // yet.
    ShowDistance(0.0);
}

void CNavSettingDlg::ShowDistance(double distance) {
    CString text;
    text.Format("距离D: %.4f", distance);
    SetDlgItemText(IDC_NAV_DIST, text);
}

// Typing a target and picking a point exclude each other. Disabled fields keep their text, and it
// is still read on OK, which is how a picked point's coordinates get through.
void CNavSettingDlg::EnableCustom(BOOL custom) {
    GetDlgItem(IDC_NAV_X)->EnableWindow(custom);
    GetDlgItem(IDC_NAV_Y)->EnableWindow(custom);
    GetDlgItem(IDC_NAV_POINTNO)->EnableWindow(!custom);
    GetDlgItem(IDC_NAV_NEAREST)->EnableWindow(!custom);
}

void CNavSettingDlg::EnableLineStyle(BOOL show) {
    GetDlgItem(IDC_NAV_LINESTYLE)->EnableWindow(show);
    GetDlgItem(IDC_NAV_LINECOLOR)->EnableWindow(show);
}

// Reads the coordinates back from the list's text, so they carry four decimals: 1234.56789 in the
// array becomes 1234.5679 here. The distance is worked out from the same text that goes into the
// fields, so it belongs to the target that will be used.
void CNavSettingDlg::OnSelectPoint() {
    const int index = m_cbPointNo.GetCurSel();
    // GetCurSel gives -1 when nothing is selected.
    if (index < 0) return;
    const CString x = m_listPoints.GetItemText(index, 1);
    const CString y = m_listPoints.GetItemText(index, 2);
    SetDlgItemText(IDC_NAV_X, x);
    SetDlgItemText(IDC_NAV_Y, y);
    ShowDistance(Distance(std::atof(x), std::atof(y), m_dCurX, m_dCurY));
}

// Scans all rows for the one closest to the current position. With distances 8, 3, 5 and 3 the
// best row goes from 0 to 1, skips 2 and ends on 3. An empty list leaves everything unchanged.
void CNavSettingDlg::OnNearestPoint() {
    const int count = m_listPoints.GetItemCount();
    if (count <= 0) return;
    // The -1 lets the first row in whatever its distance; comparing with the starting 0.0 alone
    // would turn away nearly every row.
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < count; ++i) {
        const double d = Distance(m_dCurX, m_dCurY, std::atof(m_listPoints.GetItemText(i, 1)),
                                  std::atof(m_listPoints.GetItemText(i, 2)));
        if (best < 0 || d <= bestDistance) {  // the last of equal rows wins
            best = i;
            bestDistance = d;
        }
    }
    // SetCurSel sends no selection message, so OnSelectPoint doesn't run and the fields and
    // distance must be filled here.
    m_cbPointNo.SetCurSel(best);
    SetDlgItemText(IDC_NAV_X, m_listPoints.GetItemText(best, 1));
    SetDlgItemText(IDC_NAV_Y, m_listPoints.GetItemText(best, 2));
    ShowDistance(bestDistance);
}

void CNavSettingDlg::OnCustom() {
    // Flipping the flag here avoids UpdateData, which would also check the other fields while they
    // may be half typed.
    m_bCustom = !m_bCustom;
    EnableCustom(m_bCustom);
    if (m_bCustom) m_nSetIndex = -1;
}

void CNavSettingDlg::OnShowLine() {
    m_bShowLine = !m_bShowLine;
    EnableLineStyle(m_bShowLine);
}

void CNavSettingDlg::OnShowInfo() { m_bShowInfo = !m_bShowInfo; }
void CNavSettingDlg::OnPrevAlways() { m_bPrevAlways = !m_bPrevAlways; }
void CNavSettingDlg::OnAlertAlways() { m_bAlertAlways = !m_bAlertAlways; }

// Shared by the three colour buttons: it reads them all, so it needn't know which was clicked.
void CNavSettingDlg::OnPickColor() {
    m_nPrevColor = m_btnPrevColor.GetColor();
    m_nAlertColor = m_btnAlertColor.GetColor();
    m_nLineColor = m_btnLineColor.GetColor();
}

void CNavSettingDlg::OnSelStyle() {
    m_nPrevStyle = m_cbPrevStyle.GetCurSel();
    m_nAlertStyle = m_cbAlertStyle.GetCurSel();
    m_nLineStyle = m_cbLineStyle.GetCurSel();
}

// Brings the members into line with the controls, including selections made in code that fired no
// handler. The result of UpdateData is not passed on, so OnOkClicked checks the fields before
// calling this.
void CNavSettingDlg::ReadControls() {
    UpdateData(TRUE);
    OnPickColor();
    OnSelStyle();
    m_nSetIndex = m_cbPointNo.GetCurSel();
}

void CNavSettingDlg::OnOkClicked() {
    if (!UpdateData(TRUE)) return;  // a refused field keeps the dialog open
    ReadControls();
    // X and Y may already hold a target from the caller, but outside custom mode a row must still
    // be selected.
    if (!m_bCustom && m_nSetIndex < 0) {
        MessageBoxById(m_hWnd, IDS_NAV_CHOOSE_POINT, MB_OK);
        return;
    }
    SaveNavSettings(theApp.m_strIniFile);
    EndDialog(IDOK);
}

// Reads the controls first, so it must be called while the dialog's window exists. A missing file
// is skipped without a message, whereas WritePrivateProfileString would create it.
void CNavSettingDlg::SaveNavSettings(CString iniPath) {
    ReadControls();
    if (iniPath.IsEmpty() || !PathFileExists(iniPath)) return;
    WriteNumber(iniPath, "NLineColor", m_nLineColor);
    WriteNumber(iniPath, "NLineStyle", m_nLineStyle);
    WriteNumber(iniPath, "NPrevColor", m_nPrevColor);
    WriteNumber(iniPath, "NPrevStyle", m_nPrevStyle);
    WriteNumber(iniPath, "NAlertColor", m_nAlertColor);
    WriteNumber(iniPath, "NAlertStyle", m_nAlertStyle);
    // Radii and coordinates are written as typed, since WriteNumber would cut off their decimals.
    WritePrivateProfileString(kSection, "NPrevValue", m_strPrevValue, iniPath);
    WritePrivateProfileString(kSection, "NAlertValue", m_strAlertValue, iniPath);
    WriteNumber(iniPath, "NShowLine", m_bShowLine);
    WriteNumber(iniPath, "NCustom", m_bCustom);
    WriteNumber(iniPath, "NShowInfo", m_bShowInfo);
    WriteNumber(iniPath, "NPrevAlways", m_bPrevAlways);
    WriteNumber(iniPath, "NAlertAlways", m_bAlertAlways);
    WritePrivateProfileString(kSection, "NSetXValue", m_strX, iniPath);
    WritePrivateProfileString(kSection, "NSetYValue", m_strY, iniPath);
    WriteNumber(iniPath, "NSetIndex", m_nSetIndex);
}
