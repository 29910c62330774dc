/*
 * Edits the plane transform's origin, shifts, rotation and scale as text, with a check box that
 * shows or hides them. As a wizard step it loads the shared CDatumParam on activation and stores
 * it on Next; in the project's sheet the members alone carry the values. The scale field changes
 * its meaning between these two uses.
 */
#include "TaskLocalPage.h"

#include "AngleFields.h"
#include "CoordSysUi.h"
#include "FieldLimits.h"
#include "FieldChecks.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CTaskLocalPage, CPropertyPage)
    ON_BN_CLICKED(IDC_LOCAL_ON, &CTaskLocalPage::OnHorAdj)
END_MESSAGE_MAP()

CTaskLocalPage::CTaskLocalPage() : CPropertyPage(IDD) {}

void CTaskLocalPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOCAL_TRANSX, m_strTransX);
    // A shift is allowed twice the coordinate limit, since going from one end of the range, -L, to
    // the other, +L, is a move of 2L.
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strTransX), -2 * kGridNorthLimit, 2 * kGridNorthLimit);
    DDX_Text(pDX, IDC_LOCAL_TRANSY, m_strTransY);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strTransY), -2 * kGridEastLimit, 2 * kGridEastLimit);
    DDX_Text(pDX, IDC_LOCAL_ROTATION, m_strRotation);
    DDV_Angle(pDX, m_strRotation, AngleKind::Turn);
    // The same scale reads 1.00002 in the sheet and 20 in the wizard, as (1.00002 - 1) * 1e6 = 20,
    // so the two ranges are not interchangeable.
    DDX_Text(pDX, IDC_LOCAL_SCALE, m_strScale);
    // The project's sheet shows the factor; the parameter wizard its difference from 1 in ppm.
    if (IsWizardPage(this))
        DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strScale), (kScaleFactorLowest - 1) * 1e6, (kScaleFactorHighest - 1) * 1e6);
    else
        DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strScale), kScaleFactorLowest, kScaleFactorHighest);
    DDX_Text(pDX, IDC_LOCAL_ORGX, m_strOrgX);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strOrgX), -kGridNorthLimit, kGridNorthLimit);
    DDX_Text(pDX, IDC_LOCAL_ORGY, m_strOrgY);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strOrgY), -kGridEastLimit, kGridEastLimit);
    DDX_Check(pDX, IDC_LOCAL_ON, m_bHorAdj);
}

void CTaskLocalPage::ShowByFlag() {
    ShowDlgItems(this,
                 {1195, 1196, 1197, 1198, 1207, 1208, IDC_LOCAL_ORGX, IDC_LOCAL_ORGY, IDC_LOCAL_TRANSX,
                  IDC_LOCAL_TRANSY, IDC_LOCAL_ROTATION, IDC_LOCAL_SCALE},
                 m_bHorAdj != 0);
}

BOOL CTaskLocalPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The edit is subclassed after the base call, when the control exists, and before the exchange
    // that shows the rotation.
    m_editRotation.SubclassDlgItem(IDC_LOCAL_ROTATION, this);
    ShowByFlag();
    UpdateData(FALSE);
    return TRUE;
}

void CTaskLocalPage::OnHorAdj() {
    // The check box toggles itself; the flag follows it.
    m_bHorAdj = m_bHorAdj ? 0 : 1;
    ShowByFlag();
}

BOOL CTaskLocalPage::OnSetActive() {
    if (IsWizardPage(this)) {
        PostWizardButtons(this, PSWIZB_BACK | PSWIZB_NEXT);
        if (m_pParam) {
            const CDatumParam::HorAdj& hor = m_pParam->m_Hor;
            m_bHorAdj = m_pParam->m_bHorAdj;
            ShowByFlag();
            m_strOrgX = FormatValue("%lf", hor.dOrgx);
            m_strOrgY = FormatValue("%lf", hor.dOrgy);
            m_strTransX = FormatValue("%lf", hor.dTransx);
            m_strTransY = FormatValue("%lf", hor.dTransy);
            // The record holds the difference from 1, not the factor: 0.00002 is shown as 20, and
            // OnWizardNext turns it back with 1e-6.
            m_strScale = FormatValue("%lf", hor.dCk * 1e6);
            m_strRotation = RadiansToFieldText(hor.dCa);
            UpdateData(FALSE);
        }
    }
    return CPropertyPage::OnSetActive();
}

LRESULT CTaskLocalPage::OnWizardNext() {
    if (IsWizardPage(this)) {
        // A refused field keeps the wizard here with the record unchanged. Fields hidden by the
        // flag are checked and stored too.
        if (!UpdateData(TRUE)) return -1;
        if (m_pParam) {
            CDatumParam::HorAdj& hor = m_pParam->m_Hor;
            m_pParam->m_bHorAdj = m_bHorAdj;
            hor.dOrgx = std::atof(m_strOrgX);
            hor.dOrgy = std::atof(m_strOrgY);
            hor.dTransx = std::atof(m_strTransX);
            hor.dTransy = std::atof(m_strTransY);
            hor.dCk = std::atof(m_strScale) * 1e-6;
            hor.dCa = FieldTextToRadians(m_strRotation);
        }
    }
    return 0;
}
