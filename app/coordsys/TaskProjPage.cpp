/*
 * Runs a property page that edits the six constants of a map projection, both in a plain sheet and
 * as a step of a wizard. The texts live in six members, and m_Presets keeps one row of them per
 * projection kind: choosing a kind copies its row to the members, and typing copies the edited
 * field back into the row. ShowControls then moves the members to the controls while m_bShowing
 * mutes the change notifications. In the wizard, OnSetActive loads the members from m_pParam and
 * OnWizardNext validates them and stores them there.
 */
#include "TaskProjPage.h"

#include "AngleFields.h"
#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "CoordSysUi.h"
#include "FieldLimits.h"
#include "FieldChecks.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CTaskProjPage, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_PROJ_LIST, &CTaskProjPage::OnSelChangeProjection)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_PROJ_B0, IDC_PROJ_HEIGHT, &CTaskProjPage::OnEditChange)
END_MESSAGE_MAP()

CTaskProjPage::CTaskProjPage() : CPropertyPage(IDD) {
    // The columns follow the order in Field(): B0, L0, scale, N0, E0, height. A new kind needs a
    // row here, a name in both lists of OnInitDialog and a larger kKinds.
    static const char* const presets[kKinds][kFields] = {
        {"0", "0", "1.000000", "0.000000", "500000.0000", "0.000000"},  // Gauss-Kruger
        {"0", "0", "1.000000", "0.000000", "500000.0000", "0.000000"},  // Transverse Mercator
        {"0", "0", "0.999600", "0.000000", "500000.0000", "0.000000"},  // UTM
    };
    for (int kind = 0; kind < kKinds; ++kind)
        for (int i = 0; i < kFields; ++i) m_Presets[kind][i] = presets[kind][i];
    for (int i = 0; i < kFields; ++i) *Field(i) = m_Presets[0][i];
}

// Gives index access to the six members, in the same order as the control ids from IDC_PROJ_B0 to
// IDC_PROJ_HEIGHT. The index is not checked, so callers must keep it within 0 to kFields - 1.
CString* CTaskProjPage::Field(int index) {
    CString* fields[kFields] = {&m_strB0, &m_strL0, &m_strScale, &m_strN0, &m_strE0, &m_strHeight};
    return fields[index];
}

void CTaskProjPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROJ_LIST, m_ProjList);
    DDX_Control(pDX, IDC_PROJ_STANDARD, m_stcStandard);
    DDX_Text(pDX, IDC_PROJ_B0, m_strB0);
    // Each check follows the transfer of its own control, because MFC returns the focus to the
    // control exchanged last when a check fails.
    DDV_Angle(pDX, m_strB0, AngleKind::Latitude);
    DDX_Text(pDX, IDC_PROJ_L0, m_strL0);
    DDV_Angle(pDX, m_strL0, AngleKind::Longitude);
    DDX_Text(pDX, IDC_PROJ_SCALE, m_strScale);
    // A scale factor far from 1 is a typing slip; 0 would collapse every coordinate.
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strScale), kScaleFactorLowest, kScaleFactorHighest);
    DDX_Text(pDX, IDC_PROJ_N0, m_strN0);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strN0), -kGridNorthLimit, kGridNorthLimit);
    DDX_Text(pDX, IDC_PROJ_E0, m_strE0);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strE0), -kGridEastLimit, kGridEastLimit);
    DDX_Text(pDX, IDC_PROJ_HEIGHT, m_strHeight);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strHeight), kHeightLowest, kHeightHighest);
}

void CTaskProjPage::ShowControls() {
    // Filling the edits notifies changes, which must not copy half-filled values into a preset.
    m_bShowing = true;
    UpdateData(FALSE);
    m_bShowing = false;
}

BOOL CTaskProjPage::OnInitDialog() {
    // The base class fills the edits while the list is still empty. Without the flag, OnEditChange
    // would read a selection of -1 from it and overwrite the kind set by the owner.
    m_bShowing = true;
    CPropertyPage::OnInitDialog();
    m_bShowing = false;
    static const char* const english[kKinds] = {"Gauss-Kruger", "Transverse Mercator",
                                                "Universal Transverse Mercator (UTM)"};
    static const char* const chinese[kKinds] = {"高斯-克吕格投影", "横轴墨卡托投影", "通用墨卡托投影(UTM)"};
    // The position in the list is used as the row in m_Presets, so names and rows must keep the
    // same order.
    for (int kind = 0; kind < kKinds; ++kind) m_ProjList.AddString(theApp.m_nLanguage == 1 ? english[kind] : chinese[kind]);
    m_ProjList.SetCurSel(m_nProjType);
    m_editB0.SubclassDlgItem(IDC_PROJ_B0, this);
    m_editL0.SubclassDlgItem(IDC_PROJ_L0, this);
    // Values the owner put into the members become the preset row of the chosen kind.
    if (m_nProjType >= 0 && m_nProjType < kKinds)
        for (int i = 0; i < kFields; ++i) m_Presets[m_nProjType][i] = *Field(i);
    ShowControls();
    return TRUE;
}

void CTaskProjPage::OnSelChangeProjection() {
    m_nProjType = m_ProjList.GetCurSel();
    // The row holds what the user last typed for this kind, so switching away and back keeps those
    // edits. Without a selection GetCurSel gives -1 and the fields stay as they are.
    if (m_nProjType >= 0 && m_nProjType < kKinds)
        for (int i = 0; i < kFields; ++i) *Field(i) = m_Presets[m_nProjType][i];
    ShowControls();
}

void CTaskProjPage::OnEditChange(UINT id) {
    if (m_bShowing) return;
    m_nProjType = m_ProjList.GetCurSel();
    // Only the edited field is taken: a half-typed number is not refused at every key.
    const int column = static_cast<int>(id) - IDC_PROJ_B0;
    // The ids are consecutive, so IDC_PROJ_SCALE (1035) minus IDC_PROJ_B0 (1033) gives column 2,
    // the scale.
    if (column >= 0 && column < kFields) GetDlgItemText(static_cast<int>(id), *Field(column));
    if (m_nProjType >= 0 && m_nProjType < kKinds && column >= 0 && column < kFields)
        m_Presets[m_nProjType][column] = *Field(column);
    ShowControls();
}

void CTaskProjPage::LoadParam() {
    const CDatum& d = m_pParam->m_datum;
    m_strB0 = RecordAngleToFieldText(d.m_strB0);
    m_strL0 = RecordAngleToFieldText(d.m_strL0);
    // Six decimals are written, so 0.9996 shows as 0.999600.
    m_strScale = FormatValue("%lf", d.m_dM);
    m_strN0 = FormatValue("%lf", d.m_dN0);
    m_strE0 = FormatValue("%lf", d.m_dE0);
    m_strHeight = FormatValue("%lf", d.m_dMapHigh);
}

void CTaskProjPage::StoreParam() {
    CDatum& d = m_pParam->m_datum;
    d.m_strB0 = FieldTextToColonForm(m_strB0);
    d.m_strL0 = FieldTextToColonForm(m_strL0);
    d.m_strBm = d.m_strB0;  // the mean latitude is the origin latitude
    // atof reads an unparsable text as 0, which is why OnWizardNext runs the field checks first.
    d.m_dM = std::atof(m_strScale);
    d.m_dN0 = std::atof(m_strN0);
    d.m_dE0 = std::atof(m_strE0);
    d.m_dMapHigh = std::atof(m_strHeight);
}

BOOL CTaskProjPage::OnSetActive() {
    if (IsWizardPage(this)) {
        PostWizardButtons(this, PSWIZB_BACK | PSWIZB_NEXT);
        if (m_pParam) {
            LoadParam();
            ShowControls();
        }
    }
    // The base class may refresh the controls from the members again on activation, so the
    // notifications are muted here too.
    m_bShowing = true;
    const BOOL result = CPropertyPage::OnSetActive();
    m_bShowing = false;
    return result;
}

LRESULT CTaskProjPage::OnWizardNext() {
    if (IsWizardPage(this)) {
        // Returning -1 keeps the wizard on this page when a field fails its check, and the record
        // is left unchanged.
        if (!UpdateData(TRUE)) return -1;
        if (m_pParam) StoreParam();
    }
    return 0;
}
