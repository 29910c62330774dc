/*
 * Carries the shared part of the two point calculators: the field exchange, the start state and
 * the switch between plane and geodetic input. OnInitDialog and the combo box handler both lead to
 * SetPointFieldsMode, which changes the kind of the four point fields and their labels. The
 * derived dialogs add the calculation and reach the combo box handler here through their message
 * maps.
 */
#include "ToolPointDlgBase.h"

#include "BrelmontAppBase.h"

BEGIN_MESSAGE_MAP(CToolPointDlgBase, CDialog)
    ON_CBN_SELCHANGE(IDC_SYSTEM, &CToolPointDlgBase::OnSelChangeSystem)
END_MESSAGE_MAP()

CToolPointDlgBase::CToolPointDlgBase(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

void CToolPointDlgBase::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SYSTEM, m_SystemCombo);
    DDX_Text(pDX, IDC_START_X, m_strX1);
    DDX_Text(pDX, IDC_START_Y, m_strY1);
    DDX_Text(pDX, IDC_AZIMUTH, m_strAzimuth);
    DDX_Text(pDX, IDC_DISTANCE, m_strDistance);
    DDX_Text(pDX, IDC_END_X, m_strX2);
    DDX_Text(pDX, IDC_END_Y, m_strY2);
}

BOOL CToolPointDlgBase::OnInitDialog() {
    // This must come first, because its data exchange binds m_SystemCombo to the control.
    CDialog::OnInitDialog();
    m_editAzimuth.SubclassDlgItem(IDC_AZIMUTH, this);
    m_SystemCombo.SetCurSel(0);
    // SetCurSel sends no selection change notification, so the mode is set explicitly.
    SetPointFieldsMode(0);
    return TRUE;
}

// Any index other than 1, including -1 for no selection, means plane coordinates. The texts
// already in the fields are kept and not converted.
void CToolPointDlgBase::SetPointFieldsMode(int index) {
    CDmsEdit* edits[] = {&m_editX1, &m_editY1, &m_editX2, &m_editY2};
    const int ids[] = {IDC_START_X, IDC_START_Y, IDC_END_X, IDC_END_Y};
    for (int i = 0; i < 4; ++i) {
        if (index == 1) {
            // An object can be attached to only one window at a time; testing m_hWnd makes a
            // repeated call with the same index harmless.
            if (!edits[i]->m_hWnd) edits[i]->SubclassDlgItem(static_cast<UINT>(ids[i]), this);
        } else if (edits[i]->m_hWnd) {
            edits[i]->UnsubclassWindow();
        }
    }
    const bool english = theApp.m_nLanguage == 1;
    static const char* const plane[2][4] = {
        {"起点 X (米)", "起点 Y (米)", "终点 X (米)", "终点 Y (米)"},
        {"From X (M)", "From Y (M)", "To   X (M)", "To   Y (M)"},
    };
    static const char* const geodetic[2][4] = {
        {"起点 B (度)", "起点 L (度)", "终点 B (度)", "终点 L (度)"},
        {"From B (D)", "From L (D)", "To   B (D)", "To   L (D)"},
    };
    // The row is chosen by language, 1 being English, and the columns follow the order of
    // labelIds.
    const char* const* labels = index == 1 ? geodetic[english ? 1 : 0] : plane[english ? 1 : 0];
    const int labelIds[] = {IDC_LABEL_START_X, IDC_LABEL_START_Y, IDC_LABEL_END_X, IDC_LABEL_END_Y};
    for (int i = 0; i < 4; ++i) SetDlgItemText(labelIds[i], labels[i]);
}

void CToolPointDlgBase::OnSelChangeSystem() { SetPointFieldsMode(m_SystemCombo.GetCurSel()); }
