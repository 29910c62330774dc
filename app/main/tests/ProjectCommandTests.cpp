// The project commands through their dialogs: New project from the wizard, Save and Open of the
// project file, Open of a damaged file, and the commands that open a dialog or a sheet.
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "PoseParam.h"
#include "ProjectCoordinates.h"
#include "ReviseParams.h"
#include "TaskConvPage.h"
#include "TaskElevPage.h"
#include "TaskNewPage.h"
#include "TaskProjPage.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using platform::test::DialogDriver;

// The commands under test change global program state. The member initialisers save it when the
// fixture is built, before SetUp runs, and TearDown puts it back, so the tests do not depend on
// their order. A test that changes a further global needs a matching pair here.
class ProjectCommandTest : public ::testing::Test {
protected:
    testing_support::TempDir m_dir;
    CDatum m_datum = g_ProjectDatum;
    int m_trans = g_nDatumTransType, m_four = g_bFourParam, m_elev = g_bElevFit;
    FourParam m_fourParam = g_FourParam;
    ElevFit m_elevFit = g_ElevFit;
    ReviseParams m_revise = g_ReviseParams;
    SYSTEM_PARAMETERS m_system = vGetCurSystem();
    CString m_ini = theApp.m_strIniFile;

    void SetUp() override {
        platform::SetProgramDir(m_dir.dir().c_str());
        theApp.m_strIniFile = Ini();
        // WORK starts at 3, so a later value of 0 proves that the new project wrote it.
        testing_support::WriteBytes(std::string(Ini()), "[DevCom Setting]\r\nWORK=3\r\nTAG=1\r\n[Coordinate Lib]\r\nsPath=a.klb\r\n");
    }
    void TearDown() override {
        g_ProjectDatum = m_datum;
        g_nDatumTransType = m_trans;
        g_bFourParam = m_four;
        g_bElevFit = m_elev;
        g_FourParam = m_fourParam;
        g_ElevFit = m_elevFit;
        g_ReviseParams = m_revise;
        // The coordinate system is saved and restored through its access functions, unlike the
        // plain globals above.
        SetSystem(m_system);
        theApp.m_strIniFile = m_ini;
        platform::SetProgramDir(nullptr);
    }
    CString Ini() const { return CString(m_dir.file("Quorvane.ini").c_str()); }

    // New project through the wizard, the project named `name` in the temp folder.
    void NewProject(CBrelmontDoc& doc, const char* name) {
        // The script has to be queued before the command, because OnNewProject does not return
        // until its modal wizard closes. The lambda captures by reference; that works because the
        // script runs inside the call below, while name and the fixture still exist.
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            auto* sheet = static_cast<CPropertySheet*>(d.Dialog());
            d.SetText(CTaskNewPage::IDC_PROJECT_NAME, name);
            d.SetText(CTaskNewPage::IDC_SAVE_PATH, m_dir.dir().c_str());
            d.SetText(CTaskNewPage::IDC_OPERATOR, "Li");
            // A property page's window is created when the page is first activated, so each page
            // is made active before its controls are set. The first page is already active when
            // the wizard opens.
            sheet->SetActivePage(2);
            d.SetText(CTaskProjPage::IDC_PROJ_E0, "500000");
            sheet->SetActivePage(3);
            d.SelectComboIndex(CTaskConvPage::IDC_CONV_TYPE, 2);
            d.SetText(CTaskConvPage::IDC_CONV_K, "2.5");
            sheet->SetActivePage(5);
            d.Click(CTaskElevPage::IDC_ELEV_ON);
            d.SetText(CTaskElevPage::IDC_ELEV_A1, "12");
            d.Ok();
        });
        doc.OnNewProject();
    }
};

TEST_F(ProjectCommandTest, NewProjectTakesTheWizardValuesAndMakesTheFolderOnly) {
    CBrelmontDoc doc;
    // The boxes recorded so far are counted first, and the check below compares with that count
    // instead of assuming zero.
    const size_t boxes = platform::test::MessageBoxes().size();
    NewProject(doc, "Harbour");
    EXPECT_EQ(platform::test::MessageBoxes().size(), boxes);  // not modified: no save prompt
    const CString folder = CString(m_dir.dir().c_str());
    EXPECT_EQ(doc.m_strProjectName, "Harbour");
    EXPECT_EQ(doc.m_strOperator, "Li");
    // "Harbour/" has 8 characters, so this checks both the folder name and the closing slash that
    // the path joins below rely on.
    EXPECT_EQ(doc.m_strProjectDir.Right(8), "Harbour/");
    // The record and auxiliary folders were not entered in the wizard and take the project folder.
    EXPECT_EQ(doc.m_strRecordDir, doc.m_strProjectDir);
    EXPECT_EQ(doc.m_strAuxDir1, doc.m_strProjectDir);
    EXPECT_EQ(doc.m_strProjectDate.GetLength(), 8);
    EXPECT_EQ(doc.m_strFileTitle, "Harbour.svp");
    EXPECT_EQ(doc.GetPathName(), doc.m_strProjectDir + "Harbour.svp");
    EXPECT_EQ(doc.m_crBack, 0xFFFFFFu);
    EXPECT_TRUE(PathFileExists(doc.m_strProjectDir));
    // A new project makes its folder but writes no project file; that happens on the first save.
    EXPECT_FALSE(PathFileExists(doc.GetPathName()));
    EXPECT_DOUBLE_EQ(g_ProjectDatum.m_dE0, 500000.0);
    EXPECT_EQ(g_nDatumTransType, 2);
    // The scale is entered in parts per million: 2.5 in the wizard is stored as 2.5e-6. The
    // tolerance only absorbs rounding in the conversion.
    EXPECT_NEAR(g_ProjectDatum.m_dK, 2.5e-6, 1e-15);
    EXPECT_EQ(g_bElevFit, 1);
    // The same scaling applies to this coefficient: 12 is stored as 12e-6.
    EXPECT_NEAR(g_ElevFit.dA1, 12e-6, 1e-15);
    EXPECT_FALSE(doc.IsModified());
    char value[64] = {};
    GetPrivateProfileString("DevCom Setting", "WORK", "", value, sizeof value, Ini());
    // The 3 written by SetUp has been replaced.
    EXPECT_STREQ(value, "0");
    GetPrivateProfileString("Coordinate Lib", "sPath", "x", value, sizeof value, Ini());
    EXPECT_STREQ(value, "");
}

// Only the name is entered, so the path comes from the wizard's default, below the program folder.
// That folder is the fresh temporary one, where SetUp wrote just the settings file, so the Project
// level does not exist yet and has to be created on the way.
TEST_F(ProjectCommandTest, NewProjectWithTheDefaultPathSavesIntoAFreshProgramFolder) {
    CBrelmontDoc doc;
    platform::test::QueueDialogScript([](DialogDriver& d) {
        d.SetText(CTaskNewPage::IDC_PROJECT_NAME, "Fresh");
        d.Ok();
    });
    doc.OnNewProject();
    const CString expected = CString(m_dir.dir().c_str()) + "Project/Fresh/";
    EXPECT_EQ(doc.m_strProjectDir, expected);
    doc.OnFileSave();
    EXPECT_TRUE(PathFileExists(expected + "Fresh.svp"));
    EXPECT_FALSE(doc.IsModified());
}

// The wizard is confirmed without any change. Values that pass through edit fields as text can
// lose digits, for example 298.257222101 becoming 298.2572, so the comparison is exact and not
// within a tolerance.
TEST_F(ProjectCommandTest, ModifyProjectKeepsTheEllipsoidExactly) {
    CBrelmontDoc doc;
    g_ProjectDatum.m_dA = 6378137.0;
    g_ProjectDatum.m_dF = 298.257222101;
    platform::test::QueueDialogScript([](DialogDriver& d) { d.Ok(); });
    doc.OnModifyProject();
    EXPECT_EQ(g_ProjectDatum.m_dF, 298.257222101);
    EXPECT_EQ(g_ProjectDatum.m_dA, 6378137.0);
}

TEST_F(ProjectCommandTest, CancelledWizardLeavesTheProject) {
    CBrelmontDoc doc;
    doc.m_strProjectName = "Old";
    platform::test::QueueDialogScript([](DialogDriver& d) { d.Cancel(); });
    doc.OnNewProject();
    EXPECT_EQ(doc.m_strProjectName, "Old");
    // This is the grey of a document that has not been through the wizard; a completed wizard
    // would have set 0xFFFFFF, as the first test shows.
    EXPECT_EQ(doc.m_crBack, 0x808080u);
}

TEST_F(ProjectCommandTest, SavedProjectOpensWithItsValuesAndADamagedOneKeepsTheOpenProject) {
    CBrelmontDoc doc;
    NewProject(doc, "Bay");
    auto* line = new CPline();
    line->m_strName = "L1";
    line->m_arrVertex.Add(CFloatPoint(1, 2));
    line->m_arrVertex.Add(CFloatPoint(3, 4));
    doc.m_arrPline.Add(line);
    // This global is part of what the project file stores, so it is set before the save.
    g_ReviseParams.dDelay = 0.4;
    doc.OnFileSave();
    const CString path = doc.GetPathName();
    ASSERT_TRUE(PathFileExists(path));

    // Both globals are cleared after the save. The 0.4 and 500000 expected below can then come
    // only from the file, not from values left in memory.
    g_ReviseParams.dDelay = 0.0;
    g_ProjectDatum.m_dE0 = 0.0;
    CBrelmontDoc other;
    // The answer for the file dialog is queued first because OnOpenProject asks for the path
    // itself.
    platform::test::QueueFileDialogAnswer(std::string(path));
    other.OnOpenProject();
    EXPECT_EQ(other.m_strProjectName, "Bay");
    EXPECT_EQ(other.m_strFileTitle, "Bay.svp");
    EXPECT_EQ(other.m_crBack, 0x808080u);  // the colour is not in the file
    EXPECT_DOUBLE_EQ(g_ReviseParams.dDelay, 0.4);
    EXPECT_DOUBLE_EQ(g_ProjectDatum.m_dE0, 500000.0);
    ASSERT_EQ(other.m_arrPline.GetSize(), 1);
    EXPECT_EQ(other.m_arrPline.GetAt(0)->m_strName, "L1");

    const std::string bytes = testing_support::ReadBytes(std::string(path));
    const std::string damaged = m_dir.file("damaged.svp");
    // Half of a valid file starts correctly and then breaks off, so the failure comes during
    // reading and not from a missing or foreign file.
    testing_support::WriteBytes(damaged, bytes.substr(0, bytes.size() / 2));
    // 0.7 differs from the 0.4 in the file, so a load that stored some values before failing would
    // be noticed at the end of the test.
    g_ReviseParams.dDelay = 0.7;
    const size_t boxes = platform::test::MessageBoxes().size();
    platform::test::QueueFileDialogAnswer(damaged);
    other.OnOpenProject();
    EXPECT_GT(platform::test::MessageBoxes().size(), boxes);  // the library's open message
    EXPECT_EQ(other.m_strProjectName, "Bay");
    // The path must stay with the open project too, or the next save would go to the damaged file.
    EXPECT_EQ(other.GetPathName(), path);
    EXPECT_EQ(other.m_arrPline.GetSize(), 1);
    EXPECT_DOUBLE_EQ(g_ReviseParams.dDelay, 0.7);
}

TEST_F(ProjectCommandTest, DialogCommandsOpenTheirDialog) {
    CBrelmontDoc doc;
    const UINT ids[] = {
        CBrelmontDoc::CMD_PROJECT_MODIFY,     CBrelmontDoc::CMD_REUSE_TEMPLATE,    CBrelmontDoc::CMD_RECORD_SETTINGS,
        CBrelmontDoc::CMD_LINES_MANAGER,      CBrelmontDoc::CMD_IMAGE_INTERACTION, CBrelmontDoc::CMD_TOOL_COORDINATES,
        CBrelmontDoc::CMD_TOOL_FORWARD,       CBrelmontDoc::CMD_TOOL_INVERSE,      CBrelmontDoc::CMD_TOOL_PROJECTION,
        CBrelmontDoc::CMD_EDIT_POSITION_FILE, CBrelmontDoc::CMD_EDIT_DEPTH_FILE,   CBrelmontDoc::CMD_SHIFT_POSITION_FILE,
        CBrelmontDoc::CMD_SHIFT_DEPTH_FILE,   CBrelmontDoc::CMD_SHIFT_SAMPLE_FILE, CBrelmontDoc::CMD_DEPTH_SAMPLE,
        CBrelmontDoc::CMD_DEPTH_SCATTER,      CBrelmontDoc::CMD_SOUNDER_DEVIATION, CBrelmontDoc::CMD_DYNAMIC_WATERLINE,
        CBrelmontDoc::CMD_EDIT_TIDE,          CBrelmontDoc::CMD_TIDE_CORRECTION,   CBrelmontDoc::CMD_DEPTH_CONVERSION,
        CBrelmontDoc::CMD_SECTION_DATA,       CBrelmontDoc::CMD_CROSS_SECTION,     CBrelmontDoc::CMD_STORAGE_CAPACITY,
        CBrelmontDoc::CMD_COMMON_CONVERSION,  CBrelmontDoc::CMD_CUSTOM_CONVERSION, CBrelmontDoc::CMD_ANTENNA_CORRECTION,
        CBrelmontDoc::CMD_FIXED_CORRECTION,   CBrelmontDoc::CMD_DELAY_CORRECTION,  CBrelmontDoc::CMD_YAW_SETTINGS,
        CBrelmontDoc::CMD_SITE_CALIBRATION,   CBrelmontDoc::CMD_RESET_GRID,        CBrelmontDoc::CMD_CUSTOM_VIEW,
    };
    // The values are nonzero and different from each other, so a dialog that stored defaults or
    // mixed up fields on Cancel would show in the comparison after the loop.
    g_ReviseParams.dAntennaDx = 1.25;
    g_ReviseParams.dFixedDy = -3.5;
    g_ReviseParams.dDelay = 0.4;
    const ReviseParams revise = g_ReviseParams;
    for (UINT id : ids) {
        // Adds the command id to a failure message, since all commands share the same checks.
        SCOPED_TRACE(id);
        const size_t before = platform::test::ModalDialogs().size();
        platform::test::QueueDialogScript([](DialogDriver& d) { d.Cancel(); });
        // With a null handler info the command is carried out and not just looked up. TRUE means
        // that a handler was found.
        EXPECT_TRUE(doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr));
        // The list of modal dialogs must grow by exactly one, so a command that opens none or a
        // second one fails.
        EXPECT_EQ(platform::test::ModalDialogs().size(), before + 1);
    }
    // Cancel in the correction dialogs stores nothing.
    EXPECT_EQ(memcmp(&revise, &g_ReviseParams, sizeof revise), 0);
    // Opening and cancelling all these dialogs in one document must not leave it marked as
    // changed.
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
