/*
 * Lets the user pick, add or delete ellipsoids and keeps the chosen one in three text members. The
 * file is read once into m_Ellipses when the page opens, the list box is filled from that
 * collection, and OnApply writes the collection back.
 */
#include "TaskFramePage.h"

#include "CoordSysUi.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CTaskFramePage, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_ELLIPSE_LIST, &CTaskFramePage::OnSelChangeEllipse)
    ON_BN_CLICKED(IDC_ELLIPSE_ADD, &CTaskFramePage::OnAddEllipse)
    ON_BN_CLICKED(IDC_ELLIPSE_DELETE, &CTaskFramePage::OnDeleteEllipse)
END_MESSAGE_MAP()

CTaskFramePage::CTaskFramePage() : CPropertyPage(IDD) {}

void CTaskFramePage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ELLIPSE_LIST, m_EllipseList);
    DDX_Text(pDX, IDC_ELLIPSE_NAME, m_strEllipseName);
    DDX_Text(pDX, IDC_ELLIPSE_A, m_strA);
    DDV_EllipseAxis(pDX, DDV_Number(pDX, m_strA));
    DDX_Text(pDX, IDC_ELLIPSE_F, m_strF);
    DDV_EllipseFlattening(pDX, DDV_Number(pDX, m_strF));
}

// The leading :: is needed here and below: inside the class the plain name finds the member, which
// hides the free function.
BOOL CTaskFramePage::LoadEllipses() { return ::LoadEllipses(EllipseFilePath(), m_Ellipses); }
BOOL CTaskFramePage::SaveEllipses() { return ::SaveEllipses(EllipseFilePath(), m_Ellipses); }
void CTaskFramePage::FillEllipseList() { ::FillEllipseList(m_EllipseList, m_Ellipses); }

BOOL CTaskFramePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The order matters: the list box is filled from the loaded collection, and only a filled list
    // can have the project's ellipsoid selected.
    LoadEllipses();
    FillEllipseList();
    SelectEllipse(m_EllipseList, m_strEllipseName);
    return TRUE;
}

BOOL CTaskFramePage::OnSetActive() {
    if (IsWizardPage(this)) PostWizardButtons(this, PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

void CTaskFramePage::OnSelChangeEllipse() {
    // The choice replaces the three fields whatever they held: what was typed there is neither
    // read nor checked.
    const int sel = m_EllipseList.GetCurSel();
    // GetCurSel gives a negative value when no row is selected, and there is then no item data to
    // look up.
    if (sel < 0) return;
    ellipse entry;
    if (!FindEllipse(m_Ellipses, static_cast<int>(m_EllipseList.GetItemData(sel)), entry)) return;
    m_strEllipseName = entry.strName;
    // The texts get fixed decimals, so 6378245 becomes "6378245.000" and 298.3 becomes
    // "298.300000000".
    m_strA.Format("%.3lf", entry.dA);
    m_strF.Format("%.9lf", entry.dF);
    SetDlgItemText(IDC_ELLIPSE_NAME, m_strEllipseName);
    SetDlgItemText(IDC_ELLIPSE_A, m_strA);
    SetDlgItemText(IDC_ELLIPSE_F, m_strF);
}

void CTaskFramePage::OnAddEllipse() {
    // The numbers are converted only after the exchange has accepted them. The list is then
    // refilled and the new name selected, but the file is not written before OnApply.
    if (!UpdateData(TRUE)) return;
    if (AddEllipse(m_Ellipses, m_strEllipseName, std::atof(m_strA), std::atof(m_strF))) {
        FillEllipseList();
        SelectEllipse(m_EllipseList, m_strEllipseName);
    }
}

void CTaskFramePage::OnDeleteEllipse() {
    UpdateData(TRUE);
    DeleteSelectedEllipse(m_EllipseList, m_Ellipses);
    SelectEllipse(m_EllipseList, m_strEllipseName);
}

BOOL CTaskFramePage::OnApply() {
    SaveEllipses();
    return CPropertyPage::OnApply();
}
