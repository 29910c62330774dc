// File, folder, colour and font dialogs through the harness's queued answers, and font enumeration.
#include "PlatformUi.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <set>

#include <cstring>

namespace {

// Runs the common dialogs without a user: a test queues its answers first, then calls the modal
// function, which takes them in order. The results are checked through the dialog's own getters
// and through the record the harness keeps of each dialog and message box. Reset in SetUp comes
// before every test, as some tests count these records or read them by index.
class CommonDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
    }
};

TEST_F(CommonDialogTest, OpenDialogGivesThePathWithTheDefaultExtension) {
    testing_support::TempDir dir;
    CFileDialog dlg(TRUE, "rpt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Rpt File(*.rpt)|*.rpt|All Files(*.*)|*.*||");
    dlg.m_ofn.lpstrTitle = "打开";
    // The answer has no extension, so the default one is added: report becomes report.rpt, while
    // the file title stays report.
    platform::test::QueueFileDialogAnswer(dir.file("report"));
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), CString(dir.file("report.rpt")));
    EXPECT_EQ(dlg.GetFileName(), "report.rpt");
    EXPECT_EQ(dlg.GetFileExt(), "rpt");
    EXPECT_EQ(dlg.GetFileTitle(), "report");
    EXPECT_EQ(dlg.GetFolderPath(), CString(dir.path()));
    ASSERT_EQ(platform::test::CommonDialogs().size(), 1u);
    const auto& rec = platform::test::CommonDialogs()[0];
    EXPECT_EQ(rec.kind, platform::test::CommonDialogKind::FileOpen);
    EXPECT_EQ(rec.title, "打开");
    EXPECT_EQ(rec.filter, "Rpt File(*.rpt)|*.rpt|All Files(*.*)|*.*||");
    EXPECT_EQ(rec.defaultExt, "rpt");
    EXPECT_TRUE(rec.flags & OFN_OVERWRITEPROMPT);

    CFileDialog again(TRUE);
    EXPECT_EQ(again.DoModal(), IDCANCEL);  // nobody answers under the offscreen platform
    EXPECT_FALSE(platform::test::CommonDialogs().back().answered);
}

TEST_F(CommonDialogTest, ToolkitOpenDialogWithoutMustExistTakesANewName) {
    testing_support::TempDir dir;
    // Proposed in a folder not made yet: the dialog starts where it can and makes nothing.
    const std::string proposed = dir.file("data/sub/20240101");
    CFileDialog dlg(TRUE, "sd", proposed.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "数据(*.sd)|*.sd||");
    // The name is typed into the dialog instead of being handed over as a finished answer. Since
    // OFN_FILEMUSTEXIST is not set, a file that does not exist is accepted, and the default
    // extension is still added.
    platform::test::QueueFileDialogTyping(dir.file("fresh"));
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), CString(dir.file("fresh.sd")));
    EXPECT_FALSE(PathFileExists(dir.file("fresh.sd").c_str()));
    EXPECT_FALSE(PathFileExists(dir.file("data").c_str()));
    EXPECT_TRUE(platform::test::CommonDialogs().back().accepted);
}

TEST_F(CommonDialogTest, TheLayersTextsFollowTheProgramsLanguage) {
    testing_support::TempDir dir;
    // Makes the dialog complain about a missing file and returns the caption and text of its
    // message box. The complaint leaves the dialog open, so a cancel is queued behind the answer
    // to end it.
    auto notFound = [&] {
        CFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST);
        platform::test::QueueFileDialogAnswer(dir.file("missing"));
        platform::test::QueueFileDialogCancel();
        dlg.DoModal();
        const auto& box = platform::test::MessageBoxes().back();
        // Keeps the text from its first line break on, so the expected strings need not contain
        // what stands before it.
        return std::string(box.caption) + "|" + std::string(box.text.Mid(box.text.Find('\n')));
    };
    EXPECT_EQ(platform::AfxText(AFX_IDP_ASK_TO_SAVE), "是否保存对 %1 的更改?");
    EXPECT_EQ(notFound(), "打开|\n文件未找到。\n请检查文件名是否正确。");
    // Another resource module current (the program's English library): the layer speaks English.
    platform::SetProgramDir((std::string(SUITE_BIN_DIR) + "/").c_str());
    HMODULE library = LoadLibrary("platform_core.dll");
    // The directory matters only while the library is being looked up, so it is put back at once,
    // before an assertion can leave the test.
    platform::SetProgramDir(nullptr);
    ASSERT_NE(library, nullptr);
    AfxSetResourceHandle(library);
    EXPECT_EQ(platform::AfxText(AFX_IDP_ASK_TO_SAVE), "Save changes to %1?");
    EXPECT_EQ(notFound(), "Open|\nFile not found.\nPlease verify the correct file name was given.");
    // The resource handle is reset before the library is freed, so the layer never reads its texts
    // from an unloaded module and later tests get the program's own language again.
    AfxSetResourceHandle(nullptr);
    FreeLibrary(library);
}

TEST_F(CommonDialogTest, SavingOverAnExistingFileAsksFirst) {
    testing_support::TempDir dir;
    testing_support::WriteBytes(dir.file("old.shp"), "x");
    CFileDialog dlg(FALSE, "shp", "ZQT Ship", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Ship Files(*.shp)|*.shp|All Files(*.*)|*.*||");
    platform::test::QueueFileDialogAnswer(dir.file("old.shp"));
    // No to the overwrite question returns to the dialog, which then takes the next answer, new,
    // and makes it new.shp. That file does not exist, so one message box is all there is.
    platform::test::QueueMessageBoxAnswer(IDNO);
    platform::test::QueueFileDialogAnswer(dir.file("new"));
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), CString(dir.file("new.shp")));
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_NE(platform::test::MessageBoxes()[0].text.Find(dir.file("old.shp").c_str()), -1);
    EXPECT_EQ(platform::test::CommonDialogs()[0].initialName, "ZQT Ship");

    CFileDialog refused(FALSE, "shp", nullptr, OFN_OVERWRITEPROMPT);
    platform::test::QueueFileDialogAnswer(dir.file("old.shp"));
    platform::test::QueueMessageBoxAnswer(IDNO);
    // After the No the queue is empty, and the dialog ends as cancelled.
    EXPECT_EQ(refused.DoModal(), IDCANCEL);  // no other choice came
}

TEST_F(CommonDialogTest, MultipleSelectionListsEveryPath) {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT, "Text Files(*.txt)|*.txt||");
    platform::test::QueueFileDialogAnswer(std::vector<std::string>{"/tmp/a.txt", "/tmp/b.txt"});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    std::vector<CString> got;
    // GetNextPathName moves pos on and sets it to null after the last path, which ends the loop.
    for (POSITION pos = dlg.GetStartPosition(); pos;) got.push_back(dlg.GetNextPathName(pos));
    EXPECT_EQ(got, (std::vector<CString>{"/tmp/a.txt", "/tmp/b.txt"}));
}

TEST_F(CommonDialogTest, FolderColourAndFontDialogs) {
    char name[MAX_PATH] = {};
    BROWSEINFO bi{};
    bi.pszDisplayName = name;
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    // The trailing slash is dropped from the path, and the display name is its last component,
    // tide.
    platform::test::QueueFolderAnswer("/data/tide/");
    LPITEMIDLIST pidl = SHBrowseForFolder(&bi);
    ASSERT_NE(pidl, nullptr);
    char path[MAX_PATH];
    EXPECT_TRUE(SHGetPathFromIDList(pidl, path));
    EXPECT_STREQ(path, "/data/tide");
    EXPECT_STREQ(name, "tide");
    // The item list belongs to the caller, who must free it once the path has been read.
    CoTaskMemFree(pidl);
    platform::test::QueueFolderCancel();
    EXPECT_EQ(SHBrowseForFolder(&bi), nullptr);

    CColorDialog colour(RGB(1, 2, 3), CC_FULLOPEN);
    platform::test::QueueColorAnswer(RGB(10, 20, 30));
    ASSERT_EQ(colour.DoModal(), IDOK);
    EXPECT_EQ(colour.GetColor(), RGB(10, 20, 30));
    const auto& rec = platform::test::CommonDialogs().back();
    EXPECT_EQ(rec.initialColor, RGB(1, 2, 3));
    // Only CC_FULLOPEN was passed; CC_RGBINIT comes from giving the constructor an initial colour.
    EXPECT_EQ(rec.flags & (CC_RGBINIT | CC_FULLOPEN), CC_RGBINIT | CC_FULLOPEN);
    platform::test::QueueColorCancel();
    EXPECT_EQ(colour.DoModal(), IDCANCEL);
    // A cancelled run keeps the colour chosen in the run before.
    EXPECT_EQ(colour.GetColor(), RGB(10, 20, 30));

    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, "Arial");
    CFontDialog font(&lf);
    platform::test::QueueFontAnswer("宋体", -16, FW_BOLD);
    ASSERT_EQ(font.DoModal(), IDOK);
    EXPECT_EQ(font.GetFaceName(), "宋体");
    EXPECT_TRUE(font.IsBold());
    // GetSize counts tenths of a point: 16 pixels at 96 per inch are 16 * 72 / 96 = 12 points,
    // hence 120.
    EXPECT_EQ(font.GetSize(), 120);  // 16 pixels are 12 points
    EXPECT_EQ(platform::test::CommonDialogs().back().initialName, "Arial");
}

// Enumeration callback: lParam carries the address of the caller's vector, which must outlive the
// enumeration call. Returning nonzero asks for the next font; zero would stop after the first.
int CollectFamily(const LOGFONT* lf, const TEXTMETRIC*, DWORD type, LPARAM lParam) {
    auto* out = reinterpret_cast<std::vector<std::pair<std::string, DWORD>>*>(lParam);
    out->emplace_back(lf->lfFaceName, type);
    return 1;
}

TEST_F(CommonDialogTest, FontFamiliesOfTheScreenAreEnumerated) {
    std::vector<std::pair<std::string, DWORD>> families;
    LOGFONT lf{};
    // DEFAULT_CHARSET with an empty face name asks for the families of all character sets.
    lf.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesEx(nullptr, &lf, &CollectFamily, reinterpret_cast<LPARAM>(&families), 0);
    ASSERT_FALSE(families.empty());
    bool trueType = false;
    for (const auto& [name, type] : families) trueType = trueType || (type & TRUETYPE_FONTTYPE);
    EXPECT_TRUE(trueType);
    std::vector<std::pair<std::string, DWORD>> one;
    // Given a face name, the enumeration is limited to that family, and the callback runs once for
    // it.
    EnumFontFamilies(nullptr, families[0].first.c_str(), &CollectFamily, reinterpret_cast<LPARAM>(&one));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].first, families[0].first);

    // Plain face names, each once, also where several foundries offer a family.
    std::set<std::string> names;
    for (const auto& [name, type] : families) {
        // A foundry would show as a suffix in brackets after the family name.
        EXPECT_EQ(name.find(" ["), std::string::npos) << name;
        // insert reports false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(name).second) << name << " listed twice";
    }
}

}  // namespace
