/*
 * Gives chart objects their common state and the plain behaviour they fall back on. The drawing
 * and mouse operations are empty here, so a derived class overrides the ones it needs. Serialize
 * handles the shared head of a stored object; CPline, for one, calls it before its own fields. The
 * point helpers map a world position to pixels through the view and compare it with a click or a
 * dragged rectangle.
 */
#include "Graph.h"

#include <algorithm>

IMPLEMENT_SERIAL(CGraph, CObject, 1)

CGraph::CGraph() = default;

CGraph::CGraph(COLORREF colour, short width, short style)
    : m_crColor(colour), m_crFill(colour), m_nPenStyle(style), m_nPenWidth(width) {}

namespace {

// The scratch points are raw 8-byte records; a short one is the archive's end of file.
void ReadPoint(CArchive& ar, POINT& pt) {
    if (ar.Read(&pt, sizeof pt) != sizeof pt) throw CArchiveException(CArchiveException::endOfFile);
}

}  // namespace

void CGraph::Serialize(CArchive& ar) {
    // Pen width comes before pen style in the file.
    if (ar.IsStoring()) {
        // The archive holds no field names, so this order and the loading order below must stay
        // the same. The edit flag, hit fields and dragging flag are not stored.
        ar << m_bDeleted << m_crColor << m_crFill << m_nPenWidth << m_nPenStyle << m_nReservedB << m_nReservedA
           << m_nDrawMode;
        ar.Write(&m_ptFirst, sizeof m_ptFirst);
        ar.Write(&m_ptSecond, sizeof m_ptSecond);
    } else {
        ar >> m_bDeleted >> m_crColor >> m_crFill >> m_nPenWidth >> m_nPenStyle >> m_nReservedB >> m_nReservedA >>
            m_nDrawMode;
        ReadPoint(ar, m_ptFirst);
        ReadPoint(ar, m_ptSecond);
    }
}

void CGraph::Draw(CDC*, CChartViewBase*) {}
void CGraph::OnLButtonDown(CDC*, CChartViewBase*, int, int) {}
void CGraph::OnLButtonUp(CDC*, CChartViewBase*, int, int) {}
void CGraph::OnMouseMove(CDC*, CChartViewBase*, int, int) {}
void CGraph::OnLButtonDblClk(CDC*, CChartViewBase*, int, int) {}
void CGraph::DrawHandles(CDC*, CChartViewBase*) {}
void CGraph::GetBounds(double*, double*, double*, double*) {}

void CGraph::ExtendBounds(double x, double y, double* minX, double* minY, double* maxX, double* maxY) {
    *minX = std::min(*minX, x);
    *minY = std::min(*minY, y);
    *maxX = std::max(*maxX, x);
    *maxY = std::max(*maxY, y);
}

BOOL CGraph::HitsPoint(double wx, double wy, int x, int y, CChartViewBase* pView) {
    const CPoint s = pView->WorldToScreen(wx, wy);
    // PtInRect leaves out the right and bottom edges: with the point at x = 100, clicks from 96 to
    // 103 hit and 104 misses.
    return CRect(s.x - 4, s.y - 4, s.x + 4, s.y + 4).PtInRect(CPoint(x, y));
}

BOOL CGraph::DeleteIfPointInRect(double wx, double wy, CChartViewBase* pView, CRect rect) {
    if (m_bDeleted) return FALSE;
    // A rectangle dragged up or to the left has its sides swapped, and PtInRect would find nothing
    // in it.
    rect.NormalizeRect();
    if (!rect.PtInRect(pView->WorldToScreen(wx, wy))) return FALSE;
    m_bDeleted = TRUE;
    return TRUE;
}

void CGraph::Reset() {
    m_crColor = 0;
    m_crFill = 0;
    m_nPenStyle = PS_SOLID;
    m_nPenWidth = 1;
    m_bDeleted = FALSE;
    m_bEdit = FALSE;
    m_nDrawMode = R2_COPYPEN;
    m_ptFirst = POINT{0, 0};
    m_ptSecond = POINT{0, 0};
    m_bDragging = FALSE;
}

void CGraph::DrawEditMark(CDC* pDC, int x, int y, int size, int rop2) {
    if (!m_bEdit || !pDC) return;
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CBrush brush(RGB(255, 0, 0));
    const int oldRop = pDC->SetROP2(rop2);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(x - size, y - size, x + size, y + size);
    // The old objects go back before the local pen and brush are destroyed, as GDI does not delete
    // a selected object.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    pDC->SetROP2(oldRop);
}
