// The tab strip: layout of tabs and pages, selection by click, the slide, notifications and ownership.
#include "CoolTabCtrl.h"
#include "PlatformUi.h"
#include "TestHarness.h"

#include <gtest/gtest.h>

namespace {

// Tests build the strip as a child of a visible 400 by 260 host, add pages through AddPage, and
// read tab and page rectangles back in the strip's client coordinates. The strip is a local of the
// test body, so it is gone before TearDown destroys the host, its parent. Two effects are recorded
// outside the strip: page destructors count up here, and the host stores the codes of the
// notifications that reach it. The counter outlives a single test, so SetUp sets it back to zero.
int g_pagesDeleted = 0;

class CPage : public CWnd {
public:
    ~CPage() override { ++g_pagesDeleted; }
};

class CHostWnd : public CWnd {
public:
    std::vector<UINT> notifications;
    // The zero result written here is what the click test expects SendMessage to return after the
    // strip has passed the notification on.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
        notifications.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        *pResult = 0;
        return TRUE;
    }
};

class TabStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        g_pagesDeleted = 0;
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 20, 20, 400, 260, nullptr, nullptr));
    }
    void TearDown() override {
        m_host.DestroyWindow();
        platform::test::Pump();
    }

    CPage* AddPage(CCoolTabCtrl& strip, const char* caption) {
        // Nothing here deletes the page: added with TRUE, it belongs to the strip, as the last
        // test counts.
        auto* page = new CPage;
        // The 10 by 10 rectangle is only a start; the first test expects the strip to stretch the
        // page over its page area.
        page->Create(nullptr, caption, WS_CHILD, CRect(0, 0, 10, 10), &strip, 0);
        strip.AddTab(page, caption, nullptr, TRUE);
        return page;
    }

    CHostWnd m_host;
};

TEST_F(TabStripTest, TabsLieAlongTheBottomAndPagesFillThePageArea) {
    CCoolTabCtrl strip;
    ASSERT_TRUE(strip.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &m_host, 77));
    CPage* first = AddPage(strip, "第一");
    AddPage(strip, "Second");
    // In a 300 by 200 strip the area is inset by 4 at the left, top and right. Its bottom, 175,
    // lies 2 above the tabs' top at 177.
    EXPECT_EQ(strip.GetPageRect(), CRect(4, 4, 296, 175));
    CRect pr;
    first->GetWindowRect(&pr);
    strip.ScreenToClient(&pr);
    EXPECT_EQ(pr, strip.GetPageRect());
    auto* a = strip.GetTab(0);
    auto* b = strip.GetTab(1);
    EXPECT_EQ(a->rect.left, 6);
    EXPECT_EQ(a->rect.top, 200 - 23);
    EXPECT_EQ(a->rect.bottom, 199);
    EXPECT_EQ(b->rect.left, a->rect.right + 1);  // each from x to x + width - 1

    strip.SetStyle(kTabStripBottom | kTabEqualWidth);
    strip.Layout();
    // A tab's right edge is its last pixel, so Width() is one short. Two equal tabs share 300 less
    // 12, 144 each, and Width() gives 143.
    EXPECT_EQ(strip.GetTab(0)->rect.Width() + 1, (300 - 12) / 2);
}

TEST_F(TabStripTest, ClickingATabShowsItsPageAndTheOthersHide) {
    CCoolTabCtrl strip;
    ASSERT_TRUE(strip.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &m_host, 77));
    CPage* one = AddPage(strip, "一");
    CPage* two = AddPage(strip, "二");
    strip.SetCurSel(0);
    EXPECT_TRUE(one->IsWindowVisible());
    CRect tab = strip.GetTab(1)->rect;
    platform::test::MouseClick(platform::test::ClientPoint(&strip, tab.left + 3, tab.top + 5));
    EXPECT_EQ(strip.GetCurSel(), 1);
    EXPECT_TRUE(two->IsWindowVisible());
    EXPECT_FALSE(one->IsWindowVisible());

    // A page's notification goes on to the strip's parent.
    NMHDR hdr{two->m_hWnd, 5, NM_CLICK};
    EXPECT_EQ(strip.SendMessage(WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&hdr)), 0);
    EXPECT_EQ(m_host.notifications, std::vector<UINT>{NM_CLICK});
}

TEST_F(TabStripTest, ASlidingPageMovesInStepsAndEndsInThePageArea) {
    CCoolTabCtrl strip;
    ASSERT_TRUE(strip.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &m_host, 77));
    strip.SetStyle(kTabStripBottom | kTabSlide);
    AddPage(strip, "一");
    CPage* two = AddPage(strip, "二");
    strip.SetCurSel(1);
    // This already holds straight after the selection, so it cannot by itself tell that the slide
    // is over; the wait below also asks for three different positions.
    EXPECT_TRUE(strip.IsPageVisible());
    std::vector<int> lefts;
    ASSERT_TRUE(platform::test::PumpUntil([&] {
        CRect r;
        two->GetWindowRect(&r);
        strip.ScreenToClient(&r);
        if (lefts.empty() || lefts.back() != r.left) lefts.push_back(r.left);
        return lefts.size() > 2 && strip.IsPageVisible();
    }));
    CRect end;
    two->GetWindowRect(&end);
    strip.ScreenToClient(&end);
    EXPECT_EQ(end, strip.GetPageRect());
    EXPECT_TRUE(two->IsWindowVisible());
    // It starts left of the page area and slides in to the right.
    ASSERT_GE(lefts.size(), 3u);
    // The first entry is wherever the page stood at the first poll, so the checks on the movement
    // begin with the second.
    EXPECT_LT(lefts[1], 0);
    for (size_t i = 2; i < lefts.size(); ++i) EXPECT_GT(lefts[i], lefts[i - 1]);
}

TEST_F(TabStripTest, CaptionsThatDoNotFitAreShortenedOnWholeCharacters) {
    CCoolTabCtrl strip;
    ASSERT_TRUE(strip.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &m_host, 77));
    CClientDC dc(&strip);
    EXPECT_EQ(CCoolTabCtrl::FitCaption(&dc, "短", 200), "短");
    CString cut = CCoolTabCtrl::FitCaption(&dc, "坐标系统参数设置页", 40);
    EXPECT_EQ(cut.Right(3), "...");
    // A cut inside one of the three-byte characters would leave broken UTF-8.
    EXPECT_TRUE(platform::IsValidUtf8(cut.GetString(), static_cast<size_t>(cut.GetLength())));
    // The full text is 27 bytes, so a result under 30 with its dots has lost at least one
    // character.
    EXPECT_LT(cut.GetLength(), CString("坐标系统参数设置页").GetLength() + 3);
}

TEST_F(TabStripTest, DestroyingTheStripDeletesTheOwnedPages) {
    {
        CCoolTabCtrl strip;
        ASSERT_TRUE(strip.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &m_host, 77));
        AddPage(strip, "一");
        AddPage(strip, "二");
    }
    // The closing brace above has already run the strip's destructor, so the count is final.
    EXPECT_EQ(g_pagesDeleted, 2);
}

}  // namespace
