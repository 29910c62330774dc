/*
 * Lets the user set the depth scale, grid intervals and step width, and repaints the live chart
 * from a timer. Settings pass from the settings file to the members and then to the controls when
 * the dialog opens, and the other way on Apply. Each paint hands the members, the global depth and
 * the shared profile to DrawDepthChart. Since that call advances the profile, every paint moves
 * the chart on by one step, including one caused by Apply or by uncovering the window.
 */
#include "DepthDlg.h"

#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "RealTimeState.h"
#include "resource.h"

#include <cstdlib>

namespace {

constexpr UINT_PTR kRepaintTimer = 1;
constexpr const char* kSection = "Depth View";

// Empty when nothing is selected, which atof and atoi turn into 0.
CString SelectedText(CComboBox& combo) {
    CString text;
    const int index = combo.GetCurSel();
    if (index >= 0) combo.GetLBText(index, text);
    return text;
}

// FindString matches the beginning of an item and takes the first hit: 20 finds "20" because it is
// listed ahead of "200".
void SelectNumber(CComboBox& combo, int value) {
    CString text;
    text.Format("%d", value);
    combo.SetCurSel(combo.FindString(-1, text));
}

}  // namespace

BEGIN_MESSAGE_MAP(CDepthDlg, CDialog)
    ON_BN_CLICKED(IDC_DEPTH_APPLY, &CDepthDlg::OnApply)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDepthDlg::CDepthDlg(CWnd* pParent) : CDialog(IDD_DEPTH_CHART, pParent) {}

void CDepthDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DEPTH_MIN, m_cbMin);
    DDX_Control(pDX, IDC_DEPTH_MAX, m_cbMax);
    DDX_Control(pDX, IDC_DEPTH_LINE, m_cbLine);
    DDX_Control(pDX, IDC_DEPTH_SHIP, m_slShip);
    DDX_Control(pDX, IDC_DEPTH_COLOR1, m_btnColor1);
    DDX_Control(pDX, IDC_DEPTH_COLOR2, m_btnColor2);
}

BOOL CDepthDlg::OnInitDialog() {
    // Attaches the controls, so it must come before they are filled.
    CDialog::OnInitDialog();
    m_btnColor1.ShowWindow(SW_HIDE);
    m_btnColor2.ShowWindow(SW_HIDE);
    for (int depth : DepthChartComboDepths()) {
        CString text;
        text.Format("%d", depth);
        m_cbMin.AddString(text);
        m_cbMax.AddString(text);
    }
    for (const char* step : {"3", "5", "8", "10"}) m_cbLine.AddString(step);
    m_slShip.SetRange(1, 5);
    // Loaded before the selections below, which show the members; the lists must already be filled
    // by then.
    LoadDepthViewSettings(theApp.m_strIniFile);
    SelectNumber(m_cbLine, m_nLine);
    SelectNumber(m_cbMax, static_cast<int>(m_dMaxDepth));
    SelectNumber(m_cbMin, static_cast<int>(m_dMinDepth));
    m_slShip.SetPos(m_nShip);
    // Ten repaints a second: at step 1 the profile moves about 10 pixels in that time, at step 5
    // about 50.
    SetTimer(kRepaintTimer, 100, nullptr);
    return TRUE;
}

void CDepthDlg::LoadDepthViewSettings(CString iniPath) {
    // Without the file the members keep the values they had.
    if (!PathFileExists(iniPath)) return;
    char buffer[64] = {};
    GetPrivateProfileString(kSection, "MinDepth", "0", buffer, sizeof buffer, iniPath);
    m_dMinDepth = std::atof(buffer);
    GetPrivateProfileString(kSection, "MaxDepth", "100", buffer, sizeof buffer, iniPath);
    m_dMaxDepth = std::atof(buffer);
    GetPrivateProfileString(kSection, "Line", "5", buffer, sizeof buffer, iniPath);
    m_nLine = std::atoi(buffer);
    GetPrivateProfileString(kSection, "Ship", "1", buffer, sizeof buffer, iniPath);
    m_nShip = std::atoi(buffer);
}

void CDepthDlg::SaveDepthViewSettings(CString iniPath) {
    if (!PathFileExists(iniPath)) return;
    CString text;
    text.Format("%.2f", m_dMaxDepth);
    WritePrivateProfileString(kSection, "MaxDepth", text, iniPath);
    text.Format("%.2f", m_dMinDepth);
    WritePrivateProfileString(kSection, "MinDepth", text, iniPath);
    text.Format("%d", m_nShip);
    WritePrivateProfileString(kSection, "Ship", text, iniPath);
    text.Format("%d", m_nLine);
    WritePrivateProfileString(kSection, "Line", text, iniPath);
}

void CDepthDlg::OnApply() {
    UpdateData(TRUE);
    m_dMaxDepth = std::atof(SelectedText(m_cbMax));
    m_dMinDepth = std::atof(SelectedText(m_cbMin));
    // Equal depths pass this test; DepthChartOffset then puts the soundings on a border.
    if (m_dMinDepth > m_dMaxDepth) {
        MessageBoxById(GetSafeHwnd(), IDS_DEPTH_MIN_OVER_MAX, MB_OK);
        return;
    }
    m_nLine = std::atoi(SelectedText(m_cbLine));
    m_nShip = m_slShip.GetPos();
    SaveDepthViewSettings(theApp.m_strIniFile);
    Invalidate(FALSE);
}

CRect CDepthDlg::ChartArea() {
    CRect area;
    if (CWnd* frame = GetDlgItem(IDC_DEPTH_FRAME)) frame->GetClientRect(&area);
    // A client rectangle starts at 0,0, so the shift moves it from the frame's coordinates to its
    // place in the dialog.
    area.OffsetRect(12, 12);
    return area;
}

void CDepthDlg::OnPaint() {
    CPaintDC dc(this);
    const CRect area = ChartArea();
    // The chart is composed in memory and reaches the screen in one piece, which avoids flicker at
    // this repaint rate.
    CMemDC mem(&dc, &area);
    DrawDepthChart(&mem, area, Settings(), TheDepthProfile(), g_dDepth);
}

void CDepthDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kRepaintTimer)
        Invalidate(FALSE);
    else
        CDialog::OnTimer(nIDEvent);
}

void CDepthDlg::OnDestroy() {
    KillTimer(kRepaintTimer);
    CDialog::OnDestroy();
}
