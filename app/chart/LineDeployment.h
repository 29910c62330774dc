// Regional line deployment: parallel planned survey lines swept across an area outline, one
// two-vertex line for each stretch of a sweep line between its first two crossings of the outline,
// named by a numbering rule and running in the entered direction.
//
// The chart view derives from this beside its window class, so the settings and the two
// operations are the view's own (CBrelmontView::DeployLines, CBrelmontView::m_bDeployAutoName).
#pragma once

#include "FloatPoint.h"
#include "Pline.h"
#include "PlatformCore.h"

#include <functional>

class CLineDeployment {
public:
    enum { kIncreasing = 1, kDecreasing = 2, kFixed = 3 };

    virtual ~CLineDeployment() = default;

    // Sweeps lines `interval` metres apart in `direction` (degrees clockwise from north) across the
    // outline of `area` (its vertices as a closed polygon) and adds one line per stretch. Nothing
    // happens for fewer than three vertices or an interval that is not above zero. Returns the
    // number of lines added; OnLinesDeployed runs when it is not zero.
    int DeployLines(CPline* area, double interval, double direction);
    // One deployed line from the two crossings; `index` counts the lines of this deployment from 0.
    CPline* AddDeployedLine(CFloatPoint p1, CFloatPoint p2, int index, double direction);

    // Deployment settings, kept between deployments.
    int m_bDeployAutoName = 1;
    CString m_strDeployPrefix;
    CString m_strDeployPostfix;
    int m_nDeployStart = 1;
    int m_nDeployStep = 1;
    int m_nDeployNumbering = kIncreasing;
    int m_nDeployNextShown = 1;
    int m_nDeployStepShown = 1;

    // The sweep alone: every sweep line clipped to the area's box widened by 20 m, in sweep order.
    static void SweepBox(double minX, double minY, double maxX, double maxY, double interval, double direction,
                         const std::function<void(const CFloatPoint&, const CFloatPoint&)>& line);
    // Mathematical angle (counter-clockwise from east) of the sweep lines, in [0, 180).
    static double SweepAngle(double direction);

protected:
    // The document's lines, which the new lines are appended to.
    virtual CTypedPtrArray<CObArray, CPline*>* GetDeployTarget() = 0;
    // The pen of new designed lines.
    virtual void GetDeployPen(COLORREF* colour, short* width, short* style) const = 0;
    // At least one line was added: mark the document modified and repaint.
    virtual void OnLinesDeployed() {}
};
