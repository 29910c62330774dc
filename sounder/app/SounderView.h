// The echogram: one 475-pixel column per ping, scrolling sideways, with the depth scale at the
// right edge and an optional zoomed echogram that follows the bottom; and the raw ESC/P printing
// of the echogram during a forward replay.
#pragma once

#include "PlatformUi.h"

#include <atomic>
#include <mutex>

class CSounderDoc;
class CMainFrame;

class CSounderView : public CView {
    DECLARE_DYNCREATE(CSounderView)
public:
    static constexpr int kRows = 475;          // echogram height
    static constexpr int kStripWidth = 5000;   // columns kept in each strip
    static constexpr int kScaleWidth = 30;
    static constexpr int kBandHeight = 50;     // below the echogram
    static constexpr int kRasterRows = 24;     // print rows per band
    static constexpr int kRasterLevels = 485;

    CSounderView();
    ~CSounderView() override;

    CSounderDoc* GetDocument() const;

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;

    // Both strips made (again) for the display width, filled with the background colour.
    void CreateEchogramImages();
    void ClearEchogram();
    // Processing thread: the column of the ping just processed, and the window on the screen.
    void DrawEchogramColumn();
    // Renders the ping into both strips at the write column (rect: the strip's area).
    void RenderColumn(const CRect& rect);
    void DrawScale(CDC* pDC, const CRect& rect);
    void PrintEchogramHeader();
    void PrintEchogramBand();

    // The colour of echo level 1-7 (0: the background).
    static COLORREF LevelColour(int level);

    // Echogram printing (commands 32822 and 32823).
    BOOL StartEchogramPrinting();
    void StopEchogramPrinting() { m_bPrinting = false; }
    bool IsPrinting() const { return m_bPrinting; }
    // The print header is sent before the next band (draft or sound speed changed).
    void SetHeaderPending() { m_bHeaderPending = true; }

    // What the strips hold, for tests and printing: the colour at a strip column and row.
    COLORREF StripPixel(int strip, int x, int y);
    int ZoomMarkerTop() const { return m_nZoomMarkTop; }
    int ZoomMarkerLength() const { return m_nZoomMarkLen; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnUpdateZoomIn(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomOut(CCmdUI* pCmdUI);
    afx_msg void OnPrintStart();
    afx_msg void OnPrintStop();
    afx_msg void OnUpdatePrintStart(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePrintStop(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void ReleaseEchogramImages();
    void FillStrips(int x, int width);
    void PaintLevels(int x, const BYTE* levels1, const BYTE* levels2);
    void DrawMark(int x);
    void ComputeLevels(double top, double bottom, bool plusOne, BYTE* levels) const;
    void DrawLevelLegend();
    bool SendRawJob(const std::string& bytes);
    bool PrintingForward() const;

    CMainFrame* m_pFrame = nullptr;
    std::atomic<int> m_legendRight {0}, m_legendBottom {0};
    std::recursive_mutex m_stripLock;  // the strips are drawn by the processing thread
    CDC m_dcStrip1, m_dcStrip2;
    CBitmap m_bmStrip1, m_bmStrip2;
    CBitmap* m_pOldBm1 = nullptr;
    CBitmap* m_pOldBm2 = nullptr;
    CDC m_dcCompose;  // the window's picture: echogram, scale and band
    CBitmap m_bmCompose;
    CBitmap* m_pOldBmCompose = nullptr;
    std::atomic<COLORREF> m_legendColour {CLR_INVALID};
    bool m_bImages = false;
    int m_nZoomMarkTop = 0;
    int m_nZoomMarkLen = 95;

    // State of the column drawing kept between pings.
    int m_nLastTop = -1;
    int m_nLastRange = -1;
    int m_nLastDirection = -1;
    int m_nLastPlayState = -1;
    BYTE m_Last1[kRows] = {};
    BYTE m_Last2[kRows] = {};
    CString m_strMarkText;

    // Echogram printing.
    HANDLE m_hPrinter = nullptr;
    std::atomic<bool> m_bPrinting {false};
    std::atomic<bool> m_bHeaderPending {false};
    std::atomic<bool> m_bHeaderPending2 {false};
    bool m_bMarkPending = false;
    BYTE m_PrintRaster[kRasterRows][kRasterLevels] = {};
    int m_nPrintRow = 0;
};
