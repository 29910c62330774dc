// The projection height of a project survives a restart of the program: typed into Modify
// project, saved, the program ended and started again and the project opened, the calculator's
// grid of a known point is PROJ's on the surface lifted by that height, as it was before.
#include "ProjectGridTestSupport.h"

#include <cstdint>
#include <cstring>

namespace {

using platform::test::DialogDriver;
using grid_test::ProjZone;

constexpr double kMm = 0.001;
constexpr double kA = 6378137.0, kF = 1 / 298.257223563;

class ProjectionHeightTest : public grid_test::ProgramGridTest {
protected:
    // Project > Modify project, the projection page: the height typed / the height shown.
    void TypeHeight(const char* typed) {
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            static_cast<CPropertySheet*>(d.Dialog())->SetActivePage(2);
            d.SetText(CTaskProjPage::IDC_PROJ_HEIGHT, typed);
            d.Ok();
        });
        ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, CBrelmontDoc::CMD_PROJECT_MODIFY));
    }
    CString ShownHeight() {
        CString shown;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            static_cast<CPropertySheet*>(d.Dialog())->SetActivePage(2);
            shown = d.Text(CTaskProjPage::IDC_PROJ_HEIGHT);
            d.Cancel();
        });
        EXPECT_TRUE(platform::test::ChooseMenuItem(m_frame, CBrelmontDoc::CMD_PROJECT_MODIFY));
        return shown;
    }
    // Exit and start again: a new process knows nothing of the project before it is opened.
    void Restart() {
        shell_test::QuitProgram();
        FreshGlobals();
        ASSERT_TRUE(theApp.InitInstance());
        m_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
    }
};

TEST_F(ProjectionHeightTest, TheHeightTypedIsStillInForceAfterARestart) {
    NewUtmProject("Heights");
    TypeHeight("-30");
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, CBrelmontDoc::CMD_PROJECT_SAVE));
    const std::string project(m_frame->GetActiveDocument()->GetPathName());
    ASSERT_TRUE(PathFileExists(project.c_str()));

    // The surface lifted by the height at the origin latitude (0): a + H / sqrt(1 - e²).
    const double e2 = 2 * kF - kF * kF;
    const ProjZone lifted(grid_test::UtmZone117(kA - 30.0 / std::sqrt(1 - e2)));
    const ProjZone plain(grid_test::UtmZone117());
    ASSERT_TRUE(lifted.ok() && plain.ok());
    const double latitude = 44.4, longitude = 118.2;
    double north = 0, east = 0, plainNorth = 0, plainEast = 0;
    lifted.Grid(latitude, longitude, north, east);
    plain.Grid(latitude, longitude, plainNorth, plainEast);
    ASSERT_GT(std::fabs(north - plainNorth), 0.2);

    double n = 0, e = 0, h = 0;
    CalculatorGrid(latitude, longitude, 20, n, e, h);
    EXPECT_NEAR(n, north, kMm);
    EXPECT_NEAR(e, east, kMm);

    Restart();
    platform::test::QueueFileDialogAnswer(project);
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, CBrelmontDoc::CMD_PROJECT_OPEN));
    EXPECT_DOUBLE_EQ(std::atof(ShownHeight()), -30.0);
    CalculatorGrid(latitude, longitude, 20, n, e, h);
    EXPECT_NEAR(n, north, kMm);
    EXPECT_NEAR(e, east, kMm);
    EXPECT_NEAR(h, 20, kMm);
}

// The height takes the place of the file's two reserved integers: the file keeps its length and
// layout (a reader of the layout opens it and writes the pair back), and a height of 0 writes
// the zeros a file from before holds, so that such a file opens with height 0.
TEST_F(ProjectionHeightTest, TheHeightTakesTheReservedPairAndAnOlderFileOpensWithHeightZero) {
    NewUtmProject("Layout");
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, CBrelmontDoc::CMD_PROJECT_SAVE));
    const std::string project(m_frame->GetActiveDocument()->GetPathName());
    const std::string level = testing_support::ReadBytes(project);
    TypeHeight("-30");
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, CBrelmontDoc::CMD_PROJECT_SAVE));
    const std::string lifted = testing_support::ReadBytes(project);
    ASSERT_EQ(lifted.size(), level.size());
    std::vector<size_t> differ;
    for (size_t i = 0; i < level.size(); ++i)
        if (level[i] != lifted[i]) differ.push_back(i);
    // Fields 14 and 15: after five strings, two integers and six strings of the overview.
    size_t at = 0;
    for (int field = 1; field <= 13; ++field) {
        if (field == 6 || field == 7) {
            at += 4;
            continue;
        }
        at += 1 + static_cast<unsigned char>(level.at(at));
    }
    ASSERT_FALSE(differ.empty());
    EXPECT_GE(differ.front(), at);
    EXPECT_LT(differ.back(), at + 8);
    EXPECT_EQ(level.substr(at, 8), std::string(8, '\0'));
    const double height = -30.0;
    EXPECT_EQ(std::memcmp(lifted.data() + at, &height, 8), 0);

    // The file as it was before the height was typed: opened after a restart, height 0.
    testing_support::WriteBytes(project, level);
    Restart();
    platform::test::QueueFileDialogAnswer(project);
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, CBrelmontDoc::CMD_PROJECT_OPEN));
    EXPECT_DOUBLE_EQ(std::atof(ShownHeight()), 0.0);
    EXPECT_EQ(g_ProjectDatum.m_dMapHigh, 0.0);
}

}  // namespace
