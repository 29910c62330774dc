/*
 * Formats the summary afresh each time the page is shown, so changes made after going Back appear
 * in it, and lets Finish close the wizard.
 */
#include "CoorMgrLastPage.h"

#include "BrelmontAppBase.h"
#include "CoordSysUi.h"
#include "ParamSummary.h"

CCoorMgrLastPage::CCoorMgrLastPage() : CPropertyPage(IDD) {}

BOOL CCoorMgrLastPage::OnSetActive() {
    PostWizardButtons(this, PSWIZB_BACK | PSWIZB_FINISH);
    if (m_pParam)
        SetDlgItemText(IDC_SUMMARY, FormatParamSummary(*m_pParam, SummaryVariant::LastPage, theApp.m_nLanguage));
    return CPropertyPage::OnSetActive();
}

BOOL CCoorMgrLastPage::OnWizardFinish() { return TRUE; }
