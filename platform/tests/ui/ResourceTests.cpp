// Resource scripts: parsing, string tables through CString::LoadString, bitmaps and the current module.
#include "PlatformUi.h"
#include "ResourceData.h"
#include "TestHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using platform::ResourceFile;
using platform::ResourceFileSet;

// Registers resource scripts held in memory as the program's resources and checks what the parser
// and the loading calls make of them. The fixture puts a header, a script and a small bitmap built
// by the first function into one file set, and the tests look up strings, dialogs, menus,
// accelerators, toolbars and images by id. The last test uses a faulty script of its own to check
// the error texts. A set has to be unregistered before its storage goes away.
std::string Bmp2x1() {
    // 2 x 1 pixels, 24 bits: red then blue (stored as BGR, row padded to 4 bytes).
    unsigned char b[] = {'B', 'M', 66, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                         24, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                         0, 0, 255, 255, 0, 0, 0, 0};
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

// The script's symbolic ids get their numbers from here, so the numbers used in the tests must
// match these lines.
const char* kHeader = R"(
#define IDD_SAMPLE      201
#define IDC_NAME        1001
#define IDC_KIND        1002
#define IDC_SHOW        1003
#define IDR_MAIN        128
#define IDS_HELLO       43296
#define ID_FILE_NEW     57600
#define ID_FILE_OPEN    57601
)";

// One sample of each statement kind under test. Ids are written partly as names and partly as
// numbers, and 128 and 201 are each shared by several kinds of resource.
const char* kScript = R"RC(// sample
#include "resource.h"
#include "afxres.h"
#if !defined(AFX_RESOURCE_DLL) || defined(AFX_TARG_CHS)
LANGUAGE 4, 2
#pragma code_page(65001)

STRINGTABLE DISCARDABLE
BEGIN
    IDS_HELLO               "系统设置"
    43297,                  "say ""hi""\tthen\nstop"
END

IDD_SAMPLE DIALOGEX 0, 0, 186, 95
STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "示例"
FONT 9, "宋体", 0, 0, 0x86
BEGIN
    DEFPUSHBUTTON   "确定",IDOK,129,7,50,14
    PUSHBUTTON      "取消",IDCANCEL,129,24,50,14, NOT WS_TABSTOP
    LTEXT           "名称:",IDC_STATIC,7,9,30,8
    EDITTEXT        IDC_NAME,40,7,80,14,ES_AUTOHSCROLL
    COMBOBOX        IDC_KIND,40,26,80,60,CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    CONTROL         "显示",IDC_SHOW,"Button",BS_AUTOCHECKBOX | WS_TABSTOP,7,46,60,10
    CONTROL         "",1004,"SysListView32",LVS_REPORT | WS_BORDER,7,60,120,30, WS_EX_CLIENTEDGE
END

IDR_MAIN MENU
BEGIN
    POPUP "项目(&F)"
    BEGIN
        MENUITEM "新建\tCtrl+N",            ID_FILE_NEW
        MENUITEM SEPARATOR
        MENUITEM "打开",                    ID_FILE_OPEN, GRAYED
    END
    MENUITEM "帮助",                        57664
END

IDR_MAIN ACCELERATORS
BEGIN
    "N",            ID_FILE_NEW,            VIRTKEY, CONTROL, NOINVERT
    VK_F1,          32837,                  VIRTKEY
    "^O",           ID_FILE_OPEN,           ASCII
END

IDR_MAIN TOOLBAR 16, 15
BEGIN
    BUTTON      ID_FILE_NEW
    SEPARATOR
    BUTTON      ID_FILE_OPEN
END

IDR_MAIN BITMAP "res\\two.bmp"

IDD_SAMPLE DLGINIT
BEGIN
    IDC_KIND, "点"
    IDC_KIND, "线"
END

227 DLGINIT
BEGIN
    1289, 0x403, 2, 0
0x0035,
    1289, 0x403, 3, 0
0x3031, "\000"
    0
END

1 VERSIONINFO
 FILEVERSION 1,0,0,1
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        VALUE "InternalName", "Brelmont.exe"
    END
END
#endif
)RC";

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        // Built first, because the file entry below points into this string.
        m_bmp = Bmp2x1();
        m_files[0] = {"resource.h", reinterpret_cast<const unsigned char*>(kHeader), std::strlen(kHeader)};
        m_files[1] = {"sample.rc", reinterpret_cast<const unsigned char*>(kScript), std::strlen(kScript)};
        // The script names the file with a backslash, this entry with a forward slash; the bitmap
        // test depends on the two being matched.
        m_files[2] = {"res/two.bmp", reinterpret_cast<const unsigned char*>(m_bmp.data()), m_bmp.size()};
        m_set = {m_files, 3};
        // Unregisters whatever was there before, so a test sees its own set alone.
        platform::RegisterProgramResources(nullptr);
        platform::RegisterProgramResources(&m_set);
        AfxSetResourceHandle(nullptr);
    }
    // The registered set points into the fixture's members, so it is withdrawn before they are
    // destroyed.
    void TearDown() override { platform::RegisterProgramResources(nullptr); }

    std::string m_bmp;
    ResourceFile m_files[3];
    ResourceFileSet m_set{};
};

TEST_F(ResourceTest, StringTableThroughLoadString) {
    // Checked first: a parse error elsewhere in the script would make the later failures hard to
    // read.
    EXPECT_EQ(platform::ResourceParseErrors(nullptr), "");
    CString s;
    EXPECT_TRUE(s.LoadString(43296));
    EXPECT_EQ(s, "系统设置");
    EXPECT_TRUE(s.LoadString(43297));
    EXPECT_EQ(s, "say \"hi\"\tthen\nstop");
    s = "old";
    // No string has the id 5. The call fails and also empties the string, so the old text does not
    // survive a failed load.
    EXPECT_FALSE(s.LoadString(5));
    EXPECT_EQ(s, "");
    // One of the 8 bytes goes to the terminating zero. The full text takes 12 bytes, so it has to
    // be cut.
    char buf[8];
    // A cut text keeps whole characters: "系" is three bytes, so 7 bytes hold two characters.
    EXPECT_EQ(LoadString(nullptr, 43296, buf, sizeof buf), 6);
    EXPECT_STREQ(buf, "系统");
}

TEST_F(ResourceTest, DialogTemplateWithControlsAndDefaultStyles) {
    const platform::res::DialogTemplate* d = platform::res::FindDialog(nullptr, MAKEINTRESOURCE(201));
    ASSERT_NE(d, nullptr);
    // The same template is found by number and by its symbolic name, and both lookups give the
    // same object.
    EXPECT_EQ(d, platform::res::FindDialog(nullptr, "IDD_SAMPLE"));
    EXPECT_EQ(d->cx, 186);
    EXPECT_EQ(d->cy, 95);
    EXPECT_EQ(d->caption, "示例");
    EXPECT_EQ(d->fontFace, "宋体");
    EXPECT_EQ(d->fontPointSize, 9);
    EXPECT_TRUE(d->style & WS_CAPTION);
    ASSERT_EQ(d->items.size(), 7u);
    const auto& ok = d->items[0];
    EXPECT_EQ(ok.className, "BUTTON");
    EXPECT_EQ(ok.id, IDOK);
    // The script gives no style for this button; the whole value comes from the defaults of its
    // statement.
    EXPECT_EQ(ok.style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON));
    EXPECT_EQ(d->items[1].style & WS_TABSTOP, 0u);  // NOT removes a default style
    // IDC_STATIC is not in the sample header, yet it must resolve to -1.
    EXPECT_EQ(d->items[2].id, -1);
    EXPECT_EQ(d->items[2].className, "STATIC");
    EXPECT_EQ(d->items[3].className, "EDIT");
    EXPECT_TRUE(d->items[3].style & WS_BORDER);
    // The combo box's type sits in the low four bits. The mask leaves out WS_VSCROLL and the other
    // window styles, which lie higher.
    EXPECT_EQ(d->items[4].style & 0xF, static_cast<DWORD>(CBS_DROPDOWNLIST));
    // A CONTROL statement keeps the class name as the script spells it, while the short statements
    // give capitals such as "BUTTON".
    EXPECT_EQ(d->items[5].className, "Button");
    EXPECT_EQ(d->items[6].className, "SysListView32");
    EXPECT_EQ(d->items[6].exStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
    EXPECT_EQ(d->items[6].x, 7);
    EXPECT_EQ(d->items[6].cy, 30);
}

TEST_F(ResourceTest, MenusAcceleratorsToolBarsAndDialogInit) {
    const auto* menu = platform::res::FindMenu(nullptr, MAKEINTRESOURCE(128));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->size(), 2u);
    EXPECT_EQ((*menu)[0].text, "项目(&F)");
    // The separator counts as an entry, so two commands and one separator make three.
    ASSERT_EQ((*menu)[0].children.size(), 3u);
    EXPECT_EQ((*menu)[0].children[0].text, "新建\tCtrl+N");
    EXPECT_EQ((*menu)[0].children[0].id, 57600u);
    EXPECT_TRUE((*menu)[0].children[1].flags & platform::res::kMenuSeparator);
    EXPECT_TRUE((*menu)[0].children[2].flags & platform::res::kMenuGrayed);
    // An item without a popup may stand directly in the menu bar, next to the popup.
    EXPECT_EQ((*menu)[1].id, 57664u);

    const auto* acc = platform::res::FindAccelerators(nullptr, MAKEINTRESOURCE(128));
    ASSERT_NE(acc, nullptr);
    ASSERT_EQ(acc->size(), 3u);
    EXPECT_EQ((*acc)[0].key, 'N');
    EXPECT_EQ((*acc)[0].flags, platform::res::kAccelVirtKey | platform::res::kAccelControl | platform::res::kAccelNoInvert);
    EXPECT_EQ((*acc)[1].key, VK_F1);
    EXPECT_EQ((*acc)[1].command, 32837);
    // The caret form is split into the plain key and the control flag: "^O" becomes 'O' with
    // kAccelControl.
    EXPECT_EQ((*acc)[2].key, 'O');
    EXPECT_TRUE((*acc)[2].flags & platform::res::kAccelControl);

    const auto* tb = platform::res::FindToolBar(nullptr, MAKEINTRESOURCE(128));
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->buttonWidth, 16);
    // A separator is stored as command 0, which keeps the places of the buttons around it.
    EXPECT_EQ(tb->commands, (std::vector<UINT>{57600, 0, 57601}));

    const auto* init = platform::res::FindDialogInit(nullptr, MAKEINTRESOURCE(201));
    ASSERT_NE(init, nullptr);
    ASSERT_EQ(init->size(), 2u);
    // Each entry pairs a control id with a text, in the order of the script.
    EXPECT_EQ((*init)[1].first, 1002);
    EXPECT_EQ((*init)[1].second, "线");
    // The compiler's own binary form of the same data.
    const auto* bin = platform::res::FindDialogInit(nullptr, MAKEINTRESOURCE(227));
    ASSERT_NE(bin, nullptr);
    ASSERT_EQ(bin->size(), 2u);
    // Words are stored low byte first: 0x0035 gives the bytes 0x35 and 0, which is "5". In the
    // next entry 0x3031 gives 0x31 and 0x30, and the quoted zero byte ends the text "10".
    EXPECT_EQ((*bin)[0].second, "5");
    EXPECT_EQ((*bin)[1].second, "10");
}

TEST_F(ResourceTest, BitmapsLoadFromTheResourceModule) {
    CBitmap bmp;
    ASSERT_TRUE(bmp.LoadBitmap(128));
    platform::Image img = platform::ImageFromBitmap(bmp);
    // The size is asserted before the pixels are read, so that a failed load does not lead to
    // reads outside the image.
    ASSERT_EQ(img.Width(), 2);
    EXPECT_EQ(img.Pixel(0, 0), RGB(255, 0, 0));
    // With red on the left and blue on the right, swapped colour channels or a mirrored row would
    // both show.
    EXPECT_EQ(img.Pixel(1, 0), RGB(0, 0, 255));
    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(999));
}

TEST(ResourceErrors, BadStatementsAreReportedWithFileAndLine) {
    platform::EnsureUiRuntime();
    const char* bad = "STRINGTABLE\nBEGIN\n  1 \"a\"\n  2\nEND\n5 DIALOG 0,0,10,10\nBEGIN\n  FOO 1,2,3\nEND\n";
    ResourceFile f{"bad.rc", reinterpret_cast<const unsigned char*>(bad), std::strlen(bad)};
    ResourceFileSet set{&f, 1};
    platform::RegisterProgramResources(nullptr);
    platform::RegisterProgramResources(&set);
    std::string errors = platform::ResourceParseErrors(nullptr);
    EXPECT_NE(errors.find("bad.rc:4: expected the string of id 2"), std::string::npos) << errors;
    EXPECT_NE(errors.find("bad.rc:8: unknown control FOO"), std::string::npos) << errors;
    CString s;
    EXPECT_TRUE(s.LoadString(1));  // what could be read is kept
    EXPECT_EQ(s, "a");
    // The set and its file entry are local to this test, so they are withdrawn before it returns.
    platform::RegisterProgramResources(nullptr);
}

}  // namespace
