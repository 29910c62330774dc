// A map label: text at an anchor with a rotation of the line of text, a rotation of each
// character, character height, width and spacing in metres, a face and a colour; depth labels
// can instead be drawn upright with their decimals in a smaller font.
#pragma once

#include "Graph.h"

#include <cstdio>

class CText : public CGraph {
    DECLARE_SERIAL(CText)
public:
    CText();
    CText(double x, double y, double charAngle, double angle, double height, double width, double space,
          COLORREF colour, CString face, CString text);
    // A label of the DXF import.
    CText(double x, double y, double height, CString text, double angle);
    ~CText() override = default;

    void Serialize(CArchive& ar) override;
    void Draw(CDC* pDC, CChartViewBase* pView) override;
    void OnLButtonDown(CDC* pDC, CChartViewBase* pView, int x, int y) override;
    void OnLButtonUp(CDC* pDC, CChartViewBase* pView, int x, int y) override;
    void OnMouseMove(CDC* pDC, CChartViewBase* pView, int x, int y) override;
    void GetBounds(double* minX, double* minY, double* maxX, double* maxY) override;

    // The document's drawing entry: draw style 0 rotated, 1 upright depth label.
    void DrawLabel(CDC* pDC, CChartViewBase* pView);
    // Upright depth label: type 1 whole text, 2 integer part with smaller decimals, 0 as Draw.
    void DrawDepthText(CDC* pDC, CChartViewBase* pView, int type);
    void DrawDragText(CDC* pDC, CPoint at);
    BOOL HitTest(int x, int y, CChartViewBase* pView);
    BOOL DeleteIfInRect(CChartViewBase* pView, CRect rect);
    void WriteText(FILE* fp) const;

    double m_dX = 0.0;          // north
    double m_dY = 0.0;          // east
    double m_dAngle = 0.0;      // M: direction of the line of text, degrees clockwise from east
    double m_dCharAngle = 0.0;  // N: rotation of each character, degrees counter-clockwise
    double m_dHeight = 0.0;     // H, metres
    double m_dWidth = 0.0;      // W, metres
    double m_dSpace = 0.0;      // S, metres
    CString m_strFace;
    CString m_strText;
    int m_nReserved = 0;
    COLORREF m_crText = 0;
    int m_nDrawParam = 0;
    int m_nDrawStyle = 0;
};

// Byte length of the character starting at text[i]: a UTF-8 sequence or a GBK pair counts as one
// wide character, anything else is one byte.
int LabelCharLength(const char* text, int length, int i);
