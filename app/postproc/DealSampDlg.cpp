/*
 * Shows the depths of a record file as a graph over time, lets the user drag fixes to other
 * depths, picks samples at a given interval and writes the result. Opening a file fills m_arrDepth
 * with its records and m_arrSample with the points built from them; drawing, dragging and sampling
 * work on the points, and edits go back to the records just before a file is written. Code that
 * changes the horizontal offset or scale calls UpdateVisibleRange before it repaints, since
 * drawing and hit tests rely on that range. Saving is refused until the open file has been
 * sampled.
 */
#include "DealSampDlg.h"

#include "BrelmontAppBase.h"
#include "NumberFields.h"
#include "PostMessages.h"
#include "ProjectFileDialog.h"
#include "resource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

// A string-table text of the current language (read as the program reads them: 259 characters).
CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text.GetLength() > 259 ? text.Left(259) : text;
}

// Marks fixes whose depth was changed by hand: the ring of the first fix, and for later ones the
// line through the recorded depths.
constexpr COLORREF kEditedColor = RGB(21, 169, 225);
constexpr int kScaleFontHeight = 15;   // the depth scale's labels
constexpr int kNumberFontHeight = 12;  // the fix numbers

// A font selected into a context for the life of the object.
class ScopedFont {
public:
    // The context must outlive this object, because the destructor uses it again.
    ScopedFont(CDC* dc, int height, int weight) : m_dc(dc) {
        m_font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
        m_old = dc->SelectObject(&m_font);
    }
    // The old font goes back before m_font is destroyed, since a GDI font must not be deleted
    // while it is selected.
    ~ScopedFont() { m_dc->SelectObject(m_old); }

private:
    CDC* m_dc;
    CFont m_font;
    CFont* m_old = nullptr;
};

// The seconds are calendar time and come out in the local time zone. A fraction is dropped, so
// 59.9 shows as second 59, and a time that cannot be converted gives an empty text.
CString FormatCalendarTime(double seconds, const char* format) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    char text[64] = "";
    if (localtime_r(&t, &tm)) std::strftime(text, sizeof text, format, &tm);
    return text;
}

}  // namespace

CDealSampDlg::CDealSampDlg(CWnd* pParent) : CDialog(IDD_DEAL_SAMP, pParent) {}

CDealSampDlg::~CDealSampDlg() = default;

void CDealSampDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The first transfer, made by the base OnInitDialog, binds these members to their controls;
    // the combo boxes, the progress bar and the scroll bar can be used only after it.
    DDX_Control(pDX, IDC_SAMP_GRAPH, m_graphFrame);
    DDX_Control(pDX, IDC_SAMP_HSCALE, m_comboHScale);
    DDX_Control(pDX, IDC_SAMP_VSCALE, m_comboVScale);
    DDX_Control(pDX, IDC_SAMP_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_SAMP_DEPTH, m_editDepth);
    DDX_Control(pDX, IDC_SAMP_VSCROLL, m_vScroll);
    DDX_Text(pDX, IDC_SAMP_DATE, m_strDate);
    DDX_Text(pDX, IDC_SAMP_TIME, m_strTime);
    // Sampling takes intervals above 0 and up to 1000 m.
    DDX_RealText(pDX, IDC_SAMP_INTERVAL, m_strInterval, 0.001, 1000.0);
    DDX_Text(pDX, IDC_SAMP_DEPTH, m_strDepth);
}

BEGIN_MESSAGE_MAP(CDealSampDlg, CDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_SAMP_OPEN, &CDealSampDlg::OnOpenFile)
    ON_BN_CLICKED(IDC_SAMP_SAVE, &CDealSampDlg::OnSave)
    ON_BN_CLICKED(IDC_SAMP_SAMPLE, &CDealSampDlg::OnSample)
    ON_CBN_SELCHANGE(IDC_SAMP_HSCALE, &CDealSampDlg::OnSelchangeHScale)
    ON_CBN_SELCHANGE(IDC_SAMP_VSCALE, &CDealSampDlg::OnSelchangeVScale)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BOOL CDealSampDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    // The status bar: two parts along the bottom, the first ending at half the client width.
    CRect client;
    GetClientRect(&client);
    const int height = 20;
    const int half = client.Width() / 2;
    m_status[0].Create(LoadText(IDS_SAMP_STATUS_OPEN), WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_LEFTNOWORDWRAP,
                       CRect(0, client.bottom - height, half, client.bottom), this);
    m_status[1].Create(LoadText(IDS_SAMP_STATUS_SAVE), WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_LEFTNOWORDWRAP,
                       CRect(half, client.bottom - height, client.right, client.bottom), this);

    // The starting view. The two scales are looked up as the texts "40" and "100" in the combo
    // boxes below, so a changed default has to be in those lists; a text that is not found leaves
    // the box without a selection.
    m_dViewStart = 0.0;
    m_dVOffset = 0.0;
    m_dHScale = 40.0;
    m_dVScale = 100.0;
    m_strInterval = "5.0";
    m_progress.SetRange32(0, 100);
    m_progress.SetPos(0);
    CString item;
    item.Format("%d", static_cast<int>(m_dHScale));
    m_comboHScale.SetCurSel(m_comboHScale.FindStringExact(-1, item));
    item.Format("%d", static_cast<int>(m_dVScale));
    m_comboVScale.SetCurSel(m_comboVScale.FindStringExact(-1, item));
    UpdateData(FALSE);

    {
        // A scale strip holds the widest depth label and half the widest fix number beside it.
        CClientDC dc(this);
        // Measured with the font heights and weights that DrawGraph uses. If the two differ,
        // labels and fix numbers can run into each other.
        int scale = 0, number = 0;
        {
            ScopedFont font(&dc, kScaleFontHeight, 500);
            scale = dc.GetTextExtent("000.00").cx;
        }
        {
            ScopedFont font(&dc, kNumberFontHeight, 400);
            number = dc.GetTextExtent("000000").cx;
        }
        m_nScaleLabels = scale + 2;
        // Half a fix number is rounded up, with 2 pixels to spare. Labels 40 pixels wide and
        // numbers 37 wide give 42 for the labels and 42 + 19 + 2 = 63 for the strip.
        m_nScaleStrip = m_nScaleLabels + (number + 1) / 2 + 2;
    }

    // The font is a member because the edit control uses it without owning it, so it has to live
    // as long as the control.
    m_fontDepth.CreateFont(28, 0, 0, 0, 800, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
    m_editDepth.SetFont(&m_fontDepth);
    return TRUE;
}

// The base version would end the dialog; the empty body keeps it open when Enter is pressed in a
// field.
void CDealSampDlg::OnOK() {}

void CDealSampDlg::SetStatusText(int part, const CString& text) {
    // A part other than 0 or 1, or one whose window does not exist yet, is passed over without a
    // message.
    if (part >= 0 && part < 2 && m_status[part].GetSafeHwnd()) m_status[part].SetWindowText(text);
}

CString CDealSampDlg::GetStatusText(int part) const {
    CString text;
    if (part >= 0 && part < 2 && m_status[part].GetSafeHwnd()) m_status[part].GetWindowText(text);
    return text;
}

HBRUSH CDealSampDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_SAMP_DEPTH) pDC->SetTextColor(RGB(255, 0, 0));
    return brush;
}

void CDealSampDlg::ShowRecordTexts(const CString& date, const CString& time, const CString& depth) {
    // Writes these three controls directly and leaves the interval field alone. The members are
    // set as well, because OnMouseMove starts from them and a later UpdateData(FALSE) would
    // otherwise bring older texts back.
    m_strDate = date;
    m_strTime = time;
    m_strDepth = depth;
    SetDlgItemText(IDC_SAMP_DATE, m_strDate);
    SetDlgItemText(IDC_SAMP_TIME, m_strTime);
    SetDlgItemText(IDC_SAMP_DEPTH, m_strDepth);
}

// ------------------------------------------------------------------ files

void CDealSampDlg::OnOpenFile() {
    // The texts shown are the file's; the interval is checked when it is used.
    CProjectFileDialog dlg(TRUE, "dep", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(2), this);
    if (dlg.DoModal() != IDOK) return;
    // The state of the previous file is dropped before the new one is read. Clearing the two flags
    // makes the user sample again and choose the output names again; the scales and the depth
    // offset stay as they are.
    m_dHOffset = 0.0;
    m_bSavedOnce = FALSE;
    m_bSampled = FALSE;
    m_strFilePath = dlg.GetPathName();
    m_arrDepth.clear();
    m_arrSample.clear();
    ReadDepthFile(m_strFilePath);
    // When no record was read both arrays stay empty, and DrawGraph then shows the bare grid.
    if (!m_arrDepth.empty()) {
        ShowRecordTexts(m_arrDepth[0].date, m_arrDepth[0].time, m_arrDepth[0].depth);
        BuildSamples();
        UpdateVisibleRange();
    }
    Invalidate();
}

void CDealSampDlg::ReadDepthFile(const CString& path) {
    ReadDepthRecords(path, m_arrDepth, [this](int pos) {
        if (pos == 0) m_progress.SetRange32(0, 100);
        m_progress.SetPos(pos);
    });
}

// Replaces the whole array, with its edit flags and sample marks, so it belongs right after
// reading a file.
void CDealSampDlg::BuildSamples() { m_arrSample = BuildTrackPoints(m_arrDepth); }

void CDealSampDlg::GetRecordPosition(const CString& latitude, const CString& longitude, const CString& height,
                                     XYH* out) {
    ::GetRecordPosition(latitude, longitude, height, out);
}

void CDealSampDlg::ApplyEditedDepths() { ::ApplyEditedDepths(m_arrDepth, m_arrSample); }

postfile::FileOutcome CDealSampDlg::WriteSampleFile(const CString& path) {
    ApplyEditedDepths();
    return WriteSampleRecords(path, m_arrDepth, m_arrSample);
}

postfile::FileOutcome CDealSampDlg::WriteDepthFile(const CString& path) {
    // Dragged depths live in m_arrSample until this call. The writer below gets m_arrDepth alone,
    // so without it the file would hold the depths as read.
    ApplyEditedDepths();
    return WriteDepthRecords(path, m_arrDepth);
}

void CDealSampDlg::OnSample() {
    if (m_strFilePath.IsEmpty()) {
        ShowPostMessage(m_hWnd, PostText(IDS_REPORT_NO_FILE_OPEN), MB_OK | MB_ICONWARNING);
        return;
    }
    if (!UpdateData(TRUE)) return;  // an interval outside (0, 1000] was refused
    // A file of fewer than two records has no track to sample.
    if (!SelectSamples(m_arrSample, std::atof(m_strInterval))) {
        ShowPostMessage(m_hWnd, FaultText(postfile::FileFault::NoRecords, m_strFilePath), MB_OK | MB_ICONWARNING);
        return;
    }
    Invalidate();
    // Set after a successful selection only; OnSave goes by it.
    m_bSampled = TRUE;
}

void CDealSampDlg::SaveFiles() {
    // Both results are collected before anything is shown, and a failed sample file does not keep
    // the depth file from being tried.
    FileReport report;
    AddToReport(report, m_strFilePath, m_strSamplePath, WriteSampleFile(m_strSamplePath));
    if (!m_strCompanionPath.IsEmpty())
        AddToReport(report, m_strFilePath, m_strCompanionPath, WriteDepthFile(m_strCompanionPath));
    report.Show(m_hWnd);
}

void CDealSampDlg::OnSave() {
    if (!m_bSampled) {
        MessageBox("请先进行采样!", nullptr, MB_OK);
        return;
    }
    // After the first save both paths are known, and further saves write to them without asking.
    // Opening another file clears the flag.
    if (m_bSavedOnce) {
        SaveFiles();
        return;
    }
    const CString defaultName = DefaultSampleName(m_strFilePath);
    CProjectFileDialog dlg(FALSE, "zsm", defaultName.IsEmpty() ? nullptr : defaultName.GetString(),
                           OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(10), this);
    if (dlg.DoModal() != IDOK) return;
    // The save dialog asked about the sample file; the depth file saved beside it is asked about
    // here before it replaces one.
    const CString companion = CompanionDepthPath(dlg.GetPathName());
    // A No leaves the object untouched: the paths and the flag are set below, so the next save
    // asks for a name again.
    if (!AskReplaceFiles(m_hWnd, OutputsThatReplace({companion}))) return;
    m_strSamplePath = dlg.GetPathName();
    m_bSavedOnce = TRUE;
    m_strCompanionPath = companion;
    SetStatusText(1, LoadText(IDS_SAMP_STATUS_SAVE) + m_strSamplePath);
    if (!m_strCompanionPath.IsEmpty()) SetStatusText(0, LoadText(IDS_SAMP_STATUS_SAVE) + m_strCompanionPath);
    SaveFiles();
}

// ------------------------------------------------------------------ graph

CRect CDealSampDlg::GetGraphRect() const {
    CRect rect;
    if (CWnd* frame = GetDlgItem(IDC_SAMP_GRAPH)) {
        // The result is in client coordinates, the ones the mouse handlers receive and the drawing
        // uses.
        frame->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

CRect CDealSampDlg::GetPlotArea(const CRect& graph) const {
    CRect plot = graph;
    // A graph too narrow for two strips keeps its full width. With a strip of 63, a graph 600
    // pixels wide leaves a plot of 474, while one of 126 or less is not reduced.
    if (plot.Width() > 2 * m_nScaleStrip) plot.DeflateRect(m_nScaleStrip, 0);
    return plot;
}

CPoint CDealSampDlg::ToScreen(const CRect& rect, double time, double depth) const {
    // Must use the same area and the same four values as FromScreen; otherwise a dragged fix would
    // not land under the pointer.
    SampleGraphScale scale{m_dViewStart, m_dHScale, m_dVOffset, m_dVScale};
    return CPoint(SampleGraphToScreen(GetPlotArea(rect), scale, time, depth));
}

void CDealSampDlg::FromScreen(const CRect& rect, int x, int y, double* time, double* depth) const {
    SampleGraphScale scale{m_dViewStart, m_dHScale, m_dVOffset, m_dVScale};
    SampleGraphFromScreen(GetPlotArea(rect), scale, x, y, time, depth);
}

void CDealSampDlg::UpdateVisibleRange() {
    if (m_arrSample.empty()) return;
    // m_dHOffset counts seconds from the first fix, while m_dViewStart is a time like those of the
    // fixes: a first fix at 1000 and an offset of 32 give 1032.
    m_dViewStart = m_arrSample[0].time + m_dHOffset;
    SampleVisibleRange(m_arrSample, m_dViewStart, m_dHScale, &m_nFirstVisible, &m_nLastVisible);
}

int CDealSampDlg::LastTimeSpan() const {
    if (m_arrSample.empty()) return 0;
    const double span = m_arrSample.back().time - m_arrSample.front().time;
    // The negated test also turns a span that is not a number into 0. The cap below keeps the
    // conversion within the range of int.
    if (!(span > 0.0)) return 0;
    return span > 2e9 ? 2000000000 : static_cast<int>(span);
}

void CDealSampDlg::DrawGraph(CDC* pDC, const CRect& rect) {
    pDC->FillSolidRect(&rect, RGB(250, 250, 250));

    // Depth grid with its values on both sides.
    {
        ScopedFont font(pDC, kScaleFontHeight, 500);
        CPen dotted(PS_DOT, 1, RGB(180, 180, 180));
        CPen* oldPen = pDC->SelectObject(&dotted);
        const COLORREF oldColor = pDC->SetTextColor(RGB(26, 15, 236));
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        const UINT oldAlign = pDC->GetTextAlign();
        CString label;
        for (int i = 0; i < 10; ++i) {
            // The ten lines begin at the upper edge and none lies on the lower one. With an offset
            // of 20 and a scale of 100 they read 20.00, 30.00 and so on to 110.00; in a graph 300
            // pixels high they are 30 pixels apart.
            const int y = rect.top + i * rect.Height() / 10;
            label.Format("%.2f", m_dVOffset + i * m_dVScale / 10);
            pDC->SetTextAlign(TA_LEFT);
            pDC->TextOut(rect.left + 1, y, label);
            pDC->SetTextAlign(TA_RIGHT);
            pDC->TextOut(rect.right - 1, y, label);
            pDC->MoveTo(rect.left, y);
            pDC->LineTo(rect.right, y);
        }
        pDC->SetTextAlign(oldAlign);
        pDC->SetBkMode(oldMode);
        pDC->SetTextColor(oldColor);
        pDC->SelectObject(oldPen);
    }
    if (m_arrSample.empty()) return;

    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen edited(PS_SOLID, 1, kEditedColor);
    CPen* oldPen = pDC->SelectObject(&black);
    // The hollow brush keeps the rings from covering the lines that run to their centres.
    CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
    ScopedFont font(pDC, kNumberFontHeight, 400);
    // The fixes stay clear of the scale's labels (a fix number at the edge whole).
    const CRect plot = GetPlotArea(rect);
    // Saved for the clip region, which stays in force until RestoreDC. Without it a line to a fix
    // beyond the edge would run across the depth labels.
    const int savedDC = pDC->SaveDC();
    if (plot != rect) pDC->IntersectClipRect(rect.left + m_nScaleLabels, rect.top, rect.right - m_nScaleLabels, rect.bottom);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(RGB(0, 0, 0));
    const UINT oldAlign = pDC->SetTextAlign(TA_CENTER | TA_TOP);

    auto circle = [&](CPoint p) { pDC->Ellipse(p.x - 2, p.y - 2, p.x + 2, p.y + 2); };
    auto label = [&](size_t i, CPoint p) {
        if (p.x >= plot.left && p.x <= plot.right) {
            CString text;
            // This format prints nothing for the number 0.
            text.Format("%.d", m_arrSample[i].number);
            pDC->TextOut(p.x, rect.top, text);
        }
    };

    // The first fix has no predecessor to draw a line from, so it is drawn apart and the loop
    // starts at 1 or later.
    const CPoint p0 = ToScreen(rect, m_arrSample[0].time, m_arrSample[0].depth);
    pDC->SelectObject(m_arrSample[0].editFlag == 1 ? &edited : &black);
    circle(p0);
    pDC->SelectObject(&black);
    label(0, p0);

    const int count = static_cast<int>(m_arrSample.size());
    // m_nLastVisible is one past the last fix to draw; the limit keeps the index inside the array.
    const int last = std::min(m_nLastVisible, count);
    for (int i = std::max(m_nFirstVisible, 1); i < last; ++i) {
        const CSample& s = m_arrSample[static_cast<size_t>(i)];
        // The predecessor may lie before the visible range. Drawing from it lets the line enter
        // from the left edge.
        const CSample& prev = m_arrSample[static_cast<size_t>(i) - 1];
        const CPoint p = ToScreen(rect, s.time, s.depth);
        // Black is selected in each pass because the one before may have left the red or the edit
        // pen in the context.
        pDC->SelectObject(&black);
        pDC->MoveTo(ToScreen(rect, prev.time, prev.depth));
        pDC->LineTo(p);
        circle(p);
        label(static_cast<size_t>(i), p);
        if (s.sampled) {
            pDC->SelectObject(&red);
            pDC->MoveTo(p.x, rect.top);
            pDC->LineTo(p.x, rect.bottom);
        }
        // A changed fix also shows where it was: the recorded depths of its predecessor, itself
        // and its successor, if there is one, are joined. A fix recorded at 12.4 and dragged to
        // 11.0 has a black ring at 11.0 and a coloured one at 12.4.
        if (s.editFlag == 1) {
            pDC->SelectObject(&edited);
            pDC->MoveTo(ToScreen(rect, prev.time, prev.recordedDepth));
            const CPoint recorded = ToScreen(rect, s.time, s.recordedDepth);
            pDC->LineTo(recorded);
            if (i + 1 < count) {
                const CSample& next = m_arrSample[static_cast<size_t>(i) + 1];
                pDC->LineTo(ToScreen(rect, next.time, next.recordedDepth));
            }
            circle(recorded);
        }
    }
    pDC->SetTextAlign(oldAlign);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    pDC->RestoreDC(savedDC);
}

void CDealSampDlg::RedrawGraph(CDC* pDC) {
    const CRect rect = GetGraphRect();
    if (rect.IsRectEmpty()) return;
    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
    CBitmap bitmap;
    // Sized by the right and lower edges, not by width and height, because DrawGraph works in
    // client coordinates. A graph from (10, 40) to (610, 340) needs 610 by 340 pixels. Only the
    // graph's part is copied to the screen, in one step, which avoids flicker during a drag.
    bitmap.CreateCompatibleBitmap(pDC, rect.right, rect.bottom);
    CBitmap* old = memDC.SelectObject(&bitmap);
    DrawGraph(&memDC, rect);
    pDC->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memDC, rect.left, rect.top, SRCCOPY);
    memDC.SelectObject(old);
}

void CDealSampDlg::OnPaint() {
    CPaintDC dc(this);
    RedrawGraph(&dc);
}

// ------------------------------------------------------------------ scales and scrolling

void CDealSampDlg::OnSelchangeHScale() {
    int sel = m_comboHScale.GetCurSel();
    if (sel < 0) return;
    CString text;
    m_comboHScale.GetLBText(sel, text);
    m_dHScale = std::atof(text);
    // The offset stays, but another scale takes in other fixes, so the range is worked out again.
    UpdateVisibleRange();
    Invalidate();
}

void CDealSampDlg::OnSelchangeVScale() {
    int sel = m_comboVScale.GetCurSel();
    if (sel < 0) return;
    CString text;
    m_comboVScale.GetLBText(sel, text);
    m_dVScale = std::atof(text);
    // The scroll step depends on the scale, so the old position would stand for another depth; the
    // view returns to 0.
    m_vScroll.SetScrollPos(0);
    m_dVOffset = 0.0;
    Invalidate();
}

void CDealSampDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (!pScrollBar || pScrollBar->GetDlgCtrlID() != IDC_SAMP_HSCROLL) return;
    if (m_arrSample.empty()) return;
    // A step is a fifth of the scale and at least 1, since it is a divisor below. A scale of 40
    // and a span of 100 seconds give a step of 8, positions 0 to 12 and pages of 32 seconds.
    int step = static_cast<int>(m_dHScale / 5);
    if (step < 1) step = 1;
    const int maxPos = LastTimeSpan() / step;
    pScrollBar->SetScrollRange(0, maxPos);
    const double before = m_dHOffset;
    int thumb = pScrollBar->GetScrollPos();
    bool moveByOffset = false;
    switch (nSBCode) {
    case SB_LINELEFT: m_dHOffset -= step; moveByOffset = true; break;
    case SB_LINERIGHT: m_dHOffset += step; moveByOffset = true; break;
    case SB_PAGELEFT: m_dHOffset -= m_dHScale * 4 / 5; moveByOffset = true; break;
    case SB_PAGERIGHT: m_dHOffset += m_dHScale * 4 / 5; moveByOffset = true; break;
    case SB_THUMBTRACK:
        // Tracking moves the view at once: position 5 with a step of 8 gives an offset of 40. The
        // position message that follows on release therefore sets just the thumb.
        m_dHOffset = static_cast<double>(nPos) * step;
        thumb = static_cast<int>(nPos);
        break;
    case SB_THUMBPOSITION: thumb = static_cast<int>(nPos); break;
    case SB_TOP: thumb = 0; break;
    case SB_BOTTOM: thumb = maxPos; break;
    default: return;
    }
    if (moveByOffset) {
        // A move before the start stops at 0. One beyond the last position is not carried out and
        // the thumb goes to the end: with a step of 8 and a last position of 12, a page from 90 to
        // 122 would be position 15, so the offset stays 90.
        const double t = std::floor(m_dHOffset / step);
        if (t < 0) {
            m_dHOffset = 0.0;
            thumb = 0;
        } else if (t > maxPos) {
            m_dHOffset = before;
            thumb = maxPos;
        } else {
            thumb = static_cast<int>(t);
        }
    }
    pScrollBar->SetScrollPos(thumb);
    if (m_dHOffset != before) {
        UpdateVisibleRange();
        Invalidate();
    }
}

void CDealSampDlg::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (!pScrollBar || pScrollBar->GetDlgCtrlID() != IDC_SAMP_VSCROLL) return;
    int step = static_cast<int>(m_dVScale / 5);
    if (step < 1) step = 1;
    // Keeps the lower edge of the view at 200 or less: a scale of 100 gives a step of 20,
    // positions 0 to 5 and offsets up to 100. A scale of 200 or more leaves a single position.
    const int maxPos = std::max(0, static_cast<int>(200 - m_dVScale) / step);
    pScrollBar->SetScrollRange(0, maxPos);
    int thumb = pScrollBar->GetScrollPos();
    const double before = m_dVOffset;
    const int thumbBefore = thumb;
    switch (nSBCode) {
    case SB_LINEUP:
    case SB_PAGEUP:
        // Line and page commands both move one step, and the test at each end holds the thumb and
        // the offset back together.
        if (thumb > 0) {
            --thumb;
            m_dVOffset -= step;
        }
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        if (thumb < maxPos) {
            ++thumb;
            m_dVOffset += step;
        }
        break;
    case SB_THUMBTRACK:
        thumb = static_cast<int>(nPos);
        m_dVOffset = static_cast<double>(nPos) * step;
        break;
    case SB_THUMBPOSITION: thumb = static_cast<int>(nPos); break;
    case SB_TOP: thumb = 0; break;
    case SB_BOTTOM: thumb = maxPos; break;
    default: return;
    }
    pScrollBar->SetScrollPos(thumb);
    if (m_dVOffset != before || thumb != thumbBefore) Invalidate();
}

BOOL CDealSampDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && !m_arrSample.empty() &&
        (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_RIGHT)) {
        // Handled before the focused control gets the key, so the arrows scroll wherever the focus
        // is in the dialog; the message is still passed on below.
        const double step = m_dHScale / 5;
        // The view may start up to 10 seconds before the first fix, which brings that fix clear of
        // the left edge. To the right it stops at the whole seconds of the span.
        if (pMsg->wParam == VK_LEFT) m_dHOffset = std::max(m_dHOffset - step, -10.0);
        else m_dHOffset = std::min(m_dHOffset + step, static_cast<double>(LastTimeSpan()));
        UpdateVisibleRange();
        Invalidate();
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// ------------------------------------------------------------------ mouse

void CDealSampDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    const CRect rect = GetGraphRect();
    if (rect.PtInRect(point) && !m_arrSample.empty()) {
        const int last = std::min(m_nLastVisible, static_cast<int>(m_arrSample.size()));
        // Starts one fix before the visible range, so that one whose ring reaches over the edge
        // can be caught; the upper limit is exclusive.
        for (int i = std::max(m_nFirstVisible - 1, 0); i < last; ++i) {
            const CSample& s = m_arrSample[static_cast<size_t>(i)];
            const CPoint p = ToScreen(rect, s.time, s.depth);
            if (std::abs(p.x - point.x) <= 10 && std::abs(p.y - point.y) <= 10) {
                // Only the fact of dragging is kept, not which fix was hit; OnMouseMove finds the
                // fix again from the pointer.
                m_bDragging = TRUE;
                break;
            }
        }
    }
    CDialog::OnLButtonDown(nFlags, point);
}

void CDealSampDlg::OnLButtonUp(UINT nFlags, CPoint point) {
    // Nothing is left to store here, because each move has already put its depth into the fix.
    m_bDragging = FALSE;
    CDialog::OnLButtonUp(nFlags, point);
}

void CDealSampDlg::OnMouseMove(UINT /*nFlags*/, CPoint point) {
    const CRect rect = GetGraphRect();
    if (!rect.PtInRect(point)) return;
    double time = 0.0, depth = 0.0;
    FromScreen(rect, point.x, point.y, &time, &depth);
    // Away from any fix the date and time shown last remain, while the depth still follows the
    // pointer.
    CString date = m_strDate, clock = m_strTime;
    const int last = std::min(m_nLastVisible, static_cast<int>(m_arrSample.size()));
    for (int i = std::max(m_nFirstVisible - 1, 0); i < last; ++i) {
        CSample& s = m_arrSample[static_cast<size_t>(i)];
        const CPoint p = ToScreen(rect, s.time, s.depth);
        // Just the horizontal distance counts, so a fix follows the pointer however far it moves
        // up or down. The loop does not stop at the first match: with fixes 8 pixels apart, a
        // pointer over one reaches both neighbours, a drag gives all three the same depth, and the
        // date and time shown are those of the last.
        if (std::abs(p.x - point.x) > 10) continue;
        if (m_bDragging) {
            // recordedDepth is left alone, which lets DrawGraph show the old place beside the new
            // one.
            s.depth = depth;
            s.editFlag = 1;
            CClientDC dc(this);
            RedrawGraph(&dc);
        }
        date = FormatCalendarTime(s.time, "%m-%d-%Y");
        clock = FormatCalendarTime(s.time, "%H:%M:%S");
    }
    CString shown;
    shown.Format("%.2f", depth);
    // Only the three display edits: a sampling interval being typed stays as typed.
    ShowRecordTexts(date, clock, shown);
}
