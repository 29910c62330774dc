/*
 * Edits the inclined plane that corrects heights, as text, with a check box that shows or hides
 * its fields. In the wizard the values come from the shared CDatumParam on activation and return
 * to it on Next. Outside the wizard they stay in the page's members.
 */
#include "TaskElevPage.h"

#include "CoordSysUi.h"
#include "FieldLimits.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CTaskElevPage, CPropertyPage)
    ON_BN_CLICKED(IDC_ELEV_ON, &CTaskElevPage::OnVerAdj)
END_MESSAGE_MAP()

CTaskElevPage::CTaskElevPage() : CPropertyPage(IDD) {}

void CTaskElevPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_ELEV_ON, m_bVerAdj);
    DDX_Text(pDX, IDC_ELEV_X0, m_strX0);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strX0), -kGridNorthLimit, kGridNorthLimit);
    DDX_Text(pDX, IDC_ELEV_Y0, m_strY0);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strY0), -kGridEastLimit, kGridEastLimit);
    DDX_Text(pDX, IDC_ELEV_A1, m_strA1);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strA1), -kHeightSlopeLimitPpm, kHeightSlopeLimitPpm);
    DDX_Text(pDX, IDC_ELEV_A2, m_strA2);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strA2), -kHeightSlopeLimitPpm, kHeightSlopeLimitPpm);
    DDX_Text(pDX, IDC_ELEV_A0, m_strA0);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strA0), -kHeightOffsetLimit, kHeightOffsetLimit);
}

void CTaskElevPage::ShowByFlag() {
    // Hiding only affects the display: the exchange still reads and checks these fields while the
    // flag is off, and Next stores them.
    ShowDlgItems(this,
                 {1197, 1198, 1306, 1307, 1308, IDC_ELEV_X0, IDC_ELEV_Y0, IDC_ELEV_A1, IDC_ELEV_A2, IDC_ELEV_A0},
                 m_bVerAdj != 0);
}

BOOL CTaskElevPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    ShowByFlag();
    UpdateData(FALSE);
    return TRUE;
}

void CTaskElevPage::OnVerAdj() {
    // The flag is flipped, not read from the check box, so it must agree with the control
    // beforehand. That is why OnSetActive ends with an exchange after loading the flag.
    m_bVerAdj = m_bVerAdj ? 0 : 1;
    ShowByFlag();
}

BOOL CTaskElevPage::OnSetActive() {
    if (IsWizardPage(this)) {
        PostWizardButtons(this, PSWIZB_BACK | PSWIZB_NEXT);
        if (m_pParam) {
            const CDatumParam::VerAdj& ver = m_pParam->m_Ver;
            m_bVerAdj = m_pParam->m_bVerAdj;
            ShowByFlag();
            m_strX0 = FormatValue("%lf", ver.dX0);
            m_strY0 = FormatValue("%lf", ver.dY0);
            m_strA0 = FormatValue("%lf", ver.dA0);
            // Slopes are ratios in the record and ppm on the page: 0.0000125 is shown as 12.5, a
            // rise of 12.5 mm per kilometre.
            m_strA1 = FormatValue("%lf", ver.dA1 * 1e6);
            m_strA2 = FormatValue("%lf", ver.dA2 * 1e6);
            UpdateData(FALSE);
        }
    }
    return CPropertyPage::OnSetActive();
}

LRESULT CTaskElevPage::OnWizardNext() {
    if (IsWizardPage(this)) {
        // Nothing is written to the record until every field has passed, so a refusal leaves it as
        // it was.
        if (!UpdateData(TRUE)) return -1;
        if (m_pParam) {
            CDatumParam::VerAdj& ver = m_pParam->m_Ver;
            m_pParam->m_bVerAdj = m_bVerAdj;
            ver.dX0 = std::atof(m_strX0);
            ver.dY0 = std::atof(m_strY0);
            ver.dA0 = std::atof(m_strA0);
            ver.dA1 = std::atof(m_strA1) * 1e-6;
            ver.dA2 = std::atof(m_strA2) * 1e-6;
        }
    }
    return 0;
}
