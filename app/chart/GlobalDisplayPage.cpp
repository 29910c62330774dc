#include "GlobalDisplayPage.h"

#include "GlobalSettingsIni.h"
#include "resource.h"

#include <cstdlib>

using namespace global_settings;

namespace {
const char kTipsSection[] = "Day Tips";
}

BEGIN_MESSAGE_MAP(CGlobalDisplayPage, CPropertyPage)
    ON_BN_CLICKED(IDC_GLOBAL_GRID, &CGlobalDisplayPage::OnGrid)
    ON_BN_CLICKED(IDC_GLOBAL_START, &CGlobalDisplayPage::OnChanged)
    ON_BN_CLICKED(IDC_GLOBAL_TIPS, &CGlobalDisplayPage::OnChanged)
    ON_BN_CLICKED(IDC_GLOBAL_RULER, &CGlobalDisplayPage::OnChanged)
    ON_BN_CLICKED(IDC_GLOBAL_OUTLINE, &CGlobalDisplayPage::OnChanged)
    ON_BN_CLICKED(IDC_GLOBAL_AUTOOPEN, &CGlobalDisplayPage::OnChanged)
    ON_EN_CHANGE(IDC_GLOBAL_SPACE, &CGlobalDisplayPage::OnChanged)
    ON_BN_CLICKED(IDC_GLOBAL_BCOLOR, &CGlobalDisplayPage::OnBColor)
    ON_BN_CLICKED(IDC_GLOBAL_GCOLOR, &CGlobalDisplayPage::OnGColor)
    ON_BN_CLICKED(IDC_GLOBAL_RCOLOR, &CGlobalDisplayPage::OnRColor)
    ON_BN_CLICKED(IDC_GLOBAL_OCOLOR, &CGlobalDisplayPage::OnOColor)
END_MESSAGE_MAP()

CGlobalDisplayPage::CGlobalDisplayPage() : CPropertyPage(IDD_GLOBAL_DISPLAY) {}

void CGlobalDisplayPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GLOBAL_BCOLOR, m_btnBColor);
    DDX_Control(pDX, IDC_GLOBAL_GCOLOR, m_btnGColor);
    DDX_Control(pDX, IDC_GLOBAL_RCOLOR, m_btnRColor);
    DDX_Control(pDX, IDC_GLOBAL_OCOLOR, m_btnOColor);
    DDX_Check(pDX, IDC_GLOBAL_START, m_bStart);
    DDX_Check(pDX, IDC_GLOBAL_TIPS, m_bTips);
    DDX_Check(pDX, IDC_GLOBAL_RULER, m_bRuler);
    DDX_Check(pDX, IDC_GLOBAL_GRID, m_bGrid);
    // Kept as whole metres by the view: a fraction would be lost, so only whole metres are taken.
    int space = static_cast<int>(m_dSpace);
    DDX_Text(pDX, IDC_GLOBAL_SPACE, space);
    DDV_MinMaxInt(pDX, space, 1, 1000000);
    m_dSpace = space;
    DDX_Check(pDX, IDC_GLOBAL_OUTLINE, m_bOutline);
    DDX_Check(pDX, IDC_GLOBAL_AUTOOPEN, m_bAutoOpen);
}

void CGlobalDisplayPage::ReadSettings(const CString& ini) {
    ReadFlag(ini, "Start", "1", m_bStart);
    // As the tip of the day and the start-up read it: a missing key means no tips.
    m_bTips = ReadInt(ini, "Startup", "0", kTipsSection) != 0;
    ReadFlag(ini, "Ruler", "1", m_bRuler);
    ReadFlag(ini, "Grid", "1", m_bGrid);
    m_dSpace = std::atof(ReadText(ini, "Space", "50"));
    m_nBColor = ReadInt(ini, "BColor", "16777215");
    m_nGColor = ReadInt(ini, "GColor", "8421504");
    m_nRColor = ReadInt(ini, "RColor", "0");
    m_nOColor = ReadInt(ini, "OColor", "0");
    ReadFlag(ini, "Outline", "1", m_bOutline);
    ReadFlag(ini, "AutoOpen", "1", m_bAutoOpen);
}

BOOL CGlobalDisplayPage::OnInitDialog() {
    const CString ini = ExistingMainIni();
    if (!ini.IsEmpty()) ReadSettings(ini);
    // Attaches the colour buttons; the members move into the controls again below.
    CPropertyPage::OnInitDialog();
    // Their notifications are posted, so they mark the page modified after this returns.
    m_btnBColor.SetColor(static_cast<COLORREF>(m_nBColor));
    m_btnRColor.SetColor(static_cast<COLORREF>(m_nRColor));
    m_btnGColor.SetColor(static_cast<COLORREF>(m_nGColor));
    m_btnOColor.SetColor(static_cast<COLORREF>(m_nOColor));
    if (CWnd* space = GetDlgItem(IDC_GLOBAL_SPACE)) space->EnableWindow(m_bGrid != 0);
    SetModified(FALSE);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CGlobalDisplayPage::OnApply() {
    if (!UpdateData(TRUE)) return FALSE;
    const CString ini = ExistingMainIni();
    if (!ini.IsEmpty()) {
        WriteFlag(ini, "Start", m_bStart);
        WriteFlag(ini, "Startup", m_bTips, kTipsSection);
        WriteFlag(ini, "Ruler", m_bRuler);
        WriteFlag(ini, "Grid", m_bGrid);
        WriteInt(ini, "Space", static_cast<int>(m_dSpace));
        WriteInt(ini, "BColor", m_nBColor);
        WriteInt(ini, "GColor", m_nGColor);
        WriteInt(ini, "RColor", m_nRColor);
        WriteInt(ini, "OColor", m_nOColor);
        WriteFlag(ini, "Outline", m_bOutline);
        WriteFlag(ini, "AutoOpen", m_bAutoOpen);
    }
    return CPropertyPage::OnApply();
}

void CGlobalDisplayPage::OnGrid() {
    m_bGrid = !m_bGrid;
    if (CWnd* space = GetDlgItem(IDC_GLOBAL_SPACE)) space->EnableWindow(m_bGrid != 0);
    SetModified();
}

void CGlobalDisplayPage::OnChanged() { SetModified(); }

void CGlobalDisplayPage::OnBColor() {
    m_nBColor = static_cast<int>(m_btnBColor.GetColor());
    SetModified();
}

void CGlobalDisplayPage::OnGColor() {
    m_nGColor = static_cast<int>(m_btnGColor.GetColor());
    SetModified();
}

void CGlobalDisplayPage::OnRColor() {
    m_nRColor = static_cast<int>(m_btnRColor.GetColor());
    SetModified();
}

void CGlobalDisplayPage::OnOColor() {
    m_nOColor = static_cast<int>(m_btnOColor.GetColor());
    SetModified();
}
