// The socket transport of copy-data messages between programs, without windows.
#include "CopyDataLink.h"
#include "PlatformCore.h"
#include "TestSupport.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <set>
#include <thread>

namespace {

using platform::link::Connection;
using platform::link::Listener;
using platform::link::SendStatus;

// Every test here gets its own temporary runtime folder, so the titles it listens on cannot meet
// sockets of running programs or of another test. TearDown resets the folder setting before the
// member tmp is destroyed.
class CopyDataLinkTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetRuntimeDir(tmp.dir().c_str()); }
    void TearDown() override { platform::SetRuntimeDir(nullptr); }

    // Serves one request on the listener: the handler's result is the answer.
    template <typename Handler>
    std::thread ServeOne(Listener& l, Handler handler) {
        // The thread polls Accept and Pump each millisecond instead of blocking, and gives up
        // after 5 seconds, so a join returns even when no request comes. It holds the listener by
        // reference: the caller must join before the listener goes out of scope.
        return std::thread([&l, handler] {
            auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            std::unique_ptr<Connection> c;
            while (std::chrono::steady_clock::now() < end) {
                if (!c) {
                    int fd = l.Accept();
                    if (fd >= 0) c = std::make_unique<Connection>(fd);
                }
                if (c) {
                    Connection::State s = c->Pump();
                    if (s == Connection::State::Ready) {
                        c->Answer(handler(c->GetRequest()));
                        return;
                    }
                    // A peer that closes before its request is complete is dropped, and the loop
                    // goes back to accepting the next one.
                    if (s == Connection::State::Closed) c.reset();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }

    testing_support::TempDir tmp;
};

TEST_F(CopyDataLinkTest, ARequestArrivesWholeAndItsAnswerComesBack) {
    Listener l;
    ASSERT_TRUE(l.Listen("Altmere"));
    std::string payload = "DT 001234\r\n";
    // The explicit length 3 keeps the leading zero byte, which would otherwise end the string. The
    // whole payload is 11 + 3 + 300000 = 300014 bytes.
    payload += std::string("\0\x01\xff", 3);
    payload += std::string(300000, 'x');  // more than one read and one socket buffer
    platform::link::Request got;
    std::thread server = ServeOne(l, [&](const platform::link::Request& r) {
        got = r;
        return static_cast<LONGLONG>(-2);
    });
    LONGLONG result = 0;
    int waited = 0;
    // Send runs on this thread while the server thread reads, and calls the last argument while it
    // waits. The negative answer shows that the sign survives the way back.
    EXPECT_EQ(platform::link::Send("Altmere", 0x004A, 0x1122334455667788ull, payload.data(),
                                   static_cast<DWORD>(payload.size()), 5000, &result, [&] { ++waited; }),
              SendStatus::Ok);
    // The handler writes got on the server thread, so the join has to come before the checks that
    // read it.
    server.join();
    EXPECT_EQ(result, -2);
    EXPECT_EQ(got.message, 0x004Au);
    EXPECT_EQ(got.dwData, 0x1122334455667788ull);
    EXPECT_TRUE(got.bytes == payload);
    EXPECT_GT(waited, 0);
}

TEST_F(CopyDataLinkTest, ATitleHasOneListenerAndAStaleSocketIsReplaced) {
    Listener first, second;
    ASSERT_TRUE(first.Listen("Fennick"));
    EXPECT_TRUE(platform::link::Probe("Fennick"));
    EXPECT_FALSE(second.Listen("Fennick"));  // a live program keeps its title
    // Copied into a string of its own, because the path is still needed after Close.
    std::string path = first.Path().str();
    first.Close();
    EXPECT_FALSE(PathFileExists(path.c_str()));
    EXPECT_FALSE(platform::link::Probe("Fennick"));

    // A program that ended without closing leaves its socket behind.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    // Binding creates the socket file, and closing the descriptor does not unlink it. That leaves
    // a path on which nobody listens, which Probe and Send must tell from a live listener and
    // Listen must be able to take over.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    ::close(fd);
    ASSERT_TRUE(PathFileExists(path.c_str()));
    EXPECT_FALSE(platform::link::Probe("Fennick"));
    // Starts at 7 so that the later 0 proves Send writes the result on failure too.
    LONGLONG result = 7;
    EXPECT_EQ(platform::link::Send("Fennick", 0x4A, 0, "x", 1, 500, &result), SendStatus::NoListener);
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(second.Listen("Fennick"));
    EXPECT_TRUE(platform::link::Probe("Fennick"));

    // Closing an old listener whose socket was taken over leaves the new one alone.
    Listener third;
    second.Close();
    ASSERT_TRUE(third.Listen("Fennick"));
    EXPECT_TRUE(platform::link::Probe("Fennick"));

    // Something else than a socket at the path is not removed.
    testing_support::WriteBytes(platform::link::SocketPathForTitle("Plain").str(), "data");
    Listener plain;
    EXPECT_FALSE(plain.Listen("Plain"));
    EXPECT_EQ(testing_support::ReadBytes(platform::link::SocketPathForTitle("Plain").str()), "data");
}

TEST_F(CopyDataLinkTest, FailuresOfTheSender) {
    LONGLONG result = 0;
    EXPECT_EQ(platform::link::Send("Nobody", 0x4A, 0, "x", 1, 200, &result), SendStatus::NoListener);
    // Nobody listens on this title either, yet the answer is TooLarge: the size is judged before
    // the listener is looked for, and the null data pointer does not matter.
    EXPECT_EQ(platform::link::Send("Nobody", 0x4A, 0, nullptr, platform::link::kMaxCopyDataBytes + 1, 200, &result),
              SendStatus::TooLarge);

    // A listener that never answers: the sender gives up at its time-out.
    Listener silent;
    // This listener never calls Accept. The system still completes the connection from the listen
    // queue, so the sender gets past connecting and waits for an answer.
    ASSERT_TRUE(silent.Listen("Silent"));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(platform::link::Send("Silent", 0x4A, 0, "x", 1, 150, &result), SendStatus::Timeout);
    // The bound lies 10 ms below the time-out of 150 ms, which tolerates a slightly early wake-up
    // but not an immediate failure.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(140));

    // A receiver that goes away before answering.
    Listener quitter;
    ASSERT_TRUE(quitter.Listen("Quitter"));
    // Pumping until the state leaves NeedMore takes the request in first; then the Connection goes
    // out of scope unanswered. The sender must report Broken rather than wait out its 2000 ms.
    std::thread t([&] {
        for (int i = 0; i < 500; ++i) {
            int fd = quitter.Accept();
            if (fd >= 0) {
                Connection c(fd);
                while (c.Pump() == Connection::State::NeedMore) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return;  // closes without an answer
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    EXPECT_EQ(platform::link::Send("Quitter", 0x4A, 0, "x", 1, 2000, &result), SendStatus::Broken);
    t.join();
}

TEST_F(CopyDataLinkTest, TheReceiverRefusesFramesThatAreNotRequests) {
    Listener l;
    ASSERT_TRUE(l.Listen("Target"));
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The length 24 is given because the header contains zero bytes. The four-byte data length
    // follows it, so a full header takes 28 bytes. The wrong-version case is 8 + 20 = 28 bytes
    // long, so it is not refused for being short; the last case announces 16 bytes and delivers 3.
    std::string header("WMCD\x01\0\0\0\x4A\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 24);
    const Case cases[] = {
        {"wrong magic", std::string("HTTP/1.1 200 OK\r\n\r\n") + std::string(20, ' ')},
        {"wrong version", std::string("WMCD\x02\0\0\0", 8) + std::string(20, '\0')},
        {"a length above the limit", header + std::string("\x01\x00\x00\x01", 4)},
        {"cut short", header + std::string("\x10\0\0\0", 4) + "abc"},
    };
    for (const Case& c : cases) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, l.Path().GetString(), sizeof addr.sun_path - 1);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        // One thread can play both ends because the connection waits in the listen queue and these
        // few bytes fit the socket buffer. Shutting down the writing side afterwards marks the end
        // of input while fd stays open; without it the cut-short frame would keep the receiver
        // waiting for more.
        ASSERT_EQ(::write(fd, c.bytes.data(), c.bytes.size()), static_cast<ssize_t>(c.bytes.size()));
        ::shutdown(fd, SHUT_WR);
        int in = -1;
        for (int i = 0; i < 200 && in < 0; ++i) {
            in = l.Accept();
            if (in < 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_GE(in, 0) << c.what;
        Connection conn(in);
        Connection::State s;
        while ((s = conn.Pump()) == Connection::State::NeedMore) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(s, Connection::State::Closed) << c.what;
        ::close(fd);
    }
}

TEST_F(CopyDataLinkTest, TitlesMapToDistinctSocketPathsThatFit) {
    std::string longTitle(200, 'L');
    std::set<std::string> paths;
    // The pairs are chosen to collide under a careless mapping: case folding would merge the first
    // two, and escaping the slash without escaping the percent sign would merge "a/b" with
    // "a%2Fb". The dots and the empty title are no usable file names as they stand, and 200
    // letters exceed what sun_path holds.
    for (const char* title : {"Altmere", "altmere", "a/b", "a%2Fb", ".", "..", "测深", "", longTitle.c_str()}) {
        std::string p = platform::link::SocketPathForTitle(title).str();
        ASSERT_FALSE(p.empty()) << title;
        EXPECT_LT(p.size(), sizeof(sockaddr_un{}.sun_path)) << title;
        EXPECT_EQ(p.rfind(platform::link::SocketFolder().str(), 0), 0u) << title;
        // The search starts right behind the folder string, so that string must already end with
        // its slash; any further slash would put the socket in a subfolder.
        EXPECT_EQ(p.find('/', platform::link::SocketFolder().GetLength()), std::string::npos) << title;
        paths.insert(p);
    }
    EXPECT_EQ(paths.size(), 9u);
    EXPECT_EQ(platform::link::SocketPathForTitle(longTitle.c_str()), platform::link::SocketPathForTitle(longTitle.c_str()));
}

TEST_F(CopyDataLinkTest, AFolderOfSomeoneElseIsNotUsed) {
    // A runtime folder that is a file (or not ours) gives no socket folder and no listener.
    testing_support::WriteBytes(tmp.file("file"), "x");
    platform::SetRuntimeDir(tmp.file("file").c_str());
    EXPECT_TRUE(platform::link::SocketFolder().IsEmpty());
    Listener l;
    EXPECT_FALSE(l.Listen("Altmere"));
    EXPECT_FALSE(platform::link::Probe("Altmere"));
}

}  // namespace
