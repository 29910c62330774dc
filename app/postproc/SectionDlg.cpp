/*
 * Runs the cross-section dialog: it loads scatter points and section lines, samples levels along
 * one section or all of them, writes the results to a text file and shows each profile in the
 * chart. Loading only fills the arrays and marks the interpolator as stale; SyncInterpolator hands
 * points and settings over when a level is needed. OnStart makes its checks before it opens the
 * output, then GenerateSection interpolates, writes and draws one section at a time. All of this
 * runs on the user-interface thread, so the progress bar and the chart are updated from inside the
 * loops.
 */
#include "SectionDlg.h"

#include "ProjectFileDialog.h"
#include "CommaField.h"
#include "NumberFields.h"
#include "PostMessages.h"
#include "SecViewSetDlg.h"
#include "SectionSetDlg.h"
#include "BrelmontAppBase.h"
#include "resource.h"

#include <cmath>

CSectionDlg::CSectionDlg(CWnd* pParent) : CDialog(IDD_SECTION, pParent) {}

void CSectionDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SEC_LIST, m_listSections);
    DDX_Control(pDX, IDC_SEC_MODE, m_comboMode);
    DDX_Control(pDX, IDC_SEC_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_SEC_CHART, m_chartFrame);
    DDX_Text(pDX, IDC_SEC_SCATTER_PATH, m_strScatterPath);
    DDX_Text(pDX, IDC_SEC_LINE_PATH, m_strLinePath);
    DDX_Text(pDX, IDC_SEC_OUTPUT_PATH, m_strOutputPath);
    // The samples divide a section into n intervals.
    DDX_TextInRange(pDX, IDC_SEC_SAMPLES, m_nSamples, 1, 100000);
}

BEGIN_MESSAGE_MAP(CSectionDlg, CDialog)
    ON_WM_PAINT()
    ON_CBN_SELCHANGE(IDC_SEC_MODE, &CSectionDlg::OnSelchangeMode)
    ON_BN_CLICKED(IDC_SEC_OPEN_SCATTER, &CSectionDlg::OnOpenScatter)
    ON_BN_CLICKED(IDC_SEC_OPEN_LINES, &CSectionDlg::OnOpenSectionLines)
    ON_LBN_SELCHANGE(IDC_SEC_LIST, &CSectionDlg::OnSelchangeSections)
    ON_BN_CLICKED(IDC_SEC_SAVE_PATH, &CSectionDlg::OnSavePath)
    ON_BN_CLICKED(IDC_SEC_PARAMETERS, &CSectionDlg::OnParameters)
    ON_BN_CLICKED(IDC_SEC_SHOW_SET, &CSectionDlg::OnDisplaySettings)
    ON_BN_CLICKED(IDC_SEC_START, &CSectionDlg::OnStart)
END_MESSAGE_MAP()

BOOL CSectionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_progress.SetRange32(0, 100);
    m_progress.SetPos(0);
    // The frame is bound to its window by the exchange in the base call, so the chart can attach
    // only after it.
    m_chart.Attach(&m_chartFrame);
    m_chartFrame.SetChart(&m_chart);
    m_comboMode.SetCurSel(m_nMode);
    return TRUE;
}

// Empty so that the Enter key, which sends IDOK, does not close the dialog.
void CSectionDlg::OnOK() {}

void CSectionDlg::OnPaint() {
    // Validates the dialog's window; the chart itself draws through the context it took from the
    // frame.
    CPaintDC dc(this);
    m_chart.Fill(RGB(255, 255, 255));
    m_chart.Paint();
}

void CSectionDlg::OnSelchangeMode() {
    int sel = m_comboMode.GetCurSel();
    // Skips the -1 that the combo box gives when nothing is selected.
    if (sel == modeSingle || sel == modeAll) m_nMode = sel;
}

void CSectionDlg::OnOpenScatter() {
    // Takes in what has been typed, because UpdateData(FALSE) at the end writes the members back
    // over the fields.
    UpdateData(TRUE);
    CProjectFileDialog dlg(TRUE, "xyz", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(4), this);
    if (dlg.DoModal() != IDOK) return;
    m_strScatterPath = dlg.GetPathName();
    ReadScatterFile(m_strScatterPath);
    UpdateData(FALSE);
}

void CSectionDlg::ReadScatterFile(const CString& path) {
    m_arrScatter.clear();
    // Set before the file is opened, so that after a failed read the interpolator does not go on
    // using the old points.
    m_bInterpStale = true;
    std::vector<ScatterPoint> points;
    ScatterReadResult r = ReadScatterPoints(path, points, [this](int pos) {
        if (pos == 0) m_progress.SetRange32(0, 100);
        m_progress.SetPos(pos);
    });
    if (!r.opened) return;
    m_arrScatter.reserve(points.size());
    for (const ScatterPoint& p : points) m_arrScatter.emplace_back(p.x, p.y, p.level);
    CString text;
    text.Format("%ld", static_cast<long>(m_arrScatter.size()));
    SetDlgItemText(IDC_SEC_POINT_COUNT, text);
    text.Format("(%.2f,%.2f)", r.minLevel, r.maxLevel);
    SetDlgItemText(IDC_SEC_LEVEL_RANGE, text);
    // The file's range becomes the chart's level range until OnParameters or another file changes
    // it.
    m_dLevelMin = r.minLevel;
    m_dLevelMax = r.maxLevel;
}

void CSectionDlg::OnOpenSectionLines() {
    UpdateData(TRUE);
    CProjectFileDialog dlg(TRUE, "sdb", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(5), this);
    if (dlg.DoModal() != IDOK) return;
    m_strLinePath = dlg.GetPathName();
    ReadSectionLineFile(m_strLinePath);
    FillSectionList();
    UpdateData(FALSE);
}

// Replaces the loaded lines with those of the file that have exactly nine comma-separated fields,
// skipping headers, blank lines and the like. Field 0 is the name, 1 to 3 belong to the start, 4
// to 6 to the end, and 8 is shown as the next section.
void CSectionDlg::ReadSectionLineFile(const CString& path) {
    m_arrLines.clear();
    CStdioFile in;
    if (!in.Open(path, CFile::modeRead | CFile::typeText)) return;
    m_progress.SetRange32(0, 100);
    m_progress.SetPos(0);
    const ULONGLONG length = in.GetLength();
    CString line;
    while (in.ReadString(line)) {
        line.TrimRight('\r');
        if (CountCommaFields(line) != 9) continue;
        m_arrLines.push_back(line);
        // Percent of the bytes read, 50 of 200 giving 25; the test keeps a zero length out of the
        // division.
        if (length > 0) m_progress.SetPos(static_cast<int>(in.GetPosition() * 100 / length));
    }
    m_progress.SetPos(100);
}

void CSectionDlg::FillSectionList() {
    m_listSections.ResetContent();
    for (const CString& line : m_arrLines) m_listSections.AddString(GetCommaField(line, 0));
}

// Looks up by name and not by list index, so it does not depend on the list box keeping the file's
// order. The first line wins when a name occurs twice, as in OnSelchangeSections; an unknown name
// gives an empty string.
CString CSectionDlg::FindSectionLine(const CString& name) const {
    for (const CString& line : m_arrLines)
        if (GetCommaField(line, 0) == name) return line;
    return CString();
}

void CSectionDlg::OnSelchangeSections() {
    int sel = m_listSections.GetCurSel();
    if (sel < 0) return;
    CString name;
    m_listSections.GetText(sel, name);
    for (const CString& line : m_arrLines) {
        if (GetCommaField(line, 0) != name) continue;
        SetDlgItemText(IDC_SEC_START_X, GetCommaField(line, 1));
        SetDlgItemText(IDC_SEC_START_Y, GetCommaField(line, 2));
        SetDlgItemText(IDC_SEC_START_H, GetCommaField(line, 3));
        SetDlgItemText(IDC_SEC_END_X, GetCommaField(line, 4));
        SetDlgItemText(IDC_SEC_END_Y, GetCommaField(line, 5));
        SetDlgItemText(IDC_SEC_END_H, GetCommaField(line, 6));
        SetDlgItemText(IDC_SEC_NEXT, GetCommaField(line, 8));
        break;
    }
}

void CSectionDlg::OnSavePath() {
    UpdateData(TRUE);
    // The sections are written into this file: a new name is typed into a save dialog.
    CProjectFileDialog dlg(FALSE, "sec", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(3), this);
    if (dlg.DoModal() != IDOK) return;
    // The save dialog has already asked about replacing an existing file, so OnStart does not ask
    // again for this exact path.
    m_strOutputPath = m_strConfirmedPath = dlg.GetPathName();
    UpdateData(FALSE);
}

// Edits copies and takes them over only on OK. The interpolator is not marked stale, since its
// points do not change and SyncInterpolator passes the settings on each call.
void CSectionDlg::OnParameters() {
    CSectionSetDlg dlg(this);
    dlg.m_dRadius = m_settings.influenceRadius;
    dlg.m_nPower = m_settings.power;
    dlg.m_nMinPoints = m_settings.minPoints;
    dlg.m_nMaxPoints = m_settings.maxPoints;
    dlg.m_dLevelMin = m_dLevelMin;
    dlg.m_dLevelMax = m_dLevelMax;
    if (dlg.DoModal() != IDOK) return;
    m_settings.influenceRadius = dlg.m_dRadius;
    m_settings.power = dlg.m_nPower;
    m_settings.minPoints = dlg.m_nMinPoints;
    m_settings.maxPoints = dlg.m_nMaxPoints;
    m_dLevelMin = dlg.m_dLevelMin;
    m_dLevelMax = dlg.m_dLevelMax;
}

void CSectionDlg::OnDisplaySettings() {
    CSecViewSetDlg dlg(this);
    dlg.DoModal();
}

// Brings the interpolator up to date before it is used. The points are copied only after a new
// scatter file, while the settings go over each time, so changed parameters take effect at the
// next level.
void CSectionDlg::SyncInterpolator() {
    if (m_bInterpStale) {
        std::vector<ScatterPoint> points;
        points.reserve(m_arrScatter.size());
        for (const CFloatPoint& p : m_arrScatter) points.push_back({p.x, p.y, p.z});
        m_interp.SetSettings(m_settings);
        m_interp.SetPoints(std::move(points));
        m_bInterpStale = false;
    } else {
        m_interp.SetSettings(m_settings);
    }
}

ScatterPoint CSectionDlg::SamplePoint(const SectionGeometry& section, int n, int i) const {
    // The leading :: picks the free function; without it the method would call itself.
    return ::SamplePoint(section, n, i);
}

void CSectionDlg::FindNeighbours(double x, double y, std::vector<ScatterPoint>& out) {
    SyncInterpolator();
    m_interp.FindNeighbours(x, y, out);
}

void CSectionDlg::InterpolateLevel(ScatterPoint& point) {
    SyncInterpolator();
    point.level = m_interp.InterpolateLevel(point.x, point.y);
}

void CSectionDlg::WriteSectionBlock(CStdioFile& out, const CString& line, const std::vector<ScatterPoint>& samples) {
    ::WriteSectionBlock(out, line, samples);
    try {
        // Hands each finished section to the system before the next is computed; a failure here
        // does not stop the run.
        out.Flush();
    } catch (const CFileException&) {
    }
}

void CSectionDlg::RoundLevelRange(double minLevel, double maxLevel, int& bottom, int& top) {
    ::RoundLevelRange(minLevel, maxLevel, bottom, top);
}

void CSectionDlg::GenerateSection(const CString& line, int n, CStdioFile& out) {
    const SectionGeometry section = ParseSectionGeometry(line);
    // The section's progress is added to where the bar stands. When all sections are generated,
    // the third starts at 200, and sample 50 with n = 99 moves the bar to 250.
    const int p0 = m_progress.GetPos();
    // Needed here because the profile is built on m_interp directly and not through
    // InterpolateLevel.
    SyncInterpolator();
    SectionProfile profile = GenerateSectionProfile(section, n, m_interp, [&](int i) {
        m_progress.SetPos(p0 + static_cast<int>(100LL * i / (n + 1)));
    });
    WriteSectionBlock(out, line, profile.samples);
    std::vector<std::pair<double, double>> points;
    points.reserve(profile.samples.size());
    for (size_t i = 0; i < profile.samples.size(); ++i) points.emplace_back(profile.distances[i], profile.samples[i].level);
    ShowSection(section, points, n);
}

void CSectionDlg::ShowSection(const SectionGeometry& section, const std::vector<std::pair<double, double>>& points,
                              int n) {
    m_chart.SetPoints(points);
    int bottom = 0, top = 0;
    RoundLevelRange(m_dLevelMin, m_dLevelMax, bottom, top);
    // The straight distance between the ends in plan, without the heights: from (0,0) to (30,40)
    // it is 50, and the chart's distance axis runs from 0 to 50.
    const double length = std::sqrt((section.endX - section.startX) * (section.endX - section.startX) +
                                    (section.endY - section.startY) * (section.endY - section.startY));
    // The sample intervals also serve as the divisions of both axes.
    m_chart.SetRanges(0.0, length, top, bottom, n, n);
    m_chart.SetCornerValues(section.startX, section.startY, section.endX, section.endY);
    m_chart.SetTitle(section.name);
    m_chart.Fill(RGB(255, 255, 255));
    m_chart.Paint();
    // Marks the frame for repainting after the direct drawing, so its own OnPaint draws the chart
    // again.
    m_chart.Invalidate();
}

void CSectionDlg::OnStart() {
    // An invalid sample count ends the start here, before any file is touched.
    if (!UpdateData(TRUE)) return;
    const bool english = theApp.m_nLanguage == 1;
    if (m_strScatterPath.IsEmpty()) {
        MessageBox(english ? "Please choose the scatter file!" : "请选择散点文件!");
        return;
    }
    if (m_strLinePath.IsEmpty()) {
        MessageBox(english ? "Please choose the section file!" : "请选择断面文件!");
        return;
    }
    if (m_strOutputPath.IsEmpty()) {
        MessageBox(english ? "Please choose the save path of the sections!" : "请选择剖面保存路径!");
        return;
    }
    // The selection is checked before the output is opened, so a refused start leaves the file.
    CString selected;
    if (m_nMode == modeSingle) {
        int sel = m_listSections.GetCurSel();
        if (sel < 0) {
            MessageBox(english ? "Choose the section to generate" : "选择要生成的断面");
            return;
        }
        m_listSections.GetText(sel, selected);
    }
    for (const CString& input : {m_strScatterPath, m_strLinePath})
        if (postfile::IsSameFile(input, m_strOutputPath)) {  // opening the output would empty this input
            ShowPostMessage(m_hWnd, FaultText(postfile::FileFault::SameFile, input), MB_OK | MB_ICONWARNING);
            return;
        }
    const bool confirmed = m_strOutputPath == m_strConfirmedPath;
    m_strConfirmedPath.Empty();  // a second start onto the file just written asks
    // Asks unless the path was just confirmed in the save dialog; a refusal leaves the existing
    // file as it is, since modeCreate below empties it.
    if (!confirmed && !AskReplaceFiles(m_hWnd, OutputsThatReplace({m_strOutputPath}))) return;
    CStdioFile out;
    if (!out.Open(m_strOutputPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        ShowPostMessage(m_hWnd, FaultText(postfile::FileFault::CannotWrite, m_strOutputPath), MB_OK | MB_ICONWARNING);
        return;
    }
    int sections = 0;
    if (m_nMode == modeSingle) {
        GenerateSection(FindSectionLine(selected), m_nSamples, out);
        sections = 1;
    } else {
        const int m = static_cast<int>(m_arrLines.size());
        // Gives each section 100 steps, so three sections run from 0 to 300.
        m_progress.SetRange32(0, 100 * m);
        m_progress.SetPos(0);
        for (int k = 0; k < m; ++k) {
            GenerateSection(m_arrLines[static_cast<size_t>(k)], m_nSamples, out);
            // Sets the bar to the section's full hundred, wherever the last sample left it, so the
            // next section starts from a round value.
            m_progress.SetPos(100 * (k + 1));
            // No messages are handled during the loop, so the chart's pending repaint is forced
            // here.
            if (CWnd* chart = GetDlgItem(IDC_SEC_CHART)) chart->UpdateWindow();
            if (m_nSectionPauseMs > 0) Sleep(m_nSectionPauseMs);
        }
        m_progress.SetPos(100 * m);
        sections = m;
    }
    try {
        // Closing writes what is still buffered, so a full disk can show up only now; the success
        // report must come after it.
        out.Close();
    } catch (const CFileException&) {
        ShowPostMessage(m_hWnd, FaultText(postfile::FileFault::CannotWrite, m_strOutputPath), MB_OK | MB_ICONWARNING);
        return;
    }
    // The count reported is points, one more than the intervals: 100 intervals make 101 points.
    ShowPostMessage(m_hWnd, PostText(IDS_REPORT_SECTIONS, m_strOutputPath, PostNumber(sections),
                                     PostNumber(static_cast<long long>(m_nSamples) + 1)));
}
