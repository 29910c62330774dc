/*
 * Edits the name and the ellipsoid of the wizard's working set. The fields are filled from the set
 * each time the page is shown and written back only when Next passes its checks, so going back
 * shows what was stored. The ellipsoid list is read once, when the page is created, changed in
 * memory by Add and Delete, and saved on Next.
 */
#include "CoorMgrFirstPage.h"

#include "AppUtilities.h"
#include "CoordSysUi.h"
#include "ParamImport.h"

BEGIN_MESSAGE_MAP(CCoorMgrFirstPage, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_ELLIPSE_LIST, &CCoorMgrFirstPage::OnSelChangeEllipse)
    ON_BN_CLICKED(IDC_ELLIPSE_ADD, &CCoorMgrFirstPage::OnAddEllipse)
    ON_BN_CLICKED(IDC_ELLIPSE_DELETE, &CCoorMgrFirstPage::OnDeleteEllipse)
END_MESSAGE_MAP()

CCoorMgrFirstPage::CCoorMgrFirstPage() : CPropertyPage(IDD) {}

void CCoorMgrFirstPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ELLIPSE_LIST, m_EllipseList);
    DDX_Text(pDX, IDC_PARAM_NAME, m_strParamName);
    DDX_Text(pDX, IDC_ELLIPSE_NAME, m_strEllipseName);
    DDX_Text(pDX, IDC_ELLIPSE_A, m_dA);
    DDV_EllipseAxis(pDX, m_dA);
    DDX_Text(pDX, IDC_ELLIPSE_F, m_dF);
    DDV_EllipseFlattening(pDX, m_dF);
}

BOOL CCoorMgrFirstPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    LoadEllipses(EllipseFilePath(), m_Ellipses);
    FillEllipseList(m_EllipseList, m_Ellipses);
    return TRUE;
}

BOOL CCoorMgrFirstPage::OnSetActive() {
    PostWizardButtons(this, PSWIZB_NEXT);
    if (m_pParam) {
        m_strParamName = m_pParam->m_szName;
        m_strEllipseName = m_pParam->m_datum.m_strName;
        m_dA = m_pParam->m_datum.m_dA;
        m_dF = m_pParam->m_datum.m_dF;
    }
    UpdateData(FALSE);
    // The highlight follows the name field; an ellipsoid that is not in the list leaves no entry
    // selected.
    SelectEllipse(m_EllipseList, m_strEllipseName);
    return CPropertyPage::OnSetActive();
}

void CCoorMgrFirstPage::OnSelChangeEllipse() {
    // The choice replaces the three ellipsoid fields whatever they held; the parameter name typed
    // beside them stays as it is.
    const int sel = m_EllipseList.GetCurSel();
    if (sel < 0) return;
    ellipse entry;
    // The item data holds the ellipsoid's id, so the lookup does not depend on where the list box
    // put the entry.
    if (!FindEllipse(m_Ellipses, static_cast<int>(m_EllipseList.GetItemData(sel)), entry)) return;
    m_strEllipseName = entry.strName;
    m_dA = entry.dA;
    m_dF = entry.dF;
    // Only these three fields are exchanged; UpdateData(FALSE) would also write the stored
    // parameter name over the one being typed.
    CDataExchange dx(this, FALSE);
    DDX_Text(&dx, IDC_ELLIPSE_NAME, m_strEllipseName);
    DDX_Text(&dx, IDC_ELLIPSE_A, m_dA);
    DDX_Text(&dx, IDC_ELLIPSE_F, m_dF);
}

void CCoorMgrFirstPage::OnAddEllipse() {
    // A failed range check has already shown its message, so the entry is simply not added.
    if (!UpdateData(TRUE)) return;
    if (AddEllipse(m_Ellipses, m_strEllipseName, m_dA, m_dF)) {
        FillEllipseList(m_EllipseList, m_Ellipses);
        SelectEllipse(m_EllipseList, m_strEllipseName);
    }
}

void CCoorMgrFirstPage::OnDeleteEllipse() {
    // Deleting refills the list box and loses the selection; reading the fields first gives the
    // name that is highlighted again afterwards.
    if (!UpdateData(TRUE)) return;
    DeleteSelectedEllipse(m_EllipseList, m_Ellipses);
    SelectEllipse(m_EllipseList, m_strEllipseName);
}

LRESULT CCoorMgrFirstPage::OnWizardNext() {
    // A result of -1 holds the wizard on this page, and 0 lets it move on.
    if (!UpdateData(TRUE)) return -1;
    if (m_strParamName.IsEmpty()) {
        MessageBoxById(m_hWnd, IDS_PARAM_NAME_EMPTY, MB_OK);
        return -1;
    }
    if (m_pParam) {
        SetParamName(*m_pParam, m_strParamName);
        m_pParam->m_datum.m_strName = m_strEllipseName;
        m_pParam->m_datum.m_dA = m_dA;
        m_pParam->m_datum.m_dF = m_dF;
    }
    // The list goes to its file here, so ellipsoids added or deleted on this page stay that way
    // even when the wizard is cancelled on a later page.
    SaveEllipses(EllipseFilePath(), m_Ellipses);
    return 0;
}
