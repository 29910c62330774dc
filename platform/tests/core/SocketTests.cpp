/*
 * Checks a Winsock-style socket library against real loopback traffic, comparing results and error
 * codes with what Windows programs expect. The fixture starts the library before each of its tests
 * and shuts it down afterwards; the start-up test stays outside the fixture because it needs the
 * library not yet started. Tests build on two helpers: one binds a socket to a free port, the
 * other uses it to make a connected TCP pair. Error codes live in one per-thread slot, so each
 * check reads the code before making another socket call. The last part watches file descriptors
 * and /proc to see when a closed socket is really released.
 */
#include "PlatformCore.h"
#include "Sockets.h"
#include "TestSupport.h"

#include <fcntl.h>
#include <sys/syscall.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

class Sockets : public ::testing::Test {
protected:
    void SetUp() override {
        WSADATA data;
        // A fatal failure here makes googletest skip the test body, so no fixture test runs
        // against a library that did not start.
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    }
    void TearDown() override { WSACleanup(); }

    // Port 0, the default, leaves the choice of a free port to bind. The braces zero the whole
    // structure, including its padding field.
    static sockaddr_in Loopback(u_short port = 0) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = inet_addr("127.0.0.1");
        return a;
    }

    // A socket bound to a free loopback port; `port` receives the port.
    static SOCKET Bound(int type, u_short& port) {
        SOCKET s = socket(AF_INET, type, 0);
        EXPECT_NE(s, INVALID_SOCKET);
        sockaddr_in a = Loopback();
        EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        // The length goes both ways: the room available on the way in, the size of the address on
        // the way out.
        int n = sizeof a;
        // The socket was bound to port 0, so the port the system picked is known only by reading
        // the address back.
        EXPECT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&a), &n), 0);
        port = ntohs(a.sin_port);
        return s;
    }

    // True when a read would not block, which includes the end of the stream as well as data. A
    // failed select counts as not readable. The time is split into seconds and microseconds: 20 ms
    // becomes {0, 20000} and 5000 ms becomes {5, 0}. Winsock ignores the first argument of select,
    // so it can be 0.
    static bool Readable(SOCKET s, long ms) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(s, &set);
        timeval t{ms / 1000, (ms % 1000) * 1000};
        return select(0, &set, nullptr, nullptr, &t) == 1 && FD_ISSET(s, &set);
    }

    // A connected pair over loopback: client and the server's accepted socket.
    static void Pair(SOCKET& client, SOCKET& server) {
        u_short port = 0;
        SOCKET listener = Bound(SOCK_STREAM, port);
        // A fatal assertion only returns from this helper, not from the test that called it, so
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(listen(listener, SOMAXCONN), 0);
        client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in to = Loopback(port);
        // One thread can both connect and accept: the listening socket completes the connection in
        // its backlog before accept is called.
        ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        sockaddr_in peer{};
        int n = sizeof peer;
        server = accept(listener, reinterpret_cast<sockaddr*>(&peer), &n);
        ASSERT_NE(server, INVALID_SOCKET);
        EXPECT_EQ(n, 16);
        EXPECT_STREQ(inet_ntoa(peer.sin_addr), "127.0.0.1");
        // The accepted socket is independent of the listener, so the pair stays connected after
        // this.
        closesocket(listener);
    }
};
}  // namespace

TEST(SocketLibrary, StartUpAndCleanUpAreCounted) {
    // Clears the thread's error code so that the one read below must come from the socket call.
    SetLastError(0);
    EXPECT_EQ(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);

    WSADATA data;
    // WSAStartup returns its error directly. Neither this refused call nor the next one may count
    // as a start, or the cleanups at the end would not balance.
    EXPECT_EQ(WSAStartup(MAKEWORD(1, 0), &data), WSAVERNOTSUPPORTED);
    EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), nullptr), WSAEFAULT);
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
    EXPECT_EQ(data.wHighVersion, MAKEWORD(2, 2));
    // MAKEWORD puts the major version in the low byte, so this asks for 3.1. It is also the second
    // successful start.
    ASSERT_EQ(WSAStartup(MAKEWORD(3, 1), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(2, 2)) << "a newer request gets the highest version";

    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    EXPECT_NE(s, INVALID_SOCKET);
    closesocket(s);
    // Two starts succeeded, so two cleanups succeed and the third finds the library already shut
    // down.
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST_F(Sockets, TcpCarriesBytesBothWaysAndReportsTheEnd) {
    SOCKET client, server;
    ASSERT_NO_FATAL_FAILURE(Pair(client, server));

    // A fixed seed gives the same bytes on each run. The 204800 bytes go out in pieces of at most
    // 7000 and are read in pieces of at most 4096, so the reader cannot rely on matching the
    // sender's boundaries.
    std::mt19937 gen(5);
    std::string sent(200 * 1024, '\0');
    for (char& c : sent) c = static_cast<char>(gen());
    // The sender needs its own thread: the data may exceed what the socket buffers hold, and send
    // would then block until someone reads.
    std::thread writer([&] {
        size_t done = 0;
        while (done < sent.size()) {
            int n = send(client, sent.data() + done, static_cast<int>(std::min<size_t>(sent.size() - done, 7000)), 0);
            ASSERT_GT(n, 0);
            // send may accept fewer bytes than it was offered, so the offset moves by what it
            // reports.
            done += static_cast<size_t>(n);
        }
        // Closes only the sending direction. The server reads an end of stream, while the client
        // can still receive the reply sent later in the test.
        EXPECT_EQ(shutdown(client, SD_SEND), 0);
    });
    std::string got;
    char buf[4096];
    for (;;) {
        // The time limit turns lost data into a failed check instead of a recv that waits forever.
        ASSERT_TRUE(Readable(server, 5000));
        int n = recv(server, buf, sizeof buf, 0);
        ASSERT_GE(n, 0) << WSAGetLastError();
        if (n == 0) break;  // the client's shutdown
        got.append(buf, static_cast<size_t>(n));
    }
    writer.join();
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two 200 KB binary strings.
    EXPECT_TRUE(got == sent);

    ASSERT_EQ(send(server, "$PASHR,POS\r\n", 12, 0), 12);
    ASSERT_TRUE(Readable(client, 5000));
    u_long queued = 0;
    ASSERT_EQ(ioctlsocket(client, FIONREAD, &queued), 0);
    // FIONREAD reports the bytes waiting without taking them, so the recv that follows still gets
    // all 12.
    EXPECT_EQ(queued, 12u);
    EXPECT_EQ(recv(client, buf, sizeof buf, 0), 12);
    EXPECT_FALSE(Readable(client, 20)) << "select times out with nothing to read";
    closesocket(server);
    closesocket(client);
}

TEST_F(Sockets, UdpDatagramsCarryTheirSourceAndOversizeOnesFail) {
    u_short portA = 0, portB = 0;
    SOCKET a = Bound(SOCK_DGRAM, portA), b = Bound(SOCK_DGRAM, portB);
    BOOL on = TRUE;
    EXPECT_EQ(setsockopt(a, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on), 0);
    int value = 0, length = sizeof value;
    EXPECT_EQ(getsockopt(a, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<char*>(&value), &length), 0);
    // Only non-zero is required, because the option reads back as a flag whose exact value does
    // not matter.
    EXPECT_NE(value, 0);

    sockaddr_in toB = Loopback(portB);
    ASSERT_EQ(sendto(a, "hello", 5, 0, reinterpret_cast<sockaddr*>(&toB), sizeof toB), 5);
    ASSERT_TRUE(Readable(b, 5000));
    char buf[16] = {};
    sockaddr_in from{};
    int n = sizeof from;
    ASSERT_EQ(recvfrom(b, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &n), 5);
    EXPECT_EQ(std::string(buf, 5), "hello");
    // The source port is the only thing that ties the datagram to its sender, as both sockets
    // share the loopback address.
    EXPECT_EQ(ntohs(from.sin_port), portA);

    std::string big(1500, 'x');
    big[0] = 'S';
    ASSERT_EQ(sendto(a, big.data(), static_cast<int>(big.size()), 0, reinterpret_cast<sockaddr*>(&toB), sizeof toB), 1500);
    ASSERT_TRUE(Readable(b, 5000));
    // The 1500-byte datagram does not fit in these 1024 bytes. Winsock then reports an error
    // although it has filled the buffer, whereas a plain POSIX recvfrom would return 1024 and drop
    // the rest silently.
    char small[1024];
    // The previous recvfrom wrote to this length, so it is set to the full capacity again.
    n = sizeof from;
    EXPECT_EQ(recvfrom(b, small, sizeof small, 0, reinterpret_cast<sockaddr*>(&from), &n), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEMSGSIZE);
    EXPECT_EQ(small[0], 'S') << "the buffer holds the start of the datagram";
    EXPECT_EQ(ntohs(from.sin_port), portA);
    closesocket(a);
    closesocket(b);
}

TEST_F(Sockets, ErrorsComeAsSocketErrorCodes) {
    // A port nobody listens on refuses the connection.
    u_short port = 0;
    // Binding and closing at once yields a port number that was free a moment ago and has no
    // listener behind it.
    SOCKET probe = Bound(SOCK_STREAM, port);
    closesocket(probe);
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to = Loopback(port);
    EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
    closesocket(s);

    EXPECT_EQ(send(INVALID_SOCKET, "x", 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(socket(23, SOCK_STREAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
    s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in shortAddress = Loopback();
    // 8 bytes are fewer than the 16 of a sockaddr_in, so the length alone must make the call fail,
    // even though the structure behind the pointer is complete.
    EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&shortAddress), 8), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    int junk = 1;
    EXPECT_EQ(setsockopt(s, SOL_SOCKET, 0x4242, reinterpret_cast<const char*>(&junk), sizeof junk), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);
    fd_set none;
    FD_ZERO(&none);
    timeval zero{0, 0};
    // Winsock refuses a select that names no socket at all. POSIX would treat the same call as a
    // plain sleep and return 0.
    EXPECT_EQ(select(0, &none, nullptr, nullptr, &zero), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    closesocket(s);

    SOCKET client, server;
    ASSERT_NO_FATAL_FAILURE(Pair(client, server));
    u_long nonBlocking = 1;
    // Only the server's end becomes non-blocking. The client's end must keep blocking, or the
    // receive time-out tested next would never come into play.
    ASSERT_EQ(ioctlsocket(server, FIONBIO, &nonBlocking), 0);
    char buf[8];
    EXPECT_EQ(recv(server, buf, sizeof buf, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

    // A receive time-out is a time-out, in milliseconds.
    DWORD ms = 50;
    // The option value is a DWORD here, where POSIX sockets take a timeval.
    ASSERT_EQ(setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms), 0);
    EXPECT_EQ(recv(client, buf, sizeof buf, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);

    // Sending to a peer that has gone is an error of the call, not the end of the program.
    closesocket(server);
    int result = 0;
    // The first send after the peer closes can still succeed, because it only queues data and the
    // reset arrives later. The loop retries for up to 100 rounds, about 2 ms apart, until the
    // error shows.
    for (int i = 0; i < 100 && result != SOCKET_ERROR; ++i) {
        result = send(client, "data", 4, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(result, SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
    closesocket(client);
}

TEST_F(Sockets, ClosingASocketWakesAThreadBlockedOnIt) {
    SOCKET client, server;
    ASSERT_NO_FATAL_FAILURE(Pair(client, server));
    u_short port = 0;
    SOCKET udp = Bound(SOCK_DGRAM, port);
    SOCKET listener = Bound(SOCK_STREAM, port);
    ASSERT_EQ(listen(listener, 5), 0);

    // The starting values are ones the final checks reject, so a thread that never stored its
    // result makes the test fail.
    int tcpResult = 1, udpResult = 1;
    SOCKET acceptResult = 0;
    std::thread a([&] {
        char buf[16];
        tcpResult = recv(server, buf, sizeof buf, 0);
    });
    std::thread b([&] {
        char buf[16];
        sockaddr_in from{};
        int n = sizeof from;
        udpResult = recvfrom(udp, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &n);
    });
    std::thread c([&] { acceptResult = accept(listener, nullptr, nullptr); });
    // Gives the three threads time to enter their blocking calls, so that the closes hit calls in
    // progress.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto start = Clock::now();
    EXPECT_EQ(closesocket(server), 0);
    EXPECT_EQ(closesocket(udp), 0);
    EXPECT_EQ(closesocket(listener), 0);
    // Joining first also orders each thread's write to its plain result variable before the reads
    // below.
    a.join();
    b.join();
    c.join();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count(), 5);
    // Either outcome is accepted: 0 for an end of stream or SOCKET_ERROR for a failed call. What
    // matters is that no data is reported.
    EXPECT_LE(tcpResult, 0);
    EXPECT_LE(udpResult, 0);
    EXPECT_EQ(acceptResult, INVALID_SOCKET);
    closesocket(client);
}

namespace {
// Waits until thread `tid` of this process sits in select; false after five seconds.
bool WaitUntilInSelect(pid_t tid) {
    for (int i = 0; i < 5000; ++i) {
        std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
        long call = -1;
        // The kernel file starts with the number of the system call the thread is blocked in. For
        // a running thread it holds a word instead, so the extraction fails and the loop tries
        // again.
        if (in >> call) {
#ifdef SYS_select
            // Some architectures have no plain select call and offer only pselect6, hence the
            // guard and the second check.
            if (call == SYS_select) return true;
#endif
            if (call == SYS_pselect6) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}
}  // namespace

// A shutdown does not end a wait for exceptional conditions, so the wait below is still inside
// select when its socket is closed: the descriptor must stay open under it and be closed when it
// returns, never handed to a new socket or file while the call may still use the number.
TEST_F(Sockets, ASocketClosedUnderARunningCallIsClosedWhenTheCallReturns) {
    SOCKET client, server;
    ASSERT_NO_FATAL_FAILURE(Pair(client, server));
    u_short port = 0;
    // This socket exists to end the wait: one datagram sent to it makes the select return after
    // the other socket has been closed.
    SOCKET bell = Bound(SOCK_DGRAM, port);
    std::atomic<pid_t> tid{0};
    int result = 0;
    std::thread waiter([&] {
        fd_set readable, exceptional;
        FD_ZERO(&readable);
        FD_SET(bell, &readable);
        FD_ZERO(&exceptional);
        FD_SET(server, &exceptional);
        // Published just before select so that the main thread knows which task to watch. Zero
        // means not started yet, as no thread has that id.
        tid = gettid();
        // There is no time limit, so the call cannot return by itself while the checks below run.
        result = select(0, &readable, nullptr, &exceptional, nullptr);
    });
    while (tid == 0) std::this_thread::yield();
    ASSERT_TRUE(WaitUntilInSelect(tid));

    // The test treats the SOCKET value as the descriptor number, which lets fcntl ask the kernel
    // directly whether it is still open.
    const int fd = static_cast<int>(server);
    EXPECT_EQ(closesocket(server), 0);
    EXPECT_NE(::fcntl(fd, F_GETFD), -1) << "closed under the running call";
    char buf[4];
    EXPECT_EQ(recv(server, buf, sizeof buf, 0), SOCKET_ERROR) << "a closed socket takes no new call";
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(closesocket(server), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    SOCKET other = socket(AF_INET, SOCK_DGRAM, 0);
    // The old number is still in use by the waiting call, so the new socket has to get a different
    // one.
    EXPECT_NE(other, server);

    sockaddr_in to = Loopback(port);
    EXPECT_EQ(sendto(other, "x", 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 1);
    waiter.join();
    // Exactly one socket is ready, the one that got the datagram; the closed one must not be
    // counted.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "still open after the call returned";
    closesocket(other);
    closesocket(bell);
    closesocket(client);
}

TEST_F(Sockets, LingerOptionsAndAddressText) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    BOOL dontLinger = TRUE;
    ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_DONTLINGER, reinterpret_cast<const char*>(&dontLinger), sizeof dontLinger), 0);
    // Starts with lingering on, so a getsockopt that wrote nothing would be noticed.
    linger l{1, 0};
    int n = sizeof l;
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<char*>(&l), &n), 0);
    EXPECT_EQ(l.l_onoff, 0);
    l = {1, 3};
    ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof l), 0);
    int value = 1;
    n = sizeof value;
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_DONTLINGER, reinterpret_cast<char*>(&value), &n), 0);
    // SO_DONTLINGER is the inverse of l_onoff, so switching lingering on with 3 seconds makes it
    // read 0.
    EXPECT_EQ(value, 0);
    BOOL reuse = TRUE;
    EXPECT_EQ(setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof reuse), 0);
    n = sizeof value;
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&value), &n), 0);
    EXPECT_EQ(value, SOCK_STREAM);
    closesocket(s);

    struct Case {
        const char* text;
        ULONG address;  // network order
    } cases[] = {
        {"127.0.0.1", 0x0100007F},
        {"192.168.1.20", 0x1401A8C0},
        {"10.1", 0x0100000A},  // the platform's short form a.b
        {"255.255.255.255", INADDR_NONE},
        {"300.1.1.1", INADDR_NONE},
        {"host.example", INADDR_NONE},
        {"", INADDR_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(inet_addr(c.text), c.address) << c.text;
    in_addr a{};
    a.s_addr = inet_addr("192.168.1.20");
    EXPECT_STREQ(inet_ntoa(a), "192.168.1.20");
    EXPECT_EQ(a.S_un.S_un_b.s_b1, 192);
    EXPECT_EQ(htons(0x1234), 0x3412);
    EXPECT_EQ(ntohl(htonl(0x01020304)), 0x01020304u);

    hostent* h = gethostbyname("localhost");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->h_addrtype, AF_INET);
    EXPECT_EQ(h->h_length, 4);
    ASSERT_NE(h->h_addr, nullptr);
    bool loopback = false;
    // The address list ends with a null pointer. A host may list several addresses, so one match
    // is enough.
    for (char** p = h->h_addr_list; *p; ++p) loopback |= *reinterpret_cast<ULONG*>(*p) == inet_addr("127.0.0.1");
    EXPECT_TRUE(loopback);
    h = gethostbyname("10.0.0.7");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(*reinterpret_cast<ULONG*>(h->h_addr), inet_addr("10.0.0.7"));
    EXPECT_EQ(gethostbyname("no-such-host.invalid"), nullptr);
    // The .invalid domain is reserved and never resolves, but the code depends on how the
    // machine's resolver answers, so three are accepted.
    EXPECT_TRUE(WSAGetLastError() == WSAHOST_NOT_FOUND || WSAGetLastError() == WSATRY_AGAIN ||
                WSAGetLastError() == WSANO_DATA);

    EXPECT_EQ(getservbyname("no-such-service", "tcp"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSANO_DATA);
    // A machine without a services list has no entry for http, so the port is checked only when
    // one is found.
    if (servent* sv = getservbyname("http", "tcp")) {
        EXPECT_EQ(ntohs(sv->s_port), 80);
    }
}
