/*
 * Loads the network switch, server and port from the main settings file, lets the user edit them
 * and writes them back on OK. The two combo boxes only get a first selection here: their choice is
 * neither kept in a member nor stored.
 */
#include "SetNetWorkPage.h"

#include "BrelmontAppBase.h"
#include "GlobalSettingsIni.h"
#include "resource.h"

using namespace global_settings;

namespace {
constexpr const char* kOwnSection = "DevCom Setting";
}  // namespace

BEGIN_MESSAGE_MAP(CSetNetWorkPage, CPropertyPage)
    ON_BN_CLICKED(IDC_NET_ENABLE, &CSetNetWorkPage::OnNetwork)
END_MESSAGE_MAP()

CSetNetWorkPage::CSetNetWorkPage() : CPropertyPage(IDD_SET_NETWORK) {}

void CSetNetWorkPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_NET_TCP, m_nMode);
    DDX_Text(pDX, IDC_NET_SERVER, m_strServer);
    DDX_Text(pDX, IDC_NET_PORT, m_nNetPort);
    // The range check has to follow the exchange of the port field directly, so that a failure
    // puts the focus back into that field.
    DDV_MinMaxInt(pDX, m_nNetPort, 1, 65535);
    DDX_Check(pDX, IDC_NET_ENABLE, m_bNetwork);
}

BOOL CSetNetWorkPage::OnInitDialog() {
    auto* direction = static_cast<CComboBox*>(GetDlgItem(IDC_NET_DIRECTION));
    if (theApp.m_nLanguage == 1) {
        direction->AddString("Receive data from network");
        direction->AddString("Send data from network");
    } else {
        direction->AddString("通过网络连接获取数据");
        direction->AddString("通过网络连接发送数据");
    }
    direction->SetCurSel(0);
    static_cast<CComboBox*>(GetDlgItem(IDC_NET_SOURCE))->SetCurSel(0);
    const CString ini = ExistingMainIni();
    if (!ini.IsEmpty()) {
        // Read before the base call below, which shows the members.
        m_bNetwork = ReadInt(ini, "NetWork", "0", kOwnSection);
        m_strServer = ReadText(ini, "Server", "127.0.0.1", kOwnSection);
        m_nNetPort = ReadInt(ini, "Port", "5000", kOwnSection);
    }
    return CPropertyPage::OnInitDialog();
}

void CSetNetWorkPage::OnNetwork() { m_bNetwork = !m_bNetwork; }

// UpdateData is not called here: the sheet has already run it through the page's OnKillActive,
// which keeps the page open when the port is out of range.
void CSetNetWorkPage::OnOK() {
    const CString ini = ExistingMainIni();
    if (!ini.IsEmpty()) {
        WriteInt(ini, "NetWork", m_bNetwork, kOwnSection);
        WriteText(ini, "Server", m_strServer, kOwnSection);
        WriteInt(ini, "Port", m_nNetPort, kOwnSection);
    }
    CPropertyPage::OnOK();
}
