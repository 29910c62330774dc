/*
 * Seeds the heading dialog from the live settings and has it store them back only after OK; the
 * correction travels as text.
 */
#include "ControlHeading.h"

#include "RealTimeState.h"
#include "ShipCourseDlg.h"

INT_PTR RunControlHeading(CWnd* parent) {
    CShipCourseDlg dlg(parent);
    dlg.m_nMode = g_nHeadingMode;
    dlg.m_dManualHeading = g_dManualHeading;
    dlg.m_bCorrection = g_bHeadingCorr;
    dlg.m_strCorrection.Format("%.2f", g_dHeadingCorr);
    const INT_PTR result = dlg.DoModal();
    if (result == IDOK) dlg.StoreLiveSettings();
    return result;
}
