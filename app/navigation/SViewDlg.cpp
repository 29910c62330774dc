/*
 * Shows the satellites twice, as table rows and as marks on a polar plot, both taken from the
 * source that m_nGpsType selects: a negative value means the shared satellite texts, any other the
 * receiver control. A one-second timer drives Refresh, which refills the table, converts the
 * position texts and invalidates the window. The repaint then reads the source again for the plot,
 * so the drawing does not depend on the table. Pausing stops the timer, but a repaint still draws
 * current data.
 */
#include "SViewDlg.h"

#include "AngleText.h"
#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "DKestromOcx.h"
#include "MainFrameLink.h"
#include "RealTimeState.h"
#include "resource.h"

#include <cstdlib>

namespace {

constexpr UINT_PTR kRefreshTimer = 1;

}  // namespace

BEGIN_MESSAGE_MAP(CSViewDlg, CDialog)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_SKY_PAUSE, &CSViewDlg::OnPause)
    ON_BN_CLICKED(IDC_SKY_COPY, &CSViewDlg::OnCopy)
    ON_NOTIFY(NM_CLICK, IDC_SKY_LIST, &CSViewDlg::OnClickList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_SKY_LIST, &CSViewDlg::OnClickList)
END_MESSAGE_MAP()

CSViewDlg::CSViewDlg(CWnd* pParent) : CDialog(IDD_SKY_VIEW, pParent) {
    if (IMainFrameLink* frame = GetMainFrameLink()) m_nGpsType = frame->GetGpsType();
}

void CSViewDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SKY_LIST, m_listSat);
    DDX_Text(pDX, IDC_SKY_LAT, m_strLatitude);
    DDX_Text(pDX, IDC_SKY_LON, m_strLongitude);
    DDX_Text(pDX, IDC_SKY_HEIGHT, m_dHeight);
    DDX_Text(pDX, IDC_SKY_SATE, m_nSate);
    DDV_MinMaxInt(pDX, m_nSate, 0, 999);
}

BOOL CSViewDlg::OnInitDialog() {
    // The base call runs the data exchange that attaches m_listSat to its window; the columns
    // below need that.
    CDialog::OnInitDialog();
    m_nPause = 0;
    GetDlgItem(IDC_SKY_COPY)->EnableWindow(FALSE);
    m_listSat.SetExtendedStyle(m_listSat.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const bool english = theApp.m_nLanguage == 1;
    m_listSat.InsertColumn(0, english ? "PRN" : "卫星号", LVCFMT_LEFT, 30);
    m_listSat.InsertColumn(1, english ? "Elevation" : "高度角", LVCFMT_LEFT, 45);
    m_listSat.InsertColumn(2, english ? "Azimuth" : "方位角", LVCFMT_LEFT, 45);
    m_listSat.InsertColumn(3, english ? "SNR" : "信噪比", LVCFMT_LEFT, 45);
    FillTable();
    // The base call wrote the fields before FillTable had counted the rows, so the count is put in
    // separately.
    SetDlgItemInt(IDC_SKY_SATE, m_nSate);
    SetTimer(kRefreshTimer, 1000, nullptr);
    return TRUE;
}

int CSViewDlg::FetchSatellites(BYTE* buffer) {
    IMainFrameLink* frame = GetMainFrameLink();
    // Without a frame or a created control there is nothing to ask, and callers get an empty sky
    // instead of a failure.
    if (!frame || !frame->GetKestromOcx().GetSafeHwnd()) return 0;
    // The buffer's address is passed in the parameter type the call takes; it is not a COM object.
    const int count = frame->GetKestromOcx().nGetSatPar(reinterpret_cast<LPUNKNOWN>(buffer));
    // Kept within 0 to kSkyMaxRecords, because callers use the result as the number of records to
    // read from their buffer.
    return count < 0 ? 0 : (count > kSkyMaxRecords ? kSkyMaxRecords : count);
}

int CSViewDlg::FetchElevationMask() {
    IMainFrameLink* frame = GetMainFrameLink();
    if (!frame || !frame->GetKestromOcx().GetSafeHwnd()) return 0;
    return frame->GetKestromOcx().nGetEleMask() & 0xFF;
}

void CSViewDlg::FillTable() {
    m_listSat.DeleteAllItems();
    std::vector<SkyRow> rows;
    if (m_nGpsType < 0) {
        rows = SkyRowsFromSatInfo(g_strSatInfo, kSatInfoCount);
    } else {
        BYTE buffer[kSkyBufferSize] = {};
        rows = SkyRowsFromRecords(buffer, FetchSatellites(buffer));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        // The columns are filled at the index the list returns, which is where the row really
        // went.
        const int row = m_listSat.InsertItem(static_cast<int>(i), rows[i].prn);
        m_listSat.SetItemText(row, 1, rows[i].elevation);
        m_listSat.SetItemText(row, 2, rows[i].azimuth);
        m_listSat.SetItemText(row, 3, rows[i].snr);
    }
    m_nSate = static_cast<int>(rows.size());
}

void CSViewDlg::Refresh() {
    // Must precede UpdateData, which writes out the satellite count set here.
    FillTable();
    m_strLatitude = B_L::NmeaToDms(g_strLatitude);
    m_strLongitude = LONGITUDE::NmeaToDms(g_strLongitude);
    m_dHeight = g_dHeight;
    UpdateData(FALSE);
    // No background erase, which would flicker every second.
    Invalidate(FALSE);
}

void CSViewDlg::OnTimer(UINT_PTR nIDEvent) {
    // The flag is tested although OnPause kills the timer: a timer message already in the queue
    // can still arrive afterwards.
    if (nIDEvent == kRefreshTimer && !m_nPause)
        Refresh();
    else
        CDialog::OnTimer(nIDEvent);
}

CRect CSViewDlg::PlotArea() {
    CRect area;
    if (CWnd* frame = GetDlgItem(IDC_SKY_FRAME)) frame->GetClientRect(&area);
    // A frame of 200 by 200 gives (10, 12) to (210, 212). Without the frame control the area stays
    // empty and DrawPlot stops after its fill.
    area.OffsetRect(10, 12);
    return area;
}

void CSViewDlg::OnPaint() {
    CPaintDC dc(this);
    const CRect area = PlotArea();
    CMemDC mem(&dc, &area);
    DrawPlot(&mem, area);
}

void CSViewDlg::DrawPlot(CDC* pDC, CRect area) {
    pDC->FillSolidRect(&area, 0x808080);
    const int w = area.Width(), h = area.Height();
    if (w <= 0 || h <= 0) return;
    // The circle takes the shorter side less a 5 pixel margin at both ends: an area of 300 by 200
    // gives a side of 190 and a radius of 95.
    const int side = (w >= h) ? h - 10 : w - 10;
    const CRect box(area.left + 20, area.top + 5, area.left + 20 + side, area.top + 5 + side);
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const double radius = side / 2.0;

    // Colour numbers here have blue in the high byte and red in the low one: 0xDC8080 is red 128,
    // green 128, blue 220.
    CPen outerPen(PS_SOLID, 3, 0xDC8080);
    CBrush fill(0xFFFFCC);
    CPen* oldPen = pDC->SelectObject(&outerPen);
    CBrush* oldBrush = pDC->SelectObject(&fill);
    pDC->Ellipse(&box);
    CPen linePen(PS_SOLID, 1, 0xFF8000);
    pDC->SelectObject(&linePen);
    if (m_nGpsType < 0) {
        CRect ring = box;
        // Two steps of a sixth of the side leave rings at two thirds and one third of the radius:
        // a side of 180 gives 90, 60 and 30.
        ring.DeflateRect(side / 6, side / 6);
        pDC->Ellipse(&ring);
        ring.DeflateRect(side / 6, side / 6);
        pDC->Ellipse(&ring);
    } else {
        const int mask = FetchElevationMask();
        // Elevation 0 lies on the outer circle and 90 at the centre, so a mask of 45 with a radius
        // of 90 draws a ring of radius 45.
        const int r = static_cast<int>((1.0 - mask / 90.0) * radius);
        CPen dashed(PS_DASH, 1, 0x808000);
        pDC->SelectObject(&dashed);
        pDC->Ellipse(cx - r, cy - r, cx + r, cy + r);
        // Takes the dashed pen out of the device context before it is destroyed at the end of this
        // block.
        pDC->SelectObject(&linePen);
    }
    pDC->MoveTo(cx, box.top);
    pDC->LineTo(cx, box.bottom);
    pDC->MoveTo(box.left, cy);
    pDC->LineTo(box.right, cy);

    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const UINT oldAlign = pDC->GetTextAlign();
    const COLORREF oldColor = pDC->GetTextColor();
    CBrush white(RGB(255, 255, 255));
    if (m_nGpsType < 0) {
        CFont font;
        font.CreatePointFont(110, "宋体", pDC);
        CFont* oldFont = pDC->SelectObject(&font);
        CBrush orange(0x1093FF);
        pDC->SetTextAlign(TA_LEFT | TA_TOP);
        pDC->SetTextColor(RGB(0, 0, 0));
        // Four texts per satellite: label, elevation, azimuth, signal. The bound skips an
        // incomplete last group.
        for (int i = 0; i + 3 < kSatInfoCount; i += 4) {
            // Without an elevation the satellite has no place on the plot.
            if (g_strSatInfo[i + 1].IsEmpty()) continue;
            const POINT p = SkyPlotPoint(cx, cy, radius, std::atof(g_strSatInfo[i + 1]), std::atof(g_strSatInfo[i + 2]));
            // White marks a satellite without a signal text, orange one that has it.
            pDC->SelectObject(g_strSatInfo[i + 3].IsEmpty() ? &white : &orange);
            pDC->Ellipse(p.x - 8, p.y - 8, p.x + 8, p.y + 8);
            pDC->TextOut(p.x - 8, p.y - 8, g_strSatInfo[i]);
        }
        pDC->SelectObject(oldFont);
    } else {
        BYTE buffer[kSkyBufferSize] = {};
        const int count = FetchSatellites(buffer);
        CFont font;
        font.CreateFont(13, 0, 0, 0, 300, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "system");
        CFont* oldFont = pDC->SelectObject(&font);
        pDC->SetTextAlign(TA_CENTER | TA_TOP);
        for (int i = 0; i < count && i < kSkyMaxRecords; ++i) {
            const BYTE* record = buffer + i * kSkyRecordSize;
            const SkyMarkStyle style = SkyRecordStyle(m_nGpsType, record);
            // The azimuth takes two bytes, low byte first, since one byte ends at 255: 44 and 1
            // give 44 + 256 = 300.
            const POINT p = SkyPlotPoint(cx, cy, radius, record[1], record[2] | (record[3] << 8));
            CBrush markFill(style.fill);
            pDC->SelectObject(&markFill);
            pDC->Ellipse(p.x - 8, p.y - 8, p.x + 8, p.y + 8);
            // Releases markFill, which is destroyed at the end of each pass and must not still be
            // selected.
            pDC->SelectObject(&white);
            pDC->SetTextColor(style.text);
            pDC->TextOut(p.x, p.y - 8, style.label);
        }
        pDC->SelectObject(oldFont);
    }

    // North arrow beside the top-right corner of the circle's box.
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    pDC->SelectObject(&black);
    const int right = box.right, top = box.top;
    // One stroke draws both halves: tip, left foot, notch, back to the tip, right foot, notch.
    pDC->MoveTo(right + 5, top - 5);
    pDC->LineTo(right, top + 15);
    pDC->LineTo(right + 5, top + 10);
    pDC->LineTo(right + 5, top - 5);
    pDC->LineTo(right + 10, top + 15);
    pDC->LineTo(right + 5, top + 10);
    CFont north;
    north.CreateFont(12, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
    CFont* oldFont = pDC->SelectObject(&north);
    pDC->SetTextColor(0x804000);
    pDC->SetTextAlign(TA_CENTER | TA_TOP);
    pDC->TextOut(right + 5, top + 15, "N");
    pDC->SelectObject(oldFont);

    pDC->SetTextColor(oldColor);
    pDC->SetTextAlign(oldAlign);
    pDC->SetBkMode(oldMode);
    // The local pens and brushes are destroyed on return, so the caller's own objects go back in
    // first.
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CSViewDlg::OnPause() {
    m_nPause = !m_nPause;
    const bool english = theApp.m_nLanguage == 1;
    if (m_nPause) {
        KillTimer(kRefreshTimer);
        SetDlgItemText(IDC_SKY_PAUSE, english ? "Continue" : "继  续");
    } else {
        SetTimer(kRefreshTimer, 1000, nullptr);
        SetDlgItemText(IDC_SKY_PAUSE, english ? "Pause" : "暂  停");
    }
}

void CSViewDlg::OnClickList(NMHDR* /*pNMHDR*/, LRESULT* pResult) {
    // Reached by mouse clicks and by item changes, so a selection made with the keyboard enables
    // copying too.
    if (m_listSat.GetNextItem(-1, LVNI_SELECTED) >= 0) GetDlgItem(IDC_SKY_COPY)->EnableWindow(TRUE);
    if (pResult) *pResult = 0;
}

void CSViewDlg::OnCopy() {
    UpdateData(TRUE);
    const int row = m_listSat.GetNextItem(-1, LVNI_SELECTED);
    // Each refresh empties the list and the selection with it, so the row can be gone by the time
    // of the click.
    if (row < 0) return;
    const bool english = theApp.m_nLanguage == 1;
    CString text;
    text += (english ? "PRN:\t" : "卫星号:\t") + m_listSat.GetItemText(row, 0) + "\r\n";
    text += (english ? "Elevation:\t" : "高度角:\t") + m_listSat.GetItemText(row, 1) + "\r\n";
    text += (english ? "Azimuth:\t" : "方位角:\t") + m_listSat.GetItemText(row, 2) + "\r\n";
    text += (english ? "SNR:\t" : "信噪比:\t") + m_listSat.GetItemText(row, 3) + "\r\n";
    text.AppendFormat("卫星数:\t%d\r\n", m_nSate);
    text += "纬度 B:\t" + m_strLatitude + "\r\n";
    text += "经度 L:\t" + m_strLongitude + "\r\n";
    text.AppendFormat("高程 H:\t%.2f\r\n", m_dHeight);
    if (CopyTextToClipboard(m_hWnd, text)) MessageBoxById(m_hWnd, IDS_COPIED_TO_CLIPBOARD, MB_OK);
}
