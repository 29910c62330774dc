/*
 * Runs the chart's commands that open dialogs, and turns point lists and files into lines, points
 * and labels on the chart. A command enters through OnChartCmdMsg, whose table picks the handler;
 * the handler shows its dialog, copies the fields into a plain structure and passes that to an
 * import method that needs no dialog. The import methods add their objects to the arrays from
 * GetChartObjects, mark the document edited and finish with RefreshView. Those arrays can be null,
 * so each kind of object is checked before it is made. Settings travel the other way as well: read
 * from the view, edited in a sheet, then applied.
 */
#include "ChartCommands.h"

#include "AngleText.h"
#include "AppUtilities.h"
#include "BrelmontApp.h"
#include "GlobalBackgroundPage.h"
#include "GlobalBackupPage.h"
#include "GlobalOtherPage.h"
#include "GlobalSettingPage.h"
#include "PropertySheetWithLogoDlg.h"
#include "resource.h"
#include "CoorDrawDlg.h"
#include "CoorLibDlg.h"
#include "CommaField.h"
#include "DrawImportDlg.h"
#include "DealPrintDlg.h"
#include "DrawNavDepDlg.h"
#include "DrawTransDlg.h"
#include "DxfText.h"
#include "MoreGpsSettingDlg.h"
#include "ProjectCoordinates.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Closes the file on every way out, so the import methods can return early.
struct FileCloser {
    void operator()(FILE* fp) const {
        if (fp) std::fclose(fp);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// One line without its line end; FALSE at the end of the file.
bool ReadTextLine(FILE* fp, CString* out) {
    std::string line;
    int c;
    // Tells an empty line from the end of the file: a lone line end gives true with an empty text,
    // and a last line without a line end is still returned.
    bool any = false;
    while ((c = std::fgetc(fp)) != EOF) {
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (!any) return false;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    *out = CString(line.c_str());
    return true;
}

}  // namespace

// Only makes the label and adds it to the document's array. Drawing it and marking the document
// edited are left to the caller, as is handling null when there is no array.
CText* CChartCommands::AddLabel(double x, double y, const CString& text, COLORREF colour, double height,
                                double width) {
    ChartObjectArrays objects = GetChartObjects();
    if (!objects.texts) return nullptr;
    auto* label = new CText(x, y, 0.0, 0.0, height, width, 0.0, colour, m_strDefTextFont, text);
    objects.texts->Add(label);
    return label;
}

// ------------------------------------------------------------------ coordinate drawing

int CChartCommands::DrawLibraryPoints(const CLibUnitArray& points, int from, int to, int method) {
    const int n = static_cast<int>(points.GetSize());
    // The caller counts from 1 and includes both ends: 2 to 5 becomes the indexes 1 to 4.
    int i = from - 1;
    int e = to - 1;
    // A start below 1, an end before the start or a start past the last point gives nothing. An
    // end that is too large is only cut back: with 10 points, 50 becomes index 9.
    if (i < 0 || e < i || i >= n) return 0;
    if (e > n - 1) e = n - 1;
    ChartObjectArrays objects = GetChartObjects();
    CClientDC dc(GetChartWnd());
    int made = 0;
    if (method == 0) {
        // A line needs at least two points, so a range of one makes nothing here, though the other
        // methods accept it.
        if (e <= i || !objects.lines) return 0;
        auto* line = new CPline(m_crDefLine, m_nDefLineWidth, m_nDefLineStyle);
        objects.lines->Add(line);
        m_pCurGraph = line;
        for (int k = i; k <= e; ++k) line->m_arrVertex.Add(CFloatPoint(points[k].x, points[k].y, 0.0));
        line->Draw(&dc, this);
        m_pCurGraph = nullptr;
        MarkDocumentEdited();
        // The result counts objects, not points: the whole range became one line.
        return 1;
    }
    for (int k = i; k <= e; ++k) {
        if (method == 1 && objects.points) {
            auto* pt = new CSurveyPoint(m_nDefPointSize, m_crDefPoint);
            pt->m_dX = points[k].x;
            pt->m_dY = points[k].y;
            objects.points->Add(pt);
            pt->Draw(&dc, this);
        } else if (method == 2) {
            CText* label = AddLabel(points[k].x, points[k].y, points[k].strText, m_crDefText, m_nDefTextHeight,
                                    0.4 * m_nDefTextHeight);
            // Without a label there is nothing to count or to mark as edited.
            if (!label) continue;
            label->Draw(&dc, this);
        } else {
            continue;
        }
        ++made;
        MarkDocumentEdited();
    }
    return made;
}

void CChartCommands::OnCoordinateDrawing() {
    CCoorDrawDlg dlg;
    if (dlg.DoModal() != IDOK) return;
    DrawLibraryPoints(dlg.m_Points, dlg.m_nStart, dlg.m_nEnd, dlg.m_nType);
}

// ------------------------------------------------------------------ image import

CString CChartCommands::ToNmeaAngle(const CString& field, int format) {
    CString text = field;
    text.Trim();
    // An empty field gives an empty result, not an angle of zero.
    if (text.IsEmpty()) return CString();
    // Format 2 is already in the wanted form, degrees times 100 plus minutes, and is returned as
    // it stands, without a check.
    if (format == 2) return text;
    // The sign is set aside and put back at the end, because floor rounds a negative value away
    // from zero: -30.26 would give -31 degrees.
    bool negative = text[0] == '-';
    double degrees = 0.0, minutes = 0.0;
    if (format == 4) {
        const char* s = text.GetString() + (negative ? 1 : 0);
        double d = 0.0, m = 0.0, sec = 0.0;
        // Degrees alone are enough, and parts left out count as zero. "30:15:36" gives 30 degrees
        // and 15 + 36/60 = 15.6 minutes, hence 3015.6.
        if (std::sscanf(s, "%lf:%lf:%lf", &d, &m, &sec) < 1) return CString();
        degrees = d;
        minutes = m + sec / 60.0;
    } else {
        const double v = std::fabs(std::atof(text));
        if (format == 1) {
            // Decimal degrees: 30.26 gives 30 degrees and 0.26 * 60 = 15.6 minutes.
            degrees = std::floor(v);
            minutes = (v - degrees) * 60.0;
        } else if (format == 3) {
            // Degrees, minutes and seconds packed into one number: 301536 gives 30, the rest 1536
            // gives 15 minutes and 36 seconds, and the result is again 3015.6.
            degrees = std::floor(v / 10000.0);
            const double rest = v - degrees * 10000.0;
            const double m = std::floor(rest / 100.0);
            minutes = m + (rest - m * 100.0) / 60.0;
        } else {
            return CString();
        }
    }
    CString out;
    out.Format("%s%.10f", negative ? "-" : "", degrees * 100.0 + minutes);
    return out;
}

int CChartCommands::ImportImage(const ImageImport& in) {
    FilePtr fp(std::fopen(in.path.GetString(), "r"));
    if (!fp) return 0;
    ChartObjectArrays objects = GetChartObjects();
    CClientDC dc(GetChartWnd());
    int made = 0;
    CString line;
    for (int number = 1; ReadTextLine(fp.get(), &line); ++number) {
        // Lines are counted from 1, so a start line of 2 skips one heading line.
        if (number < in.startLine) continue;
        const CString fx = GetCommaField(line, in.xColumn);
        const CString fy = GetCommaField(line, in.yColumn);
        const CString name = GetCommaField(line, in.nameColumn);
        double x = 0.0, y = 0.0;
        if (in.format == 0) {
            x = std::atof(fx);
            y = std::atof(fy);
        } else {
            // For every format except 0 the x column holds the latitude and the y column the
            // longitude. Both are brought to one notation first, so a single conversion to the
            // grid serves all formats.
            const CString lat = ToNmeaAngle(fx, in.format);
            const CString lon = ToNmeaAngle(fy, in.format);
            LATITUDE b;
            LONGITUDE l;
            const double rb = b.dGet(B_L::NmeaToDms(lat));
            const double rl = l.dGet(LONGITUDE::NmeaToDms(lon));
            XYH grid;
            Wgs84ToGrid(BLH(rb, rl, 0.0), &grid);
            x = grid.x;
            y = grid.y;
        }
        if (in.type == 0 && objects.lines) {
            const CString mark = GetCommaField(line, in.markColumn);
            CPline* found = nullptr;
            // Rows with the same mark form one line: the marks A, A, B give two lines. The search
            // covers all lines of the document, so a row can also extend a line that was there
            // before the import.
            for (INT_PTR i = 0; i < objects.lines->GetSize() && !found; ++i)
                if (objects.lines->GetAt(i)->m_strSecond == mark) found = objects.lines->GetAt(i);
            if (found) {
                found->m_arrVertex.Add(CFloatPoint(x, y, 0.0));
                MarkDocumentEdited();
            } else {
                auto* pl = new CPline(m_crDefLine, m_nDefLineWidth, m_nDefLineStyle);
                // The name comes from the row that starts the line; names in later rows of the
                // same mark are not used.
                pl->m_strName = name;
                pl->m_strSecond = mark;
                pl->m_arrVertex.Add(CFloatPoint(x, y, 0.0));
                objects.lines->Add(pl);
            }
            // Counts rows rather than lines, so the marks A, A, B count as three.
            ++made;
        } else if (in.type == 1 && objects.points) {
            auto* pt = new CSurveyPoint(m_nDefPointSize, m_crDefPoint);
            pt->m_dX = x;
            pt->m_dY = y;
            pt->m_strName = name;
            objects.points->Add(pt);
            pt->Draw(&dc, this);
            MarkDocumentEdited();
            ++made;
        } else if (in.type == 2) {
            if (CText* label = AddLabel(x, y, name, m_crDefText, m_nDefTextHeight, 0.4 * m_nDefTextHeight)) {
                label->Draw(&dc, this);
                MarkDocumentEdited();
                ++made;
            }
        }
    }
    // Points and labels were drawn as they were made, but lines were not; they appear with this
    // refresh.
    RefreshView();
    return made;
}

void CChartCommands::OnImageImport() {
    CDrawImportDlg dlg;
    if (dlg.DoModal() != IDOK) return;
    ImageImport in;
    in.path = dlg.m_strPath;
    in.startLine = dlg.m_nStartLine;
    in.format = dlg.m_nFormat;
    in.type = dlg.m_nObjectType;
    in.xColumn = dlg.m_nXColumn;
    in.yColumn = dlg.m_nYColumn;
    in.nameColumn = dlg.m_nNameColumn;
    in.markColumn = dlg.m_nMarkColumn;
    ImportImage(in);
}

// ------------------------------------------------------------------ water depth file

int CChartCommands::ImportDepthFile(const DepthImport& in, DepthImportNotes* notes) {
    DepthImportNotes own;
    // Callers that do not want the notes pass null; the code below then writes into this local
    // one.
    DepthImportNotes& met = notes ? *notes : own;
    met = DepthImportNotes{};
    int made = 0;
    // Shared by both file types, so their labels get the same style and are counted alike. It does
    // not draw; the refresh at the end does.
    const auto add = [&](double x, double y, const CString& text, COLORREF colour) {
        CText* label = AddLabel(x, y, text, colour, in.fontSize, in.fontSize * 0.35);
        if (!label) return;
        label->m_nDrawStyle = 1;
        label->m_nDrawParam = in.style;
        MarkDocumentEdited();
        ++made;
    };
    if (in.fileType == 0) {
        FilePtr fp(std::fopen(in.path.GetString(), "r"));
        if (!fp) return 0;
        CString format;
        // Builds the format for the labels: 2 decimals give "%.2f", which writes 3.456 as 3.46.
        format.Format("%%.%df", in.decimals);
        CString line;
        while (ReadTextLine(fp.get(), &line)) {
            const double x = std::atof(GetCommaField(line, 0));
            const double y = std::atof(GetCommaField(line, 1));
            const double depth = std::atof(GetCommaField(line, 2));
            CString text;
            text.Format(format.GetString(), depth);
            // The depth itself is compared, not the rounded text: with a threshold of 5 and one
            // decimal, 4.96 is written as 5.0 but takes the low colour. A depth equal to the
            // threshold takes the high one.
            add(x, y, text, depth < in.threshold ? in.low : in.high);
        }
    } else if (in.fileType == 1) {
        FilePtr fp(std::fopen(in.path.GetString(), "rt"));
        if (!fp) return 0;
        // Leaves room beyond the longest line for its line end and the closing zero.
        char buf[DxfText::kMaxLine + 2];
        const auto next = [&]() { return std::fgets(buf, sizeof buf, fp.get()) != nullptr; };
        std::string page, version;  // the header's variables that say how the labels are written
        bool sections = false, eof = false;
        while (next()) {
            if (std::strncmp(buf, "EOF", 3) == 0) eof = true;
            if (std::strncmp(buf, "SECTION", 7) != 0) continue;
            sections = true;
            bool ended = false;
            while (next()) {
                if (std::strncmp(buf, "ENDSEC", 6) == 0) {
                    ended = true;
                    break;
                }
                if (std::strncmp(buf, "$DWGCODEPAGE", 12) == 0 || std::strncmp(buf, "$ACADVER", 8) == 0) {
                    std::string& variable = buf[1] == 'D' ? page : version;
                    // The value stands two lines below the variable's name, after its group code:
                    // "$DWGCODEPAGE", then 3, then for example "ANSI_1252". If the file ends
                    // before that, the variable stays empty.
                    if (next() && next()) DxfText::CutLineEnd(buf), variable = buf;
                }
                if (std::strncmp(buf, "TEXT", 4) != 0) continue;
                char text[256] = {0};
                double x = 0.0, y = 0.0, height = 0.0, angle = 0.0;
                DxfText::ReadNotes read;
                // Reads on from the same file position, so the loop continues behind what ReadText
                // has consumed.
                const int got = DxfText::ReadText(fp.get(), text, &x, &y, &height, &angle, &read);
                met.cut = met.cut || read.cut;
                met.damaged = met.damaged || read.outOfStep;
                // A label the damage or the end falls in may carry a wrong depth: it is not made.
                if (got != 1 || read.cut || read.outOfStep) continue;
                // The DXF labels take their colour by the same threshold as the text file's.
                const CString label = DxfText::TextOf(text, DxfText::CodePageOf(page.c_str(), version.c_str()));
                // The threshold is tested on the raw text, while the label shows the converted
                // one. A text that does not begin with a number counts as 0.
                add(x, y, label, std::atof(text) < in.threshold ? in.low : in.high);
            }
            // A section without its ENDSEC means that the file broke off inside it.
            met.cut = met.cut || !ended;
        }
        // A file that has sections must also end with EOF. One without any section is not reported
        // as cut; it just yields no labels.
        met.cut = met.cut || (sections && !eof);
    }
    RefreshView();
    return made;
}

void CChartCommands::OnWaterDepthFile() {
    CDrawNavDepDlg dlg;
    dlg.m_nDecimals = 1;
    dlg.m_nFileType = 0;
    if (dlg.DoModal() != IDOK) return;
    DepthImport in;
    in.low = dlg.m_crLow;
    in.high = dlg.m_crHigh;
    in.threshold = std::atof(dlg.m_strThreshold);
    in.fontSize = dlg.m_nFontSize;
    in.decimals = dlg.m_nDecimals;
    in.style = dlg.m_nStyle;
    in.fileType = dlg.m_nFileType;
    in.path = dlg.m_strPath;
    DepthImportNotes notes;
    ImportDepthFile(in, &notes);
    // The labels that could be read stay on the chart; the message only says that some may be
    // missing. A complete file gives an empty note and no box.
    const CString note = IncompleteDrawingNote(in.path, notes.cut, notes.damaged);
    if (!note.IsEmpty()) ::MessageBox(GetChartWnd()->GetSafeHwnd(), note, "Altmere", MB_OK | MB_ICONEXCLAMATION);
}

// ------------------------------------------------------------------ other dialogs

void CChartCommands::OnCoordinatesLibrary() {
    CCoorLibDlg dlg;
    dlg.DoModal();
}

void CChartCommands::OnDoubleGpsViewSettings() {
    CMoreGpsSettingDlg dlg;
    dlg.m_bActive = m_bShowDoubleGps;
    if (dlg.DoModal() == IDOK) m_bShowDoubleGps = dlg.m_bActive;
}

void CChartCommands::OnOtherSettings() {
    OtherSettings v;
    // Everything is edited in this copy; the view keeps its values until take hands them over.
    if (!GetOtherSettings(&v)) return;
    CPropertySheetWithLogoDlg sheet(static_cast<LPCTSTR>(LoadResString(IDS_SYSTEM_SETTINGS)));
    sheet.SetLogoText("Quorvane");
    CGlobalSettingPage boat;
    CGlobalBackupPage backup;
    CGlobalBackgroundPage background;
    CGlobalOtherPage other;
    // The sheet holds pointers to the pages, so they must live until it has closed.
    sheet.AddPage(&boat);
    sheet.AddPage(&backup);
    sheet.AddPage(&background);
    sheet.AddPage(&other);
    boat.m_nShip = v.nShipSizeMode;
    boat.m_nScreen = v.nScreenMode;
    boat.m_nShipWidth = v.nShipLineWidth;
    boat.m_nShipColor = static_cast<int>(v.crShip);
    backup.m_bBackupAuto = v.bBackupAuto;
    backup.m_nBackupTime = static_cast<UINT>(v.nBackupTime);
    background.m_bDxfShow = v.bShowBackground;
    background.m_strDxfPath = v.strBackgroundDxf;
    other.m_strVFreq.Format("%d", v.nSpeedInterval);
    other.m_nVUnits = v.nSpeedUnit;
    other.m_strCFreq.Format("%.3f", v.dHeadingDistance);
    other.m_bVMove = v.bCoordOnPan;
    const CString ini = theApp.m_strIniFile;
    // If the settings file exists, its four values replace those just taken from the view. A key
    // missing from the file brings the default given here, not the view's value.
    if (!ini.IsEmpty() && PathFileExists(ini)) {
        char buf[260];
        ::GetPrivateProfileString("Global Setting", "VFreq", "5", buf, sizeof buf, ini);
        other.m_strVFreq = buf;
        ::GetPrivateProfileString("Global Setting", "VUnits", "1", buf, sizeof buf, ini);
        other.m_nVUnits = std::atoi(buf);
        ::GetPrivateProfileString("Global Setting", "CFreq", "3.0", buf, sizeof buf, ini);
        other.m_strCFreq = buf;
        ::GetPrivateProfileString("Global Setting", "VMove", "0", buf, sizeof buf, ini);
        other.m_bVMove = std::atoi(buf);
    }
    // OK and Apply take the pages' values alike; Apply leaves the sheet open.
    const auto take = [&] {
        v.nShipSizeMode = static_cast<short>(boat.m_nShip);
        v.nScreenMode = static_cast<short>(boat.m_nScreen);
        v.nShipLineWidth = boat.m_nShipWidth;
        v.crShip = static_cast<COLORREF>(boat.m_nShipColor);
        v.bBackupAuto = backup.m_bBackupAuto;
        v.nBackupTime = static_cast<int>(backup.m_nBackupTime);
        v.bShowBackground = background.m_bDxfShow;
        v.strBackgroundDxf = background.m_strDxfPath;
        v.nSpeedUnit = other.m_nVUnits;
        // Text that is not a number becomes 0.
        v.nSpeedInterval = std::atoi(other.m_strVFreq);
        v.dHeadingDistance = std::atof(other.m_strCFreq);
        v.bCoordOnPan = other.m_bVMove;
        ApplyOtherSettings(v);
        RefreshView();
    };
    // The function refers to the local pages and v, so it may be called only while this method is
    // running.
    sheet.m_fnApplied = take;
    // Cancel does not undo an earlier Apply, whose values have already gone to the view.
    if (sheet.DoModal() == IDOK) take();
}

void CChartCommands::OnPrintPositionFile() { RunPrintDialog(0); }

void CChartCommands::OnPrintSampleFile() { RunPrintDialog(1); }

void CChartCommands::RunPrintDialog(int mode) {
    CDealPrintDlg dlg;
    dlg.m_nMode = mode;
    dlg.DoModal();
}

BOOL CChartCommands::OnChartCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    // Other notifications, such as the updating of menu items, are passed straight to the tools.
    if (nCode != static_cast<int>(CN_COMMAND)) return OnToolCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    using Run = void (*)(CChartCommands&);
    struct Entry {
        UINT id;
        Run run;
    };
    static const Entry kCommands[] = {
        {ID_COORD_DRAWING_CMD, [](CChartCommands& c) { c.OnCoordinateDrawing(); }},
        {ID_IMAGE_IMPORT_CMD, [](CChartCommands& c) { c.OnImageImport(); }},
        {ID_DRAW_DEPTHFILE_CMD, [](CChartCommands& c) { c.OnWaterDepthFile(); }},
        {ID_COORD_LIBRARY_CMD, [](CChartCommands& c) { c.OnCoordinatesLibrary(); }},
        {ID_SET_DGPS_VIEW_CMD, [](CChartCommands& c) { c.OnDoubleGpsViewSettings(); }},
        {ID_SET_OTHER_CMD, [](CChartCommands& c) { c.OnOtherSettings(); }},
        {ID_DEAL_PRINT_POS_CMD, [](CChartCommands& c) { c.OnPrintPositionFile(); }},
        {ID_DEAL_PRINT_SAMPLE_CMD, [](CChartCommands& c) { c.OnPrintSampleFile(); }},
    };
    for (const Entry& e : kCommands)
        if (e.id == nID) {
            // With handler information asked for, the command is only looked up.
            if (!pHandlerInfo) e.run(*this);
            // Also returned for a mere lookup: MFC asks this way whether a command has a handler,
            // and greys the menu items of those without one.
            return TRUE;
        }
    // Commands not in the table get their chance with the tools; the result tells the caller
    // whether to look further.
    return OnToolCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
