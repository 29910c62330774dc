// Windows, message maps, posted and sent messages, timers, mouse input and destruction.
#include "PlatformUi.h"
#include "TestHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Drives windows through the platform's event loop and checks what reaches them: sent and posted
// messages, timers, mouse and keys, destruction, class procedures, geometry and the application
// object. The window classes here mostly write what they receive into vectors and counters, which
// the tests compare afterwards. A sent message is handled before the call returns, while posted
// messages and timers wait for the loop, so a test has to pump before it looks at their results.
// The fixture resets the runtime before each test and pumps once more after it.
constexpr UINT WM_APP_PING = WM_USER + 7;
constexpr UINT WM_APP_ORDER = WM_USER + 8;

// The pump in TearDown runs when the test body's local windows are already destroyed, so leftover
// events are taken up here and not in the next test.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
    }
    void TearDown() override { platform::test::Pump(); }
};

// A plain window that records what reaches it.
class RecordingWnd : public CWnd {
public:
    std::vector<UINT> seen;
    std::vector<int> order;
    std::vector<UINT_PTR> timers;
    std::vector<CPoint> downs;
    // The thread that ran OnPing, compared with the test's own to show where a message from
    // another thread was handled.
    std::thread::id pingThread;
    int commands = 0;
    int baseCommands = 0;
    LRESULT lastPing = 0;

    BOOL CreateTop(int x = 50, int y = 50, int w = 200, int h = 150) {
        return CreateEx(0, AfxRegisterWndClass(0), "rec", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr);
    }

    // Stores the sum but returns twice the sum, so a test can tell the answer that came back from
    // the value that was kept: 1 and 2 store 3 and return 6.
    afx_msg LRESULT OnPing(WPARAM w, LPARAM l) {
        pingThread = std::this_thread::get_id();
        lastPing = static_cast<LRESULT>(w + l);
        return lastPing * 2;
    }
    // Keeps the numbers in order of arrival, which lets a test check the sequence and not just the
    // count.
    afx_msg LRESULT OnOrder(WPARAM w, LPARAM) {
        order.push_back(static_cast<int>(w));
        return 0;
    }
    afx_msg void OnTimer(UINT_PTR id) { timers.push_back(id); }
    afx_msg void OnLButtonDown(UINT, CPoint p) {
        downs.push_back(p);
        seen.push_back(WM_LBUTTONDOWN);
    }
    afx_msg void OnLButtonUp(UINT, CPoint) { seen.push_back(WM_LBUTTONUP); }
    afx_msg void OnMouseMove(UINT, CPoint) { seen.push_back(WM_MOUSEMOVE); }
    afx_msg void OnCommandA() { ++commands; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingWnd, CWnd)
    ON_MESSAGE(WM_APP_PING, &RecordingWnd::OnPing)
    ON_MESSAGE(WM_APP_ORDER, &RecordingWnd::OnOrder)
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_COMMAND(100, &RecordingWnd::OnCommandA)
END_MESSAGE_MAP()

// A derived class: its own entries come first, the base class's still apply.
class DerivedWnd : public RecordingWnd {
public:
    int derivedCommands = 0;
    afx_msg void OnCommandA2() { ++derivedCommands; }
    afx_msg LRESULT OnPing2(WPARAM w, LPARAM) { return static_cast<LRESULT>(w) + 1000; }
    DECLARE_MESSAGE_MAP()
};

// Naming RecordingWnd as the base links the two maps. With CWnd in its place, command 100 and the
// recording handlers would no longer be reached.
BEGIN_MESSAGE_MAP(DerivedWnd, RecordingWnd)
    ON_COMMAND(101, &DerivedWnd::OnCommandA2)
    ON_MESSAGE(WM_APP_PING, &DerivedWnd::OnPing2)
END_MESSAGE_MAP()

TEST_F(UiTest, SendMessageDispatchesThroughTheChainedMessageMaps) {
    DerivedWnd w;
    ASSERT_TRUE(w.CreateTop());
    // 5 + 1000 from OnPing2; the base handler would have returned 10.
    EXPECT_EQ(w.SendMessage(WM_APP_PING, 5, 0), 1005);  // derived entry wins
    w.SendMessage(WM_COMMAND, MAKEWPARAM(100, 0), 0);    // base entry
    w.SendMessage(WM_COMMAND, MAKEWPARAM(101, 0), 0);
    w.SendMessage(WM_COMMAND, MAKEWPARAM(102, 0), 0);    // no entry: nothing happens
    EXPECT_EQ(w.commands, 1);
    EXPECT_EQ(w.derivedCommands, 1);
    EXPECT_EQ(::SendMessage(w.m_hWnd, WM_APP_ORDER, 3, 0), 0);
    EXPECT_EQ(w.order, std::vector<int>{3});
}

TEST_F(UiTest, PostedMessagesFromAnotherThreadAreHandledOnTheUiThreadInOrder) {
    RecordingWnd w;
    ASSERT_TRUE(w.CreateTop());
    // The worker gets the plain handle and does not touch the CWnd object, which belongs to this
    // thread.
    HWND h = w.m_hWnd;
    std::atomic<int> posted{0};
    std::thread worker([&] {
        // The ping goes out after the 50 numbered messages, so once it has been handled, all of
        // them must have been handled too.
        for (int i = 0; i < 50; ++i)
            if (::PostMessage(h, WM_APP_ORDER, static_cast<WPARAM>(i), 0)) ++posted;
        ::PostMessage(h, WM_APP_PING, 20, 22);
    });
    // The worker can be joined before the loop runs, because posting does not wait for the window.
    worker.join();
    EXPECT_EQ(posted.load(), 50);
    EXPECT_TRUE(w.order.empty());  // nothing runs before the loop does
    // 20 + 22, the sum that OnPing keeps.
    ASSERT_TRUE(platform::test::PumpUntil([&] { return w.lastPing == 42; }));
    EXPECT_EQ(w.pingThread, std::this_thread::get_id());
    ASSERT_EQ(w.order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(w.order[static_cast<size_t>(i)], i);
}

TEST_F(UiTest, SendMessageFromAnotherThreadWaitsForTheUiThread) {
    RecordingWnd w;
    ASSERT_TRUE(w.CreateTop());
    HWND h = w.m_hWnd;
    // -1 stands for no answer yet; OnPing returns 6 for the values sent here.
    std::atomic<LRESULT> result{-1};
    std::thread worker([&] { result = ::SendMessage(h, WM_APP_PING, 1, 2); });
    // This pump is what releases the worker. Joining first would leave both threads waiting, one
    // for the answer and one for the other's end.
    ASSERT_TRUE(platform::test::PumpUntil([&] { return result.load() != -1; }));
    worker.join();
    EXPECT_EQ(result.load(), 6);
    EXPECT_EQ(w.pingThread, std::this_thread::get_id());
}

TEST_F(UiTest, PostingToAWindowThatIsGoneFailsAndQueuedMessagesAreDropped) {
    // Allocated on the heap so that the object can be deleted while its message is still in the
    // queue. Delivering that message later would reach freed memory.
    auto* w = new RecordingWnd;
    ASSERT_TRUE(w->CreateTop());
    HWND h = w->m_hWnd;
    ASSERT_TRUE(::PostMessage(h, WM_APP_ORDER, 1, 0));
    w->DestroyWindow();
    delete w;
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_FALSE(::PostMessage(h, WM_APP_ORDER, 2, 0));
    platform::test::Pump();  // the queued message finds no window and is dropped
}

TEST_F(UiTest, TimersFireByIdUntilKilledAndEndWithTheWindow) {
    RecordingWnd w;
    ASSERT_TRUE(w.CreateTop());
    EXPECT_EQ(w.SetTimer(7, 15, nullptr), 7u);
    EXPECT_EQ(w.SetTimer(9, 40, nullptr), 9u);
    // Waits for counts, not for a fixed time, so a slow machine only makes the test longer.
    ASSERT_TRUE(platform::test::PumpUntil(
        [&] { return std::count(w.timers.begin(), w.timers.end(), 7) >= 3 &&
                     std::count(w.timers.begin(), w.timers.end(), 9) >= 1; }));
    EXPECT_TRUE(w.KillTimer(7));
    // The second call finds no timer of that id and says so.
    EXPECT_FALSE(w.KillTimer(7));
    w.timers.clear();
    // 60 ms is longer than both intervals: the killed timer would have fired again by now, and
    // timer 9 has time for at least one tick.
    platform::test::Pump(60);
    EXPECT_EQ(std::count(w.timers.begin(), w.timers.end(), 7), 0);
    EXPECT_GE(std::count(w.timers.begin(), w.timers.end(), 9), 1);
    // Timer 9 is never killed by hand, so the silence after this shows that destroying the window
    // ended it.
    w.DestroyWindow();
    w.timers.clear();
    platform::test::Pump(60);
    EXPECT_TRUE(w.timers.empty());
}

TEST_F(UiTest, TimerCallbackReplacesTheMessage) {
    RecordingWnd w;
    ASSERT_TRUE(w.CreateTop());
    // The callback has to be a plain function pointer, so the lambda cannot capture and needs a
    // static. It is cleared because it keeps its contents when the test is repeated in one run.
    static std::vector<UINT_PTR> called;
    called.clear();
    w.SetTimer(3, 10, [](HWND, UINT msg, UINT_PTR id, DWORD) {
        if (msg == WM_TIMER) called.push_back(id);
    });
    ASSERT_TRUE(platform::test::PumpUntil([&] { return !called.empty(); }));
    EXPECT_EQ(called.front(), 3u);
    // With a callback given, the window must not get WM_TIMER as well.
    EXPECT_TRUE(w.timers.empty());
    w.KillTimer(3);
}

TEST_F(UiTest, MouseInputGoesToTheWindowUnderThePointOrTheCaptureWindow) {
    RecordingWnd parent;
    ASSERT_TRUE(parent.CreateTop(100, 100, 300, 200));
    RecordingWnd child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(10, 20, 110, 120), &parent, 55));
    EXPECT_EQ(child.GetDlgCtrlID(), 55);
    EXPECT_EQ(parent.GetDlgItem(55), &child);
    platform::test::Pump();

    // The parent has no border, so the child's corner is at (110, 120) on the screen and this
    // point is at (115, 126). The child must see it as (5, 6) again.
    POINT inChild = platform::test::ClientPoint(&child, 5, 6);
    EXPECT_EQ(CWnd::WindowFromPoint(inChild), &child);
    platform::test::MouseDown(inChild);
    ASSERT_EQ(child.downs.size(), 1u);
    EXPECT_EQ(child.downs[0], CPoint(5, 6));
    EXPECT_TRUE(parent.downs.empty());
    platform::test::MouseUp(inChild);

    // With the capture set, input outside the child still comes to it, in its coordinates.
    child.SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), &child);
    // The child covers x from 10 to 110 and y from 20 to 120 in the parent, so this point lies
    // outside it.
    POINT inParent = platform::test::ClientPoint(&parent, 250, 150);
    platform::test::MouseDown(inParent);
    ASSERT_EQ(child.downs.size(), 2u);
    // The child's own origin is subtracted: (250, 150) becomes (240, 130), beyond its 100 by 100
    // area.
    EXPECT_EQ(child.downs[1], CPoint(250 - 10, 150 - 20));
    EXPECT_TRUE(parent.downs.empty());
    platform::test::MouseUp(inParent);
    ReleaseCapture();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // The same point as before now goes to the parent, so it was the capture that had redirected
    // it.
    platform::test::MouseDown(inParent);
    EXPECT_EQ(parent.downs.size(), 1u);
    platform::test::MouseUp(inParent);
}

// Pre-translation sees posted and input messages first and may swallow them.
class FilterWnd : public RecordingWnd {
public:
    int filtered = 0;
    // Returning TRUE ends the message here and its window never sees it; FALSE lets it go on to
    // the normal dispatch.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_APP_ORDER && pMsg->wParam == 99) {
            ++filtered;
            return TRUE;
        }
        return FALSE;
    }
};

TEST_F(UiTest, PreTranslateMessageOfTheWindowChainSeesPostedMessagesFirst) {
    FilterWnd parent;
    ASSERT_TRUE(parent.CreateTop());
    RecordingWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 1));
    // Posted to the child although the filter sits in the parent: the check walks up from the
    // target window through its parents.
    child.PostMessage(WM_APP_ORDER, 99);
    child.PostMessage(WM_APP_ORDER, 1);
    child.SendMessage(WM_APP_ORDER, 99);  // sent messages do not pass the filter
    platform::test::Pump();
    EXPECT_EQ(parent.filtered, 1);
    // The sent 99 comes first because it is handled inside the call, while the posted 1 waits for
    // the pump. The posted 99 was swallowed.
    EXPECT_EQ(child.order, (std::vector<int>{99, 1}));
}

// Order of destruction messages: WM_DESTROY from the top down, WM_NCDESTROY from the bottom up.
std::vector<std::string> g_destroyLog;
class DestroyWnd : public CWnd {
public:
    std::string name;
    bool deleteSelf = false;
    afx_msg void OnDestroy() { g_destroyLog.push_back("destroy " + name); }
    afx_msg void OnNcDestroy() { g_destroyLog.push_back("ncdestroy " + name); }
    // The last call a window object gets, so it may delete itself here. The log line has to come
    // first, because name is gone after the delete, and nothing may follow it.
    void PostNcDestroy() override {
        g_destroyLog.push_back("post " + name);
        if (deleteSelf) delete this;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DestroyWnd, CWnd)
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

TEST_F(UiTest, DestroyingAWindowDestroysItsChildrenInThePlatformOrder) {
    g_destroyLog.clear();
    DestroyWnd top;
    top.name = "top";
    ASSERT_TRUE(top.CreateEx(0, nullptr, "t", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    auto* kid = new DestroyWnd;
    kid->name = "kid";
    // Only the child may delete itself. The top window is a local variable and must keep
    // deleteSelf false.
    kid->deleteSelf = true;
    ASSERT_TRUE(kid->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &top, 2));
    // Saved now, because kid points to a deleted object once the top window is destroyed.
    HWND kidHandle = kid->m_hWnd;
    top.DestroyWindow();
    EXPECT_EQ(g_destroyLog, (std::vector<std::string>{"destroy top", "destroy kid", "ncdestroy kid", "post kid",
                                                      "ncdestroy top", "post top"}));
    EXPECT_EQ(top.m_hWnd, nullptr);
    EXPECT_FALSE(::IsWindow(kidHandle));
    // The handle must no longer lead to the deleted object, or a late message could still be given
    // to it.
    EXPECT_EQ(CWnd::FromHandle(kidHandle), nullptr);
}

// A window class registered with its own procedure: CWnd::DefWindowProc passes to it.
LRESULT CALLBACK_PROC(HWND h, UINT msg, WPARAM w, LPARAM l) {
    // Every other message has to go on to DefWindowProc, or the window would lose its default
    // handling, such as keeping the title that is set and read below.
    if (msg == WM_APP_PING) return 4242;
    return DefWindowProc(h, msg, w, l);
}

TEST_F(UiTest, RegisteredClassProcedureHandlesWhatTheObjectLeaves) {
    // Zeroed first, so the fields not set here are null or 0 and not random values.
    WNDCLASS wc{};
    wc.lpfnWndProc = CALLBACK_PROC;
    wc.lpszClassName = "TestProcClass";
    ASSERT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(RegisterClass(&wc), 0);  // the name is taken
    // Created through the plain function with no CWnd of the test's own, so the ping can be
    // answered only by the class's procedure.
    HWND h = CreateWindowEx(0, "TestProcClass", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(::SendMessage(h, WM_APP_PING, 0, 0), 4242);
    ::SetWindowText(h, "renamed");
    char buf[32];
    // The result counts the characters without the final zero, 7 for "renamed".
    EXPECT_EQ(::GetWindowText(h, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "renamed");
    EXPECT_TRUE(::DestroyWindow(h));
    // The window is destroyed first, since a class cannot be unregistered while windows of it
    // exist. The second call fails because the name is free again.
    EXPECT_TRUE(UnregisterClass("TestProcClass", nullptr));
    EXPECT_FALSE(UnregisterClass("TestProcClass", nullptr));
}

TEST_F(UiTest, GeometryOfChildAndBorderedPopupWindows) {
    RecordingWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "t", WS_POPUP | WS_BORDER | WS_VISIBLE, 40, 30, 191, 150, nullptr, nullptr));
    CRect wr, cr;
    top.GetWindowRect(&wr);
    top.GetClientRect(&cr);
    // Left 40 plus width 191 gives 231, and top 30 plus height 150 gives 180.
    EXPECT_EQ(wr, CRect(40, 30, 231, 180));
    // The border takes one pixel on each side: 191 - 2 = 189 and 150 - 2 = 148. The client area
    // therefore starts at (41, 31) on the screen.
    EXPECT_EQ(cr, CRect(0, 0, 189, 148));
    CPoint origin(0, 0);
    top.ClientToScreen(&origin);
    EXPECT_EQ(origin, CPoint(41, 31));

    RecordingWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(5, 6, 25, 36), &top, 3));
    CRect r;
    child.GetWindowRect(&r);
    // Converts both corners, so the rectangle comes back as it was given to Create, without the
    // parent's position or border in it.
    top.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(5, 6, 25, 36));
    child.MoveWindow(10, 10, 40, 20);
    child.GetClientRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 40, 20));
    EXPECT_TRUE(child.IsWindowVisible());
    top.ShowWindow(SW_HIDE);
    // The child itself was not hidden, but a window counts as visible only if its parents are too.
    EXPECT_FALSE(child.IsWindowVisible());
}

// The application object: initialisation, the loop and the end of the program with its window.
class CQuitterWnd : public CWnd {
public:
    // The 3 becomes the result of AfxWinMain. DestroyWindow leads to PostNcDestroy, which deletes
    // this object, so nothing after it may use a member.
    afx_msg LRESULT OnQuit(WPARAM, LPARAM) {
        PostQuitMessage(3);
        DestroyWindow();
        return 0;
    }
    // The window owns itself, so it has to be created with new, as InitInstance does.
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CQuitterWnd, CWnd)
    ON_MESSAGE(WM_USER + 9, &CQuitterWnd::OnQuit)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    explicit CTestApp(bool ok) : CWinApp("测试"), m_ok(ok) {}
    bool m_ok;
    int inits = 0, exits = 0;
    BOOL InitInstance() override {
        ++inits;
        // Refusing to start leaves no window behind. The loop is then not entered, yet
        // ExitInstance still runs once.
        if (!m_ok) return FALSE;
        auto* main = new CQuitterWnd;
        main->CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr);
        m_pMainWnd = main;
        // Posted and not sent, so that the window ends inside the running loop and not while
        // InitInstance is still using it.
        main->PostMessage(WM_USER + 9);
        return TRUE;
    }
    int ExitInstance() override {
        ++exits;
        // The base class supplies the exit code, so another value here would change the result the
        // test expects from AfxWinMain.
        return CWinApp::ExitInstance();
    }
};

TEST_F(UiTest, TheApplicationRunsUntilItsMainWindowEndsTheLoop) {
    char name[] = "suite";
    char* argv[] = {name, nullptr};
    {
        // Each application object lives in a block of its own, so the first is gone before the
        // second registers itself as the current one.
        CTestApp app(true);
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_STREQ(AfxGetAppName(), "测试");
        EXPECT_EQ(AfxWinMain(1, argv), 3);
        EXPECT_EQ(app.inits, 1);
        EXPECT_EQ(app.exits, 1);
        // The window has deleted itself while the application object still exists, so the
        // application must have dropped its pointer.
        EXPECT_EQ(AfxGetMainWnd(), nullptr);
    }
    {
        CTestApp app(false);
        EXPECT_EQ(AfxWinMain(1, argv), 0);
        EXPECT_EQ(app.exits, 1);
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
    // The loop of later windows runs normally again.
    RecordingWnd w;
    ASSERT_TRUE(w.CreateTop());
    w.PostMessage(WM_APP_ORDER, 1);
    platform::test::Pump();
    // A quit request left over from the application above would stop this loop before the message
    // arrived.
    EXPECT_EQ(w.order, std::vector<int>{1});
}

// Double clicks, the wheel (passed to the parent when a child leaves it) and keys of a focused window.
class CInputWnd : public RecordingWnd {
public:
    std::vector<short> wheel;
    std::vector<UINT> keys;
    std::vector<UINT> chars;
    int doubleClicks = 0;
    bool takeWheel = true;
    afx_msg void OnLButtonDblClk(UINT, CPoint) { ++doubleClicks; }
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
        // Leaves the message to the base class, which is how it gets on to the parent. Returning
        // TRUE here would end it at the child.
        if (!takeWheel) return CWnd::OnMouseWheel(nFlags, zDelta, pt);
        wheel.push_back(zDelta);
        return TRUE;
    }
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT) { keys.push_back(nChar); }
    afx_msg void OnChar(UINT nChar, UINT, UINT) { chars.push_back(nChar); }
    DECLARE_MESSAGE_MAP()
};
// Chained to RecordingWnd, whose map still records the ordinary presses that go with a double
// click.
BEGIN_MESSAGE_MAP(CInputWnd, RecordingWnd)
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
END_MESSAGE_MAP()

TEST_F(UiTest, DoubleClicksWheelAndKeysReachTheirWindows) {
    CInputWnd parent;
    ASSERT_TRUE(parent.CreateTop(100, 100, 300, 200));
    CInputWnd child;
    child.takeWheel = false;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 110), &parent, 2));
    POINT inChild = platform::test::ClientPoint(&child, 20, 20);
    platform::test::MouseDoubleClick(inChild);
    EXPECT_EQ(child.doubleClicks, 1);
    EXPECT_EQ(child.downs.size(), 1u);  // the first click of the pair is an ordinary press
    // The child has takeWheel off, so the turn has to appear in the parent's list, with its sign
    // unchanged.
    platform::test::MouseWheel(inChild, -WHEEL_DELTA);
    EXPECT_EQ(parent.wheel, std::vector<short>{-WHEEL_DELTA});

    // Keys go to the window with the focus, not to the one under the mouse.
    child.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &child);
    platform::test::TypeText("a");
    platform::test::KeyPress(VK_F5);
    // Typing "a" gives the key code 'A' and then the character 'a'. F5 is a key without a
    // character, so it appears in keys but not in chars.
    EXPECT_EQ(child.keys, (std::vector<UINT>{'A', VK_F5}));
    EXPECT_EQ(child.chars, std::vector<UINT>{'a'});
}

}  // namespace
