/*
 * Converts a point between grid and WGS-84 coordinates in the direction chosen in a combo box.
 * SetProjectionMode turns the two fields on the geodetic side into angle fields, leaves the other
 * two plain and labels them to match. OnCalculate reads the direction again, checks the source
 * fields accordingly, converts and writes the target fields.
 */
#include "ToolPrjDlg.h"

#include "AngleFields.h"
#include "BrelmontAppBase.h"
#include "CoordSysUi.h"
#include "ProjectCoordinates.h"

BEGIN_MESSAGE_MAP(CToolPrjDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_DIRECTION, &CToolPrjDlg::OnSelChangeDirection)
    ON_BN_CLICKED(IDC_CALCULATE, &CToolPrjDlg::OnCalculate)
END_MESSAGE_MAP()

CToolPrjDlg::CToolPrjDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CToolPrjDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DIRECTION, m_DirectionCombo);
    DDX_Text(pDX, IDC_FROM_1, m_strFrom1);
    DDX_Text(pDX, IDC_FROM_2, m_strFrom2);
    DDX_Text(pDX, IDC_TO_1, m_strTo1);
    DDX_Text(pDX, IDC_TO_2, m_strTo2);
}

BOOL CToolPrjDlg::OnInitDialog() {
    // The combo box is bound by the data exchange in the base call, so it cannot be used earlier.
    CDialog::OnInitDialog();
    m_DirectionCombo.SetCurSel(0);
    // Selecting an entry from code raises no change notification, so the fields and labels are
    // prepared here.
    SetProjectionMode(0);
    return TRUE;
}

void CToolPrjDlg::SetProjectionMode(int index) {
    // The geodetic side of the conversion takes angle fields.
    auto attach = [this](CDmsEdit& edit, int id, bool angle) {
        // m_hWnd tells whether the field is attached already, so setting the same direction twice
        // changes nothing, and a detached object can be attached again later.
        if (angle && !edit.m_hWnd) edit.SubclassDlgItem(static_cast<UINT>(id), this);
        if (!angle && edit.m_hWnd) edit.UnsubclassWindow();
    };
    // Any value other than 1 is treated as grid to geodetic, the same rule OnCalculate uses; the
    // two must agree, or texts would be read in the wrong form.
    const bool fromGeodetic = index == 1;
    // The two sides get opposite settings, so exactly one pair holds angle fields after each call.
    attach(m_editFrom1, IDC_FROM_1, fromGeodetic);
    attach(m_editFrom2, IDC_FROM_2, fromGeodetic);
    attach(m_editTo1, IDC_TO_1, !fromGeodetic);
    attach(m_editTo2, IDC_TO_2, !fromGeodetic);
    const bool english = theApp.m_nLanguage == 1;
    const char* metresNorth = english ? "Northing (M)" : "向北 (M)";
    const char* metresEast = english ? "East     (M)" : "向东 (M)";
    const char* degreesNorth = english ? "Northing (D)" : "向北 (D)";
    const char* degreesEast = english ? "East     (D)" : "向东 (D)";
    SetDlgItemText(IDC_LABEL_FROM_1, fromGeodetic ? degreesNorth : metresNorth);
    SetDlgItemText(IDC_LABEL_FROM_2, fromGeodetic ? degreesEast : metresEast);
    SetDlgItemText(IDC_LABEL_TO_1, fromGeodetic ? metresNorth : degreesNorth);
    SetDlgItemText(IDC_LABEL_TO_2, fromGeodetic ? metresEast : degreesEast);
}

// Only the field kinds and labels change; texts entered for the other direction stay until they
// are edited or recalculated.
void CToolPrjDlg::OnSelChangeDirection() { SetProjectionMode(m_DirectionCombo.GetCurSel()); }

void CToolPrjDlg::OnCalculate() {
    // Grid coordinates are plain numbers; geodetic ones are angles, read by their fields.
    if (m_DirectionCombo.GetCurSel() != 1 && !CheckNumberFields(this, {IDC_FROM_1, IDC_FROM_2})) return;
    if (m_DirectionCombo.GetCurSel() == 1 &&
        !CheckAngleFields(this, {{IDC_FROM_1, AngleKind::Latitude}, {IDC_FROM_2, AngleKind::Longitude}}))
        return;
    // The members are read only after the checks, so a refused entry keeps the earlier ones.
    UpdateData(TRUE);
    if (m_DirectionCombo.GetCurSel() == 1) {
        XYH grid;
        // The dialog has no height field: both directions convert with height 0 and drop the
        // resulting height.
        Wgs84ToGrid(BLH(FieldTextToLatitude(m_strFrom1), FieldTextToLongitude(m_strFrom2), 0.0), &grid);
        m_strTo1 = FormatValue("%.4f", grid.x);
        m_strTo2 = FormatValue("%.4f", grid.y);
    } else {
        BLH wgs84;
        GridToWgs84Blh(XYH(TextToDouble(m_strFrom1), TextToDouble(m_strFrom2), 0.0), &wgs84);
        m_strTo1 = LatitudeFieldText(wgs84.B);
        m_strTo2 = LongitudeFieldText(wgs84.L);
    }
    UpdateData(FALSE);
}
