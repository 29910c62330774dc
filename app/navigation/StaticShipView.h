// Preview of one ship file, fitted into the control: red outline, segments and circles on white.
// The file is read again at every paint, so an edited file shows at the next repaint.
#pragma once

#include "PlatformUi.h"
#include "ShipShape.h"

// How a shape fits a preview of the given window size: integer pixels per ship unit and the
// smallest x and y. An axis narrower than one unit gives no scale and is left out; a shape
// without items, or with no axis to scale by, has no fit and draws nothing.
struct ShipPreviewFit {
    bool valid = false;
    int scale = 0;
    double minX = 0.0;
    double minY = 0.0;

    CPoint Map(double x, double y) const {
        return CPoint(static_cast<int>(scale * (x - minX)) + 4, static_cast<int>(scale * (y - minY)) + 4);
    }
};
ShipPreviewFit FitShipPreview(const ShipShape& shape, int width, int height);

// Draws the shape as the preview does, into a context whose area is width x height.
void DrawShipPreview(CDC* pDC, const ShipShape& shape, int width, int height);

class CStaticShipView : public CStatic {
public:
    CStaticShipView() = default;

    CString m_strPath;
    ShipShape m_Shape;  // what was read last

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
