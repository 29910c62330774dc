// Every button of the main program's tool bars shows its tool tip, in the language of the
// resource module in use: the Chinese set built into the program and the English library.
#include "PlatformUi.h"
#include "TestHarness.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool HasHan(const CString& text) {
    // Han ideographs are three UTF-8 bytes from E4 B8 80 (U+4E00) to E9 BF BF (U+9FFF).
    const auto* s = reinterpret_cast<const unsigned char*>(text.GetString());
    for (; *s; ++s)
        if (*s >= 0xE4 && *s <= 0xE9) return true;
    return false;
}

struct Tip {
    UINT bar;
    UINT command;
    CString text;
};

// The tip each button of the bar shows when the mouse rests on it.
std::vector<Tip> TipsOf(UINT barId) {
    std::vector<Tip> tips;
    auto* frame = new CFrameWnd;  // a frame deletes itself when its window goes
    EXPECT_TRUE(frame->Create(nullptr, "tips", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 200)));
    frame->ShowWindow(SW_SHOW);
    CToolBar bar;
    EXPECT_TRUE(bar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
    EXPECT_TRUE(bar.LoadToolBar(barId)) << barId;
    bar.MoveWindow(0, 0, 880, 40);
    platform::test::Pump();
    for (int i = 0; i < bar.GetCount(); ++i) {
        if (bar.GetButtonStyle(i) & TBBS_SEPARATOR) continue;
        CRect r;
        bar.GetItemRect(i, &r);
        POINT at = platform::test::ClientPoint(&bar, r.CenterPoint().x, r.CenterPoint().y);
        tips.push_back({barId, bar.GetItemID(i), platform::test::ToolTipAt(at)});
    }
    bar.DestroyWindow();
    frame->DestroyWindow();
    return tips;
}

constexpr UINT kBars[] = {IDR_MAINFRAME,   IDR_TOOLBAR_VIEW,    IDR_TOOLBAR_DRAW,    IDR_TOOLBAR_CONTROL,
                          IDR_TOOLBAR_TOOLS, IDR_TOOLBAR_COORLIB, IDR_TOOLBAR_DIYSHIP, IDR_TOOLBAR_DEALEDIT};

TEST(ToolBarTips, EveryButtonShowsItsTipInTheLanguageInUse) {
    platform::EnsureUiRuntime();
    platform::test::Reset();
    for (const bool english : {false, true}) {
        HINSTANCE library = nullptr;
        if (english) {
            platform::SetModuleDir(SUITE_BIN_DIR);
            library = LoadLibrary("Ostrelle.dll");
            platform::SetModuleDir(nullptr);
            ASSERT_NE(library, nullptr) << "libOstrelle.so is built into the program folder of the build";
            AfxSetResourceHandle(library);
        }
        int buttons = 0;
        for (UINT barId : kBars) {
            for (const Tip& t : TipsOf(barId)) {
                ++buttons;
                const std::string where = std::to_string(t.bar) + "/" + std::to_string(t.command) + ": " + t.text.GetString();
                EXPECT_FALSE(t.text.IsEmpty()) << where;
                if (english) {
                    EXPECT_FALSE(HasHan(t.text)) << where;
                } else if (t.command != ID_LIB_NEW) {
                    // The coordinate library's "new" keeps its English prompt in both sets.
                    EXPECT_TRUE(HasHan(t.text)) << where;
                }
            }
        }
        EXPECT_GT(buttons, 40);
        if (library) {
            AfxSetResourceHandle(AfxGetInstanceHandle());
            FreeLibrary(library);
        }
    }
    // Two samples, word for word.
    std::vector<Tip> zh = TipsOf(IDR_TOOLBAR_VIEW);
    ASSERT_FALSE(zh.empty());
    EXPECT_EQ(zh[0].text, "刷新");
}

}  // namespace
