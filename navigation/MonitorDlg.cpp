/*
 * Shows the latest record of the chosen device in a list, sampled by a timer from global strings
 * that other code fills. Start and stop only switch that timer, and the port itself is not touched
 * here. Selected lines can be copied to the clipboard.
 */
#include "MonitorDlg.h"

#include "AppUtilities.h"
#include "RealTimeState.h"
#include "SerialPort.h"
#include "resource.h"

#include <vector>

namespace {
constexpr UINT_PTR kTickTimer = 1;
constexpr int kMaxLines = 16;
}  // namespace

BEGIN_MESSAGE_MAP(CMonitorDlg, CDialog)
    ON_BN_CLICKED(IDC_MONITOR_START, &CMonitorDlg::OnStart)
    ON_BN_CLICKED(IDC_MONITOR_STOP, &CMonitorDlg::OnStop)
    ON_BN_CLICKED(IDC_MONITOR_COPY, &CMonitorDlg::OnCopy)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SERIAL_DATA_ARRIVED, &CMonitorDlg::OnSerialData)
END_MESSAGE_MAP()

CMonitorDlg::CMonitorDlg(CWnd* pParent) : CDialog(IDD_MONITOR, pParent) {}

// The caption is built once, so m_nKind and m_nPort must be set before the dialog opens.
BOOL CMonitorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const UINT id = m_nKind == 1 ? IDS_MONITOR_SOUNDER : m_nKind == 2 ? IDS_MONITOR_POSE : IDS_MONITOR_GPS;
    CString caption = LoadResString(id);
    CString port;
    port.Format("COM%d", m_nPort);
    caption += " :: " + port;
    SetWindowText(caption);
    return TRUE;
}

// Starting again while running replaces the timer of the same id, so ticks do not double.
void CMonitorDlg::OnStart() { SetTimer(kTickTimer, 100, nullptr); }

void CMonitorDlg::OnStop() { KillTimer(kTickTimer); }

// Samples the state without asking whether it changed, so an unchanged record is added again at
// each tick.
void CMonitorDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kTickTimer) return;
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_MONITOR_LIST));
    if (!list) return;
    switch (m_nKind) {
    case 0: m_strLine = g_strLastGpsLine; break;
    case 1: m_strLine = g_strLastSounderLine; break;
    case 2: m_strLine = g_strLastPoseLine; break;
    default: m_strLine.Empty(); break;
    }
    // The test precedes the append: the list grows to 17 lines, and the next tick clears it and
    // leaves one.
    if (list->GetCount() > kMaxLines) list->ResetContent();
    list->AddString(m_strLine);
}

void CMonitorDlg::OnCopy() {
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_MONITOR_LIST));
    if (!list) return;
    // A single-selection list box returns -1 here, so the test for a positive count also protects
    // the vector's size.
    const int count = list->GetSelCount();
    CString text;
    if (count > 0) {
        std::vector<int> items(count);
        list->GetSelItems(count, items.data());
        for (int index : items) {
            CString line;
            list->GetText(index, line);
            text += line;
        }
    }
    if (CopyTextToClipboard(m_hWnd, text)) MessageBoxById(m_hWnd, IDS_COPIED_SELECTION, MB_ICONINFORMATION);
}

void CMonitorDlg::OnDestroy() {
    KillTimer(kTickTimer);
    CDialog::OnDestroy();
}

// The monitor reads the live state on its timer; port data sent here means nothing to it.
LRESULT CMonitorDlg::OnSerialData(WPARAM, LPARAM) { return 0; }
