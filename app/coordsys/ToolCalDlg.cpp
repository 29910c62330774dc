/*
 * Computes an end point from a start point, an azimuth and a distance when the user presses the
 * button. Geodetic input makes a round trip: the start is projected to the grid, ForwardPlane
 * works there, and the end is converted back. Plane input goes straight to ForwardPlane.
 */
#include "ToolCalDlg.h"

#include "AngleFields.h"
#include "CoordCalc.h"
#include "CoordSysUi.h"
#include "ProjectCoordinates.h"

BEGIN_MESSAGE_MAP(CToolCalDlg, CToolPointDlgBase)
    ON_BN_CLICKED(IDC_CALCULATE, &CToolCalDlg::OnCalculate)
END_MESSAGE_MAP()

CToolCalDlg::CToolCalDlg(CWnd* pParent) : CToolPointDlgBase(IDD, pParent) {}

void CToolCalDlg::OnCalculate() {
    if (m_SystemCombo.GetCurSel() != 1 && !CheckNumberFields(this, {IDC_START_X, IDC_START_Y})) return;
    if (m_SystemCombo.GetCurSel() == 1 &&
        !CheckAngleFields(this, {{IDC_START_X, AngleKind::Latitude}, {IDC_START_Y, AngleKind::Longitude}}))
        return;
    // Azimuth and distance are needed in both systems, so they are checked whatever the combo box
    // says; the end point is output and is not checked.
    if (!CheckAngleFields(this, {{IDC_AZIMUTH, AngleKind::Turn}}) || !CheckNumberFields(this, {IDC_DISTANCE})) return;
    UpdateData(TRUE);
    const double azimuth = FieldTextToRadians(m_strAzimuth);
    const double distance = TextToDouble(m_strDistance);
    double x2 = 0.0, y2 = 0.0;
    if (m_SystemCombo.GetCurSel() == 1) {
        XYH start;
        Wgs84ToGrid(BLH(FieldTextToLatitude(m_strX1), FieldTextToLongitude(m_strY1), 0.0), &start);
        ForwardPlane(start.x, start.y, azimuth, distance, &x2, &y2);
        BLH end;
        // The end takes the grid height of the start, which was projected from height 0, so both
        // ends share one grid height. The resulting end.H is not shown.
        GridToWgs84Blh(XYH(x2, y2, start.h), &end);
        m_strX2 = LatitudeFieldText(end.B);
        m_strY2 = LongitudeFieldText(end.L);
    } else {
        ForwardPlane(TextToDouble(m_strX1), TextToDouble(m_strY1), azimuth, distance, &x2, &y2);
        m_strX2 = FormatValue("%.4f", x2);
        m_strY2 = FormatValue("%.4f", y2);
    }
    UpdateData(FALSE);
}
