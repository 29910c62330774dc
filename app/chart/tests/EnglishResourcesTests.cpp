// The English resource library against the program's own Chinese set: the same ids, controls,
// commands, tool bars and bitmaps, with English texts.
#include "PlatformUi.h"
#include "ResourceData.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace {

using namespace platform::res;

// Checks look up an id in two modules: a null handle stands for the program's own resources, and
// the English library is loaded once for the whole suite. The ids are read at run time from the
// #define lines of two headers, so a new id joins the loops over them without a change here.
// Nested menus are flattened into lists that can be compared entry by entry. The dialog and string
// loops pass over ids the English set lacks, then demand a minimum count, so that a set with
// nothing in it cannot pass.
const std::string kResources = SUITE_RESOURCES_DIR;

// "#define NAME value" lines of a header.
std::map<std::string, long> Defines(const std::string& path) {
    std::map<std::string, long> out;
    std::ifstream in(path);
    std::string line;
    // Only plain decimal or hexadecimal numbers match; a macro with no value, or with a name or a
    // bracket after it, is passed over. The end is left open, so a trailing comment does no harm.
    // Base 0 in stol then reads 0xF117 as hexadecimal and 128 as decimal.
    std::regex define(R"(^\s*#define\s+(\w+)\s+(0x[0-9A-Fa-f]+|\d+))");
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, define)) out[m[1]] = std::stol(m[2], nullptr, 0);
    return out;
}

bool HasHan(const CString& text) {
    // Han ideographs are three UTF-8 bytes from E4 B8 80 (U+4E00) to E9 BF BF (U+9FFF).
    const auto* s = reinterpret_cast<const unsigned char*>(text.GetString());
    // UTF-8 continuation bytes end at BF, so a byte in this range is a lead byte. The bytes must
    // be unsigned: as signed chars they would be negative and never match. Full-width punctuation
    // starts with E3 or EF and is not counted as Han.
    for (; *s; ++s)
        if (*s >= 0xE4 && *s <= 0xE9) return true;
    return false;
}

// A menu entry taken out of its nesting; the place keeps what the nesting said, so two menus can
// be compared by index.
struct FlatItem {
    std::string place;  // positions from the top, "3.1.4"
    UINT id;
    CString text;
};

// Goes depth first and puts a pop-up before its own children. Positions count from 0 at each
// level, so the second entry of the first pop-up gets "0.1". A pop-up is listed too, which makes a
// changed nesting show up as a different place.
void Flatten(const std::vector<MenuItem>& items, const std::string& prefix, std::vector<FlatItem>& out) {
    int i = 0;
    for (const MenuItem& it : items) {
        std::string place = prefix + std::to_string(i++);
        out.push_back({place, it.id, it.text});
        if (it.flags & kMenuPopup) Flatten(it.children, place + ".", out);
    }
}

class EnglishResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::EnsureUiRuntime();
        // The module folder is redirected only while the library loads and is cleared right after,
        // so the setting does not reach later tests.
        platform::SetModuleDir(SUITE_BIN_DIR);
        english = LoadLibrary("Ostrelle.dll");
        platform::SetModuleDir(nullptr);
    }
    static void TearDownTestSuite() {
        if (english) FreeLibrary(english);
        english = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running. That matters here: a null
        // handle means the program's own set, so without this stop the Chinese resources would be
        // compared with themselves.
        ASSERT_NE(english, nullptr) << "libOstrelle.so is built into the program folder of the build";
        ids = Defines(kResources + "/zh/resource.h");
        // A name defined in both headers ends up with the value from this second one.
        for (const auto& [name, value] : Defines(kResources + "/zh/FrameworkIds.h")) ids[name] = value;
    }
    static LPCSTR Id(long value) { return MAKEINTRESOURCE(static_cast<UINT>(value)); }
    // A menu that is not found gives an empty list, the same as a menu without entries, so the
    // comparing test first asserts that the Chinese list is not empty.
    std::vector<FlatItem> Menu(HINSTANCE module, long id) {
        std::vector<FlatItem> out;
        const auto* menu = FindMenu(module, Id(id));
        if (menu) Flatten(*menu, "", out);
        return out;
    }

    static inline HINSTANCE english = nullptr;
    HINSTANCE chinese = nullptr;  // the program's own set
    std::map<std::string, long> ids;
};

TEST_F(EnglishResources, BothSetsParseCleanly) {
    EXPECT_EQ(platform::ResourceParseErrors(chinese), "");
    EXPECT_EQ(platform::ResourceParseErrors(english), "");
    // Defines returns an empty map for a header it cannot open; this bound catches that before the
    // loops over ids run on nothing.
    EXPECT_GT(ids.size(), 150u);
}

// What the shell and the main frame load must exist in both sets.
TEST_F(EnglishResources, TheShellAndTheMainFrameAreComplete) {
    for (long dialog : {100L, 166L, 332L}) {
        EXPECT_NE(FindDialog(chinese, Id(dialog)), nullptr) << dialog;
        EXPECT_NE(FindDialog(english, Id(dialog)), nullptr) << dialog;
    }
    for (const auto& [name, value] : ids) {
        // rfind with position 0 can match only at the very start, so each of these is a prefix
        // test.
        bool shellString = name.rfind("AFX_IDP_PARSE_", 0) == 0 || name.rfind("AFX_IDS_", 0) == 0 ||
                           name.rfind("ID_INDICATOR_", 0) == 0 || name.rfind("IDS_TIP_", 0) == 0 ||
                           name == "IDP_OLE_INIT_FAILED" || name == "IDS_CONTROL_REGISTER_FAIL" ||
                           name == "IDS_CREATE_CONFIG_FAIL" || name == "IDS_CANT_CLOSE_WORKING" ||
                           name == "IDR_MAINFRAME";
        if (!shellString) continue;
        EXPECT_TRUE(FindString(chinese, static_cast<UINT>(value), nullptr)) << name;
        EXPECT_TRUE(FindString(english, static_cast<UINT>(value), nullptr)) << name;
    }
    CString text;
    ASSERT_TRUE(FindString(english, 65125, &text));
    EXPECT_EQ(text, "Control component register fail!");
    ASSERT_TRUE(FindString(english, 128, &text));
    // MFC splits a document template string at the newlines and takes the parts by position:
    // window title, document name, new-file name, filter text, extension, and the type's registry
    // id and name. The empty second part must therefore stay.
    EXPECT_EQ(text, "Quorvane\n\nQuorvane\nQuorvane Files (*.svp)\n.svp\nQuorvane.Document\nQuorvane.Document");
    ASSERT_TRUE(FindString(english, 0xF117, &text));
    EXPECT_EQ(text, "Please enter a positive integer.");
}

// Every dialog of the English set has the controls of its Chinese twin, with English texts;
// English layouts may be wider where their texts need the room.
TEST_F(EnglishResources, EnglishDialogsHaveTheSameControls) {
    int dialogs = 0;
    for (const auto& [name, value] : ids) {
        if (name.rfind("IDD_", 0) != 0) continue;
        const DialogTemplate* zh = FindDialog(chinese, Id(value));
        const DialogTemplate* en = FindDialog(english, Id(value));
        // A dialog missing from the English set is passed over, but one that exists only there
        // fails on the next line.
        if (!en) continue;
        ASSERT_NE(zh, nullptr) << name;
        ++dialogs;
        EXPECT_EQ(zh->style, en->style) << name;
        EXPECT_FALSE(HasHan(en->caption)) << name;
        // This must stop the test on a mismatch, because the loop indexes both lists by the
        // Chinese count.
        ASSERT_EQ(zh->items.size(), en->items.size()) << name;
        for (size_t i = 0; i < zh->items.size(); ++i) {
            const DialogItem& a = zh->items[i];
            const DialogItem& b = en->items[i];
            EXPECT_EQ(a.id, b.id) << name << " item " << i;
            // Window class names are not case-sensitive in Windows, so a difference in capitals is
            // no difference.
            EXPECT_EQ(a.className.CompareNoCase(b.className), 0) << name << " item " << i;
            EXPECT_EQ(a.style, b.style) << name << " item " << i;
            EXPECT_FALSE(HasHan(b.text)) << name << " item " << i << " " << b.text.GetString();
        }
    }
    EXPECT_GE(dialogs, 3);
}

TEST_F(EnglishResources, EnglishStringsAreEnglish) {
    int strings = 0;
    for (const auto& [name, value] : ids) {
        CString en;
        // The ids also number dialogs, controls and commands, and most such numbers need not name
        // a string; those without one drop out here.
        if (!FindString(english, static_cast<UINT>(value), &en)) continue;
        ++strings;
        EXPECT_TRUE(FindString(chinese, static_cast<UINT>(value), nullptr)) << name;
        EXPECT_FALSE(en.IsEmpty()) << name;
        EXPECT_FALSE(HasHan(en)) << name << " " << en.GetString();
    }
    EXPECT_GE(strings, 25);
}

TEST_F(EnglishResources, MenusCarryTheSameCommandsAtTheSamePlaces) {
    for (long menu : {128L, 129L}) {
        std::vector<FlatItem> zh = Menu(chinese, menu), en = Menu(english, menu);
        ASSERT_FALSE(zh.empty()) << menu;
        ASSERT_EQ(zh.size(), en.size()) << menu;
        for (size_t i = 0; i < zh.size(); ++i) {
            EXPECT_EQ(zh[i].place, en[i].place) << menu;
            EXPECT_FALSE(HasHan(en[i].text)) << en[i].text.GetString();
            // The Chinese "Dispose" menu opens with the system-error corrections, the English one with
            // the file editors; each then offers the other three.
            static const std::map<UINT, UINT> dispose = {{32998, 32997}, {32992, 32994}, {33141, 32996},
                                                         {32997, 32998}, {32994, 32992}, {32996, 33141}};
            auto swapped = dispose.find(en[i].id);
            // The table holds both directions of each exchange. An English entry 32997 expects
            // 32998 at the same Chinese place, and 32998 expects 32997; an id outside the table
            // must be equal in both menus.
            UINT expected = swapped != dispose.end() ? swapped->second : en[i].id;
            EXPECT_EQ(zh[i].id, expected) << menu << " at " << en[i].place << " " << en[i].text.GetString();
        }
    }
    std::map<UINT, CString> texts;
    // Entries that share an id overwrite each other. An id that is absent yields an empty text
    // below, which fails the comparison.
    for (const FlatItem& it : Menu(english, 128)) texts[it.id] = it.text;
    EXPECT_EQ(texts[33390], "Double GPS settings");
    EXPECT_EQ(texts[33391], "Custom view settings");
    EXPECT_EQ(texts[33392], "View settings");
    EXPECT_EQ(texts[32872], " Echo Sounder port monitor");
    EXPECT_EQ(texts[33339], "Adjustment of Control point ");
    EXPECT_EQ(texts[57664], "About Quorvane(&A)...");
    EXPECT_EQ(texts[57600], "New project\tCtrl+N(&N)");
    std::vector<UINT> shortMenu;
    for (const FlatItem& it : Menu(english, 129))
        if (it.id) shortMenu.push_back(it.id);
    EXPECT_EQ(shortMenu, (std::vector<UINT>{57600, 57601, 57665, 59392, 59393, 32894, 57664}));
    EXPECT_EQ(Menu(english, 129).back().text, "About Brelmont(&A)...");
}

TEST_F(EnglishResources, ToolBarsAndTheirBitmapsMatch) {
    const ToolBar* zhMain = FindToolBar(chinese, Id(128));
    const ToolBar* enMain = FindToolBar(english, Id(128));
    ASSERT_TRUE(zhMain && enMain);
    EXPECT_EQ(zhMain->commands, (std::vector<UINT>{57600, 57601, 57603}));
    // A zero is a separator and has no picture in the bitmap.
    EXPECT_EQ(enMain->commands, (std::vector<UINT>{57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 57664}));
    for (long bar : {128L, 134L, 138L, 170L, 324L}) {
        for (HINSTANCE module : {chinese, english}) {
            const ToolBar* tb = FindToolBar(module, Id(bar));
            ASSERT_NE(tb, nullptr) << bar;
            // The main bar is left out because its two command lists differ, as checked above; the
            // other bars must agree exactly.
            if (bar != 128) {
                EXPECT_EQ(tb->commands, FindToolBar(chinese, Id(bar))->commands) << bar;
            }
            std::string bytes;
            ASSERT_TRUE(platform::FindResourceBytes(module, "BITMAP", Id(bar), &bytes)) << bar;
            platform::Image strip = platform::Image::FromData(bytes.data(), bytes.size());
            long buttons = std::count_if(tb->commands.begin(), tb->commands.end(), [](UINT c) { return c != 0; });
            // Buttons are 16 pixels wide in the strip. The English main bar has eight commands
            // besides its separators, so 128 pixels; the Chinese one has three, so 48.
            EXPECT_EQ(strip.Width(), 16 * buttons) << bar;
            EXPECT_EQ(strip.Height(), 15) << bar;
        }
    }
    for (long bitmap : {159L, 167L, 183L})
        for (HINSTANCE module : {chinese, english})
            EXPECT_TRUE(platform::FindResourceBytes(module, "BITMAP", Id(bitmap), nullptr)) << bitmap;
    const auto* zhKeys = FindAccelerators(chinese, Id(128));
    const auto* enKeys = FindAccelerators(english, Id(128));
    ASSERT_TRUE(zhKeys && enKeys);
    ASSERT_EQ(zhKeys->size(), enKeys->size());
    // Only the commands are compared, in order; the keys that trigger them are not.
    for (size_t i = 0; i < zhKeys->size(); ++i) EXPECT_EQ((*zhKeys)[i].command, (*enKeys)[i].command);
}

}  // namespace
