// The colour button of the main program's dialogs: a press opens a palette of 228 swatches with
// an eyedropper for any colour on the screen and a button for the system colour dialog.
#pragma once

#include "PlatformUi.h"

// Palette geometry, in client pixels of the palette window (its window is 191 x 150 with a border).
constexpr int kPaletteWidth = 191;
constexpr int kPaletteHeight = 150;
constexpr int kPaletteColumns = 19;
constexpr int kPaletteRows = 12;
constexpr int kMoreColorsId = 100;
constexpr UINT WM_PALETTE_SETCOLOR = WM_USER + 1;
constexpr UINT WM_PALETTE_MORECOLORS = WM_USER + 2;

// The swatch of column c (0..18) and row r (0..11).
COLORREF PaletteSwatchColor(int column, int row);

class CColorPicker : public CButton {
public:
    CColorPicker();
    ~CColorPicker() override;

    COLORREF GetColor() const { return m_crColor; }
    // Stores the colour, tells the parent (BN_CLICKED, posted) and repaints.
    void SetColor(COLORREF color);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    HWND GetPaletteWindow() const { return m_hPalette; }
    BOOL IsPaletteOpen() const { return m_nOpen != 0; }
    HCURSOR GetEyedropperCursor() const { return m_hEyedropper; }

protected:
    COLORREF m_crColor;
    HWND m_hPalette = nullptr;
    int m_nOpen = 0;
    HCURSOR m_hEyedropper = nullptr;

    void ClosePalette();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnMoreColors(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
