/*
 * Edits a datum shift as text, either in the project's property sheet or as a step of the
 * parameter wizard. In the wizard, activation loads the fields from the shared CDatumParam and
 * Next writes them back; in the sheet neither touches it, and the values stay in the page's
 * members. The chosen kind decides which fields are visible, not which are stored.
 */
#include "TaskConvPage.h"

#include "AngleFields.h"
#include "CoordSysUi.h"
#include "FieldLimits.h"
#include "FieldChecks.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CTaskConvPage, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_CONV_TYPE, &CTaskConvPage::OnSelChangeType)
END_MESSAGE_MAP()

CTaskConvPage::CTaskConvPage() : CPropertyPage(IDD) {}

void CTaskConvPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONV_TYPE, m_TypeCombo);
    DDX_Text(pDX, IDC_CONV_DX, m_strDx);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strDx), -kDatumShiftLimit, kDatumShiftLimit);
    DDX_Text(pDX, IDC_CONV_DY, m_strDy);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strDy), -kDatumShiftLimit, kDatumShiftLimit);
    DDX_Text(pDX, IDC_CONV_DZ, m_strDz);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strDz), -kDatumShiftLimit, kDatumShiftLimit);
    DDX_Text(pDX, IDC_CONV_EX, m_strEx);
    DDV_Angle(pDX, m_strEx, AngleKind::Turn);
    DDX_Text(pDX, IDC_CONV_EY, m_strEy);
    DDV_Angle(pDX, m_strEy, AngleKind::Turn);
    DDX_Text(pDX, IDC_CONV_EZ, m_strEz);
    DDV_Angle(pDX, m_strEz, AngleKind::Turn);
    DDX_Text(pDX, IDC_CONV_K, m_strK);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strK), -kDatumScaleLimitPpm, kDatumScaleLimitPpm);
}

void CTaskConvPage::ShowByKind() {
    // Kind 0 hides both groups, 1 shows the shifts alone, and 2 shows the shifts with the
    // rotations and scale.
    const bool shifts = m_nTransType == 1 || m_nTransType == 2;
    const bool rotations = m_nTransType == 2;
    ShowDlgItems(this, {1195, 1196, 1197, IDC_CONV_DX, IDC_CONV_DY, IDC_CONV_DZ}, shifts);
    ShowDlgItems(this, {1198, 1199, 1200, 1201, IDC_CONV_EX, IDC_CONV_EY, IDC_CONV_EZ, IDC_CONV_K}, rotations);
}

BOOL CTaskConvPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The kind is used directly as the list position, so the combo's entries must stay in the
    // order 0, 1, 2. The base call comes first because its exchange attaches the combo.
    m_TypeCombo.SetCurSel(m_nTransType);
    ShowByKind();
    m_editEx.SubclassDlgItem(IDC_CONV_EX, this);
    m_editEy.SubclassDlgItem(IDC_CONV_EY, this);
    m_editEz.SubclassDlgItem(IDC_CONV_EZ, this);
    UpdateData(FALSE);
    return TRUE;
}

void CTaskConvPage::OnSelChangeType() {
    // What was typed is read first, since the exchange at the end writes the members back over the
    // fields.
    UpdateData(TRUE);
    m_nTransType = m_TypeCombo.GetCurSel();
    ShowByKind();
    UpdateData(FALSE);
}

BOOL CTaskConvPage::OnSetActive() {
    if (IsWizardPage(this)) {
        PostWizardButtons(this, PSWIZB_BACK | PSWIZB_NEXT);
        if (m_pParam) {
            const CDatum& d = m_pParam->m_datum;
            m_nTransType = m_pParam->m_nTransType;
            m_TypeCombo.SetCurSel(m_nTransType);
            ShowByKind();
            m_strDx = FormatValue("%lf", d.m_dDx);
            m_strDy = FormatValue("%lf", d.m_dDy);
            m_strDz = FormatValue("%lf", d.m_dDz);
            m_strEx = RadiansToFieldText(d.m_dEx);
            m_strEy = RadiansToFieldText(d.m_dEy);
            m_strEz = RadiansToFieldText(d.m_dEz);
            // Shown in ppm but stored as a plain ratio: 0.0000025 appears as 2.5, and OnWizardNext
            // multiplies by 1e-6 to get it back.
            m_strK = FormatValue("%lf", d.m_dK * 1e6);
            UpdateData(FALSE);
        }
    }
    return CPropertyPage::OnSetActive();
}

LRESULT CTaskConvPage::OnWizardNext() {
    if (IsWizardPage(this)) {
        // Returning -1 keeps the wizard on this page when a field is refused; 0 lets it go on.
        if (!UpdateData(TRUE)) return -1;
        if (m_pParam) {
            // All seven values are kept whatever the kind, hidden ones included.
            CDatum& d = m_pParam->m_datum;
            m_pParam->m_nTransType = m_nTransType;
            d.m_dDx = std::atof(m_strDx);
            d.m_dDy = std::atof(m_strDy);
            d.m_dDz = std::atof(m_strDz);
            d.m_dEx = FieldTextToRadians(m_strEx);
            d.m_dEy = FieldTextToRadians(m_strEy);
            d.m_dEz = FieldTextToRadians(m_strEz);
            d.m_dK = std::atof(m_strK) * 1e-6;
        }
    }
    return 0;
}
