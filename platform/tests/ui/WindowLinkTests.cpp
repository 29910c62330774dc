// Windows found by title and WM_COPYDATA, within this program and with a second program
// (tools/copydata).
#include "CopyDataLink.h"
#include "PlatformUi.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Sends copy-data messages within this process, from a plain thread through a title's socket, and
// to and from a second process, then checks payload, sender and answer. The fixture points the
// runtime directory at a temporary one and starts the peer with that directory's path. TitledWnd
// receives here, and Peer owns the second process. A window answers while its thread handles
// events, so the tests pump while they wait for a sender. PeerChecksum computes the answer
// expected of the peer: for "A" with dwData 9 it is 1 * 31 + 65 + 9 = 105.
LRESULT PeerChecksum(const std::string& bytes, ULONG_PTR dwData) {
    unsigned long long r = bytes.size();
    // The unsigned type makes bytes from 128 up count as positive numbers. The mask keeps 30 bits
    // at each step, so the sum with a small dwData stays positive even in a 32-bit result.
    for (unsigned char c : bytes) r = (r * 31 + c) & 0x3FFFFFFFull;
    return static_cast<LRESULT>(r + dwData);
}

// A top-level window that keeps what copy-data messages bring and answers with their length.
class TitledWnd : public CWnd {
public:
    // The window is never shown: it has no WS_VISIBLE, and finding it by title does not depend on
    // that.
    BOOL CreateTitled(const char* title) {
        return CreateEx(0, AfxRegisterWndClass(0), title, WS_POPUP, 0, 0, 80, 60, nullptr, nullptr);
    }
    // Copies the bytes, because the sender's buffer is good only while the message is being
    // handled, and takes the length from cbData so that zero bytes survive. The answer is the
    // length plus one: 13 bytes give 14, and an empty payload would still give 1, which differs
    // from the 0 of an unanswered message. The three vectors grow together, so one index describes
    // one message.
    afx_msg BOOL OnCopyData(CWnd* sender, COPYDATASTRUCT* cds) {
        senders.push_back(sender);
        received.emplace_back(static_cast<const char*>(cds->lpData), cds->cbData);
        dwData.push_back(cds->dwData);
        return static_cast<BOOL>(cds->cbData + 1);
    }
    std::vector<std::string> received;
    std::vector<ULONG_PTR> dwData;
    std::vector<CWnd*> senders;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TitledWnd, CWnd)
    ON_WM_COPYDATA()
END_MESSAGE_MAP()

// The second program; a test that fails early does not leave it running.
struct Peer {
    // Null means that no process was started, and the destructor then does nothing.
    HANDLE process = nullptr;
    DWORD pid = 0;
    Peer() = default;
    // A copy would close the same handle a second time, so the owner cannot be copied.
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    // Kills the process only if it is still running, then waits for its end before closing the
    // handle. The wait stops after 2 seconds, so a stuck peer cannot hang the test run.
    ~Peer() {
        if (!process) return;
        DWORD code = 0;
        if (GetExitCodeProcess(process, &code) && code == STILL_ACTIVE) ::kill(static_cast<pid_t>(pid), SIGKILL);
        WaitForSingleObject(process, 2000);
        CloseHandle(process);
    }
};

class WindowLinkTest : public ::testing::Test {
protected:
    // The runtime directory has to be set before a test creates a titled window or starts a peer,
    // since both sides meet through the sockets kept there.
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        platform::SetRuntimeDir(tmp.dir().c_str());
    }
    // Runs after the test body has returned and its local windows are destroyed. Events they left
    // are handled while the temporary runtime directory is still set.
    void TearDown() override {
        platform::test::Pump();
        platform::SetRuntimeDir(nullptr);
    }

    // Sends through the socket from a thread of its own, as another program would, while this
    // (the windows') thread keeps its events going.
    platform::link::SendStatus SendFromOutside(const char* title, const std::string& bytes, LONGLONG* result) {
        platform::link::SendStatus status = platform::link::SendStatus::Broken;
        std::atomic<bool> done{false};
        // The lambda works on this function's locals by reference, so the thread must be joined
        // before the function returns.
        std::thread t([&] {
            status = platform::link::Send(title, WM_COPYDATA, 5, bytes.data(), static_cast<DWORD>(bytes.size()), 3000,
                                          result);
            done = true;
        });
        // Pumping comes before the join: the receiving window lives on this thread, and a plain
        // join would keep it from answering until the send gave up. The 5000 ms here exceed the
        // 3000 ms of the send, so the send reports its own failure first.
        platform::test::PumpUntil([&] { return done.load(); }, 5000);
        t.join();
        return status;
    }

    static std::string PeerPath() { return std::string(SUITE_BIN_DIR) + "/../tools/copydata_peer"; }

    // Starts the peer with the temporary directory as its first argument, followed by args. Each
    // one is put in quotes so that a path with spaces stays one argument, which also means that an
    // argument must not contain a quote itself. On failure the Peer is left untouched.
    bool StartPeer(Peer& peer, const std::vector<std::string>& args) {
        std::string cmd = "\"" + PeerPath() + "\" \"" + tmp.path() + "\"";
        for (const std::string& a : args) cmd += " \"" + a + "\"";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        // CreateProcess takes a writable command line, hence data() on a non-const string.
        if (!CreateProcess(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
        // The thread handle is not needed further; the process handle passes to the Peer, which
        // closes it.
        CloseHandle(pi.hThread);
        peer.process = pi.hProcess;
        peer.pid = pi.dwProcessId;
        return true;
    }
    // Keeps this thread's windows answering while the process finishes, since the peer may be
    // waiting for one of them. If the time runs out, the result is STILL_ACTIVE, which fails a
    // comparison with 0.
    static DWORD ExitCodeAfterPumping(HANDLE process, int timeoutMs = 10000) {
        DWORD code = STILL_ACTIVE;
        platform::test::PumpUntil(
            [&] { return GetExitCodeProcess(process, &code) && code != STILL_ACTIVE; }, timeoutMs);
        return code;
    }

    // As a member it exists before SetUp and is removed after TearDown, so the runtime directory
    // is there for the whole test.
    testing_support::TempDir tmp;
};

TEST_F(WindowLinkTest, WindowsOfThisProgramAreFoundByTitleAndGetCopyDataDirectly) {
    TitledWnd a;
    ASSERT_TRUE(a.CreateTitled("Altmere"));
    EXPECT_EQ(::FindWindow(nullptr, "Altmere"), a.m_hWnd);
    EXPECT_EQ(CWnd::FindWindow(nullptr, "Altmere"), &a);
    EXPECT_EQ(::FindWindow(nullptr, "altmere"), nullptr);  // titles compare exactly
    EXPECT_EQ(::FindWindow(nullptr, nullptr), nullptr);

    // The explicit 13 keeps the zero byte and the x behind it; without it the string would end
    // after the 11 bytes up to the line feed. The answer is therefore 14.
    std::string text("DT 001234\r\n\0x", 13);
    COPYDATASTRUCT cds{0, static_cast<DWORD>(text.size()), text.data()};
    EXPECT_EQ(::SendMessage(::FindWindow(nullptr, "Altmere"), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), 14);
    ASSERT_EQ(a.received.size(), 1u);
    EXPECT_EQ(a.received[0], text);

    a.SetWindowText("Fennick");
    EXPECT_EQ(::FindWindow(nullptr, "Altmere"), nullptr);
    EXPECT_EQ(::FindWindow(nullptr, "Fennick"), a.m_hWnd);
    a.DestroyWindow();
    EXPECT_EQ(::FindWindow(nullptr, "Fennick"), nullptr);
    // The socket must be gone as well as the window, or other programs would still find the title.
    EXPECT_FALSE(platform::link::Probe("Fennick"));
}

TEST_F(WindowLinkTest, ATitlesSocketServesItsWindowAndPassesToTheNextWindowOfThatTitle) {
    TitledWnd first, second;
    ASSERT_TRUE(first.CreateTitled("Altmere"));
    ASSERT_TRUE(second.CreateTitled("Altmere"));
    LONGLONG result = 0;
    // Large and with a zero byte near the start, so a receiver that stopped at the zero or took
    // only a first piece would fail the comparison.
    std::string big(200000, 'z');
    big[100] = '\0';
    EXPECT_EQ(SendFromOutside("Altmere", big, &result), platform::link::SendStatus::Ok);
    EXPECT_EQ(result, static_cast<LONGLONG>(big.size() + 1));
    ASSERT_EQ(first.received.size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure does not print 200000 characters.
    EXPECT_TRUE(first.received[0] == big);
    EXPECT_EQ(first.dwData[0], 5u);
    EXPECT_EQ(first.senders[0], nullptr);  // another program's window has no object here
    EXPECT_TRUE(second.received.empty());

    // With the first window gone, the same title must lead to the second one without that window
    // being created or named again.
    first.DestroyWindow();
    EXPECT_EQ(SendFromOutside("Altmere", "after", &result), platform::link::SendStatus::Ok);
    ASSERT_EQ(second.received.size(), 1u);
    EXPECT_EQ(second.received[0], "after");

    // Renaming moves the socket too: the old title has no listener left, and the new one answers.
    second.SetWindowText("Other");
    EXPECT_EQ(SendFromOutside("Altmere", "nobody", &result), platform::link::SendStatus::NoListener);
    EXPECT_EQ(SendFromOutside("Other", "x", &result), platform::link::SendStatus::Ok);
}

TEST_F(WindowLinkTest, AWindowTakesItsTitleOverWhenTheProgramHoldingItEnds) {
    platform::link::Listener other;  // another program's window of the same title
    ASSERT_TRUE(other.Listen("Altmere"));
    TitledWnd w;
    ASSERT_TRUE(w.CreateTitled("Altmere"));
    EXPECT_EQ(::FindWindow(nullptr, "Altmere"), w.m_hWnd);  // this program's own comes first
    other.Close();
    LONGLONG result = 0;
    // The window does not get the title at the moment the other listener closes, so the test pumps
    // until a probe succeeds.
    ASSERT_TRUE(platform::test::PumpUntil([] { return platform::link::Probe("Altmere"); }, 3000));
    EXPECT_EQ(SendFromOutside("Altmere", "DT 000100\r\n", &result), platform::link::SendStatus::Ok);
    ASSERT_EQ(w.received.size(), 1u);
    // The telegram has 11 bytes, and the window answers with one more.
    EXPECT_EQ(result, 12);
}

TEST_F(WindowLinkTest, AStaleSocketOfTheTitleIsReplacedByTheNewWindow) {
    std::string path = platform::link::SocketPathForTitle("Fennick").str();
    // Bound but never listening, the socket leaves its file behind after the close with nobody to
    // accept a connection. A window that took the file's existence for a live owner would never
    // get its title.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The copy leaves out the last byte of the zeroed array, so the path stays terminated.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);  // as a program that crashed leaves it
    ASSERT_TRUE(PathFileExists(path.c_str()));

    TitledWnd w;
    ASSERT_TRUE(w.CreateTitled("Fennick"));
    LONGLONG result = 0;
    EXPECT_EQ(SendFromOutside("Fennick", "ZV-Simple", &result), platform::link::SendStatus::Ok);
    ASSERT_EQ(w.received.size(), 1u);
    EXPECT_EQ(w.received[0], "ZV-Simple");
}

TEST_F(WindowLinkTest, CopyDataCrossesToASecondProgramAndItsAnswerComesBack) {
    ASSERT_TRUE(PathFileExists(PeerPath().c_str())) << PeerPath();
    std::string out = tmp.file("peer.out");
    Peer peer;
    ASSERT_TRUE(StartPeer(peer, {"serve", "Fennick", out}));

    HWND found = nullptr;
    // The peer needs time to start and create its window, so the lookup is repeated until it gives
    // a handle.
    ASSERT_TRUE(platform::test::PumpUntil([&] { return (found = ::FindWindow(nullptr, "Fennick")) != nullptr; }, 5000));
    EXPECT_TRUE(platform::IsForeignWindow(found));
    CWnd* proxy = CWnd::FindWindow(nullptr, "Fennick");
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->m_hWnd, found);

    // 15 characters, 3 control bytes with a zero among them and 70000 letters make 70018 bytes.
    // The checksum in the answer and the file the peer writes both have to match the whole of it.
    std::string payload = "ZV-Piling-00123";
    payload += std::string("\0\x01\x02", 3) + std::string(70000, 'p');
    COPYDATASTRUCT cds{9, static_cast<DWORD>(payload.size()), payload.data()};
    LRESULT answer = proxy->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    EXPECT_EQ(answer, PeerChecksum(payload, 9));
    EXPECT_TRUE(testing_support::ReadBytes(out) == payload);

    // Only copy-data messages cross; the other program's window is no window here.
    EXPECT_EQ(::SendMessage(found, WM_CLOSE, 0, 0), 0);
    // A post fails outright, whereas the send above returns 0.
    EXPECT_FALSE(::PostMessage(found, WM_CLOSE, 0, 0));
    EXPECT_FALSE(::IsWindow(found));

    // The peer ends on this payload with exit code 0; the Peer destructor's kill is for tests that
    // never get here.
    std::string quit = "quit";
    COPYDATASTRUCT q{0, 4, quit.data()};
    ::SendMessage(found, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&q));
    EXPECT_EQ(ExitCodeAfterPumping(peer.process), 0u);
    // The peer is gone: its window is no longer found and a message to it gives 0.
    EXPECT_EQ(::FindWindow(nullptr, "Fennick"), nullptr);
    // The old handle value is used on purpose: a sender may still hold it after the other program
    // has ended.
    EXPECT_EQ(::SendMessage(found, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), 0);
}

TEST_F(WindowLinkTest, ASecondProgramFindsAWindowHereAndGetsItsAnswer) {
    TitledWnd main;
    ASSERT_TRUE(main.CreateTitled("Altmere"));
    std::string telegram = "DT 001234\r\n";
    testing_support::WriteBytes(tmp.file("in"), telegram);
    Peer peer;
    // In this mode the peer takes the title, the file to send and the file for the answer it gets.
    ASSERT_TRUE(StartPeer(peer, {"send", "Altmere", tmp.file("in"), tmp.file("result")}));
    // The peer can finish only after the window here has answered, so its exit is awaited with the
    // pump running.
    EXPECT_EQ(ExitCodeAfterPumping(peer.process), 0u);
    ASSERT_EQ(main.received.size(), 1u);
    EXPECT_EQ(main.received[0], telegram);
    EXPECT_EQ(main.dwData[0], 7u);
    // The answer crossed back as a number and was written as text: 11 bytes plus one gives "12".
    EXPECT_EQ(testing_support::ReadBytes(tmp.file("result")), std::to_string(telegram.size() + 1));
}

// The peer's handler sends back to this program before it answers: this program, waiting in
// its own SendMessage, serves that message meanwhile instead of waiting for its time-out.
TEST_F(WindowLinkTest, TwoProgramsSendingToEachOtherDoNotWaitForEachOther) {
    TitledWnd main;
    ASSERT_TRUE(main.CreateTitled("Altmere"));
    std::string out = tmp.file("peer.out");
    Peer peer;
    ASSERT_TRUE(StartPeer(peer, {"serve", "Fennick", out, "Altmere"}));
    HWND found = nullptr;
    ASSERT_TRUE(platform::test::PumpUntil([&] { return (found = ::FindWindow(nullptr, "Fennick")) != nullptr; }, 5000));

    // Far above the 4000 ms allowed below, so two programs blocked on each other until the
    // time-out would be noticed by the elapsed time.
    platform::SetCopyDataTimeout(20000);
    std::string text = "ZV-Usual";
    COPYDATASTRUCT cds{0, static_cast<DWORD>(text.size()), text.data()};
    DWORD start = GetTickCount();
    LRESULT answer = ::SendMessage(found, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    // Put back before the checks, because a failing ASSERT leaves the test at once and would pass
    // the long time-out on to later tests.
    platform::SetCopyDataTimeout(platform::link::kDefaultTimeoutMs);
    // The unsigned difference stays right even if the tick counter wraps between the two calls.
    EXPECT_LT(GetTickCount() - start, 4000u);
    EXPECT_EQ(answer, PeerChecksum(text, 0));
    ASSERT_EQ(main.received.size(), 1u);
    EXPECT_EQ(main.received[0], "reply:ZV-Usual");
    // The reply has 14 characters, so the window here answered the peer with 15.
    EXPECT_EQ(testing_support::ReadBytes(out + ".reply"), std::to_string(std::string("reply:ZV-Usual").size() + 1));

    std::string quit = "quit";
    COPYDATASTRUCT q{0, 4, quit.data()};
    ::SendMessage(found, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&q));
    EXPECT_EQ(ExitCodeAfterPumping(peer.process), 0u);
}

}  // namespace
