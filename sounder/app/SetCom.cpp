/*
 * Chooses, opens and closes the depth output's serial port. The boxes write their positions to
 * shared settings as soon as they change, and OnOpenClose works from those settings, not from the
 * controls. Whether g_pOutPort is null decides the button's text and locks the port and baud
 * boxes; the format can change while the port is open.
 */
#include "SetCom.h"

#include "SounderGlobals.h"
#include "resource.h"

#include <algorithm>

namespace {
constexpr int IDC_PORT = 1010, IDC_BAUD = 1011, IDC_FORMAT = 1012, IDC_OPEN = 1000;
}

BEGIN_MESSAGE_MAP(CSetCom, CDialog)
    ON_BN_CLICKED(IDC_OPEN, &CSetCom::OnOpenClose)
    ON_CBN_SELCHANGE(IDC_PORT, &CSetCom::OnSelPort)
    ON_CBN_SELCHANGE(IDC_BAUD, &CSetCom::OnSelBaud)
    ON_CBN_SELCHANGE(IDC_FORMAT, &CSetCom::OnSelFormat)
END_MESSAGE_MAP()

CSetCom::CSetCom(CWnd* pParent)
    : CDialog(IDD_SET_COM, pParent), m_pOwner(dynamic_cast<SerialPortOwner*>(pParent ? pParent : AfxGetMainWnd())) {}

BOOL CSetCom::OnInitDialog() {
    CDialog::OnInitDialog();
    static_cast<CComboBox*>(GetDlgItem(IDC_PORT))->SetCurSel(g_nComNumIdx);
    static_cast<CComboBox*>(GetDlgItem(IDC_BAUD))->SetCurSel(g_nComBaudIdx);
    static_cast<CComboBox*>(GetDlgItem(IDC_FORMAT))->SetCurSel(g_nDepType);
    ShowPortState();
    return TRUE;
}

void CSetCom::ShowPortState() {
    const bool open = g_pOutPort != nullptr;
    if (open) SetDlgItemText(IDC_OPEN, SounderText(IDS_CLOSE_PORT));
    else SetDlgItemText(IDC_OPEN, SounderText(IDS_OPEN_PORT));
    GetDlgItem(IDC_PORT)->EnableWindow(!open);
    GetDlgItem(IDC_BAUD)->EnableWindow(!open);
}

void CSetCom::OnSelPort() { g_nComNumIdx = static_cast<CComboBox*>(GetDlgItem(IDC_PORT))->GetCurSel(); }
void CSetCom::OnSelBaud() { g_nComBaudIdx = static_cast<CComboBox*>(GetDlgItem(IDC_BAUD))->GetCurSel(); }
void CSetCom::OnSelFormat() { g_nDepType = static_cast<CComboBox*>(GetDlgItem(IDC_FORMAT))->GetCurSel(); }

void CSetCom::OnOpenClose() {
    if (g_pOutPort) {
        ClosePort(g_pOutPort);
        ShowPortState();
        return;
    }
    // GetCurSel gives -1 when nothing is selected, which must not become a port number or an index
    // into kOutBauds.
    if (g_nComNumIdx < 0 || g_nComBaudIdx < 0 || g_nComBaudIdx >= kOutBaudCount) return;
    // Box positions count from 0 and ports from 1: position 2 opens port 3.
    UINT port = static_cast<UINT>(g_nComNumIdx + 1);
    auto* serial = new CSerialPort;
    if (!serial->InitPort(m_pOwner, port, 9600, 'N', 8, 1, EV_RXCHAR | EV_CTS, 512)) {
        delete serial;
        return;
    }
    serial->StartMonitoring();
    serial->SetBaud(kOutBauds[g_nComBaudIdx]);
    {
        // The port is published last, so whoever takes the lock finds either null or a port
        // already set up.
        std::lock_guard<std::mutex> lock(PortLock());
        g_pOutPort = serial;
    }
    ShowPortState();
}
