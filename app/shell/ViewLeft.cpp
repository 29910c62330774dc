/*
 * Paints the information bar: a table of live position, fix, heading and depth values with a
 * heading dial below it. A timer invalidates the window ten times a second, and each paint draws
 * the whole panel anew from the global live state, so no value has to be pushed to the bar. The
 * row index ties the table together: it picks the label string and the height of the row, and in
 * RowLost the freshness test that decides between the value and the lost text.
 */
#include "ViewLeft.h"

#include "AngleText.h"
#include "AppUtilities.h"
#include "BrelmontApp.h"
#include "LiveFreshness.h"
#include "LiveValueIds.h"
#include "MainFrameLink.h"
#include "MainFrm.h"
#include "Pline.h"
#include "RealTimeState.h"
#include "ScreenNoteIds.h"

#include <algorithm>
#include <cmath>
#include <ctime>

// Index from 0 to 3 into the unit strings that start at 65502, so the default 1 shows string
// 65503. Any other value leaves the speed without a unit.
int g_nSpeedUnit = 1;

namespace {

// COLORREF keeps blue in the high byte: this is red 0, green 0x40, blue 0x80, a dark blue. In the
// same way 0x0000FF below is pure red.
constexpr COLORREF kTextColour = 0x804000;
constexpr COLORREF kLostColour = 0x808080;

void MakeFont(CFont& font, int height, int weight, int width = 0) {
    font.CreateFont(height, width, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
}

// Draws the text in the selected Arial of the height, condensed where it would be wider than the
// room: the English labels, and any label in a face wider than Arial, stay inside their cells.
void TextOutFitted(CDC* pDC, int x, int y, const CString& text, int room, int height) {
    // Measured in the font now selected in the DC, so the caller must select the normal font of
    // this height first.
    const CSize size = pDC->GetTextExtent(text);
    if (size.cx <= room || room <= 0) {
        pDC->TextOut(x, y, text);
        return;
    }
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    // First guess by proportion: an average width of 6, a room of 58 and a text 80 wide give 6 *
    // 58 / 80, cut to 4. The minimum of 1 matters because CreateFont takes width 0 as "choose the
    // default width".
    int width = std::max(1, static_cast<int>(tm.tmAveCharWidth * room / size.cx));
    CFont narrow;
    for (;;) {
        MakeFont(narrow, height, FW_NORMAL, width);
        CFont* old = pDC->SelectObject(&narrow);
        // Glyph widths don't scale exactly with the requested width, so the result is measured
        // again and narrowed by one until it fits or reaches 1.
        const int got = pDC->GetTextExtent(text).cx;
        pDC->SelectObject(old);
        if (got <= room || width == 1) break;
        // The CFont must give up its old handle before CreateFont can attach a new one. It can be
        // deleted here because it was already selected out of the DC.
        narrow.DeleteObject();
        --width;
    }
    CFont* old = pDC->SelectObject(&narrow);
    pDC->TextOut(x, y, text);
    pDC->SelectObject(old);
}

CString Fmt(const char* format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}

}  // namespace

// A parent frame that is missing or of another class gives FALSE, so the grid rows then show their
// numbers as if a project were open.
BOOL CViewLeft::NoProjectOpen() {
    auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
    return frame && !frame->m_bProjectOpen;
}

// Without a main frame this returns -1, the same value as when the program parses the receiver's
// sentences itself.
int MainFrameGpsType() {
    IMainFrameLink* frame = GetMainFrameLink();
    return frame ? frame->GetGpsType() : -1;
}

IMPLEMENT_DYNAMIC(CViewLeft, CDialogBar)

BEGIN_MESSAGE_MAP(CViewLeft, CDialogBar)
    ON_MESSAGE(WM_INITDIALOG, &CViewLeft::OnInitDialog)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_COMMAND(1143, &CViewLeft::OnEmptyCommand)
END_MESSAGE_MAP()

CViewLeft::CViewLeft() = default;

CViewLeft::~CViewLeft() = default;

LRESULT CViewLeft::OnInitDialog(WPARAM wParam, LPARAM lParam) {
    // A CDialogBar isn't a CDialog, so the message is mapped by hand and the base handling called
    // here. It comes first because UpdateData needs the controls in place.
    const LRESULT result = HandleInitDialog(wParam, lParam);
    UpdateData(FALSE);
    SetTimer(kViewLeftTimer, 100, nullptr);
    return result;
}

void CViewLeft::OnTimer(UINT_PTR nIDEvent) {
    // FALSE leaves out the background erase: the panel fills its whole client area itself, and
    // erasing first would flicker at this rate.
    Invalidate(FALSE);
    CDialogBar::OnTimer(nIDEvent);
}

void CViewLeft::OnPaint() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // The global date and time strings are refreshed as a side effect of painting. If the
    // conversion fails they keep their former text. The date reads month-day-year.
    if (localtime_r(&now, &tm)) {
        g_strTime.Format("%.2d:%.2d:%.2d", tm.tm_hour, tm.tm_min, tm.tm_sec);
        g_strDate.Format("%.2d-%.2d-%.4d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Declared after the paint DC, so it is destroyed first, while the DC it was built on still
    // exists.
    CMemDC mem(&dc, &client);
    DrawInfoPanel(&mem, client);
}

void CViewLeft::DrawInfoPanel(CDC* pDC, RECT rect) {
    const CRect client(rect);
    pDC->FillSolidRect(&client, 0xC8D0D4);
    // Height of the table area; the second depth row needs the larger one. The dial's frame and
    // the dial are placed from it.
    const int h = g_bDualFreq ? 388 : 368;
    const CRect table(client.left + 2, client.top + 2, client.right - 2, client.top + h - 2);
    DrawInfoGrid(pDC, table);
    DrawInfoTexts(pDC, table);

    CPen grey(PS_SOLID, 1, 0x808080);
    CPen white(PS_SOLID, 1, 0xFFFFFF);
    CPen* oldPen = pDC->SelectObject(&grey);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    // Two outlines of 160 pixels, grey and then white one pixel down and right, give the frame an
    // etched look. The null brush keeps the second from filling the first.
    pDC->Rectangle(client.left, client.top + h + 3, client.right, client.top + h + 163);
    pDC->SelectObject(&white);
    pDC->Rectangle(client.left + 1, client.top + h + 4, client.right + 1, client.top + h + 164);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);

    DrawHeadingDial(pDC, CRect(client.left + 6, client.top + h + 4, client.left + 166, client.top + h + 164));
}

void CViewLeft::DrawInfoGrid(CDC* pDC, RECT r) {
    // Number of horizontal lines, one more than the rows: 20 lines bound 19 rows, 21 bound 20.
    // With 20, b is 18 * 20 - 8 = 352 below the top, just where the last line falls (10 + 18 *
    // 19).
    const int k = g_bDualFreq ? 21 : 20;
    const int b = r.top + 18 * k - 8;
    CPen white(PS_SOLID, 1, 0xFFFFFF);
    CBrush labels(0xC8C8C8);
    CBrush values(0xF8F8F8);
    CPen* oldPen = pDC->SelectObject(&white);
    CBrush* oldBrush = pDC->SelectObject(&labels);
    pDC->Rectangle(r.left, r.top + 10, r.right + 1, b + 1);
    pDC->SelectObject(&values);
    // The light value area starts one row lower, so row 0 keeps the label colour across its full
    // width.
    pDC->Rectangle(r.left + 65, r.top + 28, r.right + 1, b + 1);

    CPen black(PS_SOLID, 1, 0x000000);
    pDC->SelectObject(&black);
    for (int j = 0; j < k; ++j) {
        pDC->MoveTo(r.left, r.top + 10 + 18 * j);
        pDC->LineTo(r.right, r.top + 10 + 18 * j);
    }
    for (int x : {static_cast<int>(r.left), static_cast<int>(r.left) + 65, static_cast<int>(r.right)}) {
        pDC->MoveTo(x, r.top + 10);
        pDC->LineTo(x, b);
    }
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

// Writes the colour in every case, before any return. With a gpsType of 0 or more the quality is
// ignored and the text is that of quality 0, but in the normal colour instead of red.
CString CViewLeft::FixQualityText(int gpsType, int quality, COLORREF* colour) {
    *colour = kTextColour;
    if (gpsType >= 0) return LoadResString(65420);
    switch (static_cast<short>(quality)) {
    case 0: *colour = 0x0000FF; return LoadResString(65420);
    case 1: *colour = 0x4848FF; return LoadResString(65421);
    case 2: *colour = 0x9090FF; return LoadResString(65422);
    case 4: return LoadResString(65423);
    case 5: *colour = 0xDA0096; return LoadResString(65424);
    case 6: *colour = 0x0000FF; return LoadResString(65425);
    case 7: *colour = 0x0000FF; return LoadResString(65426);
    case 8: *colour = 0x0000FF; return LoadResString(65427);
    case 9: return "WAAS";
    default: return "Unknown";
    }
}

// The case numbers are the row indices of DrawInfoTexts and must change together with them. Rows
// not listed, such as the line name, fix number, date and time, never count as lost.
bool CViewLeft::RowLost(int row) {
    const long long now = LiveClockMs();
    const bool position = !g_LiveFresh.position.IsCurrent(now);
    switch (row) {
    case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 16: case 17: return position;
    // In control mode the row always says the program has no position of its own.
    case 11: return position && MainFrameGpsType() < 0;
    // The speed is taken anew from the positions every few seconds: it goes and comes with them.
    case 14: return position || !g_LiveFresh.speed.EverMeasured();
    // Row 15 shows one of two headings, so its freshness must follow the same switch: the sensor's
    // own age, or that of the position.
    case 15: return g_bSensorHeading ? !g_LiveFresh.heading.IsCurrent(now) : position;
    case kDepthRow: return !g_LiveFresh.depth.IsCurrent(now);
    case kDepthLowRow: return !g_LiveFresh.depthLow.IsCurrent(now);
    default: return false;
    }
}

CString CViewLeft::LostText() { return LoadResString(IDS_LIVE_VALUE_LOST); }

// Labels are right-aligned to end 5 pixels before the divider at 65, values left-aligned from 10
// pixels after it. The DC's font, colours and modes are put back at the end.
void CViewLeft::DrawInfoTexts(CDC* pDC, RECT r) {
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = pDC->SetTextColor(kTextColour);
    CFont font;
    MakeFont(font, 15, FW_NORMAL);
    CFont* oldFont = pDC->SelectObject(&font);
    const UINT oldAlign = pDC->SetTextAlign(TA_RIGHT | TA_TOP);

    const int labelX = r.left + 60;
    const int labelRoom = labelX - (r.left + 2);
    for (int j = 0; j <= 17; ++j) TextOutFitted(pDC, labelX, r.top + 12 + 18 * j, LoadResString(65300 + j), labelRoom, 15);
    const BOOL english = theApp.m_nLanguage == 1;
    TextOutFitted(pDC, labelX, r.top + 336, english ? "Depth(H)" : "水深(高频)", labelRoom, 15);
    if (g_bDualFreq) TextOutFitted(pDC, labelX, r.top + 354, english ? "Depth(L)" : "水深(低频)", labelRoom, 15);

    pDC->SetTextAlign(TA_LEFT | TA_TOP);
    const int x = r.left + 75;
    const int valueRoom = r.right - 2 - x;
    // A value older than its limit is not shown as if it were live.
    const CString lost = LostText();
    auto row = [&](int j, const CString& text) {
        // Without a project the grid rows say so, lost or not.
        if (!RowLost(j) || ((j == 6 || j == 7) && NoProjectOpen())) {
            TextOutFitted(pDC, x, r.top + 12 + 18 * j, text, valueRoom, 15);
            return;
        }
        // The colour is put back after the lost text, so the fix quality colour set by the caller
        // outlives this call.
        const COLORREF colour = pDC->SetTextColor(kLostColour);
        TextOutFitted(pDC, x, r.top + 12 + 18 * j, lost, valueRoom, 15);
        pDC->SetTextColor(colour);
    };
    CString number;
    number.Format("%.6d", g_nFixNumber);
    row(0, LoadResString(65400));
    row(1, g_strLineName);
    row(2, number);
    row(3, LONGITUDE::NmeaToDms(g_strLongitude));
    row(4, B_L::NmeaToDms(g_strLatitude));
    row(5, Fmt("%.3lf", g_dHeight));
    // The live state keeps north in g_dPosX and east in g_dPosY. Without a project they are in no
    // grid of the user's: the rows say so instead.
    if (NoProjectOpen()) {
        const CString none = LoadResString(IDS_NO_PROJECT_GRID);
        row(6, none);
        row(7, none);
    } else {
        row(6, Fmt("%.3lf", g_dPosX));
        row(7, Fmt("%.3lf", g_dPosY));
    }
    row(8, Fmt("%.3lf", g_dSurfaceH));
    row(9, Fmt("%.2lf", g_dHdop));
    CString sats;
    sats.Format("%d", g_nSatCount);
    row(10, sats);
    COLORREF qualityColour = kTextColour;
    const CString quality = FixQualityText(MainFrameGpsType(), g_nFixQuality, &qualityColour);
    pDC->SetTextColor(qualityColour);
    row(11, quality);
    pDC->SetTextColor(kTextColour);
    row(12, g_strDate);
    row(13, g_strTime);
    CString speed = Fmt("%.2f ", g_dSpeed);
    // The range check keeps an unknown unit from loading an unrelated string.
    if (g_nSpeedUnit >= 0 && g_nSpeedUnit <= 3) speed += LoadResString(65502 + g_nSpeedUnit);
    row(14, speed);
    row(15, Fmt("%.2f", g_bSensorHeading ? g_dSensorHeading : g_dHeading));
    row(16, Fmt("%.2f", g_dHeading - g_dLineAzimuth));
    row(17, Fmt("%.2f", g_dOffLine));

    CFont depthFont;
    MakeFont(depthFont, 23, 600);
    pDC->SelectObject(&depthFont);
    // The depths bypass the row helper because they use a larger, bolder font and start 4 pixels
    // higher than their labels (332 against 336).
    auto depth = [&](int j, int y, double value) {
        const bool gone = RowLost(j);
        pDC->SetTextColor(gone ? kLostColour : 0x0000FF);
        pDC->TextOut(x, y, gone ? lost : Fmt("%.2f", value));
    };
    depth(kDepthRow, r.top + 332, g_dDepth);
    if (g_bDualFreq) depth(kDepthLowRow, r.top + 350, g_dDepthLow);

    // The local fonts must be out of the DC before their destructors delete them at the end of the
    // function.
    pDC->SelectObject(oldFont);
    pDC->SetTextColor(oldColour);
    pDC->SetTextAlign(oldAlign);
    pDC->SetBkMode(oldMode);
}

void CViewLeft::DrawHeadingDial(CDC* pDC, RECT rect) {
    const CRect d(rect);
    const int cx = (d.left + d.right) / 2;
    const int cy = (d.top + d.bottom) / 2;
    CRect ring = d;
    ring.DeflateRect(10, 10);
    const int t = ring.top, b = ring.bottom;

    CGdiObject* oldBrush = pDC->SelectStockObject(WHITE_BRUSH);
    CPen outer(PS_SOLID, 2, 0xFF6600);
    CPen inner(PS_SOLID, 1, 0xCC8000);
    CPen* oldPen = pDC->SelectObject(&outer);
    pDC->Ellipse(&ring);
    pDC->SelectObject(&inner);
    // Drawn from the outside in, since each circle is filled white and would cover a smaller one
    // drawn earlier. In the 160-pixel square the radii are 70, 50 and 20.
    for (int inset : {30, 60}) {
        CRect c = d;
        c.DeflateRect(inset, inset);
        pDC->Ellipse(&c);
    }
    pDC->MoveTo(cx, ring.top);
    pDC->LineTo(cx, ring.bottom);
    pDC->MoveTo(ring.left, cy);
    pDC->LineTo(ring.right, cy);

    CFont font;
    MakeFont(font, 15, FW_NORMAL);
    CFont* oldFont = pDC->SelectObject(&font);
    const COLORREF oldColour = pDC->SetTextColor(kTextColour);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // The title keeps left of the needle's tip and the north label.
    TextOutFitted(pDC, d.left + 2, d.top + 2, LoadResString(65403), cx - 4 - (d.left + 2), 15);
    pDC->TextOut(d.left, cy, LoadResString(65407));
    pDC->TextOut(d.right - 5, cy, LoadResString(65405));
    pDC->TextOut(cx + 2, d.bottom - 15, LoadResString(65406));
    pDC->TextOut(cx + 2, d.top + 5, LoadResString(65404));

    m_dDialHeading = g_bSensorHeading ? g_dSensorHeading : g_dHeading;
    const double theta = m_dDialHeading * M_PI / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    // Turns an offset from the centre clockwise on screen, where y grows downwards. The tip is (0,
    // -70): heading 0 leaves it at the top, heading 90 gives cx + 70, cy, the right-hand side.
    auto turn = [&](int dx, int dy) {
        return CPoint(static_cast<int>(cx + dx * c - dy * s), static_cast<int>(cy + dx * s + dy * c));
    };
    const CPoint tail = turn(0, b - cy), tip = turn(0, t - cy);
    // The barbs start 5 pixels to each side and 15 behind the tip, and turn with the needle.
    const CPoint barb1 = turn(-5, t + 15 - cy), barb2 = turn(5, t + 15 - cy);
    CPen needle(PS_SOLID, 3, 0x0000FF);
    pDC->SelectObject(&needle);
    pDC->MoveTo(tail);
    pDC->LineTo(tip);
    pDC->LineTo(barb1);
    pDC->MoveTo(tip);
    pDC->LineTo(barb2);

    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColour);
    pDC->SelectObject(oldFont);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}
