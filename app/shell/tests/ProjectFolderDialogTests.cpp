// Where the file dialogs of a project's work start: in the open project's folder, where its
// records are, so that what the user saves without looking lands beside them. Each dialog is
// opened as the user opens it: the command from its menu, the browse button in the dialog.
#include "ProgramSandbox.h"

#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "MainFrm.h"
#include "TaskNewPage.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::test::ChooseMenuItem;
using platform::test::CommonDialogKind;
using platform::test::DialogDriver;
using platform::test::QueueDialogScript;

const char kRecord[] =
    "N1D03-15-2021T08:30:00B10892050L43260520S12.340E0H1.200\r\n"
    "N2D03-15-2021T08:30:01B10892061L43260533S12.410E0H1.200\r\n";

class ProjectFolderTest : public ::testing::Test {
protected:
    testing_support::TempDir m_dir;
    std::string m_program;
    std::string m_project;  // the project's folder, with its separator
    CMainFrame* m_frame = nullptr;
    CBrelmontDoc* m_doc = nullptr;

    void SetUp() override {
        m_program = shell_test::EnterProgramSandbox(m_dir);
        m_frame = shell_test::StartProgram(m_program, shell_test::kQuietStart);
        ASSERT_NE(m_frame, nullptr);
        auto* view = dynamic_cast<CBrelmontView*>(m_frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        m_doc = view->GetDocument();
        ASSERT_TRUE(shell_test::NewProject(m_frame, m_dir.dir()));
        m_project = m_dir.dir() + "Harbour/";
        platform::test::Reset();
    }

    void TearDown() override { shell_test::LeaveProgramSandbox(); }

    // The command as a menu click delivers it; a command on no menu as its message.
    void Command(UINT id) {
        if (!ChooseMenuItem(m_frame, id)) m_frame->SendMessage(WM_COMMAND, id, 0);
    }
};

}  // namespace

// Saving from the New-project question on a project never saved: the name typed into the save
// dialog as it is offered lands in the project's folder, not the program folder.
TEST_F(ProjectFolderTest, SaveFromTheNewProjectQuestionStoresTheProjectInItsOwnFolder) {
    m_doc->SetModifiedFlag(TRUE);
    platform::test::QueueMessageBoxAnswer(IDYES);
    platform::test::QueueFileDialogTyping("Harbour.svp");
    QueueDialogScript([](DialogDriver& d) { d.Cancel(); });  // the new project's wizard
    ASSERT_TRUE(ChooseMenuItem(m_frame, CBrelmontDoc::CMD_PROJECT_NEW));
    ASSERT_EQ(platform::test::CommonDialogs().size(), 1u);
    EXPECT_EQ(platform::test::CommonDialogs()[0].initialDir, m_project.c_str());
    EXPECT_TRUE(PathFileExists((m_project + "Harbour.svp").c_str()));
    EXPECT_FALSE(PathFileExists((m_program + "Harbour.svp").c_str()));
}

// A scatter file of the project's record, its name typed as the dialog offers it, is written
// beside the record.
TEST_F(ProjectFolderTest, ScatterFileOfARecordingLandsBesideTheRecord) {
    const std::string record = m_project + "L1-2021-03-15-08-30-00.dep";
    testing_support::WriteBytes(record, kRecord);
    QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(record);
        d.Click(IDC_XYZ_CHOOSE_INPUT);
        platform::test::QueueFileDialogTyping("L1.xyz");
        d.Click(IDC_XYZ_CHOOSE_OUTPUT);
        d.Ok();
    });
    Command(ID_DEAL_SPARSE);
    EXPECT_TRUE(PathFileExists((m_project + "L1.xyz").c_str()));
    EXPECT_FALSE(PathFileExists((m_program + "L1.xyz").c_str()));
}

// Every file dialog and folder browser of the project's work starts in the project's folder.
TEST_F(ProjectFolderTest, EveryFileAndFolderDialogOfTheProjectsWorkStartsInTheProjectFolder) {
    using Work = std::function<void(DialogDriver&)>;
    auto clicks = [](std::vector<int> buttons) {
        return Work([buttons](DialogDriver& d) {
            for (int id : buttons) d.Click(id);
        });
    };
    auto commands = [](std::vector<UINT> ids) {
        return Work([ids](DialogDriver& d) {
            for (UINT id : ids) d.Dialog()->SendMessage(WM_COMMAND, id, 0);
        });
    };
    auto onPage = [](int page, std::vector<int> buttons) {
        return Work([page, buttons](DialogDriver& d) {
            auto* sheet = static_cast<CPropertySheet*>(d.Dialog());
            sheet->SetActivePage(page);
            DialogDriver p(sheet->GetActivePage());
            for (int id : buttons) p.Click(id);
        });
    };
    const struct {
        const char* name;
        UINT command;
        int fileDialogs;  // 0: the command opens the file dialog itself
        Work work;
    } cases[] = {
        {"open project", CBrelmontDoc::CMD_PROJECT_OPEN, 0, nullptr},
        {"sampling", ID_DEAL_SAMPLE, 1, clicks({IDC_SAMP_OPEN})},
        {"scatter", ID_DEAL_SPARSE, 2, clicks({IDC_XYZ_CHOOSE_INPUT, IDC_XYZ_CHOOSE_OUTPUT})},
        {"conversion", ID_DEAL_FILE_CONVERT, 1, clicks({IDC_TDEP_ADD})},
        {"common conversion", CBrelmontDoc::CMD_COMMON_CONVERSION, 2, clicks({IDC_PLUS_BROWSEIN, IDC_PLUS_BROWSEOUT})},
        {"special conversion", CBrelmontDoc::CMD_CUSTOM_CONVERSION, 2, clicks({IDC_SPE_BROWSEIN, IDC_SPE_BROWSEOUT})},
        {"sections", ID_DEAL_SECTION, 3, clicks({IDC_SEC_OPEN_SCATTER, IDC_SEC_OPEN_LINES, IDC_SEC_SAVE_PATH})},
        {"section data", ID_DEAL_SECTION_DATA, 1, commands({ID_SDB_OPEN})},
        {"storage capacity", ID_DEAL_CUBAGE, 1, clicks({IDC_CUB_CHOOSE})},
        {"positioning file", ID_DEAL_EDIT_POS, 1, commands({ID_DEALEDIT_OPEN})},
        {"depth file", ID_DEAL_EDIT_DEPTH, 1, commands({ID_DEALEDIT_OPEN})},
        {"print", ID_DEAL_PRINT_POS, 1, clicks({IDC_PRINT_BROWSE})},
        {"tide table", ID_DEAL_TIDE_EDIT, 1, commands({ID_DEALTIDE_OPEN})},
        {"tide correction", ID_DEAL_TIDE_ADJUST, 2, clicks({IDC_TIDEPROC_BROWSE, IDC_TIDEPROC_CHOOSESTATIONS})},
        {"position shift", ID_DEAL_REVISE_POS, 1, onPage(0, {IDC_REVI_BROWSE})},
        {"sounder deviation", ID_DEAL_SOUNDER_ADJUST, 1, onPage(1, {IDC_OPT_ADOPT, IDC_OPT_CHOOSE})},
        {"drawing exchange", ID_IMAGE_INTERACT, 1, clicks({IDC_DRAWTRANS_BROWSE})},
        {"image import", ID_IMAGE_IMPORT, 1, clicks({IDC_DRAWIMP_OPEN})},
        {"water depth labels", ID_DRAW_DEPTHFILE, 1, clicks({IDC_NAVDEP_BROWSE})},
        {"background map", ID_SET_OTHER, 1, onPage(2, {IDC_GLOBAL_BROWSE})},
        {"conversion output folder", ID_DEAL_FILE_CONVERT, 1, clicks({IDC_TDEP_CHOOSE_FOLDER})},
        {"tide output folder", ID_DEAL_TIDE_ADJUST, 1, clicks({IDC_TIDEPROC_BROWSEFOLDER})},
        {"deviation output folder", ID_DEAL_SOUNDER_ADJUST, 1, onPage(1, {IDC_OPT_ADOPT, IDC_OPT_BROWSEFOLDER})},
    };
    for (const auto& c : cases) {
        platform::test::Reset();
        for (int i = 0; i < std::max(c.fileDialogs, 1); ++i) platform::test::QueueFileDialogCancel();
        if (c.work)
            QueueDialogScript([&](DialogDriver& d) {
                c.work(d);
                d.Cancel();
            });
        Command(c.command);
        const auto& dialogs = platform::test::CommonDialogs();
        ASSERT_EQ(static_cast<int>(dialogs.size()), std::max(c.fileDialogs, 1)) << c.name;
        for (const auto& dialog : dialogs) {
            EXPECT_TRUE(dialog.kind == CommonDialogKind::FileOpen || dialog.kind == CommonDialogKind::FileSave ||
                        dialog.kind == CommonDialogKind::Folder)
                << c.name;
            EXPECT_EQ(dialog.initialDir, m_project.c_str()) << c.name;
        }
    }
}
