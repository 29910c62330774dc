#include "GlobalSettingPage.h"

#include "GlobalSettingsIni.h"
#include "resource.h"

using namespace global_settings;

namespace {

// The lists' texts are the same in both languages.
const char* const kShipModes[] = {"实际", "屏幕", "固定"};
const char* const kScreenModes[] = {"自动", "手动", "随鼠标"};

CComboBox* Combo(CWnd* page, int id) { return static_cast<CComboBox*>(page->GetDlgItem(id)); }

CString Note(UINT first, int mode) {
    CString text;
    if (mode >= 0 && mode <= 2) text.LoadString(first + static_cast<UINT>(mode));
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CGlobalSettingPage, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_GLOBAL_SHIP, &CGlobalSettingPage::OnSelShip)
    ON_CBN_SELCHANGE(IDC_GLOBAL_SCREEN, &CGlobalSettingPage::OnSelScreen)
    ON_CBN_SELCHANGE(IDC_GLOBAL_SHIPWIDTH, &CGlobalSettingPage::OnSelShipWidth)
    ON_BN_CLICKED(IDC_GLOBAL_SHIPCOLOR, &CGlobalSettingPage::OnShipColor)
END_MESSAGE_MAP()

CGlobalSettingPage::CGlobalSettingPage() : CPropertyPage(IDD_GLOBAL_SETTING) {}

void CGlobalSettingPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GLOBAL_SHIPCOLOR, m_btnShipColor);
}

BOOL CGlobalSettingPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_nShip = 0;
    m_nScreen = 0;
    const CString ini = ExistingMainIni();
    if (!ini.IsEmpty()) {
        m_nShip = ReadInt(ini, "Ship", "0");
        m_nScreen = ReadInt(ini, "Screen", "0");
        m_nShipWidth = ReadInt(ini, "ShipWidth", "1");
        m_nShipColor = ReadInt(ini, "ShipColor", "255");
    }
    CComboBox* ship = Combo(this, IDC_GLOBAL_SHIP);
    CComboBox* screen = Combo(this, IDC_GLOBAL_SCREEN);
    CComboBox* width = Combo(this, IDC_GLOBAL_SHIPWIDTH);
    for (const char* text : kShipModes) ship->AddString(text);
    for (const char* text : kScreenModes) screen->AddString(text);
    for (int i = 1; i <= 8; ++i) {
        CString text;
        text.Format("%d", i);
        width->AddString(text);
    }
    width->SetCurSel(m_nShipWidth < 2 ? 0 : m_nShipWidth - 1);
    m_btnShipColor.SetColor(static_cast<COLORREF>(m_nShipColor));
    ship->SetCurSel(m_nShip);
    screen->SetCurSel(m_nScreen);
    if (auto* zoom = static_cast<CSliderCtrl*>(GetDlgItem(IDC_GLOBAL_SHIP_ZOOM))) {
        zoom->SetRange(1, 10);
        zoom->SetTicFreq(1);
        zoom->SetPos(1);
    }
    ShowNotes();
    return TRUE;
}

void CGlobalSettingPage::ShowNotes() {
    SetDlgItemText(IDC_GLOBAL_SHIP_NOTE, Note(IDS_SHIP_NOTE_ACTUAL, m_nShip));
    SetDlgItemText(IDC_GLOBAL_SCREEN_NOTE, Note(IDS_SCREEN_NOTE_AUTO, m_nScreen));
}

BOOL CGlobalSettingPage::OnApply() {
    if (!UpdateData(TRUE)) return FALSE;
    const CString ini = ExistingMainIni();
    if (!ini.IsEmpty()) {
        WriteInt(ini, "Ship", m_nShip);
        WriteInt(ini, "Screen", m_nScreen);
        WriteInt(ini, "ShipWidth", m_nShipWidth);
        WriteInt(ini, "ShipColor", m_nShipColor);
    }
    return CPropertyPage::OnApply();
}

void CGlobalSettingPage::OnSelShip() {
    m_nShip = Combo(this, IDC_GLOBAL_SHIP)->GetCurSel();
    ShowNotes();
    SetModified();
}

void CGlobalSettingPage::OnSelScreen() {
    m_nScreen = Combo(this, IDC_GLOBAL_SCREEN)->GetCurSel();
    ShowNotes();
    SetModified();
}

void CGlobalSettingPage::OnSelShipWidth() {
    m_nShipWidth = Combo(this, IDC_GLOBAL_SHIPWIDTH)->GetCurSel() + 1;
    SetModified();
}

void CGlobalSettingPage::OnShipColor() {
    m_nShipColor = static_cast<int>(m_btnShipColor.GetColor());
    SetModified();
}
