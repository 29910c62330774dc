/*
 * Draws, places, drags, deletes and stores a chart point. Mouse positions are turned into logical
 * units, and the view's tool state decides their effect: step 1 places the point, steps 3 and 4 of
 * the edit tool drag and delete it. A drag runs from OnLButtonDown through OnMouseMove to
 * OnLButtonUp, linked by m_bDragging and the view's m_ptLast; the stored position changes at its
 * end. With no tool active, a click in work mode 1 makes the point the navigation target.
 */
#include "SurveyPoint.h"

#include "GraphDrawContext.h"
#include "Pline.h"

#include <algorithm>

IMPLEMENT_SERIAL(CSurveyPoint, CGraph, 1)

CSurveyPoint::CSurveyPoint() = default;

CSurveyPoint::CSurveyPoint(int size, COLORREF colour) : m_nSize(size), m_crPoint(colour) {}

CSurveyPoint::CSurveyPoint(double x, double y, COLORREF colour, int size)
    : m_dX(x), m_dY(y), m_nSize(size), m_crPoint(colour) {}

void CSurveyPoint::DrawSymbol(CDC* pDC, CPoint at) {
    // Size 10 gives a circle of radius 8 with cross arms reaching 10, so the arms stick out by 2.
    const int r = static_cast<int>(0.8 * m_nSize);
    pDC->Ellipse(at.x - r, at.y - r, at.x + r, at.y + r);
    pDC->MoveTo(at.x - m_nSize, at.y);
    pDC->LineTo(at.x + m_nSize, at.y);
    pDC->MoveTo(at.x, at.y - m_nSize);
    pDC->LineTo(at.x, at.y + m_nSize);
}

void CSurveyPoint::Draw(CDC* pDC, CChartViewBase* pView) {
    if (m_bDeleted) return;
    CPen pen(PS_SOLID, 1, m_crPoint);
    CPen* oldPen = pDC->SelectObject(&pen);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    const int oldRop = pDC->SetROP2(R2_COPYPEN);
    GraphDrawContext gdc;
    gdc.Setup(pDC, pView);
    const CFloatPoint anchor(m_dX, m_dY);
    if (gdc.IsVisible(anchor)) {
        const CPoint s = gdc.ToScreen(anchor);
        DrawEditMark(pDC, s.x, s.y, 3, R2_COPYPEN);
        DrawSymbol(pDC, s);
        if (m_bShowName && !m_strName.IsEmpty()) DrawName(pDC, s.x, s.y);
    }
    // The old objects go back before the pen is destroyed, as a GDI object must not be deleted
    // while it is selected.
    pDC->SetROP2(oldRop);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CSurveyPoint::DrawName(CDC* pDC, int px, int py) {
    CFont font;
    font.CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, FF_SWISS, "Arial");
    CFont* oldFont = pDC->SelectObject(&font);
    const COLORREF oldColor = pDC->SetTextColor(m_crPoint);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // Half the size right and down of the anchor: 5 and 5 for size 10.
    pDC->TextOut(px + m_nSize / 2, py + m_nSize / 2, m_strName, m_strName.GetLength());
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
    pDC->SelectObject(oldFont);
}

void CSurveyPoint::GetBounds(double* minX, double* minY, double* maxX, double* maxY) {
    ExtendBounds(m_dX, m_dY, minX, minY, maxX, maxY);
}

BOOL CSurveyPoint::HitTest(int x, int y, CChartViewBase* pView) { return HitsPoint(m_dX, m_dY, x, y, pView); }

BOOL CSurveyPoint::DeleteIfInRect(CChartViewBase* pView, CRect rect) {
    return DeleteIfPointInRect(m_dX, m_dY, pView, rect);
}

void CSurveyPoint::OnLButtonDown(CDC* pDC, CChartViewBase* pView, int x, int y) {
    CPoint pt(x, y);
    pDC->DPtoLP(&pt);
    if (pView->m_nToolStep == 1) {
        pView->ScreenToWorld(pt.x, pt.y, &m_dX, &m_dY);
        Draw(pDC, pView);
    }
    const bool editing = pView->m_nTool == kToolEdit && m_bEdit;
    if (editing && pView->m_nToolStep == 3 && HitTest(pt.x, pt.y, pView)) {
        pView->m_bDragging = 0;
        m_bDragging = TRUE;
        CPen pen(PS_SOLID, 1, m_crPoint);
        CPen* oldPen = pDC->SelectObject(&pen);
        CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
        // NOTXOR of a colour with itself gives white, and with white gives the colour: red over
        // the standing red symbol clears it on a white chart.
        const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
        DrawSymbol(pDC, pView->WorldToScreen(m_dX, m_dY));
        pDC->SetROP2(oldRop);
        pDC->SelectObject(oldBrush);
        pDC->SelectObject(oldPen);
    }
    if (editing && pView->m_nToolStep == 4 && HitTest(pt.x, pt.y, pView)) {
        // The object stays in memory with this flag, and Draw skips it.
        m_bDeleted = TRUE;
        pView->RefreshView();
    }
    if (pView->m_nWorkMode == 1 && pView->m_nTool == kToolNone && HitTest(pt.x, pt.y, pView)) {
        // Both ends are the point itself, a segment of zero length, so it has no direction and the
        // azimuth is set to 0.
        g_ScanLine = ScanLine{m_dX, m_dY, m_dX, m_dY, true};
        g_dLineAzimuth = 0.0;
        const CPoint s = pView->WorldToScreen(m_dX, m_dY);
        DrawEditMark(pDC, s.x, s.y, 2, R2_COPYPEN);
    }
}

void CSurveyPoint::OnMouseMove(CDC* pDC, CChartViewBase* pView, int x, int y) {
    CPoint pt(x, y);
    pDC->DPtoLP(&pt);
    if (pView->m_nTool != kToolEdit || pView->m_nToolStep != 3 || !m_bEdit || !m_bDragging) return;
    CPen pen(PS_SOLID, 1, m_crPoint);
    CPen* oldPen = pDC->SelectObject(&pen);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
    // The first call takes off the symbol at the last position, the second draws the new one;
    // m_ptLast must then follow, or the next move would clear the wrong place.
    DrawSymbol(pDC, pView->m_ptLast);
    DrawSymbol(pDC, pt);
    pView->m_ptLast = pt;
    m_nDrawMode = R2_NOTXORPEN;
    pDC->SetROP2(oldRop);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CSurveyPoint::OnLButtonUp(CDC* pDC, CChartViewBase* pView, int x, int y) {
    CPoint pt(x, y);
    pDC->DPtoLP(&pt);
    if (pView->m_nTool != kToolEdit || pView->m_nToolStep != 3 || !m_bEdit || !m_bDragging) return;
    pView->m_bDragging = 0;
    m_bDragging = FALSE;
    pView->ScreenToWorld(pt.x, pt.y, &m_dX, &m_dY);
    Draw(pDC, pView);
    pView->RefreshView();
}

void CSurveyPoint::Serialize(CArchive& ar) {
    CGraph::Serialize(ar);
    // Reading must keep the order and types of writing, or existing project files no longer load.
    if (ar.IsStoring())
        ar << m_dX << m_dY << m_crPoint << m_nSize << m_bShowName << m_strName;
    else
        ar >> m_dX >> m_dY >> m_crPoint >> m_nSize >> m_bShowName >> m_strName;
}

void CSurveyPoint::WriteText(FILE* fp) const {
    if (!fp) return;
    // A red point P1 of size 10 with its name hidden gives [N:P1 S:10 C:255 V:0], then north and
    // east with four decimals.
    std::fprintf(fp, "[Point]\r\n[N:%s S:%d C:%ld V:%d]\r\n%.4f,%.4f\r\n[E]\r\n\r\n", m_strName.GetString(), m_nSize,
                 static_cast<long>(m_crPoint), m_bShowName, m_dX, m_dY);
}
