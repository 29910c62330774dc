// A document program: new, save and open through the archive, view updates with hints, the
// recent-file list, dropped files and the shell command line.
#include "FrameTestApp.h"

#include "Archive.h"

#include <gtest/gtest.h>

namespace frame_test {
namespace {

using platform::test::MessageBoxes;
using platform::test::QueueFileDialogAnswer;
using platform::test::QueueFileDialogCancel;
using platform::test::QueueMessageBoxAnswer;

CString Title(CWnd* w) {
    CString t;
    w->GetWindowText(t);
    return t;
}

// The file an archive makes of a name and a number.
std::string ArchiveBytes(const char* name, int value) {
    testing_support::TempDir dir;
    std::string path = dir.file("ref.bin");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        ar << CString(name) << value;
    }
    return testing_support::ReadBytes(path);
}

TEST_F(FrameTest, NewSaveAndOpenRoundTripADocumentThroughTheArchive) {
    // File New made one document, frame and view, joined and titled by the template.
    EXPECT_EQ(View()->initialUpdates, 1);
    EXPECT_EQ(Frame()->GetActiveDocument(), Doc());
    EXPECT_EQ(Title(Frame()), "无标题 - Tester");

    std::string path = m_dir.file("survey.tst");
    Doc()->m_name = "测线一";
    Doc()->m_value = 42;
    Doc()->SetModifiedFlag();
    // Save without a path asks for one.
    QueueFileDialogAnswer(path);
    Command(ID_FILE_SAVE);
    ASSERT_EQ(platform::test::CommonDialogs().size(), 1u);
    EXPECT_EQ(platform::test::CommonDialogs()[0].kind, platform::test::CommonDialogKind::FileSave);
    EXPECT_EQ(testing_support::ReadBytes(path), ArchiveBytes("测线一", 42));
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Doc()->GetPathName(), CString(path.c_str()));
    EXPECT_EQ(Title(Frame()), "survey.tst - Tester");

    // A modified document asks before another is opened; No drops the changes.
    std::string other = m_dir.file("other.tst");
    testing_support::WriteBytes(other, ArchiveBytes("测线二", 7));
    Doc()->m_name = "changed";
    Doc()->SetModifiedFlag();
    QueueMessageBoxAnswer(IDNO);
    QueueFileDialogAnswer(other);
    Command(ID_FILE_OPEN);
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, "是否保存对 survey.tst 的更改?");
    EXPECT_EQ(Doc()->m_name, "测线二");
    EXPECT_EQ(Doc()->m_value, 7);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(View()->initialUpdates, 2);
    // Back to the saved file: what was saved is read.
    EXPECT_EQ(m_app->OpenDocumentFile(path.c_str()), Doc());
    EXPECT_EQ(Doc()->m_name, "测线一");
    EXPECT_EQ(Doc()->m_value, 42);
    EXPECT_EQ(Title(Frame()), "survey.tst - Tester");

    // New empties the same document and frame again.
    CTestDoc* doc = Doc();
    Command(ID_FILE_NEW);
    EXPECT_EQ(Doc(), doc);
    EXPECT_TRUE(Doc()->m_name.IsEmpty());
    EXPECT_TRUE(Doc()->GetPathName().IsEmpty());
    EXPECT_EQ(Title(Frame()), "无标题 - Tester");
}

TEST_F(FrameTest, CancelledPromptsKeepTheDocument) {
    Doc()->m_name = "kept";
    Doc()->SetModifiedFlag();
    QueueMessageBoxAnswer(IDCANCEL);
    Command(ID_FILE_NEW);
    EXPECT_EQ(Doc()->m_name, "kept");
    EXPECT_TRUE(Doc()->IsModified());
    // Yes with a cancelled Save As keeps it too.
    QueueMessageBoxAnswer(IDYES);
    QueueFileDialogCancel();
    Command(ID_FILE_NEW);
    EXPECT_EQ(Doc()->m_name, "kept");
}

TEST_F(FrameTest, AFailedSaveLeavesTheFileAsItWasAndSaysSo) {
    std::string path = m_dir.file("old.tst");
    testing_support::WriteBytes(path, ArchiveBytes("old", 1));
    Doc()->m_name = "new";
    Doc()->m_failWhileStoring = true;
    EXPECT_FALSE(Doc()->OnSaveDocument(path.c_str()));
    EXPECT_EQ(testing_support::ReadBytes(path), ArchiveBytes("old", 1));
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, "保存文档失败。");
    // No temporary is left beside it.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(m_dir.path())) (void)e, ++files;
    EXPECT_EQ(files, 1);
    // A folder is not a file to save to.
    Doc()->m_failWhileStoring = false;
    EXPECT_FALSE(Doc()->OnSaveDocument(m_dir.path().c_str()));
    EXPECT_EQ(MessageBoxes().size(), 2u);
}

TEST_F(FrameTest, OpeningAFileThatIsNotADocumentFailsWithTheFormatMessage) {
    std::string bad = m_dir.file("bad.tst");
    testing_support::WriteBytes(bad, std::string("\x05" "ab", 3));  // a name longer than the file
    std::string missing = m_dir.file("missing.tst");
    Doc()->m_name = "before";
    EXPECT_EQ(m_app->OpenDocumentFile(bad.c_str()), nullptr);
    EXPECT_EQ(m_app->OpenDocumentFile(missing.c_str()), nullptr);
    ASSERT_EQ(MessageBoxes().size(), 2u);
    EXPECT_EQ(MessageBoxes()[0].text, "意外的文件格式。");
    EXPECT_NE(MessageBoxes()[1].text.Find("找不到此文件"), -1);
    // The failed read left a fresh untitled document, not half a file's contents.
    EXPECT_TRUE(Doc()->GetPathName().IsEmpty());
    EXPECT_TRUE(Doc()->m_name.IsEmpty());
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Title(Frame()), "无标题 - Tester");
}

TEST_F(FrameTest, UpdateAllViewsGivesTheHintToEveryViewButTheSender) {
    CObArray marker;
    size_t before = View()->hints.size();
    Doc()->UpdateAllViews(nullptr, 2, &marker);
    ASSERT_EQ(View()->hints.size(), before + 1);
    EXPECT_EQ(View()->hints.back(), 2);
    EXPECT_EQ(View()->hintObjects.back(), &marker);
    Doc()->UpdateAllViews(View(), 3, nullptr);
    EXPECT_EQ(View()->hints.size(), before + 1);
    POSITION pos = Doc()->GetFirstViewPosition();
    EXPECT_EQ(Doc()->GetNextView(pos), View());
    EXPECT_EQ(pos, nullptr);
}

TEST_F(FrameTest, RecentFilesKeepFourMostRecentFirstInTheSettings) {
    m_app->SetRegistryKey("Suite Tests");
    m_app->LoadStdProfileSettings(4);
    for (const char* name : {"a.tst", "b.tst", "c.tst", "d.tst", "e.tst", "C.TST"})
        m_app->AddToRecentFileList(m_dir.file(name).c_str());
    CRecentFileList& list = *m_app->m_pRecentFileList;
    ASSERT_EQ(list.GetSize(), 4);
    // The same file in other letters moves up instead of repeating.
    EXPECT_EQ(list[0], CString(m_dir.file("C.TST").c_str()));
    EXPECT_EQ(list[1], CString(m_dir.file("e.tst").c_str()));
    EXPECT_EQ(list[2], CString(m_dir.file("d.tst").c_str()));
    EXPECT_EQ(list[3], CString(m_dir.file("b.tst").c_str()));
    m_app->SaveStdProfileSettings();
    EXPECT_EQ(m_app->GetProfileString("Recent File List", "File2"), CString(m_dir.file("e.tst").c_str()));

    // Read back by the next start, and shown in the File menu in place of its placeholder.
    m_app->LoadStdProfileSettings(4);
    EXPECT_EQ((*m_app->m_pRecentFileList)[3], CString(m_dir.file("b.tst").c_str()));
    auto items = platform::test::OpenMenuBarPopup(Frame(), 0);
    std::vector<CString> recent;
    for (const auto& item : items)
        if (item.id >= ID_FILE_MRU_FILE1 && item.id <= ID_FILE_MRU_FILE4) recent.push_back(item.text);
    ASSERT_EQ(recent.size(), 4u);
    EXPECT_EQ(recent[0], CString("&1 ") + m_dir.file("C.TST").c_str());

    // Choosing an entry opens it; one that cannot be opened leaves the list.
    std::string real = m_dir.file("real.tst");
    Doc()->m_name = "real";
    ASSERT_TRUE(Doc()->OnSaveDocument(real.c_str()));
    m_app->AddToRecentFileList(real.c_str());
    EXPECT_TRUE(platform::test::ChooseMenuItem(Frame(), ID_FILE_MRU_FILE1));
    EXPECT_EQ(Doc()->GetPathName(), CString(real.c_str()));
    EXPECT_TRUE(platform::test::ChooseMenuItem(Frame(), ID_FILE_MRU_FILE2));  // C.TST does not exist
    EXPECT_EQ((*m_app->m_pRecentFileList)[1], CString(m_dir.file("e.tst").c_str()));
}

TEST_F(FrameTest, AFileDroppedOnTheFrameOpens) {
    std::string path = m_dir.file("dropped.tst");
    testing_support::WriteBytes(path, ArchiveBytes("投放", 7));
    // Without DragAcceptFiles the frame takes nothing.
    platform::test::DropFiles(Frame(), {path});
    EXPECT_TRUE(Doc()->opened.empty());
    Frame()->DragAcceptFiles(TRUE);
    platform::test::DropFiles(View(), {path}, POINT{5, 5});
    ASSERT_EQ(Doc()->opened.size(), 1u);
    EXPECT_EQ(Doc()->opened[0], path);
    EXPECT_EQ(Doc()->m_name, "投放");
    EXPECT_EQ(Doc()->m_value, 7);
}

TEST_F(FrameTest, TheShellCommandLineOpensTheFileItNames) {
    std::string path = m_dir.file("shell.tst");
    testing_support::WriteBytes(path, ArchiveBytes("shell", 3));
    CCommandLineInfo info;
    info.ParseParam(path.c_str(), FALSE, TRUE);
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_TRUE(m_app->ProcessShellCommand(info));
    EXPECT_EQ(Doc()->m_name, "shell");

    CCommandLineInfo none;
    EXPECT_EQ(none.m_nShellCommand, CCommandLineInfo::FileNew);
    CCommandLineInfo printTo;
    printTo.ParseParam("pt", TRUE, FALSE);
    printTo.ParseParam(path.c_str(), FALSE, FALSE);
    printTo.ParseParam("file:/tmp/x.pdf", FALSE, TRUE);
    EXPECT_EQ(printTo.m_nShellCommand, CCommandLineInfo::FilePrintTo);
    EXPECT_EQ(printTo.m_strPrinterName, "file:/tmp/x.pdf");
}

// An application whose start only reads the program's arguments.
class CArgsApp : public CWinApp {
public:
    CArgsApp() : CWinApp("Args") {}
    CCommandLineInfo info;
    BOOL InitInstance() override {
        ParseCommandLine(info);
        return FALSE;
    }
};

TEST(ShellCommandLine, TheProgramsArgumentsBecomeTheShellCommand) {
    platform::EnsureUiRuntime();
    struct Case {
        std::vector<std::string> args;
        int command;
        const char* file;
        const char* printer;
    } cases[] = {
        {{}, CCommandLineInfo::FileNew, "", ""},
        // A path that starts with a slash is a file, not a switch.
        {{"/data/survey one.svp"}, CCommandLineInfo::FileOpen, "/data/survey one.svp", ""},
        {{"/p", "/data/a.svp"}, CCommandLineInfo::FilePrint, "/data/a.svp", ""},
        {{"-pt", "a.svp", "file:/tmp/x.pdf"}, CCommandLineInfo::FilePrintTo, "a.svp", "file:/tmp/x.pdf"},
        {{"/Unregister"}, CCommandLineInfo::AppUnregister, "", ""},
    };
    for (const Case& c : cases) {
        CArgsApp app;
        std::vector<std::string> words{"Brelmont"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        AfxWinMain(static_cast<int>(words.size()), argv.data());
        EXPECT_EQ(app.info.m_nShellCommand, c.command) << words.size();
        EXPECT_EQ(app.info.m_strFileName, c.file);
        EXPECT_EQ(app.info.m_strPrinterName, c.printer);
    }
}

TEST_F(FrameTest, TheMainWindowShowsMaximisedWithItsMenuAboveTheView) {
    Frame()->ShowWindow(SW_SHOWMAXIMIZED);
    Frame()->SetWindowText("Altmere");
    platform::test::Pump();
    EXPECT_TRUE(Frame()->IsZoomed());
    EXPECT_EQ(Title(Frame()), "Altmere");
    CRect window, client;
    Frame()->GetWindowRect(&window);
    Frame()->GetClientRect(&client);
    // The menu bar takes room above the client area.
    EXPECT_GT(window.Height(), client.Height());
    ASSERT_NE(Frame()->GetMenu(), nullptr);
    EXPECT_EQ(Frame()->GetMenu()->GetMenuItemCount(), 3u);
}

}  // namespace
}  // namespace frame_test
