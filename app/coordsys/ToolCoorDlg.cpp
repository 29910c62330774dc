/*
 * Converts one point between WGS-84, local geodetic and grid coordinates, with one button for each
 * system as the source. Each handler checks and reads only its source group, computes the other
 * two groups and writes all the fields back. Local geodetic coordinates are the middle step
 * between WGS-84 and the grid.
 */
#include "ToolCoorDlg.h"

#include "AngleFields.h"
#include "CoordSysUi.h"
#include "ProjectCoordinates.h"

BEGIN_MESSAGE_MAP(CToolCoorDlg, CDialog)
    ON_BN_CLICKED(IDC_FROM_WGS, &CToolCoorDlg::OnFromWgs84)
    ON_BN_CLICKED(IDC_FROM_LOCAL, &CToolCoorDlg::OnFromLocal)
    ON_BN_CLICKED(IDC_FROM_GRID, &CToolCoorDlg::OnFromGrid)
END_MESSAGE_MAP()

CToolCoorDlg::CToolCoorDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CToolCoorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_WGS_B, m_strWgsB);
    DDX_Text(pDX, IDC_WGS_L, m_strWgsL);
    DDX_Text(pDX, IDC_WGS_H, m_strWgsH);
    DDX_Text(pDX, IDC_LOCAL_B, m_strLocalB);
    DDX_Text(pDX, IDC_LOCAL_L, m_strLocalL);
    DDX_Text(pDX, IDC_LOCAL_H, m_strLocalH);
    DDX_Text(pDX, IDC_GRID_X, m_strGridX);
    DDX_Text(pDX, IDC_GRID_Y, m_strGridY);
    DDX_Text(pDX, IDC_GRID_H, m_strGridH);
}

BOOL CToolCoorDlg::OnInitDialog() {
    // The base class runs the first data exchange here, which puts the starting texts into the
    // edits before the angle fields are attached.
    CDialog::OnInitDialog();
    // Only latitudes and longitudes become angle fields; heights and grid coordinates stay plain
    // edits.
    m_editWgsB.SubclassDlgItem(IDC_WGS_B, this);
    m_editWgsL.SubclassDlgItem(IDC_WGS_L, this);
    m_editLocalB.SubclassDlgItem(IDC_LOCAL_B, this);
    m_editLocalL.SubclassDlgItem(IDC_LOCAL_L, this);
    return TRUE;
}

void CToolCoorDlg::OnFromWgs84() {
    // A failed check returns before UpdateData, so all three groups stay as shown.
    if (!CheckAngleFields(this, {{IDC_WGS_B, AngleKind::Latitude}, {IDC_WGS_L, AngleKind::Longitude}}) ||
        !CheckNumberFields(this, {IDC_WGS_H}))
        return;
    UpdateData(TRUE);
    const BLH wgs84(FieldTextToLatitude(m_strWgsB), FieldTextToLongitude(m_strWgsL), TextToDouble(m_strWgsH));
    BLH local;
    Wgs84ToLocalBlh(wgs84, &local);
    m_strLocalB = SignedDmsFieldText(local.B);
    m_strLocalL = SignedDmsFieldText(local.L);
    m_strLocalH = FormatValue("%.2f", local.H);
    XYH grid;
    // The grid is computed from the unrounded local values, not from the texts just formatted, so
    // display rounding does not enter it.
    LocalBlhToGrid(local, &grid);
    m_strGridX = FormatValue("%.4f", grid.x);
    m_strGridY = FormatValue("%.4f", grid.y);
    m_strGridH = FormatValue("%.4f", grid.h);
    UpdateData(FALSE);
}

void CToolCoorDlg::OnFromLocal() {
    if (!CheckAngleFields(this, {{IDC_LOCAL_B, AngleKind::Latitude}, {IDC_LOCAL_L, AngleKind::Longitude}}) ||
        !CheckNumberFields(this, {IDC_LOCAL_H}))
        return;
    UpdateData(TRUE);
    const BLH local(FieldTextToLatitude(m_strLocalB), FieldTextToLongitude(m_strLocalL), TextToDouble(m_strLocalH));
    XYH grid;
    // Local coordinates are the source for both results, so the grid and WGS-84 values are
    // computed independently of each other.
    LocalBlhToGrid(local, &grid);
    m_strGridX = FormatValue("%.4f", grid.x);
    m_strGridY = FormatValue("%.4f", grid.y);
    m_strGridH = FormatValue("%.4f", grid.h);
    BLH wgs84;
    LocalToWgs84Blh(local, &wgs84);
    m_strWgsB = LatitudeFieldText(wgs84.B);
    m_strWgsL = LongitudeFieldText(wgs84.L);
    m_strWgsH = FormatValue("%f", wgs84.H);
    UpdateData(FALSE);
}

void CToolCoorDlg::OnFromGrid() {
    if (!CheckNumberFields(this, {IDC_GRID_X, IDC_GRID_Y, IDC_GRID_H})) return;
    UpdateData(TRUE);
    const XYH grid(TextToDouble(m_strGridX), TextToDouble(m_strGridY), TextToDouble(m_strGridH));
    BLH local;
    // The grid is first turned into local coordinates and these into WGS-84, so this order must
    // stay.
    GridToLocalBlh(grid, &local);
    m_strLocalB = LatitudeFieldText(local.B);
    m_strLocalL = LongitudeFieldText(local.L);
    m_strLocalH = FormatValue("%.4f", local.H);
    BLH wgs84;
    LocalToWgs84Blh(local, &wgs84);
    m_strWgsB = LatitudeFieldText(wgs84.B);
    m_strWgsL = LongitudeFieldText(wgs84.L);
    m_strWgsH = FormatValue("%f", wgs84.H);
    // The exchange covers all nine fields; the source group gets back the text that was read from
    // it.
    UpdateData(FALSE);
}
