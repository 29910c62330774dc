// Last page of the parameter manager's wizard: the summary of the set as it will be kept.
#pragma once

#include "DatumParam.h"
#include "PlatformUi.h"
#include "resource.h"

class CCoorMgrLastPage : public CPropertyPage {
public:
    CCoorMgrLastPage();

    enum { IDD = IDD_COORMGR_LAST };
    enum { IDC_SUMMARY = 1342 };

    CDatumParam* m_pParam = nullptr;

    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;
};
