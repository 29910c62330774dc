/*
 * Edits the double-receiver settings and writes them when the sheet is applied. The geometry and
 * the trace flag come from the main settings file while the page opens; the ports, the main
 * receiver and the double flag are shown as the page object holds them, so they have to be set
 * beforehand. Port choices go into the members as they are made, the edit fields at data exchange,
 * and OnApply checks before it writes.
 */
#include "SetMoreGpsPage.h"

#include "AppUtilities.h"
#include "ComSettingPage.h"
#include "GlobalSettingsIni.h"
#include "resource.h"

#include <cstdlib>

using namespace global_settings;

namespace {
constexpr const char* kOwnSection = "DevCom Setting";

CString PortName(int port) {
    CString text;
    text.Format("COM%d", port);
    return text;
}
}  // namespace

// Index i here names the same value as m_dGeometry[i] and the edit control IDC_MGPS_GEOMETRY_FIRST
// + i, so the three orders must change together.
const char* const CSetMoreGpsPage::kGeometryKeys[8] = {"GPSX1",    "GPSY1",    "GPSX2",    "GPSY2",
                                                       "TARGETX1", "TARGETY1", "TARGETX2", "TARGETY2"};

BEGIN_MESSAGE_MAP(CSetMoreGpsPage, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_MGPS_PORT1, &CSetMoreGpsPage::OnSelchangePort1)
    ON_CBN_SELCHANGE(IDC_MGPS_PORT2, &CSetMoreGpsPage::OnSelchangePort2)
    ON_BN_CLICKED(IDC_MGPS_DOUBLE, &CSetMoreGpsPage::OnDouble)
END_MESSAGE_MAP()

CSetMoreGpsPage::CSetMoreGpsPage() : CPropertyPage(IDD_SET_MOREGPS) {}

void CSetMoreGpsPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_MGPS_DOUBLE, m_bDouble);
    for (int i = 0; i < 8; ++i) DDX_Text(pDX, IDC_MGPS_GEOMETRY_FIRST + i, m_dGeometry[i]);
    DDX_Radio(pDX, IDC_MGPS_MAIN1, m_nMain);
    DDX_Check(pDX, IDC_MGPS_TRACE, m_bTrace);
}

BOOL CSetMoreGpsPage::OnInitDialog() {
    auto* port1 = static_cast<CComboBox*>(GetDlgItem(IDC_MGPS_PORT1));
    auto* port2 = static_cast<CComboBox*>(GetDlgItem(IDC_MGPS_PORT2));
    for (INT_PTR i = 0; i < m_arrComPorts.GetSize(); ++i) {
        port1->AddString(m_arrComPorts[i]);
        port2->AddString(m_arrComPorts[i]);
    }
    if (m_bDouble) {
        // A port missing from the list gives -1 from FindStringExact, and SetCurSel(-1) leaves the
        // box without a selection; the number in the member stays.
        port1->SetCurSel(port1->FindStringExact(-1, PortName(m_nPort1)));
        port2->SetCurSel(port2->FindStringExact(-1, PortName(m_nPort2)));
    }
    const CString ini = ExistingMainIni();
    if (!ini.IsEmpty()) {
        for (int i = 0; i < 8; ++i) m_dGeometry[i] = std::atof(ReadText(ini, kGeometryKeys[i], "0", kOwnSection));
        m_bTrace = ReadInt(ini, "Trace", "1", "Trace Setting");
    }
    // The base class copies the members to the controls, so the values from the file have to be in
    // place before this call.
    return CPropertyPage::OnInitDialog();
}

// port is the member behind the changed box and is set only once the choice is accepted. With
// ports 1 and 2, choosing COM2 in the first box shows the message and puts COM1 back.
void CSetMoreGpsPage::PortChanged(int comboId, int& port, int otherPort) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(comboId));
    const int sel = combo->GetCurSel();
    if (sel < 0) return;
    CString text;
    combo->GetLBText(sel, text);
    const int chosen = PortNumberOfName(text);
    if (chosen == otherPort) {
        MessageBoxById(m_hWnd, IDS_COM_IN_USE, MB_OK);
        combo->SetCurSel(combo->FindStringExact(-1, PortName(port)));
        return;
    }
    port = chosen;
}

void CSetMoreGpsPage::OnSelchangePort1() { PortChanged(IDC_MGPS_PORT1, m_nPort1, m_nPort2); }
void CSetMoreGpsPage::OnSelchangePort2() { PortChanged(IDC_MGPS_PORT2, m_nPort2, m_nPort1); }
void CSetMoreGpsPage::OnDouble() { m_bDouble = !m_bDouble; }

BOOL CSetMoreGpsPage::OnApply() {
    if (!UpdateData(TRUE)) return FALSE;
    // PortChanged refuses equal ports only on a new choice; this also catches a pair that was
    // equal when the page opened, even with double work off.
    if (m_nPort1 == m_nPort2) {
        MessageBoxById(m_hWnd, IDS_CHECK_COM_SETTINGS, MB_OK);
        return FALSE;
    }
    const CString ini = ExistingMainIni();
    if (!ini.IsEmpty()) {
        WriteInt(ini, "WORK", m_bDouble ? 3 : 0, kOwnSection);
        WriteInt(ini, "TAG", m_nMain, kOwnSection);
        WriteText(ini, "GPS", PortName(m_nPort1), kOwnSection);
        WriteText(ini, "GPS_B", "9600", kOwnSection);
        WriteText(ini, "POS", PortName(m_nPort2), kOwnSection);
        WriteText(ini, "POS_B", "9600", kOwnSection);
        for (int i = 0; i < 8; ++i) {
            CString text;
            text.Format("%f", m_dGeometry[i]);
            WriteText(ini, kGeometryKeys[i], text, kOwnSection);
        }
        WriteInt(ini, "Trace", m_bTrace, "Trace Setting");
    }
    return CPropertyPage::OnApply();
}
