// A tab strip that owns one page window per tab and can slide a newly chosen page in.
#pragma once

#include "PlatformUi.h"

// Style bits of the strip.
constexpr int kTabStripTop = 1;
constexpr int kTabStripBottom = 2;
constexpr int kTabEqualWidth = 4;
constexpr int kTabSlide = 8;
constexpr UINT_PTR kSlideTimer = 100;

class CCoolTabCtrl : public CWnd {
public:
    struct TabItem {
        CWnd* pWnd = nullptr;
        int bOwned = 0;  // 1: the strip destroys and deletes the page with itself
        CString caption;
        HICON hIcon = nullptr;
        CRect rect;
    };

    CCoolTabCtrl();
    ~CCoolTabCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Adding a tab (the system itself adds none): the page window, its caption and icon, and
    // whether the strip owns the page.
    void AddTab(CWnd* pWnd, LPCTSTR caption, HICON hIcon = nullptr, BOOL bOwned = FALSE);
    void SetCurSel(int nIndex);
    int GetCurSel() const { return m_nSelect; }
    int GetTabCount() const { return static_cast<int>(m_list.GetCount()); }
    TabItem* GetTab(int nIndex) const;
    void SetStyle(int nStyle) { m_nStyle = nStyle; }
    int GetStyle() const { return m_nStyle; }
    void SetBorderKind(int nBorder) { m_nBorder = nBorder; }
    BOOL IsPageVisible() const { return m_bPageVisible != 0; }
    // Where the pages sit in the strip's client area.
    CRect GetPageRect() const;
    // Places the tabs along the strip and the pages in the page rectangle.
    void Layout();
    // The caption as drawn in a tab of the given text width: shortened with "..." when it does not fit.
    static CString FitCaption(CDC* dc, const CString& caption, int width);

protected:
    int m_bPageVisible = 1;
    CFont m_font;
    int m_nSelect = -1;
    int m_nStyle = kTabStripBottom;
    int m_nBorder = 1;
    CPtrList m_list;  // of TabItem*

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSizing(UINT nSide, LPRECT lpRect);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()
};
