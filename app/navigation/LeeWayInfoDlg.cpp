/*
 * Draws a live yaw panel: the left 60 % holds two scales with alarm marks and pointers, the rest
 * shows the same quantities as numbers. A 100 ms timer invalidates the window and each paint reads
 * the global line values afresh, so the dialog stores no measurement itself. Colours, font, ranges
 * and alarm limits are members that start from defaults, are overwritten from the settings file
 * and can be changed by a double click on the scales. DrawScales sets m_nUnit, the division width
 * that the bar, mark, label and pointer methods rely on, so it has to run before them.
 */
#include "LeeWayInfoDlg.h"

#include "BrelmontAppBase.h"
#include "LeeWaySetDlg.h"
#include "LeewayScale.h"
#include "LeewaySettings.h"
#include "Pline.h"
#include "RealTimeState.h"
#include "resource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr UINT_PTR kRepaintTimer = 1;

// These are globals, so creating the dialog resets them for every reader, not just for this panel.
// The heading and the line azimuth are left as they are.
void ZeroLineValues() {
    g_nLineSide = 0;
    g_dOffLine = 0.0;
    g_dFromLineStart = 0.0;
    g_dToLineEnd = 0.0;
}

CString ResString(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// A positive height asks GDI for the cell height, which includes the internal leading; a negative
// one would select by character height and give larger glyphs.
void MakeFont(CFont& font, int height, const char* face) {
    font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

}  // namespace

BEGIN_MESSAGE_MAP(CLeeWayInfoDlg, CDialog)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CLeeWayInfoDlg::CLeeWayInfoDlg(CWnd* pParent) : CDialog(IDD_LEEWAY_INFO, pParent) { ZeroLineValues(); }

// The defaults go in before LoadLeewaySettings because that call changes nothing when the section
// cannot be read. The timer starts last, when the values a repaint uses are in place.
BOOL CLeeWayInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_clrBack = RGB(128, 128, 128);
    m_clrFront = RGB(235, 235, 235);
    m_clrLeft = RGB(0, 51, 153);
    m_clrRight = RGB(51, 153, 51);
    m_clrFont = 0;
    m_nFontSize = 20;
    m_strFace = "Arial Narrow";
    m_nMax = 200;
    m_dWarning = 100.0;
    m_nMaxCur = 60;
    m_dWarningCur = 30.0;
    m_nDivisions = kLeewayDivisions;
    LoadLeewaySettings(theApp.m_strIniFile);
    ZeroLineValues();
    SetTimer(kRepaintTimer, 100, nullptr);
    return TRUE;
}

// Either all the settings are taken over or none. The two alarm limits are stored as text; text
// that is not a number becomes 0.0 through atof, and DrawWarningMarks then draws no marks.
void CLeeWayInfoDlg::LoadLeewaySettings(CString iniPath) {
    LeewaySettings s;
    if (!ReadLeewaySection(iniPath, s)) return;
    m_clrBack = s.clrBack;
    m_clrFront = s.clrFront;
    m_clrLeft = s.clrLeft;
    m_clrRight = s.clrRight;
    m_clrFont = s.clrFont;
    m_nFontSize = s.nFontSize;
    m_strFace = s.strFace;
    m_nMax = s.nMax;
    m_dWarning = std::atof(s.strWarning);
    m_nMaxCur = s.nMaxCur;
    m_dWarningCur = std::atof(s.strWarningCur);
}

double CLeeWayInfoDlg::CourseDifference() { return g_dLineAzimuth - g_dHeading; }

// Positive g_nLineSide is the side DrawTexts labels "L", and it gives a negative result: side 1 at
// 12.5 m yields -12.5, side -1 yields 12.5. With side 0 the result is zero whatever the distance
// is.
double CLeeWayInfoDlg::SignedOffTrack() { return -g_nLineSide * g_dOffLine; }

void CLeeWayInfoDlg::OnTimer(UINT_PTR nIDEvent) {
    // No background erase is requested: DrawPanel covers the whole client area, and erasing ten
    // times a second would flicker.
    if (nIDEvent == kRepaintTimer)
        Invalidate(FALSE);
    else
        CDialog::OnTimer(nIDEvent);
}

void CLeeWayInfoDlg::OnPaint() {
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    CMemDC mem(&dc, &rect);
    DrawPanel(&mem, rect);
}

// The grey frame and the white one, shifted by a pixel, form an etched edge. The scales are filled
// from 2 pixels inside and the texts start at x60 + 1, so the grey and white lines at the left and
// top and the white line at x60 survive the fills.
void CLeeWayInfoDlg::DrawPanel(CDC* pDC, CRect rect) {
    const int x60 = rect.left + static_cast<int>(0.6 * rect.Width());
    CPen grey(PS_SOLID, 1, RGB(128, 128, 128));
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* oldPen = pDC->SelectObject(&grey);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(rect.left, rect.top, x60, rect.bottom);
    pDC->SelectObject(&white);
    pDC->Rectangle(rect.left + 1, rect.top + 1, x60 + 1, rect.bottom + 1);
    // The former pen and brush go back before the local pens are destroyed, because a GDI object
    // must not be deleted while it is selected into a device context. The other drawing methods
    // restore theirs for the same reason.
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
    DrawScales(pDC, CRect(rect.left + 2, rect.top + 2, x60, rect.bottom));
    DrawTexts(pDC, CRect(x60 + 1, rect.top, rect.right, rect.bottom));
}

void CLeeWayInfoDlg::DrawScales(CDC* pDC, CRect rect) {
    // Whole pixels only: with 80 divisions a width of 598 gives 7. Below 80 pixels the unit is 0
    // and all ticks and labels fall on the centre.
    m_nUnit = m_nDivisions > 0 ? rect.Width() / m_nDivisions : 0;
    pDC->FillSolidRect(&rect, m_clrBack);
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;

    CFont titleFont;
    // The row titles follow the configured font size only up to 12, so a size of 20 still gives
    // titles of 12.
    MakeFont(titleFont, std::min(m_nFontSize, 12), m_strFace);
    CFont* oldFont = pDC->SelectObject(&titleFont);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(m_clrFont);
    const UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
    pDC->TextOut(rect.left, cy - 33, ResString(IDS_YAW_HEADING));
    pDC->TextOut(rect.left, cy + 17, ResString(IDS_YAW_TRACK));
    pDC->SetTextAlign(oldAlign);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);

    // Course difference above, pointing away from the distance scale below it.
    DrawScaleBar(pDC, cx, cy - 25, -1, m_nMaxCur, m_dWarningCur);
    DrawWarningMarks(pDC, cx, cy - 25, m_nMaxCur, m_dWarningCur);
    // Both label rows lie in the gap between the bars, which end at cy - 15 and begin at cy + 15:
    // the upper labels hang down from their row, the lower ones stand on theirs.
    DrawScaleLabels(pDC, cx, cy - 12 - 3, FALSE, m_nMaxCur);
    DrawScaleBar(pDC, cx, cy + 25, 1, m_nMax, m_dWarning);
    DrawWarningMarks(pDC, cx, cy + 25, m_nMax, m_dWarning);
    DrawScaleLabels(pDC, cx, cy + 12 + 3, TRUE, m_nMax);

    // Pointers come last so that they stay visible over bars, ticks, marks and labels. Their tips
    // touch the centre line of each bar, the upper body rising above it and the lower one hanging
    // below.
    DrawPointer(pDC, cx, cy - 25, CourseDifference(), m_nMaxCur, 1);
    DrawPointer(pDC, cx, cy + 25, SignedOffTrack(), m_nMax, -1);
}

// Paints from back to front: the two coloured halves, the alarm band, then the ticks. Here outward
// is -1 for a scale whose outer side is up and 1 for one whose outer side is down; it mirrors the
// band and the ticks without separate code.
void CLeeWayInfoDlg::DrawScaleBar(CDC* pDC, int cx, int y0, int outward, int range, double warning) {
    const int u = m_nUnit;
    pDC->FillSolidRect(cx - 38 * u, y0 - 10, 38 * u, 20, m_clrLeft);
    pDC->FillSolidRect(cx, y0 - 10, 38 * u, 20, m_clrRight);
    DrawWarningBand(pDC, cx, y0, outward, range, warning);

    CPen thin(PS_SOLID, 1, RGB(0, 0, 0));
    CPen thick(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&thin);
    // With 80 divisions the last tick is 38, which matches the 38 units painted on each side and
    // leaves two divisions free at either end.
    const int last = m_nDivisions / 2 - 2;
    for (int i = 0; i <= last; ++i) {
        const bool major = i == 0 || i == 20 || i == 29 || i == 38;
        pDC->SelectObject(major ? &thick : &thin);
        // Ticks start at the inner edge of the bar and cross its centre line by 5 pixels, or by 2
        // for odd ticks below 20. With outward -1 and y0 = 100 they run from 110 to 95 or 98.
        const int yStart = y0 - 10 * outward;
        const int yEnd = y0 + ((i % 2 == 1 && i < 20) ? 2 : 5) * outward;
        for (int side : {1, -1}) {
            pDC->MoveTo(cx + side * i * u, yStart);
            pDC->LineTo(cx + side * i * u, yEnd);
        }
    }
    pDC->SelectObject(oldPen);
}

// Recolours only the outer half of the bar, between the two alarm limits; the inner half keeps its
// left and right colours. An offset of 50 pixels gives a band 100 wide, and an offset of zero or
// less gives none.
void CLeeWayInfoDlg::DrawWarningBand(CDC* pDC, int cx, int y0, int outward, int range, double warning) {
    const int k = LeewayAlarmOffset(warning, range, m_nUnit);
    if (k <= 0) return;
    const int top = outward < 0 ? y0 - 10 : y0;
    pDC->FillSolidRect(cx - k, top, 2 * k, 10, m_clrFront);
}

void CLeeWayInfoDlg::DrawWarningMarks(CDC* pDC, int cx, int y0, int range, double warning) {
    // Written as a negated comparison so that a NaN limit is also turned away. A limit of 0.99
    // draws no marks, 1.0 does.
    if (!(warning >= 1.0)) return;  // trunc(W) > 0
    const int k = LeewayAlarmOffset(warning, range, m_nUnit);
    DrawWarningMark(pDC, cx - k, y0);
    DrawWarningMark(pDC, cx + k, y0);
}

void CLeeWayInfoDlg::DrawWarningMark(CDC* pDC, int x, int y0) {
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CBrush redBrush(RGB(255, 0, 0));
    CPen* oldPen = pDC->SelectObject(&red);
    CBrush* oldBrush = pDC->SelectObject(&redBrush);
    pDC->Rectangle(x - 2, y0 - 10, x + 2, y0 + 10);
    // The outline passes through the centre twice, so one polygon makes two triangles that meet at
    // the limit's exact position.
    const POINT bowTie[] = {{x - 5, y0 - 10}, {x + 5, y0 - 10}, {x, y0}, {x + 5, y0 + 10}, {x - 5, y0 + 10}, {x, y0}};
    const int oldFill = pDC->SetPolyFillMode(ALTERNATE);
    pDC->Polygon(bowTie, 6);
    pDC->SetPolyFillMode(oldFill);
    CPen dotted(PS_DOT, 1, RGB(0, 0, 0));
    pDC->SelectObject(&dotted);
    pDC->MoveTo(x, y0 - 10);
    pDC->LineTo(x, y0 + 10);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CLeeWayInfoDlg::DrawScaleLabels(CDC* pDC, int cx, int y, BOOL bottomOnRow, int range) {
    CFont font;
    MakeFont(font, m_nFontSize, m_strFace);
    CFont* oldFont = pDC->SelectObject(&font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(m_clrFont);
    const UINT oldAlign = pDC->SetTextAlign(TA_LEFT | (bottomOnRow ? TA_BOTTOM : TA_TOP));
    static const int kDivisionOf[] = {0, 20, 29, 38};
    for (int index = -3; index <= 3; ++index) {
        // Labels sit on the thick ticks, and the sign of the index chooses the side: index -2
        // gives -29 divisions, which is 203 pixels left of the centre at 7 pixels each. These
        // numbers must stay in step with the major ticks in DrawScaleBar.
        const int divisions = kDivisionOf[index < 0 ? -index : index] * (index < 0 ? -1 : 1);
        pDC->TextOut(cx + divisions * m_nUnit, y, LeewayScaleLabel(range, index));
    }
    pDC->SetTextAlign(oldAlign);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

void CLeeWayInfoDlg::DrawPointer(CDC* pDC, int cx, int y0, double value, int range, int s) {
    const int x = cx + LeewayPointerOffset(value, range, m_nUnit);
    // The tip is the first point; s = 1 puts the body above y0 and s = -1 below it. The edge lines
    // drawn afterwards rely on this order of the points.
    const POINT body[] = {{x, y0}, {x - 6, y0 - 8 * s}, {x - 6, y0 - 16 * s}, {x + 6, y0 - 16 * s}, {x + 6, y0 - 8 * s}};
    CPen face(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    CBrush faceBrush(GetSysColor(COLOR_BTNFACE));
    CPen* oldPen = pDC->SelectObject(&face);
    CBrush* oldBrush = pDC->SelectObject(&faceBrush);
    pDC->Polygon(body, 5);
    // Light on the left edges, shadow on the right ones: a raised look.
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    pDC->SelectObject(&light);
    pDC->MoveTo(body[0]);
    pDC->LineTo(body[1]);
    pDC->LineTo(body[2]);
    pDC->LineTo(body[3]);
    pDC->SelectObject(&shadow);
    pDC->MoveTo(body[3]);
    pDC->LineTo(body[4]);
    pDC->LineTo(body[0]);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CLeeWayInfoDlg::DrawTexts(CDC* pDC, CRect rect) {
    pDC->FillSolidRect(&rect, RGB(212, 208, 200));
    CFont font;
    MakeFont(font, 15, "Arial");
    CFont* oldFont = pDC->SelectObject(&font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
    const COLORREF oldColor = pDC->SetTextColor(RGB(0, 0, 0));
    const int c = rect.left, t = rect.top;
    CString text;
    // A value keeps its column unless its label (longer in English) reaches into it.
    auto labelThenValueX = [pDC](int x, int y, int valueX, const CString& label) {
        pDC->TextOut(x, y, label);
        return std::max(valueX, x + static_cast<int>(pDC->GetTextExtent(label).cx));
    };

    const double d = CourseDifference();
    // The label is measured with the font selected above. A label 40 pixels wide ends at c + 55
    // and leaves the value at c + 60, one of 70 pushes it to c + 85.
    const int courseX = labelThenValueX(c + 15, t + 18, c + 60, ResString(IDS_YAW_COURSE_DIF));
    text.Format(":%.2f", d);
    pDC->SetTextColor(LeewayDeviationColor(d, m_dWarningCur, m_clrLeft, m_clrRight));
    pDC->TextOut(courseX, t + 18, text);
    pDC->SetTextColor(RGB(0, 0, 0));
    text.Format(":%.2f", g_dLineAzimuth);
    pDC->TextOut(c + 15, t + 38, ResString(IDS_YAW_PLAN_DIR) + text);
    text.Format(": %.2f", g_dHeading);
    pDC->TextOut(c + 15, t + 58, ResString(IDS_YAW_COMPASS_DIR) + text);

    const int distX = labelThenValueX(c + 175, t + 18, c + 220, ResString(IDS_YAW_DIST_DIF));
    text.Format(": %.2f", g_dOffLine);
    if (g_nLineSide > 0)
        text = "L " + text;
    else if (g_nLineSide < 0)
        text = "R " + text;
    // The text shows the unsigned distance with a side letter, while the colour is chosen from the
    // signed one, the same value that places the pointer.
    pDC->SetTextColor(LeewayDeviationColor(SignedOffTrack(), m_dWarning, m_clrLeft, m_clrRight));
    pDC->TextOut(distX, t + 18, text);
    pDC->SetTextColor(RGB(0, 0, 0));
    text.Format(": %.2f", g_dFromLineStart);
    pDC->TextOut(c + 175, t + 38, ResString(IDS_YAW_FROM_START) + text);
    text.Format(": %.2f", g_dToLineEnd);
    pDC->TextOut(c + 175, t + 58, ResString(IDS_YAW_TO_END) + text);

    pDC->SetTextColor(oldColor);
    pDC->SetTextAlign(oldAlign);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

// The current values are handed over, but the settings dialog reads the file as it opens, and what
// it finds there replaces them. On OK that dialog has already written the file, so only the
// members need updating here, and the next timer repaint shows them. Any other result changes
// nothing.
void CLeeWayInfoDlg::OnLButtonDblClk(UINT /*nFlags*/, CPoint point) {
    CRect rect;
    GetClientRect(&rect);
    if (point.x > rect.left + static_cast<int>(0.6 * rect.Width())) return;  // the text area
    CLeeWaySetDlg dlg;
    dlg.m_clrBack = m_clrBack;
    dlg.m_clrFront = m_clrFront;
    dlg.m_clrLeft = m_clrLeft;
    dlg.m_clrRight = m_clrRight;
    dlg.m_clrFont = m_clrFont;
    dlg.m_nFontSize = m_nFontSize;
    dlg.m_strFace = m_strFace;
    dlg.m_nMax = m_nMax;
    dlg.m_nMaxCur = m_nMaxCur;
    dlg.m_strWarning.Format("%.2f", m_dWarning);
    dlg.m_strWarningCur.Format("%.2f", m_dWarningCur);
    if (dlg.DoModal() != IDOK) return;
    m_clrBack = dlg.m_clrBack;
    m_clrFront = dlg.m_clrFront;
    m_clrLeft = dlg.m_clrLeft;
    m_clrRight = dlg.m_clrRight;
    m_clrFont = dlg.m_clrFont;
    m_nFontSize = dlg.m_nFontSize;
    m_strFace = dlg.m_strFace;
    m_nMax = dlg.m_nMax;
    m_nMaxCur = dlg.m_nMaxCur;
    m_dWarning = std::atof(dlg.m_strWarning);
    m_dWarningCur = std::atof(dlg.m_strWarningCur);
}
