/*
 * Offers the found ports and a set of baud rates, and turns the selection back into numbers when
 * the page is accepted. The opener must set the port list, port and rate before the page is
 * created, since OnInitDialog reads them just once. Choices travel as item text, which
 * PortNumberOfName and atoi convert back. The communication test reads the combos directly, so it
 * uses what is selected at that moment, before OK.
 */
#include "ComSettingPage.h"

#include "AppUtilities.h"
#include "DialogCheckIds.h"
#include "MonitorDlg.h"
#include "resource.h"

#include <cstdlib>

// "COM12" gives 12; text in front of "COM" is skipped.
int PortNumberOfName(const CString& name) {
    const int at = name.Find("COM");
    if (at < 0) return -1;
    return std::atoi(name.Mid(at + 3));
}

BEGIN_MESSAGE_MAP(CComSettingPage, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_COM_PORT, &CComSettingPage::OnSelchangePort)
    ON_BN_CLICKED(IDC_COM_ENABLE, &CComSettingPage::OnEnable)
    ON_BN_CLICKED(IDC_COM_TEST, &CComSettingPage::OnCommTest)
END_MESSAGE_MAP()

CComSettingPage::CComSettingPage() : CPropertyPage(IDD_COM_SETTING) {}

void CComSettingPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COM_PORT, m_cbPort);
    DDX_Control(pDX, IDC_COM_BAUD, m_cbBaud);
    DDX_Check(pDX, IDC_COM_ENABLE, m_bEnable);
}

BOOL CComSettingPage::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the combos; they cannot be filled before
    // it.
    CPropertyPage::OnInitDialog();
    for (INT_PTR i = 0; i < m_arrComPorts.GetSize(); ++i) m_cbPort.AddString(m_arrComPorts[i]);
    CString text;
    text.Format("COM%d", m_nPort);
    // The exact search keeps COM1 from selecting COM10; a port that is not listed leaves the combo
    // without a selection.
    m_cbPort.SetCurSel(m_cbPort.FindStringExact(-1, text));

    // Doubling gives 1200, 2400, 4800, 9600, 19200 and 38400; the two faster rates are outside
    // this series.
    for (int i = 0; i < 6; ++i) {
        text.Format("%d", 1200 << i);
        m_cbBaud.AddString(text);
    }
    m_cbBaud.AddString("57600");
    m_cbBaud.AddString("115200");
    text.Format("%d", m_nBaud);
    m_cbBaud.SetCurSel(m_cbBaud.FindStringExact(-1, text));

    CheckRadioButton(IDC_COM_DATA5, IDC_COM_DATA8, IDC_COM_DATA8);
    CheckRadioButton(IDC_COM_PARITY_NONE, IDC_COM_PARITY_EVEN, IDC_COM_PARITY_NONE);
    CheckRadioButton(IDC_COM_STOP1, IDC_COM_STOP2, IDC_COM_STOP1);
    return TRUE;
}

void CComSettingPage::OnSelchangePort() {
    const int sel = m_cbPort.GetCurSel();
    if (sel < 0) return;
    CString text;
    m_cbPort.GetLBText(sel, text);
    m_nPort = PortNumberOfName(text);
}

void CComSettingPage::OnEnable() { m_bEnable = !m_bEnable; }

void CComSettingPage::OnCommTest() {
    CMonitorDlg dlg;
    auto* sheet = dynamic_cast<CPropertySheet*>(GetParent());
    dlg.m_nKind = sheet ? sheet->GetActiveIndex() : 0;
    // The port named by the selected item: the list holds only the ports found, not COM1..COMn.
    const int sel = m_cbPort.GetCurSel();
    if (sel < 0) {
        MessageBoxById(GetSafeHwnd(), IDS_COM_NO_PORT_SELECTED, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CString name;
    m_cbPort.GetLBText(sel, name);
    dlg.m_nPort = PortNumberOfName(name);
    for (int k = 0; k < 3; ++k) dlg.m_arrDevicePorts[k] = m_arrDevicePorts[k];
    // Without a selected rate the monitor dialog keeps its own initial value.
    const int baud = m_cbBaud.GetCurSel();
    if (baud >= 0) {
        CString rate;
        m_cbBaud.GetLBText(baud, rate);
        dlg.m_nBaud = std::atoi(rate);
    }
    dlg.DoModal();
}

void CComSettingPage::OnOK() {
    CString text;
    const int baud = m_cbBaud.GetCurSel();
    if (baud >= 0) {
        m_cbBaud.GetLBText(baud, text);
        m_nBaud = std::atoi(text);
    } else {
        m_nBaud = 9600;  // a stored rate that is not offered
    }
    const int port = m_cbPort.GetCurSel();
    // The port is kept only if one is selected and the device is enabled; otherwise -1 marks it
    // unused.
    if (port >= 0 && m_bEnable) {
        m_cbPort.GetLBText(port, text);
        m_nPort = PortNumberOfName(text);
    } else {
        m_nPort = -1;
    }
    CPropertyPage::OnOK();
}
