/*
 * Moves the boat number, interval and sentence format between the page and its members,
 * range-checking the two numbers on the way.
 */
#include "FormatOutputPage.h"

#include "resource.h"

CFormatOutputPage::CFormatOutputPage() : CPropertyPage(IDD_FORMAT_OUTPUT) {}

void CFormatOutputPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_OUTPUT_ID, m_strBoatId);
    // The boat's number goes out as three digits.
    DDV_MinMaxInt(pDX, DDV_Integer(pDX, m_strBoatId), 0, 999);
    DDX_Text(pDX, IDC_OUTPUT_INTERVAL, m_nInterval);
    DDV_MinMaxInt(pDX, m_nInterval, 1, 3600);
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_OUTPUT_FORMAT));
    if (!combo) return;
    if (pDX->m_bSaveAndValidate) {
        // With no row selected GetCurSel gives -1, and the previous format stays.
        const int sel = combo->GetCurSel();
        if (sel == 0 || sel == 1) m_nFormat = sel;
    } else {
        combo->SetCurSel(m_nFormat);
    }
}
