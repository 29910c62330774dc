/*
 * Copies the navigation state into a settings dialog, runs it modally and, after IDOK, copies the
 * choices back, sets the target and turns navigation on. The dialog edits only its own members, so
 * it does not touch the state before that.
 */
#include "NavigationCommands.h"

#include "NavSettingDlg.h"
#include "PointNavigation.h"
#include "RealTimeState.h"

#include <cstdlib>

INT_PTR RunPointNavigation(PointNavigation& nav, CTypedPtrArray<CObArray, CSurveyPoint*>* points, CWnd* parent) {
    CNavSettingDlg dlg(parent);
    dlg.m_pPoints = points;
    // The position is taken once, so distances in the dialog don't follow the boat while it is
    // open.
    dlg.m_dCurX = g_dPosX;
    dlg.m_dCurY = g_dPosY;
    // Values travel as text, so even an unedited OK rounds them: a radius of 12.346 comes back as
    // 12.35.
    dlg.m_strPrevValue.Format("%.2f", nav.m_dPreviewRadius);
    dlg.m_strAlertValue.Format("%.2f", nav.m_dAlertRadius);
    dlg.m_strX.Format("%.4f", nav.m_dTargetX);
    dlg.m_strY.Format("%.4f", nav.m_dTargetY);
    dlg.m_nPrevStyle = nav.m_nPreviewStyle;
    dlg.m_nAlertStyle = nav.m_nAlertStyle;
    dlg.m_nLineStyle = nav.m_nLineStyle;
    dlg.m_nPrevColor = nav.m_crPreview;
    dlg.m_nAlertColor = nav.m_crAlert;
    dlg.m_nLineColor = nav.m_crLine;
    dlg.m_bShowLine = nav.m_bShowLine;
    const INT_PTR result = dlg.DoModal();
    if (result != IDOK) return result;

    nav.SetTarget(std::atof(dlg.m_strX), std::atof(dlg.m_strY));
    nav.m_dPreviewRadius = std::atof(dlg.m_strPrevValue);
    nav.m_dAlertRadius = std::atof(dlg.m_strAlertValue);
    nav.m_nPreviewStyle = dlg.m_nPrevStyle;
    nav.m_nAlertStyle = dlg.m_nAlertStyle;
    nav.m_nLineStyle = dlg.m_nLineStyle;
    nav.m_crPreview = dlg.m_nPrevColor;
    nav.m_crAlert = dlg.m_nAlertColor;
    nav.m_crLine = dlg.m_nLineColor;
    nav.m_bShowLine = dlg.m_bShowLine;
    nav.m_bShowInfo = dlg.m_bShowInfo;
    nav.m_bNavigating = 1;
    return result;
}
