// The chart view's drawing: the off-screen picture of the chart, the DXF background, the ship
// and rubber bands over the painted chart, and printing.
#include "AppUtilities.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "DrawTransDlg.h"
#include "DxfDraw.h"
#include "MainFrm.h"
#include "Pline.h"
#include "RealTimeState.h"
#include "ShipModel.h"
#include "resource.h"

#include <algorithm>
#include <cstring>

namespace {
// Fills the whole view while no project is open; neither the background layers nor the chart
// objects are drawn then.
constexpr COLORREF kNoProjectColor = 0x808080;

// A background on which black stands out better than white.
bool IsLight(COLORREF c) { return GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114 >= 128000; }

// A parent frame that is not a CMainFrame counts as no open project: the cast yields null and the
// flag is not read.
BOOL ProjectOpen(CWnd* view) {
    auto* frame = dynamic_cast<CMainFrame*>(view->GetParentFrame());
    return frame && frame->m_bProjectOpen;
}
}  // namespace

// What the grid, ruler and background map of a picture depend on.
bool CBrelmontView::BackgroundKey::operator==(const BackgroundKey& o) const {
    const MapWindow& a = mw;
    const MapWindow& b = o.mw;
    // The window's doubles are compared exactly, so even the smallest pan or zoom makes the keys
    // differ and the picture is drawn anew. RECT is four integers without padding, which is what
    // lets memcmp compare it.
    return std::memcmp(&a.rcClient, &b.rcClient, sizeof(RECT)) == 0 && a.dMinY == b.dMinY &&
           a.dMinX == b.dMinX && a.dMaxY == b.dMaxY && a.dMaxX == b.dMaxX && a.dFactor1 == b.dFactor1 &&
           a.dFactor2 == b.dFactor2 && a.dZoom == b.dZoom && width == o.width && height == o.height &&
           crBackground == o.crBackground && crGrid == o.crGrid && crRuler == o.crRuler && grid == o.grid &&
           ruler == o.ruler && gridSpace == o.gridSpace && dxf == o.dxf && stamp == o.stamp;
}

// ---- Screen ----------------------------------------------------------------------------------

void CBrelmontView::OnDraw(CDC* pDC) {
    if (!GetDocument()) return;
    m_ShipTracker.m_nShipDrawn = 0;  // the repaint wipes the boat symbol
    // The repaint wipes these marks too. With the count left above zero, DrawDoubleGpsMarks would
    // draw the old marks again to remove them and so bring them back.
    m_nDoubleGpsMarks = 0;
    CRect client;
    GetClientRect(&client);
    if (pDC->IsPrinting()) DrawPrint(pDC, client);
    else DrawScreen(pDC, client);
}

// Composes the whole view in a memory bitmap and copies it to the window in one step, so
// half-drawn states do not show. The order is from back to front: the background picture is opaque
// and would cover anything drawn before it.
void CBrelmontView::DrawScreen(CDC* pDC, RECT rect) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // A window without area, such as a minimized one, leaves before a bitmap of zero size is asked
    // for.
    if (width <= 0 || height <= 0) return;
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(pDC, width, height);
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    // The bitmap has its own origin, so everything is drawn from 0,0; the offset of rect is
    // applied only in the final BitBlt.
    const RECT local{0, 0, width, height};

    if (!ProjectOpen(this)) {
        mem.FillSolidRect(&local, kNoProjectColor);
    } else {
        DrawBackgroundLayers(&mem, local);
        if (CBrelmontDoc* doc = GetDocument()) doc->DrawGraphs(&mem, this);
        DrawToolOverlay(&mem);  // chart tools: the band of the gesture in progress
        if (m_nWorkMode == 1 && m_nTool == kToolNone && m_nToolStep == 9) {
            // A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red.
            CPen pen(PS_SOLID, 1, 0x0000FF);
            CPen* oldPen = mem.SelectObject(&pen);
            const int oldRop = mem.SetROP2(R2_COPYPEN);
            mem.MoveTo(WorldToScreen(g_ScanLine.x1, g_ScanLine.y1));
            mem.LineTo(WorldToScreen(g_ScanLine.x2, g_ScanLine.y2));
            mem.SetROP2(oldRop);
            mem.SelectObject(oldPen);
        }
        if ((m_nWorkMode == 1 || m_nWorkMode == 3) && m_pShip && m_Navigation.m_bNavigating) {
            const PointNavigation& nav = m_Navigation;
            // Each circle has its own pair of flags: it shows permanently with the Always flag,
            // otherwise only while the In flag is set.
            if (nav.m_bPreviewAlways || nav.m_bInPreview)
                DrawRangeCircle(&mem, this, nav.m_dTargetX, nav.m_dTargetY, nav.m_dTargetH, nav.m_dPreviewRadius,
                                static_cast<short>(nav.m_nPreviewStyle), nav.m_crPreview);
            if (nav.m_bAlertAlways || nav.m_bInAlert)
                DrawRangeCircle(&mem, this, nav.m_dTargetX, nav.m_dTargetY, nav.m_dTargetH, nav.m_dAlertRadius,
                                static_cast<short>(nav.m_nAlertStyle), nav.m_crAlert);
        }
    }
    pDC->BitBlt(rect.left, rect.top, width, height, &mem, 0, 0, SRCCOPY);
    // The bitmap is destroyed before the memory DC, being declared after it, and GDI does not
    // delete a bitmap that is still selected. The old one therefore goes back first.
    mem.SelectObject(oldBitmap);
}

// Background colour, grid, ruler and background map, kept in a picture of their own so that a
// repaint that only changes the chart objects does not draw the map again.
void CBrelmontView::DrawBackgroundLayers(CDC* pDC, RECT rect) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // The key gathers every input of the picture below. A new setting that affects the grid, the
    // ruler or the map has to be added here and to operator==, or the old picture stays on screen
    // after a change.
    BackgroundKey key;
    GetMapWindow(&key.mw);
    key.width = width;
    key.height = height;
    key.crBackground = m_crBackground;
    key.crGrid = m_crGrid;
    key.crRuler = m_crRuler;
    key.grid = m_bShowGrid;
    key.ruler = m_bShowRuler;
    key.gridSpace = m_nGridSpace;
    key.dxf = IsBackgroundShown() != FALSE;
    // The stamp rises with each load and unload, so another map in an unchanged window still
    // forces a new picture.
    key.stamp = m_nBackgroundStamp;

    CDC cache;
    cache.CreateCompatibleDC(pDC);
    // The picture is drawn anew the first time, when any input has changed, and when the bitmap
    // has no handle. Otherwise only the copy at the end runs.
    if (!m_pBackgroundKey || !(*m_pBackgroundKey == key) || !m_bmpBackground.GetSafeHandle()) {
        // An MFC bitmap object must give up its old handle before it can take a new one. The old
        // handle can be deleted because it is never left selected in a DC.
        m_bmpBackground.DeleteObject();
        m_bmpBackground.CreateCompatibleBitmap(pDC, width, height);
        CBitmap* old = cache.SelectObject(&m_bmpBackground);
        cache.FillSolidRect(&rect, m_crBackground);
        if (m_bShowGrid) DrawGrid(&cache);
        if (m_bShowRuler) DrawRuler(&cache);
        if (key.dxf) {
            // The map is drawn with the chart's current window, so it lines up with the objects;
            // its white-or-black colour (index 7) is the one that stands out from the chart's.
            SyncBackgroundZoom(m_pDxfDraw);
            // This colour depends only on the chart's background colour, which is part of the key,
            // so a change of that colour also redraws the map.
            m_pDxfDraw->SetForeground(IsLight(m_crBackground) ? RGB(0, 0, 0) : RGB(255, 255, 255));
            m_pDxfDraw->Draw(cache.GetSafeHdc());
        }
        cache.SelectObject(old);
        delete m_pBackgroundKey;
        // A copy of the key is kept for the next repaint to compare with; it describes what the
        // bitmap now holds.
        m_pBackgroundKey = new BackgroundKey(key);
    }
    CBitmap* old = cache.SelectObject(&m_bmpBackground);
    pDC->BitBlt(rect.left, rect.top, width, height, &cache, 0, 0, SRCCOPY);
    cache.SelectObject(old);
}

void CBrelmontView::DrawGrid(CDC* pDC) {
    MapWindow mw;
    GetMapWindow(&mw);
    // The spacing in pixels is the grid space times the scale, cut to a whole number and never
    // under 50. With a grid space of 300, a scale of 0.375 gives 112 pixels, while 0.1 gives 30
    // and is raised to 50. The lower limit also keeps the loops below from running with a step of
    // zero.
    const int step = std::max(50, static_cast<int>(mw.Scale() * m_nGridSpace));
    CRect client;
    GetClientRect(&client);
    CPen solid(PS_SOLID, 1, m_crGrid);
    CPen dotted(PS_DOT, 1, m_crGrid);
    CPen* oldPen = pDC->SelectObject(&dotted);
    // Lines are counted from the window's edge, not from round chart coordinates. Panning leaves
    // them where they are and changes only the ruler's labels.
    for (int x = step; x < client.right; x += step) {
        pDC->MoveTo(x, client.top);
        pDC->LineTo(x, client.bottom);
    }
    for (int y = step; y < client.bottom; y += step) {
        pDC->MoveTo(client.left, y);
        pDC->LineTo(client.right, y);
    }
    pDC->SelectObject(oldPen);
}

void CBrelmontView::DrawRuler(CDC* pDC) {
    MapWindow mw;
    GetMapWindow(&mw);
    const double k = mw.Scale();
    // This must stay the same formula as in DrawGrid, or the labels would no longer stand at the
    // grid lines.
    const int step = std::max(50, static_cast<int>(k * m_nGridSpace));
    CRect client;
    GetClientRect(&client);
    const COLORREF oldColor = pDC->SetTextColor(m_crRuler);
    // Without this, each label would paint a filled box over the grid lines behind it.
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont font;
    font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, "Arial");
    CFont* oldFont = pDC->SelectObject(&font);
    CString text;
    // A label the window's edge would cut is left out: moved inside, it would name another line.
    for (int x = step; x < client.right; x += step) {
        // The label is worked back from the pixel, because the step was cut or raised and is
        // seldom exactly the grid space. The horizontal axis carries the chart's Y: with the left
        // edge at 0, a scale of 0.5 and dMinY 2000, x = 100 reads 2200.
        text.Format("%.lf", (x - mw.rcClient.left) / k + mw.dMinY);
        if (x + pDC->GetTextExtent(text).cx > client.right) break;
        pDC->TextOut(x, client.bottom - 15, text);
    }
    CFont turned;
    // The angle is given in tenths of a degree: 900 turns the text a quarter turn, to read from
    // bottom to top.
    turned.CreateFont(12, 0, 900, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, "Arial");
    pDC->SelectObject(&turned);
    // Each label is centred on its grid line: drawn from the line upwards it would read as the
    // label of the line above.
    const UINT oldAlign = pDC->SetTextAlign(TA_CENTER | TA_TOP);
    for (int y = step; y < client.bottom; y += step) {
        // Screen y grows downwards and chart X upwards, so the distance is taken from the bottom.
        // With the bottom at 600, a scale of 0.5 and dMinX 1000, y = 100 reads 2000.
        text.Format("%.f", (mw.rcClient.bottom - y) / k + mw.dMinX);
        const int half = (pDC->GetTextExtent(text).cx + 1) / 2;  // along the turned text
        if (y + half > client.bottom) break;
        // A label cut at the top is only skipped, since those further down can still fit; one cut
        // at the bottom ends the loop.
        if (y - half < client.top) continue;
        pDC->TextOut(client.left + 2, y, text);
    }
    pDC->SetTextAlign(oldAlign);
    // The font from before both created ones goes back, so neither is still selected when it is
    // destroyed.
    pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
}

// Draws an outline that a second call with the same arguments removes again, because the NOTXOR
// mode restores the pixels. The unnamed parameter, to which the callers pass the target's height,
// has no effect.
void CBrelmontView::DrawRangeCircle(CDC* pDC, CBrelmontView* pView, double x, double y, double, double radius,
                                    short penStyle, COLORREF colour) {
    CPen pen(penStyle, 1, colour);
    CPen* oldPen = pDC->SelectObject(&pen);
    // The hollow brush limits the drawing to the outline; a filled ellipse would be combined with
    // the chart inside it as well.
    CGdiObject* oldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
    const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
    const CPoint c = pView->WorldToScreen(x, y);
    const int r = pView->WorldToScreenLength(radius);
    pDC->Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
    pDC->SetROP2(oldRop);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// Draws a line from mark 0 to mark 1 and small circles at marks 0, 2 and 3; mark 1 shows only as
// the line's end. In NOTXOR mode, a second call with the same points erases them.
void CBrelmontView::DrawGpsMarksAt(CDC* pDC, const CPoint marks[4]) {
    CPen pen(PS_SOLID, 1, 255);
    CPen* oldPen = pDC->SelectObject(&pen);
    CGdiObject* oldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
    const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
    pDC->MoveTo(marks[0]);
    pDC->LineTo(marks[1]);
    for (int i : {0, 2, 3}) pDC->Ellipse(marks[i].x - 2, marks[i].y - 2, marks[i].x + 2, marks[i].y + 2);
    pDC->SetROP2(oldRop);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// The marks of the previous update are drawn again first, which removes them.
void CBrelmontView::DrawDoubleGpsMarks(CDC* pDC) {
    if (m_nDoubleGpsMarks > 0) DrawGpsMarksAt(pDC, m_ptGpsMarks);
    // The marks are kept in pixels, not chart coordinates, so that the next call erases exactly
    // the pixels drawn now, even if the conversion has changed by then.
    m_ptGpsMarks[0] = WorldToScreen(g_GpsFix1.dX, g_GpsFix1.dY);
    m_ptGpsMarks[1] = WorldToScreen(g_GpsFix2.dX, g_GpsFix2.dY);
    m_ptGpsMarks[2] = WorldToScreen(g_dPosX, g_dPosY);
    m_ptGpsMarks[3] = WorldToScreen(g_TracePoint.dX, g_TracePoint.dY);
    DrawGpsMarksAt(pDC, m_ptGpsMarks);
    ++m_nDoubleGpsMarks;
}

// ---- Background map -------------------------------------------------------------------------

BOOL CBrelmontView::IsBackgroundShown() const {
    // All four conditions must hold: a drawing object, a path, a file that was loaded and the
    // user's wish to show it. DrawBackgroundLayers relies on this when it uses m_pDxfDraw without
    // a check of its own.
    return m_pDxfDraw && !m_strBackgroundDxf.IsEmpty() && (m_nDisplayFlags & kDxfLoaded) &&
           (m_nDisplayFlags & kDxfShown);
}

// The flags argument says what is wanted and what the caller takes as loaded; the results are
// recorded in m_nDisplayFlags. Asking for a map that is already loaded, or for an empty path, does
// nothing.
void CBrelmontView::LoadBackgroundMap(CString path, int flags) {
    if (flags & kDxfShown) {
        if ((flags & kDxfLoaded) || path.IsEmpty()) return;
        // The object is made once and then reused; unloading empties it but does not delete it.
        if (!m_pDxfDraw && !(m_nDisplayFlags & kDxfObjectMade)) {
            m_pDxfDraw = new CDxfDraw();
            m_nDisplayFlags |= kDxfObjectMade;
        }
        if (!m_pDxfDraw) return;
        if (!(m_nDisplayFlags & kDxfCreated) && m_pDxfDraw->Create()) m_nDisplayFlags |= kDxfCreated;
        if (m_pDxfDraw->LoadDxfFile(path, nullptr)) m_nDisplayFlags |= kDxfLoaded;
        // Called after success as well, because a file that loads can still be cut off or damaged.
        ReportBackgroundLoad(path);
        CRect client;
        GetClientRect(&client);
        m_pDxfDraw->InitZoomView(client.left, client.top, client.Width(), client.Height());
        // Raised even when the load failed, so the next repaint does not reuse a picture made with
        // the earlier state.
        ++m_nBackgroundStamp;
    } else if ((flags & kDxfLoaded) && m_pDxfDraw) {
        m_pDxfDraw->Destroy();
        ++m_nBackgroundStamp;
    }
}

void CBrelmontView::UnloadBackgroundMap() {
    if (!m_pDxfDraw || !(m_nDisplayFlags & kDxfLoaded)) return;
    m_pDxfDraw->Destroy();
    // The created flag goes as well, so that the next load calls Create again after this Destroy.
    // The shown flag stays, as it is the user's choice.
    m_nDisplayFlags &= ~(kDxfLoaded | kDxfCreated);
    ++m_nBackgroundStamp;
}

// A background that cannot be read, or that is incomplete, is reported once for its path and
// outcome: the start and the project's opening load the same file. At the start the view is made
// before the main window is shown; the report waits for it.
void CBrelmontView::ReportBackgroundLoad(const CString& path) {
    CString text;
    if (!m_pDxfDraw->IsLoad()) text.Format(LoadResString(IDS_DXF_BACKGROUND_FAIL), path.GetString());
    else text = IncompleteDrawingNote(path, m_pDxfDraw->IsTruncated(), m_pDxfDraw->IsDamaged());
    if (text.IsEmpty() || text == m_strBackgroundReport) {
        // A load without complaint forgets the last report, so the same trouble coming back later
        // is reported again.
        if (text.IsEmpty()) m_strBackgroundReport.Empty();
        return;
    }
    // Remembered before the box opens: the box runs its own message loop, and a load during it
    // would otherwise report the same text again.
    m_strBackgroundReport = text;
    CWnd* top = GetTopLevelParent();
    if (top && !top->IsWindowVisible()) {
        m_strPendingReport = text;
        PostMessage(WM_BACKGROUND_REPORT);
        return;
    }
    ::MessageBox(GetSafeHwnd(), text, "Altmere", MB_OK | MB_ICONEXCLAMATION);
}

LRESULT CBrelmontView::OnBackgroundReport(WPARAM, LPARAM) {
    // The text is taken and cleared before the box is shown. If several messages were posted, the
    // first shows the latest text and the others find nothing to show.
    const CString text = m_strPendingReport;
    m_strPendingReport.Empty();
    if (!text.IsEmpty()) ::MessageBox(GetSafeHwnd(), text, "Altmere", MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

void CBrelmontView::SyncBackgroundZoom(CDxfDraw* pDxf) {
    if (!pDxf) return;
    MapWindow mw;
    GetMapWindow(&mw);
    tag_VIEW view{};
    // The current parameters are read first, so that fields not set below keep their values when
    // the structure is written back.
    pDxf->GetZoomParameter(&view);
    view.rcWindow = mw.rcClient;
    // The axes are exchanged: the chart's Y runs to the right and is the drawing's X, and the
    // chart's X runs upwards and is the drawing's Y.
    view.dOriginX = mw.dMinY;
    view.dOriginY = mw.dMinX;
    view.dCornerX = mw.dMaxY;
    view.dCornerY = mw.dMaxX;
    view.dPixelsPerUnit = mw.dFactor1 * mw.dFactor2;
    view.dZoom = mw.dZoom;
    pDxf->SetZoomParameter(&view);
}

// ---- Over the painted chart -----------------------------------------------------------------

void CBrelmontView::UpdateShip(CFloatPoint pos, double heading) {
    if (!m_pShip) return;
    m_pShip->m_nSizeMode = m_nShipSizeMode;
    m_pShip->m_crColor = m_crShip;
    m_pShip->m_nWidth = m_nShipLineWidth;
    CClientDC dc(this);
    // The last position is saved before the tracker is handed the new one.
    m_ptShipPrev = CFloatPoint(m_ShipTracker.m_dLastX, m_ShipTracker.m_dLastY, m_ShipTracker.m_dLastH);
    // Null stands for no navigation under way. A true result asks for a repaint of the whole view.
    const BOOL repaint = m_ShipTracker.UpdateShip(&dc, pos.x, pos.y, pos.z, heading,
                                                  m_Navigation.m_bNavigating ? &m_Navigation : nullptr,
                                                  m_bShowDoubleGps);
    m_ptShip = pos;
    // FALSE skips erasing the window, which would only flicker: DrawScreen covers the whole client
    // area anyway.
    if (repaint) Invalidate(FALSE);
}

void CBrelmontView::ExtendTrack(CPline* line, double x, double y, double z) {
    if (!line) return;
    CClientDC dc(this);
    line->AddVertex(&dc, this, x, y, z);
}

// Nothing is remembered here. To move the band, the caller first repeats the call with the old
// ends and the same colour, which removes it, and then calls with the new ends.
void CBrelmontView::DrawRubberLine(CPoint from, CPoint to, COLORREF colour) {
    CClientDC dc(this);
    CPen pen(PS_SOLID, 1, colour);
    CPen* oldPen = dc.SelectObject(&pen);
    const int oldRop = dc.SetROP2(R2_NOTXORPEN);
    dc.MoveTo(from);
    dc.LineTo(to);
    dc.SetROP2(oldRop);
    dc.SelectObject(oldPen);
}

// Works by the same draw-twice rule as DrawRubberLine. A black pen in NOTXOR mode inverts the
// pixels beneath it.
void CBrelmontView::DrawRubberRect(CPoint from, CPoint to) {
    CClientDC dc(this);
    CPen pen(PS_DOT, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    CGdiObject* oldBrush = dc.SelectStockObject(HOLLOW_BRUSH);
    const int oldRop = dc.SetROP2(R2_NOTXORPEN);
    dc.Rectangle(from.x, from.y, to.x, to.y);
    dc.SetROP2(oldRop);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

// ---- Printing -------------------------------------------------------------------------------

// The part of the chart visible on screen, fitted centred into the printable area at the
// printer's resolution.
void CBrelmontView::DrawPrint(CDC* pDC, RECT) {
    if (!ProjectOpen(this)) return;
    CBrelmontDoc* doc = GetDocument();
    if (!doc) return;
    const int pageW = pDC->GetDeviceCaps(HORZRES), pageH = pDC->GetDeviceCaps(VERTRES);
    if (pageW <= 0 || pageH <= 0) return;
    MapWindow screen;
    GetMapWindow(&screen);
    const double worldW = screen.dMaxY - screen.dMinY, worldH = screen.dMaxX - screen.dMinX;
    // Written as a negation so that a range that is not a number is refused too, before it is
    // divided by.
    if (!(worldW > 0.0) || !(worldH > 0.0)) return;
    MapWindow page = screen;
    page.rcClient = RECT{0, 0, pageW, pageH};
    page.dFactor1 = page.dFactor2 = 1.0;
    // The smaller ratio lets both directions fit. A chart of 1000 by 500 on a page of 4800 by 6600
    // pixels gives 4.8 and 13.2, so 4.8 is used. Both factors are 1, which leaves dZoom as the
    // whole scale.
    page.dZoom = std::min(pageW / worldW, pageH / worldH);
    page.dMinY = screen.dMinY - (pageW / page.dZoom - worldW) / 2.0;
    // The unused part of the page is split evenly. In the same example the page is 6600 / 4.8 =
    // 1375 units high, 875 more than the chart needs, so dMinX moves down by 437.5; across,
    // nothing is left over.
    page.dMinX = screen.dMinX - (pageH / page.dZoom - worldH) / 2.0;
    page = FitMapWindowToClient(page, pageW, pageH);

    const RECT all{0, 0, pageW, pageH};
    pDC->FillSolidRect(&all, m_crBackground);
    // The pointer leads to a local variable, so it must be cleared again before this method
    // returns. It is set only after the screen's window has been read above.
    m_pPrintMapWindow = &page;
    doc->DrawGraphs(pDC, this);
    m_pPrintMapWindow = nullptr;
}

BOOL CBrelmontView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
void CBrelmontView::OnBeginPrinting(CDC*, CPrintInfo*) {}
// Goes through OnDraw, which recognises the printer by IsPrinting and calls DrawPrint.
void CBrelmontView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }
void CBrelmontView::OnEndPrinting(CDC*, CPrintInfo*) {}
