/*
 * Shows the limit in m_nLimit as one of three radio buttons and stores it on OK. The click
 * handlers write the member directly, so it is current when OnOK reads it and no data exchange is
 * needed.
 */
#include "SetLimitPage.h"

#include "GlobalSettingsIni.h"
#include "resource.h"

using namespace global_settings;

BEGIN_MESSAGE_MAP(CSetLimitPage, CPropertyPage)
    ON_BN_CLICKED(IDC_LIMIT_SINGLE, &CSetLimitPage::OnSingle)
    ON_BN_CLICKED(IDC_LIMIT_DIFF, &CSetLimitPage::OnDifferential)
    ON_BN_CLICKED(IDC_LIMIT_RTK, &CSetLimitPage::OnRtk)
END_MESSAGE_MAP()

CSetLimitPage::CSetLimitPage() : CPropertyPage(IDD_SET_LIMIT) {}

BOOL CSetLimitPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // A stored value the page does not offer (the gate also knows 5) selects nothing and is kept.
    const int radio = m_nLimit == 1 ? IDC_LIMIT_SINGLE : m_nLimit == 2 ? IDC_LIMIT_DIFF : m_nLimit == 4 ? IDC_LIMIT_RTK : 0;
    if (radio) CheckRadioButton(IDC_LIMIT_SINGLE, IDC_LIMIT_RTK, radio);
    return TRUE;
}

void CSetLimitPage::OnSingle() { m_nLimit = 1; }
void CSetLimitPage::OnDifferential() { m_nLimit = 2; }
void CSetLimitPage::OnRtk() { m_nLimit = 4; }

void CSetLimitPage::OnOK() {
    const CString ini = ExistingMainIni();
    // Writes the member even if no button was clicked, so a value the page cannot show, such as 5,
    // goes back unchanged.
    if (!ini.IsEmpty()) WriteInt(ini, "GPSLimit", m_nLimit, "DatFmt Setting");
    CPropertyPage::OnOK();
}
