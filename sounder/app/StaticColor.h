// A colour swatch: a static control painted with one solid colour.
#pragma once

#include "PlatformUi.h"

class CStaticColor : public CStatic {
    DECLARE_DYNAMIC(CStaticColor)
public:
    CStaticColor();
    void SetColour(COLORREF colour);
    COLORREF GetColour() const { return m_colour; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_colour;
    CBrush m_brush;
};
