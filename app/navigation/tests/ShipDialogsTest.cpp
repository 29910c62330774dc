// The boat choice, heading settings and boat editor dialogs driven through their windows, with
// ship files in a temporary program folder.
#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "DiyShipDlg.h"
#include "Files.h"
#include "RealTimeState.h"
#include "SelShipDlg.h"
#include "ShipCourseDlg.h"
#include "resource.h"

#include "PlatformUi.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "UiRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::test::DialogDriver;
using platform::test::MessageBoxes;
using platform::test::QueueDialogScript;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Three points, two segments and two circles in exactly the layout a save writes (CRLF, three
// decimals), so a test can compare the saved file byte for byte. The segments start at 1 and at 3,
// which makes a changed order visible in the list. Both circles have x 0, so only their y and
// radius tell them apart.
const char* const kHullFile =
    "version:1\r\npline:3\r\n0.000,30.000\r\n-10.000,-30.000\r\n10.000,-30.000\r\n"
    "line:1.000,1.000,2.000,2.000\r\nline:3.000,3.000,4.000,4.000\r\n"
    "circle:0.000,0.000,5.000\r\ncircle:0.000,10.000,2.000\r\n";

// Gives each test its own program folder, with an empty ini file and an empty "Boat" folder. The
// program folder, ini path, language and current directory belong to the whole process, so SetUp
// replaces or records them and TearDown puts them back for the next test.
class ShipDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        char cwd[4096] = {};
        GetCurrentDirectory(sizeof cwd, cwd);
        savedCwd = cwd;
        savedIni = theApp.m_strIniFile;
        savedLanguage = theApp.m_nLanguage;
        // Language 0 gives the Chinese texts the tests compare with; the resource library test
        // switches to 1 for the English ones.
        theApp.m_nLanguage = 0;
        platform::SetProgramDir(dir.dir().c_str());
        theApp.m_strIniFile = dir.file("Quorvane.ini").c_str();
        // The ini file has to exist, even if empty: the boat choice dialog does not create a
        // missing one, and Ini() would then find no "DShip" key.
        WriteBytes(dir.file("Quorvane.ini"), "");
        CreateDirectory(dir.file("Boat").c_str(), nullptr);
        // Set after SetProgramDir, so that it names the temporary folder. Paths returned by the
        // boat choice are compared with this spelling, labels and window titles with the one in
        // "shown".
        folder = GetProgramDir() + "Boat/";
        shown = platform::NativePath(folder).c_str();
    }
    void TearDown() override {
        // Messages still waiting are handled first, so the count that follows is taken from a
        // settled state. A script that ends without closing its dialog fails the test here.
        platform::test::Pump();
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
        SetCurrentDirectory(savedCwd.c_str());
        platform::SetProgramDir(nullptr);
        theApp.m_strIniFile = savedIni;
        theApp.m_nLanguage = savedLanguage;
    }
    CString Ini(const char* key) {
        char buffer[256] = {};
        GetPrivateProfileString("Ship Setting", key, "<none>", buffer, sizeof buffer, theApp.m_strIniFile);
        return buffer;
    }
    static CString Title(DialogDriver& d) {
        CString title;
        d.Dialog()->GetWindowText(title);
        return title;
    }
    // Sends the command as a menu choice would, with notification code 0 and no control handle,
    // for ids the tests do not press as dialog buttons. SendMessage returns after the handler has
    // run; Pump then deals with what the handler left in the queue.
    static void Command(DialogDriver& d, UINT id) {
        d.Dialog()->SendMessage(WM_COMMAND, id, 0);
        platform::test::Pump();
    }

    TempDir dir;
    CString folder;
    CString shown;  // the folder as the dialogs show it: one kind of separator
    std::string savedCwd;
    CString savedIni;
    int savedLanguage = 0;
};

// ------------------------------------------------------------------ boat choice

TEST_F(ShipDialogTest, BoatChoiceListsShipFilesPreviewsTheSelectionAndRefusesOkWithoutOne) {
    // Written in the opposite order to the expected list, beside a text file and a folder whose
    // name ends in ".shp". Only real ship files may be listed, sorted by name and without their
    // extension.
    WriteBytes(dir.file("Boat/beta.shp"), kHullFile);
    WriteBytes(dir.file("Boat/alpha.shp"), "version:1\ncircle:0,0,4\n");
    WriteBytes(dir.file("Boat/notes.txt"), "x");
    CreateDirectory(dir.file("Boat/folder.shp").c_str(), nullptr);

    CSelShipDlg dlg;
    // The script is queued before DoModal because DoModal does not return until the dialog closes.
    // Capturing by reference works since the script runs inside that call, while the locals are
    // still alive.
    QueueDialogScript([&](DialogDriver& d) {
        platform::test::Pump();
        EXPECT_EQ(d.ListItems(IDC_SHIP_LIST), (std::vector<CString>{"alpha", "beta"}));
        EXPECT_EQ(d.Text(IDC_SHIP_LABEL), "选择船形:" + shown + "300.shp");
        // No "300.shp": the preview stays empty.
        EXPECT_EQ(platform::test::CaptureWindow(d.Item(IDC_SHIP_PREVIEW)).CountColor(kRed), 0);

        d.Ok();  // no selection, no default: refused
        // A failing ASSERT here leaves only the script, not the test, so the closing d.Ok()
        // further down would not be reached. It also guards the [0] access that follows.
        ASSERT_EQ(MessageBoxes().size(), 1u);
        EXPECT_EQ(MessageBoxes()[0].text, "请选择适合船形！");

        d.SelectListIndex(IDC_SHIP_LIST, 1);
        platform::test::Pump();
        EXPECT_EQ(d.Text(IDC_SHIP_LABEL), "选择船形:" + shown + "beta.shp");
        // A lower bound is enough to tell a drawn hull from the empty preview, and it does not
        // depend on the exact size of the preview control.
        EXPECT_GT(platform::test::CaptureWindow(d.Item(IDC_SHIP_PREVIEW)).CountColor(kRed), 20);
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strPath, folder + "beta.shp");
    EXPECT_EQ(dlg.m_bUseDefault, 0);
    EXPECT_EQ(Ini("DShip"), "0");
}

TEST_F(ShipDialogTest, BoatChoiceWithDefaultHullNeedsNoSelectionAndWritesOnlyAnExistingIni) {
    CSelShipDlg dlg;
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_TRUE(d.ListItems(IDC_SHIP_LIST).empty());
        // With the default hull ticked, OK needs no row in the list. The path becomes "300.shp" in
        // the boat folder although no such file exists there, so OK does not test for the file.
        d.Click(IDC_SHIP_DEFAULT);
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(dlg.m_bUseDefault, 1);
    EXPECT_EQ(dlg.m_strPath, folder + "300.shp");
    EXPECT_EQ(Ini("DShip"), "1");

    // With the ini file gone, the second dialog must still accept OK but must not bring the file
    // back. Presetting m_bUseDefault also shows that the member reaches the check box when the
    // dialog opens.
    DeleteFile(theApp.m_strIniFile);
    CSelShipDlg again;
    again.m_bUseDefault = 1;
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_TRUE(d.IsChecked(IDC_SHIP_DEFAULT));
        d.Ok();
    });
    ASSERT_EQ(again.DoModal(), IDOK);
    EXPECT_FALSE(PathFileExists(theApp.m_strIniFile));
}

TEST_F(ShipDialogTest, BoatChoiceEditOpensTheEditorOnTheSelectedFile) {
    WriteBytes(dir.file("Boat/beta.shp"), kHullFile);
    CSelShipDlg dlg;
    QueueDialogScript([&](DialogDriver& d) {
        d.SelectListIndex(IDC_SHIP_LIST, 0);
        // The editor's script has to be queued before the Edit click, because that click opens the
        // editor as a modal dialog and returns only once the editor has closed. The outer script
        // then goes on to cancel the boat choice.
        QueueDialogScript([&](DialogDriver& editor) {
            EXPECT_EQ(Title(editor), "自定义船形 ::文件" + shown + "beta.shp");
            EXPECT_EQ(editor.ListItems(IDC_DIY_POINTS).size(), 3u);
            editor.Cancel();
        });
        d.Click(IDC_SHIP_EDIT);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// ------------------------------------------------------------------ heading settings

TEST_F(ShipDialogTest, HeadingSettingsShowManualFieldsInManualModeAndRefuseOutOfRangeHeadings) {
    CShipCourseDlg dlg;
    // Starts in a mode other than manual, which is 3, so the angle fields must be hidden until the
    // manual button is clicked. The correction field depends on its own check box instead and is
    // disabled rather than hidden.
    dlg.m_nMode = 1;
    dlg.m_strCorrection = "0.00";
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_FALSE(d.IsVisible(IDC_COURSE_ANGLE));
        EXPECT_FALSE(d.IsVisible(IDC_COURSE_DEGREE));
        EXPECT_FALSE(d.IsEnabled(IDC_COURSE_CORRECT));
        d.Click(IDC_COURSE_MANUAL);
        EXPECT_TRUE(d.IsVisible(IDC_COURSE_ANGLE));
        EXPECT_TRUE(d.IsVisible(IDC_COURSE_DEGREE));
        // A refused OK leaves the dialog open, so the script can correct the value and carry on.
        // Message boxes add up over the test, which is why the next refusal is expected as the
        // second one.
        d.SetText(IDC_COURSE_ANGLE, "400");
        d.Ok();  // refused by the range check
        EXPECT_EQ(MessageBoxes().size(), 1u);
        d.SetText(IDC_COURSE_ANGLE, "45.5");
        d.Click(IDC_COURSE_CHECK);
        EXPECT_TRUE(d.IsEnabled(IDC_COURSE_CORRECT));
        d.SetText(IDC_COURSE_CORRECT, "abc");
        d.Ok();  // no number
        EXPECT_EQ(MessageBoxes().size(), 2u);
        EXPECT_EQ(MessageBoxes()[1].text, "请输入一个数。");
        d.SetText(IDC_COURSE_CORRECT, "-1.5");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nMode, 3);
    EXPECT_DOUBLE_EQ(dlg.m_dManualHeading, 45.5);
    EXPECT_EQ(Ini("CType"), "3");
    // The two numbers are stored differently: the angle is formatted with two decimals, 45.5
    // becoming "45.50", while the correction keeps the text as typed, "-1.5".
    EXPECT_EQ(Ini("Angle"), "45.50");
    EXPECT_EQ(Ini("HCheck"), "1");
    EXPECT_EQ(Ini("HValue"), "-1.5");

    // Copies the accepted values from the dialog object into the globals, after the window has
    // gone. CorrectionValue likewise works from the member, so the text set further down gives
    // -1.25 without another run of the dialog.
    dlg.StoreLiveSettings();
    EXPECT_EQ(g_nHeadingMode, 3);
    EXPECT_DOUBLE_EQ(g_dManualHeading, 45.5);
    EXPECT_EQ(g_bHeadingCorr, 1);
    EXPECT_EQ(g_dHeadingCorr, -1.5);
    dlg.m_strCorrection = "-1.25";
    EXPECT_DOUBLE_EQ(dlg.CorrectionValue(), -1.25);
    g_nHeadingMode = 0;
    g_dManualHeading = 0.0;
    g_bHeadingCorr = 0;
}

// ------------------------------------------------------------------ boat editor

TEST_F(ShipDialogTest, EditorOpensAFileEditsItsListsAndSavesSegmentsAndCirclesReversed) {
    const std::string path = dir.file("Boat/hull.shp");
    WriteBytes(path, kHullFile);
    CDiyShipDlg dlg;
    dlg.m_strPath = path.c_str();
    QueueDialogScript([&](DialogDriver& d) {
        platform::test::Pump();
        // Each list row shows just the first value of its item: x of a point, start x of a
        // segment, centre x of a circle. Points keep the file's order, but segments come out
        // reversed, 3 before 1.
        EXPECT_EQ(d.ListItems(IDC_DIY_POINTS), (std::vector<CString>{"0.000", "-10.000", "10.000"}));
        EXPECT_EQ(d.ListItems(IDC_DIY_SEGMENTS), (std::vector<CString>{"3.000", "1.000"}));
        EXPECT_EQ(d.ListItems(IDC_DIY_CIRCLES), (std::vector<CString>{"0.000", "0.000"}));
        EXPECT_EQ(d.Text(IDC_DIY_PX), "10.000");  // the last point read
        EXPECT_EQ(d.Text(IDC_DIY_PY), "-30.000");

        // Insert without a selection changes nothing.
        d.SetText(IDC_DIY_PX, "7");
        d.SetText(IDC_DIY_PY, "8");
        d.Click(IDC_DIY_PINSERT);
        EXPECT_EQ(d.ListItems(IDC_DIY_POINTS).size(), 3u);
        EXPECT_FALSE(dlg.m_bModified);

        // Selecting a row copies it into the fields; Insert puts the typed point before it.
        d.SelectListIndex(IDC_DIY_POINTS, 1);
        EXPECT_EQ(d.Text(IDC_DIY_PX), "-10.000");
        d.SetText(IDC_DIY_PX, "-4");
        d.SetText(IDC_DIY_PY, "0");
        d.Click(IDC_DIY_PINSERT);
        EXPECT_EQ(d.ListItems(IDC_DIY_POINTS), (std::vector<CString>{"0.000", "-4.000", "-10.000", "10.000"}));
        EXPECT_EQ(d.ListIndex(IDC_DIY_POINTS), 1);
        EXPECT_TRUE(dlg.m_bModified);
        // The fields still hold (-4, 0), so the list becomes 0, -4, -10, 10, -4. Deleting row 4
        // takes the copy away again and leaves the four points expected in the saved file.
        d.Click(IDC_DIY_PADD);  // appends the same point
        d.SelectListIndex(IDC_DIY_POINTS, 4);
        d.Click(IDC_DIY_PDEL);
        d.Click(IDC_DIY_PZERO);
        EXPECT_EQ(d.Text(IDC_DIY_PX), "");

        d.SetText(IDC_DIY_FX, "5");
        d.SetText(IDC_DIY_FY, "6");
        d.SetText(IDC_DIY_TX, "7");
        d.SetText(IDC_DIY_TY, "8");
        d.Click(IDC_DIY_SADD);
        d.SetText(IDC_DIY_CX, "1");
        d.SetText(IDC_DIY_CY, "2");
        d.SetText(IDC_DIY_CR, "3");
        d.Click(IDC_DIY_CADD);
        // New segments and circles go to the front, whereas a new point goes to the end. The list
        // is now 5, 3, 1 and is saved in that order; reading the file again would turn it round.
        EXPECT_EQ(d.ListItems(IDC_DIY_SEGMENTS).front(), "5.000");
        EXPECT_EQ(d.ListItems(IDC_DIY_CIRCLES).front(), "1.000");
        EXPECT_FALSE(d.IsVisible(IDC_DIY_CDEL));
        EXPECT_FALSE(d.IsVisible(IDC_DIY_SDEL));

        // The editor already has a path, so Save writes there without asking for a name. It also
        // clears the modified flag, and that is what lets Cancel close without a question. DoModal
        // therefore returns IDCANCEL although the file was saved.
        d.Click(IDC_DIY_SAVE);
        EXPECT_FALSE(dlg.m_bModified);
        d.Cancel();  // not modified: closes at once
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(ReadBytes(path),
              "version:1\r\npline:4\r\n0.000,30.000\r\n-4.000,0.000\r\n-10.000,-30.000\r\n10.000,-30.000\r\n"
              "line:5.000,6.000,7.000,8.000\r\nline:3.000,3.000,4.000,4.000\r\nline:1.000,1.000,2.000,2.000\r\n"
              "circle:1.000,2.000,3.000\r\ncircle:0.000,10.000,2.000\r\ncircle:0.000,0.000,5.000\r\n");
}

// A point, circle or segment is added only from numbers (a text is no point at 0), a circle only
// with a radius; negative coordinates (port side, astern) are taken.
TEST_F(ShipDialogTest, EditorRefusesPointsThatAreNoNumbersAndCirclesWithoutARadius) {
    const std::string path = dir.file("Boat/hull.shp");
    WriteBytes(path, kHullFile);
    CDiyShipDlg dlg;
    dlg.m_strPath = path.c_str();
    const char* number = "请输入一个数。";
    const char* radius = "请输入一个介于 0.01 和 1000 之间的数。";
    // One refused entry: the field that gets the bad text, the button pressed and the message
    // expected. An empty radius gives the number message and not the range message, so the text is
    // parsed before the range is tested.
    struct Case {
        int field;
        const char* typed;
        int button;
        const char* message;
    } cases[] = {
        {IDC_DIY_PX, "abc", IDC_DIY_PADD, number},  {IDC_DIY_PY, "", IDC_DIY_PADD, number},
        {IDC_DIY_PX, "12x", IDC_DIY_PINSERT, number}, {IDC_DIY_CR, "-3", IDC_DIY_CADD, radius},
        {IDC_DIY_CR, "0", IDC_DIY_CADD, radius},     {IDC_DIY_CR, "", IDC_DIY_CADD, number},
        {IDC_DIY_CX, "1,5", IDC_DIY_CADD, number},   {IDC_DIY_TY, "abc", IDC_DIY_SADD, number},
    };
    QueueDialogScript([&](DialogDriver& d) {
        platform::test::Pump();
        // Insert changes nothing without a selected row, so the "12x" case would prove nothing if
        // no row were selected.
        d.SelectListIndex(IDC_DIY_POINTS, 0);
        const auto lists = [&] {
            return std::vector<size_t>{d.ListItems(IDC_DIY_POINTS).size(), d.ListItems(IDC_DIY_CIRCLES).size(),
                                       d.ListItems(IDC_DIY_SEGMENTS).size()};
        };
        const auto before = lists();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            // Every field goes back to a valid "2" before each case, so the text of the case is
            // the only bad one. Otherwise a leftover from an earlier round could cause the message
            // or take the focus.
            for (int id : {IDC_DIY_PX, IDC_DIY_PY, IDC_DIY_CX, IDC_DIY_CY, IDC_DIY_CR, IDC_DIY_FX, IDC_DIY_FY, IDC_DIY_TX,
                           IDC_DIY_TY})
                d.SetText(id, "2");
            // The number of boxes so far, hiding the fixture's folder text of the same name. Each
            // bad entry must add exactly one box, move the focus to the faulty field and leave the
            // sizes of all three lists as they were.
            const size_t shown = MessageBoxes().size();
            d.SetText(c.field, c.typed);
            d.Click(c.button);
            ASSERT_EQ(MessageBoxes().size(), shown + 1);
            EXPECT_EQ(MessageBoxes().back().text, c.message);
            EXPECT_EQ(CWnd::GetFocus(), d.Item(c.field));
            EXPECT_EQ(lists(), before);
        }
        EXPECT_FALSE(dlg.m_bModified);
        d.SetText(IDC_DIY_PX, "-4.5");
        d.SetText(IDC_DIY_PY, "-30");
        d.Click(IDC_DIY_PADD);
        // The centre's y still holds the "2" from the last round, hence
        // "circle:-1.000,2.000,0.500" in the file. The box count staying at the number of cases
        // shows that both valid entries were taken silently.
        d.SetText(IDC_DIY_CX, "-1");
        d.SetText(IDC_DIY_CR, "0.5");
        d.Click(IDC_DIY_CADD);
        EXPECT_EQ(MessageBoxes().size(), std::size(cases));
        d.Click(IDC_DIY_SAVE);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const std::string saved = ReadBytes(path);
    EXPECT_NE(saved.find("-4.500,-30.000\r\n"), std::string::npos);
    EXPECT_NE(saved.find("circle:-1.000,2.000,0.500\r\n"), std::string::npos);
    // This is the line the "-3" radius case would have written, with the other fields at 2, had it
    // been accepted.
    EXPECT_EQ(saved.find("circle:2.000,2.000,-3.000"), std::string::npos);
}

TEST_F(ShipDialogTest, EditorExitAsksToSaveChangesAndCancelLeavesTheFileAlone) {
    const std::string path = dir.file("Boat/hull.shp");
    WriteBytes(path, kHullFile);
    CDiyShipDlg dlg;
    dlg.m_strPath = path.c_str();
    QueueDialogScript([&](DialogDriver& d) {
        // Answers are queued before the click, because the message box opens and closes within it.
        platform::test::QueueMessageBoxAnswer(IDYES);
        d.Click(IDC_DIY_PCLEAR);  // confirmed
        EXPECT_TRUE(d.ListItems(IDC_DIY_POINTS).empty());
        platform::test::QueueMessageBoxAnswer(IDNO);
        d.Click(IDC_DIY_CCLEAR);  // declined
        EXPECT_EQ(d.ListItems(IDC_DIY_CIRCLES).size(), 2u);
        ASSERT_EQ(MessageBoxes().size(), 2u);
        EXPECT_EQ(MessageBoxes()[0].text, "确认删除全部坐标吗？");

        // The buttons answer a request to save, not the question whether to leave: OK returns to
        // the editor, Cancel discards the changes. After OK the shape is still unsaved, so the
        // next Cancel needs an answer of its own.
        platform::test::QueueMessageBoxAnswer(IDOK);
        d.Cancel();  // OK: back to the editor, changes kept
        ASSERT_EQ(MessageBoxes().size(), 3u);
        EXPECT_EQ(MessageBoxes()[2].caption, "Quorvane");
        EXPECT_TRUE(d.ListItems(IDC_DIY_POINTS).empty());
        platform::test::QueueMessageBoxAnswer(IDCANCEL);
        d.Cancel();  // Cancel: closes without saving
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(ReadBytes(path), kHullFile);
}

TEST_F(ShipDialogTest, EditorNewKeepsSegmentsAndCirclesAndSaveAsNamesTheFile) {
    const std::string path = dir.file("Boat/hull.shp");
    WriteBytes(path, kHullFile);
    const std::string fresh = dir.file("Boat/fresh.shp");
    CDiyShipDlg dlg;
    dlg.m_strPath = path.c_str();
    QueueDialogScript([&](DialogDriver& d) {
        // New asks for the file name at once and takes it as the editor's path, so the later Save
        // writes there without another dialog. Only the outline is cleared, which is why the saved
        // file has no "pline" block but still has the old segments and circles.
        platform::test::QueueFileDialogAnswer(fresh);
        Command(d, ID_DIY_NEW);
        EXPECT_TRUE(d.ListItems(IDC_DIY_POINTS).empty());
        EXPECT_EQ(d.ListItems(IDC_DIY_SEGMENTS).size(), 2u);
        EXPECT_EQ(Title(d), "自定义船形 ::文件" + CString(fresh.c_str()));
        EXPECT_FALSE(PathFileExists(fresh.c_str()));  // nothing written yet
        Command(d, ID_DIY_SAVE);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(ReadBytes(fresh),
              "version:1\r\nline:3.000,3.000,4.000,4.000\r\nline:1.000,1.000,2.000,2.000\r\n"
              "circle:0.000,10.000,2.000\r\ncircle:0.000,0.000,5.000\r\n");

    // A new editor saves through Save as, offering "ZQT Ship".
    const std::string named = dir.file("Boat/named.shp");
    // Without a path, Save has to ask for a name, so the file dialog's answer is queued before the
    // click.
    CDiyShipDlg blank;
    QueueDialogScript([&](DialogDriver& d) {
        d.SetText(IDC_DIY_PX, "1");
        d.SetText(IDC_DIY_PY, "2");
        d.Click(IDC_DIY_PADD);
        platform::test::QueueFileDialogAnswer(named);
        d.Click(IDC_DIY_SAVE);
        d.Cancel();
    });
    EXPECT_EQ(blank.DoModal(), IDCANCEL);
    ASSERT_FALSE(platform::test::CommonDialogs().empty());
    EXPECT_EQ(platform::test::CommonDialogs().back().initialName, "ZQT Ship");
    EXPECT_EQ(ReadBytes(named), "version:1\r\npline:1\r\n1.000,2.000\r\n");
}

TEST_F(ShipDialogTest, EditorOpenFailureKeepsTheEditedShapeAndSaysSo) {
    CDiyShipDlg dlg;
    QueueDialogScript([&](DialogDriver& d) {
        // A new editor's fields already hold numbers: Add takes them without typing, and the only
        // message box counted below is the one for the failed open.
        d.Click(IDC_DIY_PADD);
        platform::test::QueueFileDialogAnswer(dir.file("absent.shp"));
        Command(d, ID_DIY_OPEN);
        ASSERT_EQ(MessageBoxes().size(), 1u);
        EXPECT_EQ(MessageBoxes()[0].text, "无法打开该船形文件！");
        EXPECT_EQ(d.ListItems(IDC_DIY_POINTS).size(), 1u);
        // The name that failed to open is not kept as the editor's path, so a later Save could not
        // write to it. The added point still counts as a change, hence the answer queued for
        // closing.
        EXPECT_TRUE(dlg.m_strPath.IsEmpty());
        platform::test::QueueMessageBoxAnswer(IDCANCEL);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(ShipDialogTest, EditorSurfaceDrawsTheOutlineZoomsWithinBoundsAndPicksPoints) {
    const std::string path = dir.file("Boat/long.shp");
    WriteBytes(path, "version:1\npline:2\n0,-60\n0,60\n");
    CDiyShipDlg dlg;
    dlg.m_strPath = path.c_str();
    QueueDialogScript([&](DialogDriver& d) {
        platform::test::Pump();
        const ShipEditorSurface s = dlg.Surface();
        // The outline reaches 60 units from the centre and one zoom step makes that 72 pixels.
        // Half of more than 150 leaves room for it, so zooming in must be possible at least once.
        ASSERT_GT(s.rect.Height(), 150);
        const int zoomIndex = dlg.m_wndToolBar.CommandToIndex(ID_DIY_ZOOMIN);
        ASSERT_GE(zoomIndex, 0);
        auto zoomDisabled = [&] { return (dlg.m_wndToolBar.GetButtonStyle(zoomIndex) & TBBS_DISABLED) != 0; };

        platform::Image face = platform::test::CaptureWindow(d.Dialog());
        // The outline runs up the centre line, 60 pixels either side of the centre.
        const CPoint c = s.Centre();
        EXPECT_EQ(face.Pixel(c.x, c.y - 50), kBlue);
        EXPECT_EQ(face.Pixel(c.x, c.y + 50), kBlue);
        EXPECT_EQ(face.Pixel(c.x + 30, c.y - 30), RGB(255, 255, 255));

        // Zoom in until one more step would push (0, 60) off the surface.
        EXPECT_FALSE(zoomDisabled());
        // The limit of 50 ends the loop if the button never becomes disabled; the assertion after
        // it then reports the failure instead of the test hanging.
        int steps = 0;
        while (!zoomDisabled() && steps < 50) {
            Command(d, ID_DIY_ZOOMIN);
            ++steps;
        }
        ASSERT_TRUE(zoomDisabled());
        // The two checks enclose the final zoom: the outline fits half the height now and would
        // not after another factor of 1.2. The products are cut to whole pixels before they are
        // compared.
        EXPECT_GT(static_cast<int>(1.2 * dlg.m_dZoom * 60), s.rect.Height() / 2);
        EXPECT_LE(static_cast<int>(dlg.m_dZoom * 60), s.rect.Height() / 2);
        const double zoom = dlg.m_dZoom;
        // Sent straight to the dialog, past the greyed button, so the command itself has to be
        // refused and not just the mouse click.
        Command(d, ID_DIY_ZOOMIN);  // refused while disabled
        EXPECT_EQ(dlg.m_dZoom, zoom);
        Command(d, ID_DIY_ZOOMOUT);
        EXPECT_FALSE(zoomDisabled());
        EXPECT_DOUBLE_EQ(dlg.m_dZoom, zoom / 1.2);

        // Pick mode: a click on the surface fills the point and circle centre fields.
        Command(d, ID_DIY_PICK);
        ASSERT_TRUE(dlg.m_bPickMode);
        // A round zoom makes the result easy to follow: 20 pixels right of the centre is 20 / 2 =
        // 10, and 10 pixels up is 10 / 2 = 5, because y grows towards the top. Picked values get
        // two decimals, values read from a file three.
        dlg.m_dZoom = 2.0;
        platform::test::MouseClick(platform::test::ClientPoint(d.Dialog(), c.x + 20, c.y - 10));
        platform::test::Pump();
        EXPECT_EQ(d.Text(IDC_DIY_PX), "10.00");
        EXPECT_EQ(d.Text(IDC_DIY_PY), "5.00");
        EXPECT_EQ(d.Text(IDC_DIY_CX), "10.00");
        EXPECT_EQ(d.Text(IDC_DIY_CY), "5.00");
        Command(d, ID_DIY_ZOOMOUT);  // turns pick mode off
        EXPECT_FALSE(dlg.m_bPickMode);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(ShipDialogTest, EnglishDialogsComeFromTheResourceLibrary) {
    platform::SetModuleDir(SUITE_BIN_DIR);
    HINSTANCE library = LoadLibrary("Ostrelle.dll");
    platform::SetModuleDir(nullptr);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(platform::ResourceParseErrors(library).find("ShipShapes"), std::string::npos)
        << platform::ResourceParseErrors(library);
    // Dialog templates are now looked up in the library, so this has to come before the dialogs
    // are opened. The language number is set separately for texts chosen by it.
    AfxSetResourceHandle(library);
    theApp.m_nLanguage = 1;
    const std::string path = dir.file("Boat/hull.shp");
    WriteBytes(path, kHullFile);

    CSelShipDlg choice;
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(Title(d), "Choice of boat shape");
        EXPECT_EQ(d.Text(IDC_SHIP_LABEL), "Vessel:" + shown + "300.shp");
        d.Cancel();
    });
    // The results are kept and checked only after the resource handle is back and the library is
    // freed, so a failed check cannot leave later tests using it. The handle is switched back
    // first, as it must not refer to an unloaded library.
    const INT_PTR choiceResult = choice.DoModal();
    CDiyShipDlg editor;
    editor.m_strPath = path.c_str();
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(Title(d), "Custom boat shape ::file" + CString(path.c_str()));
        d.Click(IDC_DIY_PADD);
        platform::test::QueueMessageBoxAnswer(IDCANCEL);
        d.Cancel();
    });
    const INT_PTR editorResult = editor.DoModal();
    AfxSetResourceHandle(AfxGetInstanceHandle());
    FreeLibrary(library);
    EXPECT_EQ(choiceResult, IDCANCEL);
    EXPECT_EQ(editorResult, IDCANCEL);
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, "Please save ship file!");
}

TEST(ShipResourcesTest, ScriptsOfTheShipDialogsParse) {
    platform::EnsureUiRuntime();
    // A null handle stands for the program's own resources. The error text is searched for the
    // script's name, so errors in other scripts do not fail this test.
    EXPECT_EQ(platform::ResourceParseErrors(nullptr).find("ShipShapes"), std::string::npos)
        << platform::ResourceParseErrors(nullptr);
}

TEST(ShipEditorSurfaceTest, MapsShipPointsBowUpAndLimitsZoomByTheOutlineOnly) {
    ShipEditorSurface s;
    s.rect = CRect(5, 40, 205, 140);  // 200 x 100, centre (105, 90)
    s.zoom = 2.0;
    // x is 105 + 2 * 10 = 125 and y is 90 - 2 * 5 = 80: the bow points up while pixel rows count
    // downwards. ToShip must undo exactly this.
    EXPECT_EQ(s.ToPixel(10, 5), CPoint(125, 80));
    double x = 0, y = 0;
    s.ToShip(125, 80, &x, &y);
    EXPECT_DOUBLE_EQ(x, 10);
    EXPECT_DOUBLE_EQ(y, 5);

    // The next zoom is 1.2 * 2 = 2.4. Each coordinate's size, whatever its sign, is multiplied by
    // it, cut to whole pixels and compared with half the surface, 100 across and 50 up or down; an
    // exact fit is allowed. One point outside is enough to refuse.
    CArray<CFloatPoint> outline;
    outline.Add(CFloatPoint(41, 20));  // 1.2 * 2 * 41 = 98.4 -> 98 <= 100; 1.2 * 2 * 20 = 48 <= 50
    EXPECT_TRUE(s.AllowsZoomIn(outline));
    outline.Add(CFloatPoint(0, -21));  // 50.4 -> 50 still fits
    EXPECT_TRUE(s.AllowsZoomIn(outline));
    outline.Add(CFloatPoint(0, 21.3));  // 51.12 -> 51 does not
    EXPECT_FALSE(s.AllowsZoomIn(outline));
}

}  // namespace
