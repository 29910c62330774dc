/*
 * Paints a navigation panel from the global position, target and font settings. A timer
 * invalidates the window, WM_PAINT runs DrawAll, and that puts the compass on the left and the
 * text lines to its right. Headings, mark and arrow points and the texts come from helper
 * functions, while the code here chooses pens, fonts and places. Each drawing method puts back the
 * objects and text modes it changed, so the next one starts from a known context.
 */
#include "NavInfoDlg.h"

#include "BrelmontAppBase.h"
#include "RealTimeState.h"
#include "resource.h"

#include <algorithm>

namespace {

constexpr UINT_PTR kRepaintTimer = 1;

CString ResString(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// A positive height asks for the full cell height of the font, not just its characters. The
// caller's CFont owns the result and must outlive its selection into a device context.
void MakeArial(CFont& font, int height) {
    font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
}

}  // namespace

BEGIN_MESSAGE_MAP(CNavInfoDlg, CDialog)
    ON_WM_TIMER()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CNavInfoDlg::CNavInfoDlg(CWnd* pParent) : CDialog(IDD_NAV_INFO, pParent) {}

BOOL CNavInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The null callback makes the timer arrive as WM_TIMER, which OnTimer handles.
    SetTimer(kRepaintTimer, 1000, nullptr);
    return TRUE;
}

void CNavInfoDlg::OnTimer(UINT_PTR nIDEvent) {
    // TRUE erases the background as well. The texts are drawn transparently, so the old digits
    // would otherwise show through the new ones.
    if (nIDEvent == kRepaintTimer)
        Invalidate(TRUE);
    else
        CDialog::OnTimer(nIDEvent);
}

void CNavInfoDlg::OnPaint() {
    CPaintDC dc(this);
    DrawAll(&dc);
}

void CNavInfoDlg::DrawAll(CDC* pDC) {
    // These members only record what was current at this paint; the drawing below reads the
    // globals again, not the copies.
    m_dTargetX = g_dNavTargetX;
    m_dTargetY = g_dNavTargetY;
    m_dPosX = g_dPosX;
    m_dPosY = g_dPosY;
    DrawCompass(pDC, CRect(0, 0, 150, 150), NavPanelHeading());
    // With a font size of 20 the text area runs from x = 170 to x = 570.
    DrawNavText(pDC, CRect(150 + g_nNavFontSize, 0, 150 + g_nNavFontSize + 400, 150));
}

void CNavInfoDlg::DrawCompass(CDC* pDC, CRect rect, double heading) {
    CRect inner = rect;
    // For the 150-pixel square from DrawAll the inner disc spans 20 to 130, which leaves a ring 20
    // pixels wide.
    inner.DeflateRect(20, 20);
    const CPoint c((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);

    CPen ringPen(PS_SOLID, 1, RGB(100, 100, 255));
    CBrush ringBrush(RGB(100, 100, 255));
    CBrush innerBrush(RGB(0, 0, 255));
    CPen* oldPen = pDC->SelectObject(&ringPen);
    CBrush* oldBrush = pDC->SelectObject(&ringBrush);
    pDC->Ellipse(&rect);
    pDC->SelectObject(&innerBrush);
    pDC->Ellipse(&inner);

    CPen crossPen(PS_SOLID, 1, RGB(0, 0, 150));
    pDC->SelectObject(&crossPen);
    pDC->MoveTo(c.x, inner.top - 2);
    pDC->LineTo(c.x, inner.bottom + 2);
    pDC->MoveTo(inner.left - 2, c.y);
    pDC->LineTo(inner.right + 2, c.y);
    // The old pen and brush must go back before the local ones are destroyed, since GDI can't
    // delete an object that is still selected.
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);

    CFont font;
    MakeArial(font, 15);
    CFont* oldFont = pDC->SelectObject(&font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // With right alignment the x passed below is where a label ends, so the west label stops 3
    // pixels short of the inner disc.
    const UINT oldAlign = pDC->SetTextAlign(TA_RIGHT | TA_TOP);
    pDC->TextOut(c.x + 8, rect.top + 3, ResString(IDS_NAV_NORTH));
    pDC->TextOut(c.x + 8, inner.bottom + 2, ResString(IDS_NAV_SOUTH));
    pDC->TextOut(rect.right - 3, c.y - 5, ResString(IDS_NAV_EAST));
    pDC->TextOut(inner.left - 3, c.y - 5, ResString(IDS_NAV_WEST));
    pDC->SetTextAlign(oldAlign);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);

    // Drawn last so that the mark and the arrow lie on top of the discs and the cross.
    DrawBearingMark(pDC, rect, inner);
    DrawShipArrow(pDC, c, heading);
}

void CNavInfoDlg::DrawBearingMark(CDC* pDC, CRect outer, CRect inner) {
    const int cx = (outer.left + outer.right) / 2, cy = (outer.top + outer.bottom) / 2;
    POINT from{}, to{};
    // For the 150-pixel compass the two radii are 55 and 75, the inner and outer edges of the
    // ring.
    NavBearingMark(g_dPosX, g_dPosY, g_dNavTargetX, g_dNavTargetY, cx, cy, (inner.bottom - inner.top) / 2,
                   (outer.bottom - outer.top) / 2, from, to);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* oldPen = pDC->SelectObject(&red);
    pDC->MoveTo(from);
    pDC->LineTo(to);
    pDC->SelectObject(oldPen);
}

void CNavInfoDlg::DrawShipArrow(CDC* pDC, CPoint centre, double heading) {
    const std::array<POINT, 3> arrow = NavShipArrow(centre.x, centre.y, heading);
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CBrush whiteBrush(RGB(255, 255, 255));
    CPen* oldPen = pDC->SelectObject(&white);
    CBrush* oldBrush = pDC->SelectObject(&whiteBrush);
    pDC->Polygon(arrow.data(), 3);
    // The white brush is still selected here, so the hub becomes a white disc with a black
    // outline, covering the middle of the arrow.
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    pDC->SelectObject(&black);
    pDC->Ellipse(centre.x - 7, centre.y - 7, centre.x + 7, centre.y + 7);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

// Measures sample distances and the present lines in the panel's font and keeps the widest. The
// null window gives a screen device context, so the panel need not exist yet. With font size 20
// and a widest text of 120 pixels the result is 150 + 20 + 55 + 120 + 10 = 355. The offsets must
// stay in step with DrawAll and DrawNavText.
int CNavInfoDlg::NeededWidth() {
    CClientDC dc(nullptr);
    CFont font;
    MakeArial(font, g_nNavFontSize);
    CFont* old = dc.SelectObject(&font);
    int widest = 0;
    for (const char* value : {"-99999.999 千米", "-99999.999 km", "-99999.999 n mile"})
        widest = std::max<int>(widest, dc.GetTextExtent(value).cx);
    for (const NavTextLine& line : NavTextLines(g_dPosX, g_dPosY, g_dNavTargetX, g_dNavTargetY, NavPanelHeading(),
                                                 g_nNavDistUnit, theApp.m_nLanguage == 1))
        widest = std::max<int>(widest, dc.GetTextExtent(line.value).cx);
    dc.SelectObject(old);
    // The text starts past the compass; its values 55 pixels into it.
    return 150 + g_nNavFontSize + 55 + widest + 10;
}

void CNavInfoDlg::DrawNavText(CDC* pDC, CRect rect) {
    const COLORREF oldColor = pDC->SetTextColor(g_nNavFontColor);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont font;
    MakeArial(font, g_nNavFontSize);
    CFont* oldFont = pDC->SelectObject(&font);
    const UINT oldAlign = pDC->GetTextAlign();
    // The fraction is cut off: size 22 gives a step of 26, so the lines start 20, 46, 72 and 98
    // pixels below the top.
    const int step = static_cast<int>(1.2 * g_nNavFontSize);
    const auto lines = NavTextLines(g_dPosX, g_dPosY, g_dNavTargetX, g_dNavTargetY, NavPanelHeading(), g_nNavDistUnit,
                                    theApp.m_nLanguage == 1);
    for (int k = 0; k < 4; ++k) {
        const int y = rect.top + 20 + k * step;
        pDC->SetTextAlign(TA_RIGHT | TA_TOP);
        pDC->TextOut(rect.left + 60, y, lines[k].label);
        pDC->SetTextAlign(TA_LEFT | TA_TOP);
        pDC->TextOut(rect.left + 55, y, lines[k].value);
    }
    pDC->SetTextAlign(oldAlign);
    pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
}
