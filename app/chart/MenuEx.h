// An owner-drawn menu with 16 x 15 item images and a side bitmap. The main frame keeps one for its
// lifetime; no menu is attached to it, so it draws nothing in this program.
#pragma once

#include "PlatformUi.h"

#include <map>

// One item of an owner-drawn menu: its text, command, image and place in the side bitmap.
struct tagMENUITEM {
    CString strText;
    UINT uID = 0;
    int uIndex = -1;     // image index, -1 for none
    int nPosition = -1;  // offset of the item in the side bitmap, -1 for none
};

class CMenuEx : public CMenu {
public:
    CMenuEx();
    ~CMenuEx() override;

    // Loads the menu resource and makes every item owner-drawn with its own record.
    BOOL LoadMenu(UINT nIDResource);
    // Item images from a tool bar resource: its bitmap, one image per button.
    BOOL LoadToolBar(UINT nIDToolBar);
    BOOL LoadSideBitmap(UINT nIDBitmap);

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CSize m_szImage{16, 15};
    int m_nSeparator = 10;
    COLORREF m_colMenu;
    COLORREF m_colText;
    COLORREF m_colTextSelected;

protected:
    void ConvertItems(HMENU menu, int& offset);
    void DrawImage(CDC* pDC, int index, int x, int y, BOOL grayed);
    void DrawMenuText(CDC* pDC, const CRect& rect, const CString& text, COLORREF color);

    // The image list: a strip of images of m_szImage, light grey (192, 192, 192) transparent.
    CBitmap m_ImageList;
    int m_nImages = 0;
    std::map<UINT, int> m_imageOfCommand;

    CBitmap m_bmpSide;
    int m_nSideWidth = 0;
    int m_nSideHeight = 0;
    BOOL m_bSideLoaded = FALSE;

    CPtrArray m_MenuItemList;  // of tagMENUITEM*
};
