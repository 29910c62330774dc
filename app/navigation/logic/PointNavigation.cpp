/*
 * Keeps the two circle flags current from the boat's straight grid distance to the target, a
 * distance equal to a radius counting as inside.
 */
#include "PointNavigation.h"

#include <cmath>

BOOL PointNavigation::UpdateProximity(double x, double y) {
    const double t = std::hypot(x - m_dTargetX, y - m_dTargetY);
    const int inPreview = t <= m_dPreviewRadius ? 1 : 0;
    const int inAlert = t <= m_dAlertRadius ? 1 : 0;
    // Compared before the flags are overwritten below.
    const BOOL changed = inPreview != m_bInPreview || inAlert != m_bInAlert;
    m_bInPreview = inPreview;
    m_bInAlert = inAlert;
    return changed;
}

void PointNavigation::SetTarget(double x, double y) {
    m_dTargetX = x;
    m_dTargetY = y;
    m_dTargetH = 0.0;
    g_dNavTargetX = x;
    g_dNavTargetY = y;
}
