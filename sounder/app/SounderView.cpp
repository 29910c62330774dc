/*
 * Draws the scrolling echogram, one column per ping, and prints it during forward replay.
 * DrawEchogramColumn lets RenderColumn paint into two off-screen strips, the whole window and the
 * zoomed part, then copies the visible piece into a composition, adds the scale and puts the
 * result on the screen. RenderColumn also collects print rows, which leave as raw printer jobs, a
 * band at a time. The strips, their device contexts and the composition are shared between threads
 * under m_stripLock, and nothing may be drawn into them before CreateEchogramImages has run.
 */
#include "SounderView.h"

#include "MainFrame.h"
#include "SounderDoc.h"
#include "SounderGlobals.h"
#include "resource.h"

#include "Codepage.h"
#include "RawPrint.h"

#include <algorithm>
#include <cmath>
#include <string>

IMPLEMENT_DYNCREATE(CSounderView, CView)

BEGIN_MESSAGE_MAP(CSounderView, CView)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_COMMAND(ID_ZOOM_IN, &CSounderView::OnZoomIn)
    ON_COMMAND(ID_ZOOM_OUT, &CSounderView::OnZoomOut)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_IN, &CSounderView::OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_OUT, &CSounderView::OnUpdateZoomOut)
    ON_COMMAND(ID_PRINT_START, &CSounderView::OnPrintStart)
    ON_COMMAND(ID_PRINT_STOP, &CSounderView::OnPrintStop)
    ON_UPDATE_COMMAND_UI(ID_PRINT_START, &CSounderView::OnUpdatePrintStart)
    ON_UPDATE_COMMAND_UI(ID_PRINT_STOP, &CSounderView::OnUpdatePrintStop)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kSeparator = 0x969696;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kZoomMarker = RGB(200, 0, 0);

// Window top and span (m) of a range and shift.
void Window(const XSound& s, int range, int shift, int& top, int& span) {
    // Out-of-range indices are pulled to the nearest valid one, so both tables are read within
    // bounds.
    range = std::clamp(range, 0, XSound::kRangeCount - 1);
    shift = std::clamp(shift, 0, XSound::kShiftCount - 1);
    top = s.m_WindowTop[range][shift];
    span = s.m_RangeTable[range].span;
}

}  // namespace

CSounderView::CSounderView() = default;

CSounderView::~CSounderView() {
    ReleaseEchogramImages();
    if (m_hPrinter) ClosePrinter(m_hPrinter);
}

CSounderDoc* CSounderView::GetDocument() const { return static_cast<CSounderDoc*>(m_pDocument); }

int CSounderView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CView::OnCreate(lpCreateStruct) == -1) return -1;
    // The result is null when the parent is not a CMainFrame, so each use of m_pFrame tests it
    // first.
    m_pFrame = dynamic_cast<CMainFrame*>(GetParent());
    CreateEchogramImages();
    return 0;
}

void CSounderView::OnInitialUpdate() { CView::OnInitialUpdate(); }

BOOL CSounderView::OnEraseBkgnd(CDC*) { return TRUE; }  // OnDraw covers the whole client area

// Level 0 is background; levels 1 to 7 go from the full echo colour down to a seventh of it. A red
// part of 210 gives 210 at level 1, 120 at level 4 and 30 at level 7, and higher levels count as
// 7.
COLORREF CSounderView::LevelColour(int level) {
    const XSound& s = TheSound();
    if (level <= 0) return s.m_crBack;
    level = std::min(level, 7);
    COLORREF c = s.m_crWaveL1;
    int r = GetRValue(c) * (8 - level) / 7;
    int g = GetGValue(c) * (8 - level) / 7;
    int b = GetBValue(c) * (8 - level) / 7;
    return RGB(r, g, b);
}

// ---------------------------------------------------------------- strips

void CSounderView::ReleaseEchogramImages() {
    // The lock is recursive because CreateEchogramImages calls this while holding it.
    std::lock_guard<std::recursive_mutex> lock(m_stripLock);
    if (!m_bImages) return;
    // The original bitmaps go back in first, since a bitmap cannot be deleted while it is selected
    // into a device context.
    m_dcStrip1.SelectObject(m_pOldBm1);
    m_dcStrip2.SelectObject(m_pOldBm2);
    m_dcCompose.SelectObject(m_pOldBmCompose);
    m_dcStrip1.DeleteDC();
    m_dcStrip2.DeleteDC();
    m_dcCompose.DeleteDC();
    m_bmStrip1.DeleteObject();
    m_bmStrip2.DeleteObject();
    m_bmCompose.DeleteObject();
    m_bImages = false;
}

// Builds the strips and the composition for the current display width, dropping earlier ones, so
// it has to run again when that width changes. The echogram starts blank, with the visible window
// at the left end of the strips and writing just past its right edge.
void CSounderView::CreateEchogramImages() {
    std::lock_guard<std::recursive_mutex> lock(m_stripLock);
    XSound& s = TheSound();
    ReleaseEchogramImages();
    CClientDC dc(this);
    m_dcStrip1.CreateCompatibleDC(&dc);
    m_dcStrip2.CreateCompatibleDC(&dc);
    m_bmStrip1.CreateCompatibleBitmap(&dc, kStripWidth, kRows);
    m_bmStrip2.CreateCompatibleBitmap(&dc, kStripWidth, kRows);
    m_pOldBm1 = m_dcStrip1.SelectObject(&m_bmStrip1);
    m_pOldBm2 = m_dcStrip2.SelectObject(&m_bmStrip2);
    m_dcCompose.CreateCompatibleDC(&dc);
    m_bmCompose.CreateCompatibleBitmap(&dc, s.m_nDisplayWidth, kRows + kBandHeight);
    m_pOldBmCompose = m_dcCompose.SelectObject(&m_bmCompose);
    m_bImages = true;
    FillStrips(0, kStripWidth);
    s.m_nWindowLeft = 0;
    s.m_nWriteColumn = s.m_nDisplayWidth;
}

// Takes no lock itself; the caller holds m_stripLock.
void CSounderView::FillStrips(int x, int width) {
    if (!m_bImages || width <= 0) return;
    COLORREF back = TheSound().m_crBack;
    m_dcStrip1.FillSolidRect(x, 0, width, kRows, back);
    m_dcStrip2.FillSolidRect(x, 0, width, kRows, back);
}

// Only the pixels are cleared; the write column and the window position stay, so the next ping
// continues where the last one ended.
void CSounderView::ClearEchogram() {
    {
        std::lock_guard<std::recursive_mutex> lock(m_stripLock);
        FillStrips(0, kStripWidth);
    }
    Invalidate();
}

// Strip 2 is the zoomed one and any other number means the whole window. CLR_INVALID tells that
// there are no images yet.
COLORREF CSounderView::StripPixel(int strip, int x, int y) {
    std::lock_guard<std::recursive_mutex> lock(m_stripLock);
    if (!m_bImages) return CLR_INVALID;
    return (strip == 2 ? m_dcStrip2 : m_dcStrip1).GetPixel(x, y);
}

// ---------------------------------------------------------------- one ping

void CSounderView::DrawEchogramColumn() {
    // Held for the whole ping, so the images cannot be released or replaced halfway through.
    std::lock_guard<std::recursive_mutex> lock(m_stripLock);
    if (!m_bImages) return;
    XSound& s = TheSound();
    const int W = s.m_nDisplayWidth;
    int state = s.m_nPlayState;
    if (state != XSound::playPaused) {
        // The screen gets the new picture below; no repaint is needed from this thread.
        if (m_nLastPlayState >= 0 && state != m_nLastPlayState) FillStrips(0, kStripWidth);
        m_nLastPlayState = state;
    }

    // The composition's image lives as long as the strips (one per layout), not one per ping.
    CDC& compose = m_dcCompose;
    CClientDC screen(this);
    compose.FillSolidRect(0, 0, W, kRows + kBandHeight, s.m_crBack);

    CRect strip(0, 0, kStripWidth, kRows);
    if (s.m_bBackward) {
        RenderColumn(strip);
        // Backward replay writes from right to left. At the left end the visible part moves to the
        // right end of the strips, the rest is blanked, and writing goes on just left of the moved
        // part.
        if (--s.m_nWriteColumn <= 0) {
            m_dcStrip1.BitBlt(kStripWidth - W, 0, W, kRows, &m_dcStrip1, 0, 0, SRCCOPY);
            m_dcStrip2.BitBlt(kStripWidth - W, 0, W, kRows, &m_dcStrip2, 0, 0, SRCCOPY);
            FillStrips(0, kStripWidth - W);
            s.m_nWriteColumn = kStripWidth - W;
            s.m_nWindowLeft = kStripWidth - W;
        }
        compose.BitBlt(0, 0, W - kScaleWidth, kRows, &m_dcStrip1, s.m_nWindowLeft, 0, SRCCOPY);
    } else {
        RenderColumn(strip);
        // At the right end the newest W columns move to the front. With a strip of, say, 2000 and
        // W 800, columns 1200 to 1999 become 0 to 799, the rest is blanked, and writing goes on at
        // 800. Most pings thus need no shifting of the strips.
        if (++s.m_nWriteColumn >= kStripWidth) {
            m_dcStrip1.BitBlt(0, 0, W, kRows, &m_dcStrip1, kStripWidth - W, 0, SRCCOPY);
            m_dcStrip2.BitBlt(0, 0, W, kRows, &m_dcStrip2, kStripWidth - W, 0, SRCCOPY);
            FillStrips(W, kStripWidth - W);
            s.m_nWriteColumn = W;
            s.m_nWindowLeft = 0;
        }
        if (!s.m_bZoom) {
            compose.BitBlt(0, 0, W - kScaleWidth, kRows, &m_dcStrip1, s.m_nWindowLeft + kScaleWidth, 0, SRCCOPY);
        } else {
            // Each pane has about half the width, so copying starts W / 2 further in to keep the
            // newest columns, and both panes begin at the same ping.
            int left = s.m_nWindowLeft + W / 2 + kScaleWidth;
            compose.BitBlt(0, 0, W / 2 - kScaleWidth, kRows, &m_dcStrip1, left, 0, SRCCOPY);
            compose.BitBlt(W / 2 - kScaleWidth, 0, W / 2 - 2 * kScaleWidth, kRows, &m_dcStrip2, left, 0, SRCCOPY);
        }
    }
    CRect client(0, 0, W, kRows + kBandHeight);
    // The scale goes on after the echoes so that its lines lie over them, and the finished picture
    // reaches the screen in one copy, without flicker.
    DrawScale(&compose, client);
    screen.BitBlt(0, 0, W, kRows + kBandHeight, &compose, 0, 0, SRCCOPY);
    // The window moves one column per ping along with the write column, which makes the picture
    // scroll.
    if (s.m_bBackward) --s.m_nWindowLeft;
    else ++s.m_nWindowLeft;
}

// Takes one sample per row at evenly spaced depths, with no averaging between them. With a start
// at sample 0 and a step of 2.5, row 3 computes 7.5 and reads sample 7, or sample 8 with plusOne.
void CSounderView::ComputeLevels(double top, double bottom, bool plusOne, BYTE* levels) const {
    const XSound& s = TheSound();
    const double a = s.DepthToSamples(top);
    const double b = s.DepthToSamples(bottom);
    const double step = (b - a) / kRows;
    for (int y = 0; y < kRows; ++y) {
        double v = y * step + a + (plusOne ? 1 : 0);
        long idx = static_cast<long>(v);
        // An index at or past the sample count holds nothing of this ping.
        levels[y] = (idx >= 0 && idx < s.m_nSampleCount) ? s.m_Samples[idx] : 0;
    }
}

void CSounderView::PaintLevels(int x, const BYTE* levels1, const BYTE* levels2) {
    for (int y = 0; y < kRows; ++y) {
        // Level 0 is left unpainted, which relies on the column still holding the background from
        // FillStrips.
        if (levels1[y]) m_dcStrip1.SetPixelV(x, y, LevelColour(levels1[y]));
        if (levels2[y]) m_dcStrip2.SetPixelV(x, y, LevelColour(levels2[y]));
    }
}

void CSounderView::DrawMark(int x) {
    XSound& s = TheSound();
    int top, span;
    Window(s, s.m_nRange, s.m_nShift, top, span);
    CPen pen(PS_SOLID, 1, kWhite);
    for (CDC* dc : {&m_dcStrip1, &m_dcStrip2}) {
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(x, 0);
        dc->LineTo(x, kRows);
        dc->SelectObject(old);
    }
    if (s.m_nMarkNo >= 9000) s.m_nMarkNo = 0;
    CString text, part;
    text.Format("%.d  ", static_cast<int>(s.m_nMarkNo));
    text += CTime(static_cast<std::time_t>(s.m_tPing.load())).Format("%H:%M:%S  ");
    part.Format("%.2fm", s.m_dAvgDepth.Get());
    text += part;
    m_strMarkText = text;
    // The text runs upward from y, so it is placed away from the bottom echo: with a span of 20 m,
    // an average depth of 12 m puts it in the upper part and 5 m in the lower.
    int y = s.m_dAvgDepth > span / 2 ? 180 : 450;
    CFont font;
    font.CreateFont(20, 0, 900, 900, 600, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, "幼圆");
    for (CDC* dc : {&m_dcStrip1, &m_dcStrip2}) {
        CFont* old = dc->SelectObject(&font);
        dc->SetTextColor(kWhite);
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(x - 17, y, text);
        dc->SelectObject(old);
    }
}

// Live pings, pauses and backward replay add nothing to the print.
bool CSounderView::PrintingForward() const {
    const XSound& s = TheSound();
    return m_bPrinting && s.m_nPlayState == XSound::playReplaying && !s.m_bBackward;
}

// Paints the current ping at the write column and, while printing, adds it to the raster. The
// cases are tried in order, and a mark, a separator or a repeated column ends the work early. Only
// a mark and a normal echo column add a print row.
void CSounderView::RenderColumn(const CRect& rect) {
    (void)rect;
    XSound& s = TheSound();
    const int x = s.m_nWriteColumn;
    if (x < 0 || x >= kStripWidth) return;
    int T, S;
    Window(s, s.m_nRange, s.m_nShift, T, S);

    // 1. A mark takes the whole column.
    if (s.m_bMark) {
        // The request is used up by this ping. The window check below is skipped, so a range
        // change arriving together with a mark is noticed at the next ping.
        s.m_bMark = 0;
        DrawMark(x);
        if (PrintingForward()) {
            if (m_nPrintRow < kRasterRows) std::fill(m_PrintRaster[m_nPrintRow], m_PrintRaster[m_nPrintRow] + kRows, 1);
            ++m_nPrintRow;
            m_bMarkPending = true;
            // The rows collected so far, this one included, are printed before the new header, so
            // they are not left over for the band that follows it.
            if (m_bHeaderPending) {
                m_bHeaderPending = false;
                PrintEchogramBand();
                PrintEchogramHeader();
                m_nPrintRow = 0;
            } else if (m_nPrintRow >= kRasterRows) {
                PrintEchogramBand();
                m_nPrintRow = 0;
            }
        }
        return;
    }

    // 2. A new window draws a separator in place of the echo.
    const int direction = s.m_bBackward ? 1 : 0;
    // A negative top means that no window has been seen yet, so the first column draws no
    // separator.
    if (m_nLastTop < 0) {
        m_nLastTop = T;
        m_nLastRange = s.m_nRange;
        m_nLastDirection = direction;
    } else if (T != m_nLastTop || s.m_nRange != m_nLastRange) {
        m_nLastTop = T;
        m_nLastRange = s.m_nRange;
        // If the direction turned at the same ping, the new window is only remembered and the echo
        // is drawn as usual. The range is compared as well as the top, so a change of span alone
        // also counts.
        if (direction == m_nLastDirection) {
            CPen pen(PS_SOLID, 1, kSeparator);
            CPen* old = m_dcStrip1.SelectObject(&pen);
            m_dcStrip1.MoveTo(x, 0);
            m_dcStrip1.LineTo(x, kRows);
            m_dcStrip1.SelectObject(old);
            m_bHeaderPending = true;
            return;
        }
        m_nLastDirection = direction;
    } else if (direction != m_nLastDirection) {
        m_nLastDirection = direction;
    }

    // 3. Neither an echo nor a lost echo yet: the last column again.
    if (!s.m_bEchoPresent && !s.m_bEchoLost) {
        for (int y = 0; y < kRows; ++y) {
            m_dcStrip1.SetPixelV(x, y, LevelColour(m_Last1[y]));
            m_dcStrip2.SetPixelV(x, y, LevelColour(m_Last2[y]));
        }
        return;
    }

    // 4. The whole window.
    BYTE levels1[kRows], levels2[kRows];
    ComputeLevels(T, T + S, true, levels1);
    const double draft = s.m_dDraft;
    if (T < draft && draft < T + S) {
        // The draft shows as a line two rows thick in the full echo colour. In a window from 0 to
        // 10 m, a draft of 0.5 m lies a twentieth of the way down.
        int row = static_cast<int>((draft - T) * kRows / S);
        for (int r = row; r <= row + 1; ++r)
            if (r >= 0 && r < kRows) levels1[r] = 1;
    }

    // 5. The zoom window follows the bottom.
    const double bottom = s.m_dBottomDepth;
    // The zoom window stays put until the bottom leaves it, which keeps its scale steady. It is a
    // fifth of the span high, with the bottom near its middle: for a span of 20 m and a bottom at
    // 7.36 m, the top is 5.36, cut to 5.3, and the end 9.3. The tiny addition keeps a product just
    // under a whole tenth from losing 0.1 m.
    if (!(s.m_dZoomTop < bottom && bottom < s.m_dZoomBottom)) {
        double top = bottom - S / 10.0;
        if (top <= 0) top = 0;
        top = std::floor(top * 10 + 1e-9) / 10;
        s.m_dZoomTop = top;
        s.m_dZoomBottom = top + S / 5.0;
    }
    m_nZoomMarkTop = static_cast<int>((s.m_dZoomTop - T) * kRows / S);
    // The zoom covers a fifth of the span, and a fifth of the scale is 95 rows.
    m_nZoomMarkLen = 95;

    // 6. The zoomed window.
    ComputeLevels(s.m_dZoomTop, s.m_dZoomBottom, false, levels2);
    if (s.m_dZoomTop < draft && draft < s.m_dZoomBottom) {
        int row = static_cast<int>((draft - s.m_dZoomTop) * kRows / (s.m_dZoomBottom - s.m_dZoomTop));
        for (int r = row; r <= row + 1; ++r)
            if (r >= 0 && r < kRows) levels2[r] = 1;
    }

    // 7.
    PaintLevels(x, levels1, levels2);
    // Copied with the draft line included, so that a repeated column shows it as well.
    std::copy(levels1, levels1 + kRows, m_Last1);
    std::copy(levels2, levels2 + kRows, m_Last2);

    // 8. The printer gets the whole window's column.
    if (PrintingForward()) {
        // The levels are kept as they are; the band later prints each nonzero one as dots.
        if (m_nPrintRow < kRasterRows) std::copy(levels1, levels1 + kRows, m_PrintRaster[m_nPrintRow]);
        ++m_nPrintRow;
        if (m_bHeaderPending) {
            m_bHeaderPending = false;
            PrintEchogramBand();
            PrintEchogramHeader();
            m_nPrintRow = 0;
        } else if (m_nPrintRow >= kRasterRows) {
            PrintEchogramBand();
            m_nPrintRow = 0;
        }
    }
}

// ---------------------------------------------------------------- scale

void CSounderView::DrawScale(CDC* pDC, const CRect& rect) {
    (void)rect;
    // Draws the desk-coloured scale areas, the grid, the depth labels and, when zoomed, the red
    // bar showing which part of the left pane the right one enlarges. It serves both the
    // composition and window painting.
    XSound& s = TheSound();
    const int W = s.m_nDisplayWidth;
    int range = s.m_nRange, shift = s.m_nShift;
    if (!s.m_bProcessEnable) {
        range = s.m_nRightRange;
        shift = s.m_nRightShift;
    }
    int T, S;
    Window(s, range, shift, T, S);
    const bool zoom = s.m_bZoom != 0;

    pDC->FillSolidRect(W - kScaleWidth, 0, kScaleWidth, kRows, s.m_crDesk);
    if (zoom) pDC->FillSolidRect(W / 2 - kScaleWidth, 0, kScaleWidth, kRows, s.m_crDesk);
    pDC->FillSolidRect(0, kRows, W, kBandHeight, s.m_crDesk);

    auto across = [&](CDC* dc, int y) {
        if (!zoom) {
            dc->MoveTo(0, y);
            dc->LineTo(W - kScaleWidth, y);
        } else {
            dc->MoveTo(0, y);
            dc->LineTo(W / 2 - kScaleWidth, y);
            dc->MoveTo(W / 2, y);
            dc->LineTo(W - kScaleWidth, y);
        }
    };
    {
        CPen minor(PS_DOT, 1, s.m_crLine2);
        CPen* old = pDC->SelectObject(&minor);
        // Five dotted steps of 19 rows make one solid step of 95.
        for (int k = 0; k < 25; ++k) across(pDC, k * 19);
        pDC->SelectObject(old);
    }
    CPen major(PS_SOLID, 1, s.m_crLine1);
    CPen* old = pDC->SelectObject(&major);
    pDC->SetTextColor(s.m_crLine1);
    pDC->SetBkMode(TRANSPARENT);
    for (int k = 0; k <= 5; ++k) {
        int y = k * 95;
        across(pDC, y);
        // The first and last labels are shifted inward so that they are not cut off; the others
        // are centred on their line.
        int labelY = k == 0 ? 0 : (k == 5 ? 460 : y - 8);
        CString label;
        // With a top of 0 and a span of 20 the labels are 0, 4, 8 and so on to 20; a zoom from 5.3
        // m gets 5.3, 6.1 and on to 9.3.
        label.Format("%d", T + k * (S / 5));
        if (!zoom) {
            pDC->TextOut(W - kScaleWidth, labelY, label);
        } else {
            pDC->TextOut(W / 2 - kScaleWidth, labelY, label);
            CString z;
            z.Format("%.1f", s.m_dZoomTop + k * S / 25.0);
            pDC->TextOut(W - kScaleWidth, labelY, z);
        }
    }
    // The pen is taken out before it goes out of scope, as a selected pen must not be deleted.
    pDC->SelectObject(old);
    if (zoom) {
        CPen red(PS_SOLID, 1, kZoomMarker);
        CPen* o = pDC->SelectObject(&red);
        pDC->MoveTo(W / 2 - kScaleWidth, m_nZoomMarkTop);
        pDC->LineTo(W / 2 - kScaleWidth, m_nZoomMarkTop + m_nZoomMarkLen);
        pDC->SelectObject(o);
    }
    // The legend changes only with the echo colour; painting draws it again.
    if (pDC->GetSafeHdc() != m_dcCompose.GetSafeHdc() || m_legendColour != s.m_crWaveL1) DrawLevelLegend();
}

void CSounderView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    // Where the legend goes on the frame, kept for the processing thread.
    if (!m_pFrame || !m_pFrame->GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    m_pFrame->ScreenToClient(&client);
    m_legendRight = client.right;
    m_legendBottom = client.bottom;
}

// Draws seven swatches on the frame below the view, from a seventh of the echo colour up to the
// full colour, so the first matches level 7 and the last level 1. It uses the corner stored by
// OnSize and so asks the view for no coordinates.
void CSounderView::DrawLevelLegend() {
    CWnd* frame = m_pFrame;
    if (!frame || !frame->GetSafeHwnd()) return;
    const CRect client(0, 0, m_legendRight, m_legendBottom);
    CClientDC dc(frame);
    const COLORREF c = TheSound().m_crWaveL1;
    m_legendColour = c;
    for (int k = 1; k <= 7; ++k) {
        COLORREF step = RGB(GetRValue(c) * k / 7, GetGValue(c) * k / 7, GetBValue(c) * k / 7);
        dc.FillSolidRect(client.right - 100 + (k - 1) * 10, client.bottom + 90, 10, 13, step);
    }
}

// Paints only background and scale; the echoes return with the next ping, when the composition is
// copied over.
void CSounderView::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, TheSound().m_crBack);
    DrawScale(pDC, client);
}

// ---------------------------------------------------------------- commands

void CSounderView::OnZoomIn() {
    XSound& s = TheSound();
    if (s.m_bBackward) return;  // the zoomed echogram is not kept while replaying backward
    s.m_bZoom = 1;
}

void CSounderView::OnZoomOut() { TheSound().m_bZoom = 0; }

void CSounderView::OnUpdateZoomIn(CCmdUI* pCmdUI) {
    const XSound& s = TheSound();
    pCmdUI->Enable(!s.m_bZoom && !s.m_bBackward);
}

void CSounderView::OnUpdateZoomOut(CCmdUI* pCmdUI) {
    const XSound& s = TheSound();
    pCmdUI->Enable(s.m_bZoom && !s.m_bBackward);
}

static bool Replaying() {
    int st = TheSound().m_nPlayState;
    return st == XSound::playReplaying || st == XSound::playPaused;
}

void CSounderView::OnPrintStart() {
    if (!StartEchogramPrinting()) SounderMessageBox(IDS_PRINT_ERROR);
}

void CSounderView::OnPrintStop() { StopEchogramPrinting(); }

void CSounderView::OnUpdatePrintStart(CCmdUI* pCmdUI) { pCmdUI->Enable(Replaying() && !m_bPrinting); }

void CSounderView::OnUpdatePrintStop(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bPrinting && Replaying()); }

// ---------------------------------------------------------------- printing

BOOL CSounderView::StartEchogramPrinting() {
    // A printer handle that is already open is used again. If opening fails, no printing state is
    // changed.
    if (!m_hPrinter) {
        CString name = EchogramPrinterName();
        if (!OpenPrinterA(name, &m_hPrinter, nullptr)) {
            m_hPrinter = nullptr;
            return FALSE;
        }
    }
    m_nPrintRow = 0;
    m_bPrinting = true;
    m_bHeaderPending = true;
    m_bHeaderPending2 = true;
    return TRUE;
}

// Sends the bytes unformatted as a spooler job of their own. A missing handle counts as failure,
// just like a job that cannot be started or ended.
bool CSounderView::SendRawJob(const std::string& bytes) {
    DOC_INFO_1 info{"printer", nullptr, "RAW"};
    bool ok = m_hPrinter && StartDocPrinterA(m_hPrinter, 1, reinterpret_cast<const BYTE*>(&info)) != 0;
    if (ok) {
        StartPagePrinter(m_hPrinter);
        DWORD written = 0;
        WritePrinter(m_hPrinter, bytes.data(), static_cast<DWORD>(bytes.size()), &written);
        EndPagePrinter(m_hPrinter);
        ok = EndDocPrinter(m_hPrinter) != FALSE;
    }
    if (!ok) {
        // Printing stays on; the message comes from the user-interface thread.
        if (m_pFrame) m_pFrame->ShowMessageLater(IDS_PRINT_ERROR);
    }
    return ok;
}

// Prints a line with range, draft, sound speed and time, then a line of depth labels for the bands
// below it.
void CSounderView::PrintEchogramHeader() {
    XSound& s = TheSound();
    int T, S;
    Window(s, s.m_nRange, s.m_nShift, T, S);
    std::string job("\x1C\x26\x1C\x2D\x01", 5);
    CString text;
    text.Format("量程：%d米     吃水：%.2f米     声速：%.1f米/秒     日期：", S, s.m_dDraft.Get(), s.m_dSoundSpeed.Get());
    if (s.m_nPlayState != XSound::playLive)
        text += CTime(static_cast<std::time_t>(s.m_tPing.load())).Format("%Y-%m-%d %H:%M:%S");
    else
        text += CTime::GetCurrentTime().Format("%Y-%m-%d  时间：%H:%M:%S");
    // The printer's Chinese mode reads GB codes.
    std::string gbk;
    if (!platform::Utf8ToGbk(std::string(text.GetString()), gbk)) gbk = text.GetString();
    // Padding is counted after the conversion, because a Chinese character takes two bytes in GBK;
    // a longer text is left whole.
    if (gbk.size() < 105) gbk.append(105 - gbk.size(), ' ');
    job += gbk;
    // The length is given because the sequence contains a zero byte, at which a plain string would
    // end.
    job.append("\x1C\x2D\x00\x0D\x0A", 5);
    m_bHeaderPending2 = false;
    job.append("\x1C\x26", 2);
    for (int k = 0; k <= 5; ++k) {
        std::string label = std::to_string(T + k * S / 5);
        // Up to three digits, padding and label together fill 21 places, so the labels end at even
        // distances: 4 follows 20 spaces, 12 follows 19 and 100 follows 18.
        if (k > 0) job.append(label.size() >= 3 ? 18 : (label.size() == 2 ? 19 : 20), ' ');
        job += label;
    }
    job.append("\x1B\x33\x17\x0D\x0A", 5);
    SendRawJob(job);
}

// Turns the collected pings into one printed band, with depth running across the paper and time
// down it, and clears the raster for the next. Missing pings in a short band stay blank.
void CSounderView::PrintEchogramBand() {
    XSound& s = TheSound();
    int T, S;
    Window(s, s.m_nRange, s.m_nShift, T, S);
    static constexpr int kImage = 2910;
    std::string image(kImage, '\0');
    for (int k = 0; k < kRows; ++k) {
        for (int i = 0; i < kRasterRows; ++i) {
            if (m_PrintRaster[i][k]) {
                // A ping selects the bit, and its depth row two neighbouring three-byte columns.
                // Ping 10 at row 5 sets 0x20 in bytes 31 and 34. This allows at most 24 pings, and
                // at most 485 rows in the 2910 bytes.
                BYTE bit = static_cast<BYTE>(0x80 >> (i % 8));
                image[6 * k + i / 8] = static_cast<char>(static_cast<BYTE>(image[6 * k + i / 8]) | bit);
                image[6 * k + 3 + i / 8] = static_cast<char>(static_cast<BYTE>(image[6 * k + 3 + i / 8]) | bit);
            }
            m_PrintRaster[i][k] = 0;
        }
    }
    // Each row is two columns wide, so 190 columns match the 95 rows between solid lines on the
    // screen. The finer lines set just two dots in every eight.
    for (int col = 0; col <= 950; col += 190)
        for (int b = 0; b < 3; ++b) image[3 * col + b] = static_cast<char>(0xFF);
    for (int col = 0; col <= 950; col += 19)
        for (int b = 0; b < 3; ++b)
            image[3 * col + b] = static_cast<char>(static_cast<BYTE>(image[3 * col + b]) | 0xC0);
    std::string job("\x1B\x2A\x21\xB8\x03", 5);
    // Sends 952 columns of three bytes, which 476 rows fill exactly.
    job.append(image, 0, 2856);
    job.append("\x1B\x33\x17\x0D", 4);
    if (!m_bMarkPending) {
        job += '\x0A';
    } else {
        m_bMarkPending = false;
        // The mark text goes on the band's own line, on the side away from the bottom: with a span
        // of 20 m, an average depth of 6 m gives 70 spaces and 15 m gives 10.
        job.append(S / 2 >= s.m_dAvgDepth ? 70 : 10, ' ');
        std::string gbk;
        if (!platform::Utf8ToGbk(std::string(m_strMarkText.GetString()), gbk)) gbk = m_strMarkText.GetString();
        job += gbk;
        job.append("\x0D\x0A", 2);
    }
    SendRawJob(job);
}
