/*
 * Paints live two-antenna survey values as a stack of tables, reading the shared globals afresh at
 * each paint so that the bar keeps no copy of the measurements. OnInitDialog loads the flags and
 * names, then starts the timer; each tick copies g_nGFlag and invalidates, and OnPaint hands the
 * work to DrawPanel. DrawPanel calls one block method per set flag, and these build their tables
 * from DrawTitleBar, DrawRow and DrawSeparator. Layout rests on the returned heights: each drawing
 * method reports how far it advanced, and its caller places the next piece from that.
 */
#include "ViewRight.h"

#include "AngleText.h"
#include "AppUtilities.h"
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "PlaneGeometry.h"
#include "RealTimeState.h"
#include "SetDgps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kShaded = RGB(248, 248, 248);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr int kTitleHeight = 20;
// The blocks also use this as the offset of their first row, so it must stay one less than
// kTitleHeight for the row to share the title's bottom border.
constexpr int kRowHeight = 19;

// A positive height sets the character cell height, not the em height. The caller owns the font
// and must deselect it before it goes out of scope.
void MakeFont(CFont& font, int height, int weight) {
    font.CreateFont(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
}

// The format must consume exactly one double.
CString Fmt(const char* format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}

CString Int(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

// Yields def when the key is missing; a longer value is cut to the 259 bytes that fit before the
// terminator.
CString ReadKey(const CString& ini, const char* section, const char* key, const char* def) {
    char buffer[260] = {};
    GetPrivateProfileString(section, key, def, buffer, sizeof buffer, ini);
    return buffer;
}

// The row rectangle at y across the block.
CRect RowAt(const CRect& block, int y) { return CRect(block.left, y, block.right, y + kRowHeight); }

}  // namespace

IMPLEMENT_DYNAMIC(CViewRight, CDialogBar)

BEGIN_MESSAGE_MAP(CViewRight, CDialogBar)
    ON_MESSAGE(WM_INITDIALOG, &CViewRight::OnInitDialog)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CViewRight::CViewRight() : m_strTargetName("测量点"), m_strTraceName("跟踪点") {}

CViewRight::~CViewRight() = default;

// HandleInitDialog runs first because it sets up the bar from its template; the timer starts last,
// so the first tick already finds the loaded settings.
LRESULT CViewRight::OnInitDialog(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = HandleInitDialog(wParam, lParam);
    UpdateData(FALSE);
    LoadSettings(theApp.m_strIniFile);
    SetTimer(kViewRightTimer, 100, nullptr);
    return result;
}

void CViewRight::LoadSettings(CString iniPath) {
    if (!PathFileExists(iniPath)) return;
    // The global is set together with the member because OnTimer copies it back on each tick and
    // would otherwise undo the loaded value. A file without this key gives 0, which hides all the
    // blocks.
    m_nGFlag = g_nGFlag = std::atoi(ReadKey(iniPath, "Global Setting", "GFlag", "0"));
    // Nonzero, also the result for a missing key, makes the blocks use the built-in names and
    // ignore the two names read below.
    m_bDefaultNames = std::atoi(ReadKey(iniPath, "MGps Setting", "default", "1"));
    // A name missing from the file keeps the bar's own, as without a file.
    m_strTargetName = ReadKey(iniPath, "MGps Setting", "Target", m_strTargetName);
    m_strTraceName = ReadKey(iniPath, "MGps Setting", "Trace", m_strTraceName);
}

// Copying the global here lets a change of the display switches show within one tick. No
// background erase is requested because DrawPanel fills the whole client area itself, which avoids
// flicker.
void CViewRight::OnTimer(UINT_PTR nIDEvent) {
    m_nGFlag = g_nGFlag;
    Invalidate(FALSE);
    CDialogBar::OnTimer(nIDEvent);
}

void CViewRight::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CMemDC mem(&dc, &client);
    DrawPanel(&mem, client);
}

// Code 3 has no case and gives "Unknown", as does any value outside 0 to 9. That text and "WAAS"
// are fixed, while the others come from string resources.
CString CViewRight::GetSolutionText(int quality) {
    switch (quality) {
    case 0: return LoadResString(65420);
    case 1: return LoadResString(65421);
    case 2: return LoadResString(65422);
    case 4: return LoadResString(65423);
    case 5: return LoadResString(65424);
    case 6: return LoadResString(65425);
    case 7: return LoadResString(65426);
    case 8: return LoadResString(65427);
    case 9: return "WAAS";
    default: return "Unknown";
    }
}

// The outline uses whatever pen the context holds, so the caller must select it first. Returns the
// full height, unlike DrawRow and DrawSeparator, which leave out the shared border.
int CViewRight::DrawTitleBar(CDC* pDC, RECT rect, CString text, COLORREF fill) {
    CRect r(rect);
    CBrush brush(fill);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(&r);
    pDC->SelectObject(oldBrush);
    CFont font;
    MakeFont(font, 15, 700);
    CFont* oldFont = pDC->SelectObject(&font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect textRect = r;
    textRect.OffsetRect(0, 2);
    pDC->DrawText(text, &textRect, DT_CENTER | DT_SINGLELINE);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
    return r.Height();
}

// Draws both cells before either text, since each filled rectangle would cover text already there.
// Returns one pixel less than the height, 18 for a 19-pixel row, so the next row's top border
// falls on this one's bottom border.
int CViewRight::DrawRow(CDC* pDC, CString label, CString value, RECT rect, int valuePercent, COLORREF fill) {
    const CRect r(rect);
    const int width = r.Width();
    CPen pen(PS_SOLID, 1, kGrey);
    CBrush brush(fill);
    CFont font;
    MakeFont(font, 14, 400);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CFont* oldFont = pDC->SelectObject(&font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);

    CRect labelCell(r.left, r.top, r.right - valuePercent * width / 100, r.bottom);
    // The extra pixel makes the cells share a border: at width 200 and 50 percent the label covers
    // columns 0 to 99 and the value starts at column 99.
    CRect valueCell(r.left + (100 - valuePercent) * width / 100 - 1, r.top, r.right, r.bottom);
    pDC->Rectangle(&labelCell);
    pDC->Rectangle(&valueCell);
    CRect labelText = labelCell;
    labelText.OffsetRect(-5, 2);
    pDC->DrawText(label, &labelText, DT_RIGHT | DT_SINGLELINE);
    CRect valueText = valueCell;
    valueText.OffsetRect(5, 2);
    pDC->DrawText(value, &valueText, DT_LEFT | DT_SINGLELINE);

    // The old objects go back before the local pen, brush and font are destroyed, because GDI
    // objects must not be deleted while selected.
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    return r.Height() - 1;
}

// Only the left, top and right of rect count; the thickness comes from height, so a caller may
// pass a full row rectangle.
int CViewRight::DrawSeparator(CDC* pDC, RECT rect, int height, COLORREF fill) {
    CPen pen(PS_SOLID, 1, kGrey);
    CBrush brush(fill);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(rect.left, rect.top, rect.right, rect.top + height);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    return height - 1;
}

int CViewRight::DrawGpsBlock(CDC* pDC, RECT rect, const CString& title, const GpsFixRecord& fix) {
    const CRect block(rect);
    DrawTitleBar(pDC, CRect(block.left, block.top, block.right, block.top + kTitleHeight), title,
                 RGB(200, 200, 200));
    // The values are formatted before any row is drawn. Shading sets the plane coordinates and
    // their height apart from the other rows.
    struct Row {
        const char* label;
        CString value;
        COLORREF fill;
    } rows[] = {
        {"经  度", LONGITUDE::NmeaToDms(Fmt("%lf", fix.dLongitude)), kWhite},
        {"纬  度", B_L::NmeaToDms(Fmt("%lf", fix.dLatitude)), kWhite},
        {"高  度", Fmt("%.3lf", fix.dHeight), kWhite},
        {"坐标 X", Fmt("%.3lf", fix.dX), kShaded},
        {"坐标 Y", Fmt("%.3lf", fix.dY), kShaded},
        {"高  程", Fmt("%.3lf", fix.dH), kShaded},
        {"卫星数", Int(fix.nSatellites), kWhite},
        {"解模式", GetSolutionText(fix.nQuality), kWhite},
        {"PDOP ", Fmt("%.2lf", fix.dHdop), kWhite},
    };
    int y = block.top + kRowHeight;
    // Starts at the full title height although the rows start one pixel higher. Nine rows give 20
    // + 9 * 18 = 182, exactly the bottom of the last row: 19 + 8 * 18 + 19.
    int height = kTitleHeight;
    for (const Row& row : rows) {
        const int advance = DrawRow(pDC, row.label, row.value, RowAt(block, y), 50, row.fill);
        y += advance;
        height += advance;
    }
    return height;
}

int CViewRight::DrawRelationBlock(CDC* pDC, RECT rect) {
    const CRect block(rect);
    DrawTitleBar(pDC, CRect(block.left, block.top, block.right, block.top + kTitleHeight), "双GPS位置关系",
                 RGB(200, 200, 200));
    const double x1 = g_GpsFix1.dX, y1 = g_GpsFix1.dY, x2 = g_GpsFix2.dX, y2 = g_GpsFix2.dY;
    const DoubleGpsGeometry& g = g_DoubleGpsGeometry;
    // Distance and GetAzimuth take X before Y, but both Azimuth calls take Y first; keep each
    // order when editing. The fixed azimuth comes from the stored antenna geometry, the dynamic
    // one from the current fixes.
    const std::pair<const char*, CString> rows[] = {
        {"距  离", Fmt("%.3lf", Distance(x1, y1, x2, y2))},
        {"艏  向", Fmt("%.2lf", GetAzimuth(x1, y1, x2, y2))},
        {"Fixed Azim.", Fmt("%.2lf", Azimuth(g.GPSY1, g.GPSX1, g.GPSY2, g.GPSX2))},
        {"Dyna. Azim.", Fmt("%.3lf", Azimuth(y1, x1, y2, x2))},
    };
    int y = block.top + kRowHeight;
    int height = kTitleHeight;
    for (const auto& row : rows) {
        const int advance = DrawRow(pDC, row.first, row.second, RowAt(block, y), 50, kWhite);
        y += advance;
        height += advance;
    }
    return height;
}

int CViewRight::DrawTraceBlock(CDC* pDC, RECT rect) {
    const CRect block(rect);
    const CString name = m_bDefaultNames ? CString("跟踪点") : m_strTraceName;
    DrawTitleBar(pDC, CRect(block.left, block.top, block.right, block.top + kTitleHeight), name + "位置",
                 RGB(200, 200, 200));
    // The position is the tracking point's, while the satellite count and solution are those of
    // the second antenna.
    const std::pair<const char*, CString> rows[] = {
        {"坐标 X", Fmt("%.3lf", g_TracePoint.dX)},
        {"坐标 Y", Fmt("%.3lf", g_TracePoint.dY)},
        {"锁定星", Int(g_GpsFix2.nSatellites)},
        {"解模式", GetSolutionText(g_GpsFix2.nQuality)},
    };
    int y = block.top + kRowHeight;
    int height = kTitleHeight;
    for (const auto& row : rows) {
        const int advance = DrawRow(pDC, row.first, row.second, RowAt(block, y), 50, kWhite);
        y += advance;
        height += advance;
    }
    return height;
}

int CViewRight::DrawAxisBlock(CDC* pDC, RECT rect) {
    const CRect block(rect);
    DrawTitleBar(pDC, CRect(block.left, block.top, block.right, block.top + kTitleHeight), "轴线关系信息",
                 RGB(200, 200, 200));
    const CString first = m_bDefaultNames ? CString("测量点") : m_strTargetName;
    const CString second = m_bDefaultNames ? CString("跟踪点") : m_strTraceName;
    int y = block.top + kRowHeight;
    int height = kTitleHeight;
    // The row rectangle is an argument of the inner drawing call, so it is built from the old y
    // before this moves y on.
    auto advance = [&](int a) {
        y += a;
        height += a;
    };
    advance(DrawRow(pDC, "轴线名称", g_strAxisName, RowAt(block, y), 50, kWhite));
    advance(DrawSeparator(pDC, RowAt(block, y), 5, RGB(236, 236, 236)));

    const double sx = g_AxisLine.dStartX, sy = g_AxisLine.dStartY, ex = g_AxisLine.dEndX, ey = g_AxisLine.dEndY;
    // Reads y through advance, so the order of the group calls is the order on screen.
    auto group = [&](const CString& name, double px, double py) {
        const double d = PointLineDistance(px, py, sx, sy, ex, ey);
        // Along the axis: from the vertex to the foot of the perpendicular, as a magnitude.
        auto along = [&](double vx, double vy) {
            // With the vertex 50 away and d = 40 this gives sqrt(2500 - 1600) = 30. Beside a
            // vertex the two distances are nearly equal and rounding can make the difference
            // negative; the clamp keeps the root from becoming NaN.
            const double v = Distance(px, py, vx, vy);
            return std::sqrt(std::max(0.0, v * v - d * d));
        };
        advance(DrawRow(pDC, name + "距轴线", Fmt("%.3lf", d), RowAt(block, y), 50, kWhite));
        advance(DrawRow(pDC, name + "距轴线头", Fmt("%.3lf", along(sx, sy)), RowAt(block, y), 50, kWhite));
        advance(DrawRow(pDC, name + "距轴线尾", Fmt("%.3lf", along(ex, ey)), RowAt(block, y), 50, kWhite));
    };
    group(first, g_dPosX, g_dPosY);  // the boat's chart point: north in g_dPosX
    advance(DrawSeparator(pDC, RowAt(block, y), 5, RGB(236, 236, 236)));
    group(second, g_TracePoint.dX, g_TracePoint.dY);
    return height;
}

void CViewRight::DrawPanel(CDC* pDC, RECT rect) {
    const CRect client(rect);
    pDC->FillSolidRect(&client, RGB(212, 208, 200));
    CPen grey(PS_SOLID, 1, kGrey);
    CPen white(PS_SOLID, 1, kWhite);
    // The hollow brush keeps the two outlines from painting over the fill. Grey, then white one
    // pixel down and right, gives an etched edge.
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    CPen* oldPen = pDC->SelectObject(&grey);
    pDC->Rectangle(&client);
    pDC->SelectObject(&white);
    CRect shifted = client;
    shifted.OffsetRect(1, 1);
    pDC->Rectangle(&shifted);
    pDC->SelectObject(oldBrush);
    // Grey must be current again here, since the title bars draw their outline with the selected
    // pen.
    pDC->SelectObject(&grey);

    const CRect area = shifted;
    // Stacked in this order; the switches are those of the double-GPS display dialog.
    const int bits[] = {kGFlagMain, kGFlagSecond, kGFlagRelation, kGFlagTrace, kGFlagAxis};
    int y = area.top;
    int lastHeight = 0;
    for (int i = 0; i < 5; ++i) {
        if (!(m_nGFlag & bits[i])) continue;
        // lastHeight is that of the last block shown, so hidden ones leave no gap. With the main
        // and relation blocks on, the second starts at 1 + 5 + 182 = 188 when rect.top is 0. If
        // the main block is off, the first one shown starts 5 pixels lower, as lastHeight is still
        // 0.
        if (i > 0) y += 5 + lastHeight;
        const CRect block(area.left, y, area.right, area.bottom);
        switch (i) {
        case 0: lastHeight = DrawGpsBlock(pDC, block, "GPS 1 (主要)", g_GpsFix1); break;
        case 1: lastHeight = DrawGpsBlock(pDC, block, "GPS 2 (次要)", g_GpsFix2); break;
        case 2: lastHeight = DrawRelationBlock(pDC, block); break;
        case 3: lastHeight = DrawTraceBlock(pDC, block); break;
        default: lastHeight = DrawAxisBlock(pDC, block); break;
        }
    }
    pDC->SelectObject(oldPen);
}
