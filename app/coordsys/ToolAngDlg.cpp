/*
 * Computes the azimuth and distance from a start point to an end point when the user presses the
 * button. The fields are checked first, then read into the base class members, brought to plane
 * coordinates if they are geodetic, and passed to InversePlane. The results go back through the
 * same members to the dialog.
 */
#include "ToolAngDlg.h"

#include "AngleFields.h"
#include "CoordCalc.h"
#include "CoordSysUi.h"
#include "ProjectCoordinates.h"

BEGIN_MESSAGE_MAP(CToolAngDlg, CToolPointDlgBase)
    ON_BN_CLICKED(IDC_CALCULATE, &CToolAngDlg::OnCalculate)
END_MESSAGE_MAP()

CToolAngDlg::CToolAngDlg(CWnd* pParent) : CToolPointDlgBase(IDD, pParent) {}

void CToolAngDlg::OnCalculate() {
    // The checks run before UpdateData, so a refused entry leaves the members and the last result
    // alone. No selection (-1) counts as plane coordinates.
    if (m_SystemCombo.GetCurSel() != 1 &&
        !CheckNumberFields(this, {IDC_START_X, IDC_START_Y, IDC_END_X, IDC_END_Y}))
        return;
    if (m_SystemCombo.GetCurSel() == 1 &&
        !CheckAngleFields(this, {{IDC_START_X, AngleKind::Latitude}, {IDC_START_Y, AngleKind::Longitude},
                                 {IDC_END_X, AngleKind::Latitude}, {IDC_END_Y, AngleKind::Longitude}}))
        return;
    UpdateData(TRUE);
    double x1, y1, x2, y2;
    if (m_SystemCombo.GetCurSel() == 1) {
        XYH start, end;
        // Both points are projected at height 0, so the result is an azimuth and a distance in the
        // grid plane.
        Wgs84ToGrid(BLH(FieldTextToLatitude(m_strX1), FieldTextToLongitude(m_strY1), 0.0), &start);
        Wgs84ToGrid(BLH(FieldTextToLatitude(m_strX2), FieldTextToLongitude(m_strY2), 0.0), &end);
        x1 = start.x;
        y1 = start.y;
        x2 = end.x;
        y2 = end.y;
    } else {
        x1 = TextToDouble(m_strX1);
        y1 = TextToDouble(m_strY1);
        x2 = TextToDouble(m_strX2);
        y2 = TextToDouble(m_strY2);
    }
    double azimuth = 0.0, distance = 0.0;
    InversePlane(x1, y1, x2, y2, &azimuth, &distance);
    m_strDistance = FormatValue("%.4f", distance);
    m_strAzimuth = RadiansToFieldText(azimuth);
    UpdateData(FALSE);
}
