#include "GlobalOtherPage.h"

#include "GlobalSettingsIni.h"
#include "resource.h"

using namespace global_settings;

BEGIN_MESSAGE_MAP(CGlobalOtherPage, CPropertyPage)
    ON_BN_CLICKED(IDC_GLOBAL_VMOVE, &CGlobalOtherPage::OnVMove)
    ON_EN_CHANGE(IDC_GLOBAL_VFREQ, &CGlobalOtherPage::OnChanged)
    ON_EN_CHANGE(IDC_GLOBAL_CFREQ, &CGlobalOtherPage::OnChanged)
    ON_CBN_SELCHANGE(IDC_GLOBAL_VUNITS, &CGlobalOtherPage::OnChanged)
END_MESSAGE_MAP()

CGlobalOtherPage::CGlobalOtherPage() : CPropertyPage(IDD_GLOBAL_OTHER) {}

void CGlobalOtherPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_GLOBAL_VFREQ, m_strVFreq);
    // The speed is the distance over this many fixes: never none.
    DDV_MinMaxInt(pDX, DDV_Integer(pDX, m_strVFreq), 1, 3600);
    DDX_CBIndex(pDX, IDC_GLOBAL_VUNITS, m_nVUnits);
    DDX_Text(pDX, IDC_GLOBAL_CFREQ, m_strCFreq);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strCFreq), 0.0, 10000.0);
    DDX_Check(pDX, IDC_GLOBAL_VMOVE, m_bVMove);
}

BOOL CGlobalOtherPage::OnInitDialog() {
    // The list is filled before the members move into the controls, so the stored unit shows.
    if (auto* units = static_cast<CComboBox*>(GetDlgItem(IDC_GLOBAL_VUNITS))) {
        for (UINT id = IDS_SPEED_MPS; id <= IDS_SPEED_KNOT; ++id) {
            CString text;
            text.LoadString(id);
            units->AddString(text);
        }
    }
    CPropertyPage::OnInitDialog();
    SetModified(FALSE);  // filling the controls changed nothing
    return TRUE;
}

BOOL CGlobalOtherPage::OnApply() {
    if (!UpdateData(TRUE)) return FALSE;
    const CString ini = ExistingMainIni();
    if (!ini.IsEmpty()) {
        WriteText(ini, "VFreq", m_strVFreq);
        WriteInt(ini, "VUnits", m_nVUnits);
        WriteText(ini, "CFreq", m_strCFreq);
        WriteInt(ini, "VMove", m_bVMove);
    }
    return CPropertyPage::OnApply();
}

void CGlobalOtherPage::OnVMove() {
    m_bVMove = !m_bVMove;
    SetModified();
}

// A change offers Apply.
void CGlobalOtherPage::OnChanged() { SetModified(); }
