/*
 * Moves the id, the interval and the format choice between the page's controls and its members, in
 * the direction pDX asks for.
 */
#include "FormatOutputPage.h"

#include "resource.h"

CFormatOutputPage::CFormatOutputPage() : CPropertyPage(IDD_FORMAT_OUTPUT) {}

void CFormatOutputPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_OUTPUT_ID, m_strBoatId);
    DDX_Text(pDX, IDC_OUTPUT_INTERVAL, m_nInterval);
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_OUTPUT_FORMAT));
    if (!combo) return;
    if (pDX->m_bSaveAndValidate) {
        const int sel = combo->GetCurSel();
        // Without a selection GetCurSel gives -1, and m_nFormat keeps its value.
        if (sel == 0 || sel == 1) m_nFormat = sel;
    } else {
        combo->SetCurSel(m_nFormat);
    }
}
