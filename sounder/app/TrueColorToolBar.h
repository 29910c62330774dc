// The main frame's tool bar with 24-bit button images: normal, hot and disabled pictures each
// loaded from a bitmap resource.
#pragma once

#include "PlatformUi.h"

class CTrueColorToolBar : public CToolBar {
    DECLARE_DYNAMIC(CTrueColorToolBar)
public:
    // Images nWidth pixels wide, as high as each bitmap, as many as the bitmap's width allows;
    // FALSE when any of the three bitmaps cannot be loaded or holds no image.
    BOOL LoadImageLists(int nWidth, UINT nNormal, UINT nHot, UINT nDisabled);
    int ImageCount() const { return m_nImages; }

private:
    int m_nImages = 0;
};
