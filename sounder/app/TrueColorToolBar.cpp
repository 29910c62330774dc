#include "TrueColorToolBar.h"

IMPLEMENT_DYNAMIC(CTrueColorToolBar, CToolBar)

namespace {

// Images in a bitmap resource of nWidth-pixel images; 0 when it cannot be loaded.
int CountImages(UINT id, int nWidth, int* height) {
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(id)) return 0;
    BITMAP info {};
    if (!bitmap.GetBitmap(&info) || info.bmWidth < nWidth) return 0;
    *height = info.bmHeight;
    return info.bmWidth / nWidth;
}

}  // namespace

BOOL CTrueColorToolBar::LoadImageLists(int nWidth, UINT nNormal, UINT nHot, UINT nDisabled) {
    if (nWidth <= 0) return FALSE;
    int height = 0, h = 0;
    int normal = CountImages(nNormal, nWidth, &height);
    if (!normal || !CountImages(nHot, nWidth, &h) || !CountImages(nDisabled, nWidth, &h)) return FALSE;
    // The layer's tool bar draws one picture for every state: the normal one.
    if (!LoadBitmap(nNormal)) return FALSE;
    SetSizes(CSize(nWidth + 7, height + 6), CSize(nWidth, height));
    m_nImages = normal;
    return TRUE;
}
