/*
 * Loads the options from the receiver control when the dialog opens and sends them back on OK.
 * Without a control (m_pOcx null) the dialog just edits its members, so the pointer has to be set
 * before the dialog is shown.
 */
#include "SetRoverConfigDlg.h"

#include "resource.h"

#include <cstring>

CSetRoverConfigDlg::CSetRoverConfigDlg(CWnd* pParent) : CDialog(IDD_SET_ROVER, pParent) {}

void CSetRoverConfigDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_ROVER_LIMITBASE, m_bLimitBase);
    DDX_Check(pDX, IDC_ROVER_VRS, m_bVRS);
    DDX_Text(pDX, IDC_ROVER_ELEVMASK, m_fElevMask);
    DDV_MinMaxFloat(pDX, m_fElevMask, 0.0f, 90.0f);  // degrees above the horizon
    DDX_Text(pDX, IDC_ROVER_STATION, m_strStation);
    DDX_Radio(pDX, IDC_ROVER_INTERNAL, m_nModule);
    DDX_CBIndex(pDX, IDC_ROVER_DIFFORMAT, m_nDifFormat);
}

BOOL CSetRoverConfigDlg::OnInitDialog() {
    if (m_pOcx) {
        // The control copies the index without a terminator: one spare zero byte ends it.
        char station[kKestromOcxTextBuffer + 1] = {};
        // The control fills shorts, while the members are ints; locals take the values first so
        // that no int is half written.
        short module = 0, vrs = 0, limit = 0;
        float mask = 0.0f;
        m_pOcx->vGetRadioPar(reinterpret_cast<short*>(station), &module, &vrs, &mask, &limit);
        m_strStation = CString(station, static_cast<int>(strnlen(station, kKestromOcxTextBuffer)));
        m_nModule = module;
        m_bVRS = vrs;
        m_fElevMask = mask;
        m_bLimitBase = limit;
        m_nDifFormat = m_pOcx->nGetDifFormat();
    }
    return CDialog::OnInitDialog();
}

void CSetRoverConfigDlg::OnOK() {
    // A failed check, such as an elevation mask of 95, leaves the dialog open and the control
    // untouched.
    if (!UpdateData(TRUE)) return;
    if (m_pOcx) {
        m_pOcx->vSetDifFormat(static_cast<short>(m_nDifFormat));
        m_pOcx->vSetRoverStation(m_strStation, static_cast<short>(m_nModule), static_cast<short>(m_bVRS), m_fElevMask,
                                 static_cast<short>(m_bLimitBase));
    }
    CDialog::OnOK();
}
