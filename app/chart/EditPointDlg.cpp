/*
 * Asks for the colour and size of the points, an optional shift and whether to keep the settings
 * as default. Size, shift and the check boxes come back through DoDataExchange on OK, while the
 * colour is set only by OnInitDialog and OnColor.
 */
#include "EditPointDlg.h"

#include "FieldLimits.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CEditPointDlg, CDialog)
    ON_BN_CLICKED(IDC_CHART_OPTION, &CEditPointDlg::OnShift)
    ON_BN_CLICKED(IDC_SAVE_DEFAULT, &CEditPointDlg::OnSaveDefault)
    ON_BN_CLICKED(IDC_CHART_COLOR, &CEditPointDlg::OnColor)
END_MESSAGE_MAP()

CEditPointDlg::CEditPointDlg(CWnd* pParent) : CDialog(IDD_EDIT_POINT, pParent) {}

void CEditPointDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHART_COLOR, m_btnColor);
    DDX_Text(pDX, IDC_CHART_SIZE, m_nSize);
    DDV_MinMaxInt(pDX, m_nSize, 1, 10000);
    // Read before the shift fields because it decides whether their ranges are checked below. X is
    // held to the northing limit and Y to the easting limit.
    DDX_Check(pDX, IDC_CHART_OPTION, m_bShift);
    DDX_Text(pDX, IDC_POINT_DX, m_dDX);
    // A shift reaches from one grid coordinate to another.
    if (m_bShift) DDV_MinMaxDouble(pDX, m_dDX, -2 * kGridNorthLimit, 2 * kGridNorthLimit);
    DDX_Text(pDX, IDC_POINT_DY, m_dDY);
    if (m_bShift) DDV_MinMaxDouble(pDX, m_dDY, -2 * kGridEastLimit, 2 * kGridEastLimit);
    DDX_Check(pDX, IDC_SAVE_DEFAULT, m_bSaveDefault);
}

BOOL CEditPointDlg::OnInitDialog() {
    CDialog::OnInitDialog();  // the size box shows the caller's size
    // The members start over without touching the controls: the colour always opens red.
    m_crColor = RGB(255, 0, 0);
    // OK reads the size box again, so the caller's size shown there is what comes back, not this
    // 10.
    m_nSize = 10;
    m_bShift = 0;
    m_dDX = m_dDY = 0.0;
    // Keep this range equal to the one checked in DoDataExchange.
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_POINT_SIZE_SPIN))) spin->SetRange32(1, 10000);
    GetDlgItem(IDC_POINT_DX)->EnableWindow(FALSE);
    GetDlgItem(IDC_POINT_DY)->EnableWindow(FALSE);
    m_btnColor.SetColor(RGB(255, 0, 0));
    return TRUE;
}

void CEditPointDlg::OnShift() {
    m_bShift = IsDlgButtonChecked(IDC_CHART_OPTION) ? 1 : 0;  // as the box shows it
    GetDlgItem(IDC_POINT_DX)->EnableWindow(m_bShift != 0);
    GetDlgItem(IDC_POINT_DY)->EnableWindow(m_bShift != 0);
}

// Follows the box click by click; OK then reads the box itself.
void CEditPointDlg::OnSaveDefault() { m_bSaveDefault = !m_bSaveDefault; }

void CEditPointDlg::OnColor() { m_crColor = m_btnColor.GetColor(); }
