// Program-wide utilities: angle texts, file filters, folders, settings sections, the clipboard and
// message boxes by string id.
#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "FloatPoint.h"
#include "IniSection.h"
#include "PlatformUi.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testing_support::TempDir;

// Mode 0 turns degree, minute and second signs into colons, and mode 1 does the reverse. Other
// modes give an empty text.
TEST(ConvertAngleText, TurnsBetweenTheColonAndTheSignForm) {
    struct Case {
        const char* text;
        int mode;
        const char* expected;
    };
    // The hemisphere letter comes back in upper case, and the digits keep the number of decimals
    // they had. Text without signs has no parts to find, so "12.5" gives bare colons, while "0"
    // alone is taken as a zero angle.
    const Case cases[] = {
        {"120°30′15.5″", 0, "120:30:15.5"},
        {"-20°05′01.25″N", 0, "-20:05:01.25N"},
        {"87°00′00.00000″w", 0, "87:00:00.00000W"},
        {"0", 0, "00:00:00.00000"},
        {"12.5", 0, "::"},
        {"", 0, "::"},
        {"120:30:15.5", 1, "120°30′15.5″"},
        {"23:10:05.5N", 1, "23°10′05.5″N"},
        {"23:10:05.5n", 1, "23°10′05.5″N"},
        {"113:02:44.12345e", 1, "113°02′44.12345″E"},
        {"45:00:12.3456", 1, "45°00′12.3456″"},
        {"120:30:15.5", 2, ""},
        {"120:30:15.5", -1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertAngleText(c.text, c.mode), c.expected) << c.text << " mode " << c.mode;
    // A round trip keeps the colon text with its hemisphere.
    EXPECT_EQ(ConvertAngleText(ConvertAngleText("31:59:59.99999S", 1), 0), "31:59:59.99999S");
}

// Gives each test its own program folder and puts back the language, because theApp is shared by
// all tests of the process.
class AppUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        platform::SetProgramDir(tmp.dir().c_str());
        savedLanguage = theApp.m_nLanguage;
    }
    void TearDown() override {
        theApp.m_nLanguage = savedLanguage;
        // The temporary folder goes away with the fixture, so the program folder must not keep
        // pointing at it.
        platform::SetProgramDir(nullptr);
    }
    TempDir tmp;
    int savedLanguage = 0;
};

// Language 1 selects the English filters and 0 the Chinese ones. Kinds run from 1 to 12, so 0, 13
// and -1 test both sides of the range.
TEST_F(AppUtilitiesTest, FileFiltersFollowTheInterfaceLanguage) {
    theApp.m_nLanguage = 1;
    EXPECT_EQ(theApp.GetFileFilter(1), "Position Files(*.pos)|*.pos|Text Files(*.txt)|*.txt|All Files(*.*)|*.*||");
    EXPECT_EQ(theApp.GetFileFilter(12), "Rpt File(*.rpt)|*.rpt|All Files(*.*)|*.*||");
    theApp.m_nLanguage = 0;
    // The Chinese depth filter offers "*.ss" beside "*.dep".
    EXPECT_EQ(theApp.GetFileFilter(2), "水深文件(*.dep)|*.dep|水深文件(*.ss)|*.ss|文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||");
    for (int kind : {0, 13, -1}) EXPECT_EQ(theApp.GetFileFilter(kind), "") << kind;
    for (int kind = 1; kind <= 12; ++kind) {
        CString filter = theApp.GetFileFilter(kind);
        // The file dialog finds the end of the filter list by the double bar.
        EXPECT_EQ(filter.Right(2), "||") << kind;
    }
}

TEST_F(AppUtilitiesTest, TheProgramFolderEndsInItsSeparator) {
    EXPECT_EQ(GetProgramDir(), CString(tmp.dir()));
    EXPECT_EQ(theApp.GetProgramDir(), CString(tmp.dir()));
}

TEST_F(AppUtilitiesTest, SubFoldersAreMadeOnceAndAlwaysEndInASeparator) {
    // dir() ends in a separator and path() does not; both spellings must lead to the same folder,
    // and the second call meets a folder that already exists.
    CString withSlash = EnsureSubFolder(tmp.dir().c_str(), "Boat");
    CString without = EnsureSubFolder(tmp.path().c_str(), "Boat");
    EXPECT_EQ(withSlash, without);
    EXPECT_EQ(withSlash, CString((tmp.dir() + "Boat/").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(tmp.file("Boat")));
    // A file of that name is left alone; the path comes back all the same.
    testing_support::WriteBytes(tmp.file("Ship"), "x");
    EXPECT_EQ(EnsureSubFolder(tmp.path().c_str(), "Ship"), CString((tmp.dir() + "Ship/").c_str()));
    EXPECT_TRUE(std::filesystem::is_regular_file(tmp.file("Ship")));
}

TEST_F(AppUtilitiesTest, SettingsSectionsMakeTheirFileAndReadTheirValues) {
    std::string path = tmp.file("Section.ini");
    IniSection view(path.c_str(), "View");
    // The file does not exist yet, so the default comes back, and the read alone is enough to
    // create it.
    EXPECT_EQ(view.GetString("Title", "断面"), "断面");
    EXPECT_TRUE(std::filesystem::exists(path));  // made empty on first use

    view.WriteInt("Count", 2);
    view.WriteLong("Size", -70000);
    view.WriteString("Title", "长江 1 号断面");
    EXPECT_EQ(view.GetInt("Count", 0), 2);
    EXPECT_EQ(view.GetLong("Size", 0), -70000);
    EXPECT_EQ(view.GetString("Title", ""), "长江 1 号断面");
    // Count holds 2 here, which is neither 0 nor 1.
    EXPECT_FALSE(view.GetBool("Count", 1));  // only 1 is TRUE
    EXPECT_TRUE(view.GetBool("Missing", 1));
    EXPECT_FALSE(view.GetBool("Missing", 0));

    // A file that cannot be made: writes do nothing, reads give nothing.
    std::string unreachable = tmp.file("no-such-folder/Section.ini");
    IniSection lost(unreachable.c_str(), "View");
    lost.WriteInt("Count", 5);
    // The caller's default of 7 is not used: without a file a number reads as 0, a text as empty
    // and a switch as false, unlike a missing key in a file that exists.
    EXPECT_EQ(lost.GetInt("Count", 7), 0);
    EXPECT_EQ(lost.GetString("Title", "x"), "");
    EXPECT_FALSE(lost.GetBool("Flag", 1));
    EXPECT_FALSE(std::filesystem::exists(unreachable));
}

TEST_F(AppUtilitiesTest, TextGoesToTheClipboardWhole) {
    // The Chinese characters take more than one byte each, so a length counted in characters would
    // cut off the end.
    ASSERT_TRUE(CopyTextToClipboard(nullptr, "X=3456789.123,Y=512345.678 测点1"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "X=3456789.123,Y=512345.678 测点1");
    // The clipboard owns the handle, so it is unlocked but not freed.
    GlobalUnlock(data);
    // While someone holds the clipboard open, copying fails.
    EXPECT_FALSE(CopyTextToClipboard(nullptr, "other"));
    CloseClipboard();
}

TEST_F(AppUtilitiesTest, TheFolderBrowserGivesTheChosenFolderOrNothing) {
    // Each answer is queued before the call that uses it, since the browser would otherwise wait
    // for a user.
    platform::test::QueueFolderAnswer(tmp.path());
    EXPECT_EQ(BrowseForFolder(nullptr), CString(tmp.path().c_str()));
    platform::test::QueueFolderCancel();
    EXPECT_EQ(BrowseForFolder(nullptr), "");
}

// Covers the free function and the method of theApp, first with the built-in Chinese texts and
// then with a resource library. Each call adds one record, so the indexes below follow the order
// of the calls.
TEST_F(AppUtilitiesTest, MessagesComeFromTheLanguagesStringTableUnderTheSuitesCaption) {
    platform::test::QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(MessageBoxById(nullptr, IDS_CREATE_CONFIG_FAIL, MB_OK), IDOK);
    platform::test::QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(theApp.MessageBoxById(nullptr, IDS_CONTROL_REGISTER_FAIL, MB_YESNO), IDNO);

    platform::SetModuleDir(SUITE_BIN_DIR);
    HINSTANCE english = LoadLibrary("Ostrelle.dll");
    ASSERT_NE(english, nullptr);
    theApp.m_hResDll = english;
    MessageBoxById(nullptr, IDS_CREATE_CONFIG_FAIL, MB_OK);
    MessageBoxById(nullptr, 61234, MB_OK);  // an id without text
    // Cleared before the library is freed, or theApp would go on holding a handle that is no
    // longer valid.
    theApp.m_hResDll = nullptr;
    FreeLibrary(english);
    platform::SetModuleDir(nullptr);

    const auto& boxes = platform::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, "无法创建配置文件");
    EXPECT_EQ(boxes[0].caption, "Altmere");
    EXPECT_EQ(boxes[1].type, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(boxes[2].text, "Can't create configuration file");
    EXPECT_EQ(boxes[2].caption, "Altmere");
    // An id without text still shows a box, with nothing in it.
    EXPECT_EQ(boxes[3].text, "");
}

// Code that treats a point as an array of doubles needs x, y and z in this order, with nothing
// before or between them.
TEST(FloatPoint, IsThreeRawDoubles) {
    CFloatPoint p;
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.z, 0.0);
    CFloatPoint q(3456789.5, 512345.25, -3.0);
    p = q;
    const auto* raw = reinterpret_cast<const double*>(&p);
    EXPECT_EQ(raw[0], 3456789.5);
    EXPECT_EQ(raw[1], 512345.25);
    EXPECT_EQ(raw[2], -3.0);
}

}  // namespace
