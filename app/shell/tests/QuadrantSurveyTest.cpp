// A survey in each quarter of the globe, run as a user runs it: a project made through the
// wizard with the origin latitude and central meridian typed into their angle fields, saved and
// opened again, measurement mode, a line recorded while the receiver capture mirrored into that
// quarter arrives through a pseudo-terminal on the receiver port. The information bar's grid
// position, the record file and the office tools' outputs (sampling, scatter, conversion,
// sections, the depth labels exported as DXF) are compared with PROJ to 1 mm.
#include "ProgramSandbox.h"
#include "PseudoTerminal.h"

#include "AngleText.h"
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "ChartCommands.h"
#include "DepthConversion.h"
#include "DepthSampling.h"
#include "MainFrm.h"
#include "PlaneGeometry.h"
#include "Pline.h"
#include "RealTimeState.h"
#include "RecordSet.h"
#include "ScatterFile.h"
#include "SectionProfileFile.h"
#include "TaskFramePage.h"
#include "TaskNewPage.h"
#include "TaskProjPage.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <fcntl.h>
#include <proj.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::test::ChooseMenuItem;
using platform::test::DialogDriver;
using platform::test::QueueDialogScript;

constexpr double kMm = 0.001;

struct Quadrant {
    const char* name;
    char ns, ew;               // the hemisphere letters the capture is mirrored into
    const char* originTyped;   // keys typed into the origin-latitude field
    const char* meridianTyped; // and into the central-meridian field
    const char* meridianShown; // what the field shows once the focus left it (nullptr: Enter
                               // pressed in the field ends the wizard with the text as typed)
    double lat0, lon0;         // degrees, for PROJ
};

// The capture lies near 37°47'S 175°19'E; the zone's meridian is 177 degrees from Greenwich.
const Quadrant kQuadrants[] = {
    {"NorthEast", 'N', 'E', "37.3", "177", "177°00′00.00000″", 37.5, 177},
    {"NorthWest", 'N', 'W', "37.3", "-177", "-177°00′00.00000″", 37.5, -177},
    {"SouthEast", 'S', 'E', "-37.3", "177", "177°00′00.00000″", -37.5, 177},
    {"SouthWest", 'S', 'W', "37:30S", "177W", nullptr, -37.5, -177},
};

void PrintTo(const Quadrant& q, std::ostream* out) { *out << q.name; }

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, by)) out.push_back(field);
    return out;
}

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> out;
    for (std::string& line : Split(testing_support::ReadBytes(path), '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

// The sentence with the hemisphere letters of its position set to ns and ew and its checksum
// made anew; sentences without a position stay as they are.
std::string Mirror(const std::string& sentence, char ns, char ew) {
    const size_t star = sentence.find('*');
    if (sentence.size() < 7 || sentence[0] != '$' || star == std::string::npos) return sentence;
    std::vector<std::string> f = Split(sentence.substr(0, star), ',');
    const std::string type = f[0].substr(3);
    const int at = type == "GGA" ? 3 : type == "RMC" ? 4 : type == "GLL" ? 2 : -1;
    if (at < 0 || static_cast<int>(f.size()) <= at + 2) return sentence;
    if (!f[at].empty()) f[at] = std::string(1, ns);
    if (!f[at + 2].empty()) f[at + 2] = std::string(1, ew);
    std::string body;
    for (size_t i = 0; i < f.size(); ++i) body += (i ? "," : "") + f[i];
    unsigned sum = 0;
    for (size_t i = 1; i < body.size(); ++i) sum ^= static_cast<unsigned char>(body[i]);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", sum);
    return body + tail;
}

// The insertion points of the TEXT entities of a DXF file, as (north, east): DXF x is east.
std::vector<std::pair<double, double>> DxfTextPositions(const std::string& path) {
    std::vector<std::pair<double, double>> out;
    const std::vector<std::string> lines = Lines(path);
    bool inText = false;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const int code = std::atoi(lines[i].c_str());
        const std::string& value = lines[i + 1];
        if (code == 0) {
            inText = value == "TEXT";
            if (inText) out.emplace_back(0.0, 0.0);
        } else if (inText && code == 10) {
            out.back().second = std::atof(value.c_str());
        } else if (inText && code == 20) {
            out.back().first = std::atof(value.c_str());
        }
    }
    return out;
}

double NmeaDegrees(const std::string& text, bool negative) {
    const double v = std::atof(text.c_str()), d = std::trunc(v / 100);
    return (negative ? -1 : 1) * (d + (v - 100 * d) / 60);
}

// The project's transverse Mercator zone in PROJ: north and east of a position in degrees.
class ProjGrid {
public:
    explicit ProjGrid(const Quadrant& q) {
        char definition[200];
        std::snprintf(definition, sizeof definition,
                      "+proj=tmerc +lat_0=%.6f +lon_0=%.6f +k_0=0.9996 +x_0=500000 +y_0=0 +a=6378137 "
                      "+rf=298.257223563",
                      q.lat0, q.lon0);
        m_context = proj_context_create();
        m_pj = proj_create(m_context, definition);
    }
    ~ProjGrid() {
        if (m_pj) proj_destroy(m_pj);
        proj_context_destroy(m_context);
    }
    bool ok() const { return m_pj != nullptr; }
    void Grid(double latitude, double longitude, double& north, double& east) const {
        const PJ_COORD c = proj_trans(m_pj, PJ_FWD, proj_coord(longitude * M_PI / 180, latitude * M_PI / 180, 0, 0));
        north = c.xy.y;
        east = c.xy.x;
    }
    // A record's position, hundredths of an arc-second with their sign.
    void RecordGrid(const CString& latitude, const CString& longitude, double& north, double& east) const {
        Grid(std::atof(latitude) / 360000.0, std::atof(longitude) / 360000.0, north, east);
    }

private:
    PJ_CONTEXT* m_context = nullptr;
    PJ* m_pj = nullptr;
};

// The program in a sandbox with its receiver port on a pseudo-terminal.
class PtySurveyTest : public ::testing::Test {
protected:
    testing_support::TempDir m_dir;
    std::string m_program;
    int m_master = -1;
    CMainFrame* m_frame = nullptr;
    CBrelmontView* m_view = nullptr;

    void SetUp() override {
        m_program = shell_test::EnterProgramSandbox(m_dir);
        g_nFixQuality = 0;  // as the program starts: no fix yet
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(m_master, 0);
        ASSERT_EQ(::grantpt(m_master), 0);
        ASSERT_EQ(::unlockpt(m_master), 0);
        // The settings a user leaves: the receiver on COM5, recording by time at every sentence.
        testing_support::WriteBytes(m_program + "Quorvane.ini",
                                    "[Global Setting]\r\nStart=0\r\n[DevCom Setting]\r\nGPS=COM5\r\nGPS_B=4800\r\n"
                                    "STATUS=1\r\n[Record Setting]\r\nRec Type=0\r\nRec Time=0\r\n");
        testing_support::WriteBytes(m_program + "Platform.ini",
                                    std::string("[Serial Devices]\r\nCOM5=") + ::ptsname(m_master) + "\r\n");
        shell_test::StartProgramWithEllipsoids(m_program, m_frame, m_view);
        ASSERT_NE(m_frame, nullptr);
        ASSERT_NE(m_view, nullptr);
    }

    void TearDown() override {
        if (m_view) m_view->m_live.OnStopRecord();
        g_nRecType = 0;
        g_nWorkMode = 0;
        g_strTimeStamp = g_strLineName = "";
        g_dLatNmea = g_dLonNmea = 0.0;
        g_strLatitude = g_strLongitude = "";
        shell_test::LeaveProgramSandbox();
        if (m_master >= 0) ::close(m_master);
    }

    // Project > New project: WGS-84, UTM, the angles typed as a user types them. The meridian is
    // typed into the field after it showed a converted angle, the caret where the click left it.
    void NewProject(const Quadrant& q) {
        QueueDialogScript([&](DialogDriver& d) {
            auto* sheet = static_cast<CPropertySheet*>(d.Dialog());
            d.SetText(CTaskNewPage::IDC_PROJECT_NAME, "quadrant");
            d.SetText(CTaskNewPage::IDC_SAVE_PATH, m_dir.dir().c_str());
            sheet->SetActivePage(1);
            d.SelectListIndex(CTaskFramePage::IDC_ELLIPSE_LIST, 0);
            EXPECT_EQ(d.Text(CTaskFramePage::IDC_ELLIPSE_NAME), "WGS-84");
            sheet->SetActivePage(2);
            d.SelectListIndex(CTaskProjPage::IDC_PROJ_LIST, 2);
            d.Click(CTaskProjPage::IDC_PROJ_L0);
            d.Click(CTaskProjPage::IDC_PROJ_B0);
            EXPECT_EQ(d.Text(CTaskProjPage::IDC_PROJ_L0), "0°00′00.00000″");
            d.Type(CTaskProjPage::IDC_PROJ_B0, q.originTyped);
            d.Click(CTaskProjPage::IDC_PROJ_L0);
            d.Type(CTaskProjPage::IDC_PROJ_L0, q.meridianTyped);
            EXPECT_EQ(d.Text(CTaskProjPage::IDC_PROJ_B0), q.lat0 < 0 ? "-37°30′00.00000″" : "37°30′00.00000″");
            if (!q.meridianShown) {
                d.PressKey(CTaskProjPage::IDC_PROJ_L0, VK_RETURN);
                return;
            }
            d.Click(CTaskProjPage::IDC_PROJ_SCALE);
            EXPECT_EQ(d.Text(CTaskProjPage::IDC_PROJ_L0), q.meridianShown);
            d.Ok();
        });
        ASSERT_TRUE(ChooseMenuItem(m_frame, CBrelmontDoc::CMD_PROJECT_NEW));
    }

    // The sentence into the receiver port.
    void Send(const std::string& sentence) {
        ASSERT_EQ(::write(m_master, sentence.data(), sentence.size()), static_cast<ssize_t>(sentence.size()));
    }
    // A depth telegram as the echo-sounder program hands it over, so that the rows hold a current depth.
    void Sound(const char* telegram = "DT 001250\r\n") {
        COPYDATASTRUCT data{0, static_cast<DWORD>(std::strlen(telegram)), const_cast<char*>(telegram)};
        m_frame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }
};

class QuadrantSurveyTest : public PtySurveyTest, public ::testing::WithParamInterface<Quadrant> {};

// The live chart and its values with the receiver capture near 42°21'N 71°02'W (central meridian
// -69).
class LiveChartTest : public PtySurveyTest {
protected:
    const Quadrant m_zone{"Hemi", 'N', 'W', "37.3", "-69", "-69°00′00.00000″", 37.5, -69};

    // The capture's sentences, each with its line end.
    static std::vector<std::string> Sentences(const std::string& path) { return shell_test::CaptureSentences(path); }
    // Into the receiver port; after a GGA sentence, until the view has read it.
    void Feed(const std::string& sentence) {
        Send(sentence);
        if (sentence.compare(3, 3, "GGA") != 0) return;
        const std::string body = sentence.substr(0, sentence.size() - 2);
        ASSERT_TRUE(platform::test::PumpUntil([&] { return std::string(g_strLastGpsLine).rfind(body, 0) == 0; }, 5000))
            << sentence;
    }
};

}  // namespace

TEST_P(QuadrantSurveyTest, GridPositionsOfTheBarTheRecordAndTheOfficeToolsAgreeWithProj) {
    REQUIRE_TESTDATA("gnss/bu353s4.log");
    const Quadrant& q = GetParam();
    const ProjGrid proj(q);
    ASSERT_TRUE(proj.ok());

    NewProject(q);
    CBrelmontDoc* doc = m_view->GetDocument();
    ASSERT_TRUE(ChooseMenuItem(m_frame, CBrelmontDoc::CMD_PROJECT_SAVE));
    const CString project = doc->GetPathName();
    // The project file keeps the angles in the colon form, with their sign.
    const std::string stored = testing_support::ReadBytes(std::string(project));
    EXPECT_NE(stored.find(q.lon0 < 0 ? "-177:00:00.00000" : "177:00:00.00000"), std::string::npos);
    EXPECT_NE(stored.find(q.lat0 < 0 ? "-37:30:00.00000" : "37:30:00.00000"), std::string::npos);
    platform::test::QueueFileDialogAnswer(std::string(project));
    ASSERT_TRUE(ChooseMenuItem(m_frame, CBrelmontDoc::CMD_PROJECT_OPEN));
    doc = m_view->GetDocument();

    ASSERT_TRUE(ChooseMenuItem(m_frame, kIdModeMeasure));
    QueueDialogScript([](DialogDriver& d) {
        d.SetText(IDC_SURY_NAME, "Q1");
        d.Ok();
    });
    ASSERT_TRUE(ChooseMenuItem(m_frame, kIdStartRecord));
    const std::string recordPath(doc->m_strRecFileHigh);
    ASSERT_FALSE(recordPath.empty());

    // The mirrored capture into the receiver port; after each position the bar shows its grid.
    std::ifstream capture(testdata_path);
    int positions = 0;
    for (std::string line; std::getline(capture, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] != '$') continue;
        const std::string sentence = Mirror(line, q.ns, q.ew) + "\r\n";
        Sound();
        Send(sentence);
        if (sentence.compare(3, 3, "GGA") != 0) continue;
        const std::vector<std::string> f = Split(sentence, ',');
        const double latitude = NmeaDegrees(f[2], q.ns == 'S'), longitude = NmeaDegrees(f[4], q.ew == 'W');
        ASSERT_TRUE(platform::test::PumpUntil(
            [&] {
                return std::fabs(g_dLatNmea - std::atof(f[2].c_str()) * (q.ns == 'S' ? -1 : 1)) < 1e-9 &&
                       std::fabs(g_dLonNmea - std::atof(f[4].c_str()) * (q.ew == 'W' ? -1 : 1)) < 1e-9;
            },
            5000))
            << sentence;
        double north = 0, east = 0;
        proj.Grid(latitude, longitude, north, east);
        EXPECT_NEAR(g_dPosX, north, kMm) << sentence;
        EXPECT_NEAR(g_dPosY, east, kMm) << sentence;
        ++positions;
    }
    ASSERT_EQ(positions, 25);
    ASSERT_TRUE(platform::test::PumpUntil([&] { return Lines(recordPath).size() >= 25u; }, 5000));
    platform::test::Pump(200);
    ASSERT_TRUE(ChooseMenuItem(m_frame, kIdStopRecord));

    // The record file: every position in the quarter, and the office tools' grid of each.
    std::vector<DepthRecord> records;
    ASSERT_TRUE(ReadDepthRecords(recordPath.c_str(), records));
    ASSERT_GE(records.size(), 25u);
    std::vector<double> north(records.size()), east(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].latitude[0] == '-', q.ns == 'S') << i;
        EXPECT_EQ(records[i].longitude[0] == '-', q.ew == 'W') << i;
        proj.RecordGrid(records[i].latitude, records[i].longitude, north[i], east[i]);
    }
    auto near = [&](const char* tool, size_t i, double x, double y) {
        EXPECT_NEAR(x, north[i], kMm) << tool << " " << i;
        EXPECT_NEAR(y, east[i], kMm) << tool << " " << i;
    };

    // Sampling: every point taken into the sample file.
    std::vector<DepthTrackPoint> points = BuildTrackPoints(records);
    ASSERT_EQ(points.size(), records.size());
    for (DepthTrackPoint& p : points) p.sampled = 1;
    const std::string samples = m_dir.file("Q1.zsm");
    ASSERT_TRUE(WriteSampleRecords(samples.c_str(), records, points));
    const std::vector<std::string> sampleLines = Lines(samples);
    ASSERT_EQ(sampleLines.size(), records.size());
    for (size_t i = 0; i < sampleLines.size(); ++i) {
        const std::vector<std::string> f = Split(sampleLines[i], ',');
        ASSERT_EQ(f.size(), 7u);
        near("sampling", i, std::atof(f[3].c_str()), std::atof(f[4].c_str()));
    }

    // Scatter points of the record file.
    const std::string scatter = m_dir.file("Q1.xyz");
    {
        CStdioFile out;
        ASSERT_TRUE(out.Open(scatter.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        AppendDepthRecords(out, recordPath.c_str(), 0, {});
    }
    const std::vector<std::string> scatterLines = Lines(scatter);
    ASSERT_EQ(scatterLines.size(), records.size());
    for (size_t i = 0; i < scatterLines.size(); ++i) {
        const std::vector<std::string> f = Split(scatterLines[i], ',');
        near("scatter", i, std::atof(f[0].c_str()), std::atof(f[1].c_str()));
    }

    // Conversion into the layout "N,X,Y,S".
    const std::string converted = m_dir.file("Q1.txt");
    ASSERT_TRUE(ConvertDepthFile(recordPath.c_str(), converted.c_str(), kDepthInputRecord, 4, 0));
    const std::vector<std::string> convertedLines = Lines(converted);
    ASSERT_EQ(convertedLines.size(), records.size());
    for (size_t i = 0; i < convertedLines.size(); ++i) {
        const std::vector<std::string> f = Split(convertedLines[i], ',');
        near("conversion", i, std::atof(f[1].c_str()), std::atof(f[2].c_str()));
    }

    // A section from the first recorded position to the last, over the scatter points: its ends
    // take the bed levels recorded there.
    std::vector<ScatterPoint> scatterPoints;
    ASSERT_TRUE(ReadScatterPoints(scatter.c_str(), scatterPoints, {}).opened);
    LevelInterpolator levels;
    levels.SetPoints(scatterPoints);
    char sectionLine[200];
    const size_t last = records.size() - 1;
    std::snprintf(sectionLine, sizeof sectionLine, "S1,%.4f,%.4f,0,%.4f,%.4f,0", north[0], east[0], north[last],
                  east[last]);
    const SectionProfile profile = GenerateSectionProfile(ParseSectionGeometry(sectionLine), 1, levels);
    ASSERT_EQ(profile.samples.size(), 2u);
    // Several fixes share a position: an end takes one of their levels or a blend of them.
    for (const auto& [sample, i] : {std::pair{profile.samples[0], size_t{0}}, std::pair{profile.samples[1], last}}) {
        double low = 1e9, high = -1e9;
        for (const ScatterPoint& p : scatterPoints)
            if (std::hypot(p.x - north[i], p.y - east[i]) < kMm)
                low = std::min(low, p.level), high = std::max(high, p.level);
        EXPECT_GE(sample.level, low - kMm) << i;
        EXPECT_LE(sample.level, high + kMm) << i;
    }

    // The scatter file drawn as depth labels (Draw > Water depth file), the chart exported as DXF
    // (Image interaction) and read back: each label stands at its position.
    const INT_PTR labelsBefore = doc->m_arrText.GetSize();
    QueueDialogScript([&](DialogDriver& d) {
        d.SetText(IDC_NAVDEP_PATH, scatter.c_str());
        d.Ok();
    });
    m_frame->SendMessage(WM_COMMAND, ID_DRAW_DEPTHFILE_CMD, 0);
    ASSERT_EQ(doc->m_arrText.GetSize() - labelsBefore, static_cast<INT_PTR>(records.size()));
    const std::string drawing = m_dir.file("Q1.dxf");
    QueueDialogScript([&](DialogDriver& d) {
        d.SelectComboIndex(IDC_DRAWTRANS_KIND, 0);
        d.SetText(IDC_DRAWTRANS_PATH, drawing.c_str());
        d.Ok();
    });
    m_frame->SendMessage(WM_COMMAND, CBrelmontDoc::CMD_IMAGE_INTERACTION, 0);
    const std::vector<std::pair<double, double>> labels = DxfTextPositions(drawing);
    ASSERT_EQ(labels.size(), records.size());
    for (size_t i = 0; i < labels.size(); ++i)  // written from the last label to the first
        near("DXF", last - i, labels[i].first, labels[i].second);
}

INSTANTIATE_TEST_SUITE_P(Quadrants, QuadrantSurveyTest, ::testing::ValuesIn(kQuadrants),
                         [](const ::testing::TestParamInfo<Quadrant>& info) { return std::string(info.param.name); });

// Recording started while the receiver has no fix yet (the capture's empty sentences before its
// first position): the track line starts at the first recorded fix, on the chart and in the DXF
// export, not at the grid origin.
TEST_F(LiveChartTest, ATrackStartedBeforeTheFirstFixStartsAtTheFirstRecordedFix) {
    REQUIRE_TESTDATA("gnss/hemi.log");
    const ProjGrid proj(m_zone);
    ASSERT_TRUE(proj.ok());
    NewProject(m_zone);
    CBrelmontDoc* doc = m_view->GetDocument();
    ASSERT_TRUE(ChooseMenuItem(m_frame, kIdModeMeasure));
    QueueDialogScript([](DialogDriver& d) {
        d.SetText(IDC_SURY_NAME, "T1");
        d.Ok();
    });
    ASSERT_TRUE(ChooseMenuItem(m_frame, kIdStartRecord));
    const std::string recordPath(doc->m_strRecFileHigh);

    // The lead-in without a position, then the sentences from the first position on.
    const std::vector<std::string> sentences = Sentences(testdata_path);
    const auto first = std::find_if(sentences.begin(), sentences.end(),
                                    [](const std::string& s) { return s.rfind("$GPGGA,1", 0) == 0; });
    ASSERT_NE(first, sentences.end());
    ASSERT_GE(first - sentences.begin(), 40);
    for (auto it = first - 40; it != sentences.end(); ++it) ASSERT_NO_FATAL_FAILURE(Feed(*it));
    platform::test::Pump(200);
    ASSERT_TRUE(ChooseMenuItem(m_frame, kIdStopRecord));

    // One track vertex per recorded fix, each at that fix's grid position (the record keeps
    // hundredths of an arc-second), the first at the first position the receiver gave.
    std::vector<DepthRecord> records;
    ASSERT_TRUE(ReadDepthRecords(recordPath.c_str(), records));
    ASSERT_GE(records.size(), 21u);
    CPline* track = nullptr;
    for (INT_PTR i = 0; i < doc->m_arrPline.GetSize(); ++i)
        if (doc->m_arrPline[i]->m_strName == "T1") track = doc->m_arrPline[i];
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->GetVertexCount(), static_cast<int>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        double north = 0, east = 0;
        proj.RecordGrid(records[i].latitude, records[i].longitude, north, east);
        EXPECT_NEAR(track->m_arrVertex[static_cast<INT_PTR>(i)].x, north, 0.5) << i;
        EXPECT_NEAR(track->m_arrVertex[static_cast<INT_PTR>(i)].y, east, 0.5) << i;
    }
    const std::vector<std::string> f = Split(*first, ',');
    double north = 0, east = 0;
    proj.Grid(NmeaDegrees(f[2], false), NmeaDegrees(f[4], true), north, east);
    EXPECT_NEAR(track->m_arrVertex[0].x, north, kMm);
    EXPECT_NEAR(track->m_arrVertex[0].y, east, kMm);

    // The chart exported as DXF: the track's vertices, the first at the first fix.
    const std::string drawing = m_dir.file("T1.dxf");
    QueueDialogScript([&](DialogDriver& d) {
        d.SelectComboIndex(IDC_DRAWTRANS_KIND, 0);
        d.SetText(IDC_DRAWTRANS_PATH, drawing.c_str());
        d.Ok();
    });
    m_frame->SendMessage(WM_COMMAND, CBrelmontDoc::CMD_IMAGE_INTERACTION, 0);
    std::vector<std::pair<double, double>> vertices;  // (north, east)
    const std::vector<std::string> lines = Lines(drawing);
    bool inVertex = false;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const int code = std::atoi(lines[i].c_str());
        if (code == 0) inVertex = lines[i + 1] == "VERTEX";
        if (code == 0 && inVertex) vertices.emplace_back(0.0, 0.0);
        if (inVertex && code == 10) vertices.back().second = std::atof(lines[i + 1].c_str());
        if (inVertex && code == 20) vertices.back().first = std::atof(lines[i + 1].c_str());
    }
    ASSERT_EQ(vertices.size(), records.size());
    EXPECT_NEAR(vertices.front().first, track->m_arrVertex[0].x, 0.01);
    EXPECT_NEAR(vertices.front().second, track->m_arrVertex[0].y, 0.01);
    for (const auto& [north, east] : vertices) EXPECT_GT(std::hypot(north, east), 1000.0);
}

// The information bar's off-line distance (g_dOffLine, which its last row prints) stays 0.00 while
// no line is picked, and measures from the line picked with a click on the chart.
// Before the first fix the ship has no place: the capture's lead-in (sentences without a
// position) leaves the painted chart as it is, where it is, and "Show boat" does not move it; the
// first fix draws the ship there and brings it into view.
TEST_F(LiveChartTest, NoShipIsDrawnBeforeTheFirstFix) {
    REQUIRE_TESTDATA("gnss/hemi.log");
    NewProject(m_zone);
    ASSERT_TRUE(ChooseMenuItem(m_frame, kIdModeMeasure));
    // The grid origin in the middle of the chart, where a ship without a place would be drawn.
    MapWindow mw;
    m_view->GetMapWindow(&mw);
    const double halfHeight = (mw.dMaxX - mw.dMinX) / 2, halfWidth = (mw.dMaxY - mw.dMinY) / 2;
    mw.dMinX = -halfHeight;
    mw.dMaxX = halfHeight;
    mw.dMinY = -halfWidth;
    mw.dMaxY = halfWidth;
    m_view->ApplyMapWindow(mw);
    m_view->OnViewRefresh();
    platform::test::Pump();
    MapWindow shown;
    m_view->GetMapWindow(&shown);
    const platform::Image painted = platform::test::CaptureWindow(m_view);

    const std::vector<std::string> sentences = Sentences(testdata_path);
    const auto first = std::find_if(sentences.begin(), sentences.end(),
                                    [](const std::string& s) { return s.rfind("$GPGGA,1", 0) == 0; });
    ASSERT_NE(first, sentences.end());
    ASSERT_GE(first - sentences.begin(), 40);
    for (auto it = sentences.begin(); it != first; ++it) ASSERT_NO_FATAL_FAILURE(Feed(*it));
    const std::string last = (first - 1)->substr(0, (first - 1)->size() - 2);
    platform::test::PumpUntil([&] { return std::string(g_strLastGpsLine).rfind(last, 0) == 0; }, 2000);
    platform::test::Pump(300);
    ASSERT_TRUE(ChooseMenuItem(m_frame, ID_VIEW_SHOWBOAT));
    m_view->SetFocus();
    platform::test::KeyPress(VK_F5);
    EXPECT_EQ(m_view->m_ShipTracker.m_nShipDrawn, 0);
    MapWindow after;
    m_view->GetMapWindow(&after);
    EXPECT_EQ(std::memcmp(&after, &shown, sizeof after), 0) << "the chart moved to the grid origin";
    EXPECT_EQ(platform::test::CaptureWindow(m_view).CountDifferences(painted), 0) << "a ship drawn at the grid origin";

    // From the first fix on the ship is drawn at its grid position, in view (the chart moved to
    // it is painted anew, the ship drawn again at the next sentence).
    auto it = first;
    for (int positions = 0; positions < 2 && it != sentences.end(); ++it) {
        ASSERT_NO_FATAL_FAILURE(Feed(*it));
        if (it->rfind("$GPGGA,1", 0) == 0) ++positions;
    }
    platform::test::Pump(100);
    EXPECT_GT(m_view->m_ShipTracker.m_nShipDrawn, 0);
    EXPECT_GT(std::hypot(g_dPosX, g_dPosY), 1000.0);
    const CPoint ship = m_view->WorldToScreen(g_dPosX, g_dPosY);
    CRect client;
    m_view->GetClientRect(&client);
    ASSERT_TRUE(client.PtInRect(ship));
    const platform::Image drawn = platform::test::CaptureWindow(m_view);
    m_view->OnViewRefresh();
    platform::test::Pump();
    const platform::Image clean = platform::test::CaptureWindow(m_view);
    int near = 0;
    for (int y = ship.y - 30; y <= ship.y + 30; ++y)
        for (int x = ship.x - 30; x <= ship.x + 30; ++x)
            if (client.PtInRect(CPoint(x, y)) && drawn.Pixel(x, y) != clean.Pixel(x, y)) ++near;
    EXPECT_GT(near, 10) << "the ship around the fix";

    // F5, as its menu item "Show boat (F5)", brings the ship back into the middle of the chart.
    m_view->GetMapWindow(&mw);
    mw.dMinX -= 5000;
    mw.dMaxX -= 5000;
    m_view->ApplyMapWindow(mw);
    m_view->OnViewRefresh();
    ASSERT_FALSE(client.PtInRect(m_view->WorldToScreen(g_dPosX, g_dPosY)));
    m_view->SetFocus();
    platform::test::KeyPress(VK_F5);
    const CPoint back = m_view->WorldToScreen(g_dPosX, g_dPosY);
    EXPECT_NEAR(back.x, client.CenterPoint().x, 2);
    EXPECT_NEAR(back.y, client.CenterPoint().y, 2);
}

TEST_F(LiveChartTest, TheOffLineDistanceIsZeroUntilALineIsPickedOnTheChart) {
    REQUIRE_TESTDATA("gnss/hemi.log");
    NewProject(m_zone);
    CBrelmontDoc* doc = m_view->GetDocument();
    ASSERT_TRUE(ChooseMenuItem(m_frame, kIdModeMeasure));
    const std::vector<std::string> sentences = Sentences(testdata_path);
    auto next = std::find_if(sentences.begin(), sentences.end(),
                             [](const std::string& s) { return s.rfind("$GPGGA,1", 0) == 0; });
    ASSERT_NE(next, sentences.end());
    // Up to the third position.
    for (int positions = 0; positions < 3 && next != sentences.end(); ++next) {
        ASSERT_NO_FATAL_FAILURE(Feed(*next));
        if (next->rfind("$GPGGA,1", 0) != 0) continue;
        ++positions;
        EXPECT_GT(std::hypot(g_dPosX, g_dPosY), 1000.0);
        EXPECT_EQ(g_dOffLine, 0.0) << *next;
    }

    // A planned line 5 m east of the ship, running north, picked with a click on it.
    const double north = g_dPosX, east = g_dPosY + 5.0;
    auto* planned = new CPline;
    planned->m_strName = "P1";
    planned->AddVertex(nullptr, m_view, north - 20.0, east, 0.0);
    planned->AddVertex(nullptr, m_view, north + 20.0, east, 0.0);
    doc->m_arrPline.Add(planned);
    m_view->RefreshView();
    const CPoint on = m_view->WorldToScreen(north + 10.0, east);
    CRect client;
    m_view->GetClientRect(&client);
    ASSERT_TRUE(client.PtInRect(on));
    platform::test::MouseClick(platform::test::ClientPoint(m_view, on.x, on.y));
    ASSERT_TRUE(g_ScanLine.chosen);
    for (bool taken = false; !taken && next != sentences.end(); ++next) {
        ASSERT_NO_FATAL_FAILURE(Feed(*next));
        taken = next->rfind("$GPGGA,1", 0) == 0;
    }
    EXPECT_NEAR(g_dOffLine, PointLineDistance(g_dPosX, g_dPosY, north - 20.0, east, north + 20.0, east), 1e-9);
    EXPECT_NEAR(g_dOffLine, 5.0, 1.0);
}
