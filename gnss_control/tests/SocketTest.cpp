// TCP and UDP clients and servers over the loopback interface, with an owner window that gets the
// sockets' messages; shutting down while data flows.
#include "PortTestSupport.h"
#include "ServerSocket.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace {

using porttest::CRecorderWnd;

// Each test gets a started socket library and a hidden owner window, which the clients and servers
// of that test share, so its message record mixes the reports of both sides.
class Sockets : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        ASSERT_TRUE(StartWSA());
        ASSERT_TRUE(m_owner.CreateHidden());
    }
    // The window goes first, then the queue is drained, and only then is the library closed. The
    // handle is checked because GoogleTest runs this even when an assertion in SetUp ended it
    // before the window existed.
    void TearDown() override {
        if (m_owner.m_hWnd) m_owner.DestroyWindow();
        platform::test::Pump();
        CloseWSA();
    }
    bool Pump(const std::function<bool()>& until) { return platform::test::PumpUntil(until, 5000); }
    static std::string Take(CCESocket& s) {
        // The buffer is sized by the count of waiting bytes and then cut to what ReadData really
        // delivered, so a short read leaves no trailing zeros in the result.
        std::string out(static_cast<size_t>(s.GetDataSize()), '\0');
        out.resize(static_cast<size_t>(s.ReadData(reinterpret_cast<BYTE*>(out.data()), static_cast<int>(out.size()))));
        return out;
    }
    // A server bound to the loopback address on a port of the system's choosing.
    static u_short Serve(CServerSocket& server, int type, UINT options = 0) {
        server.m_strLocalAddr = "127.0.0.1";
        // Port "0" lets the system choose, so the real number can only be asked for after the
        // socket is created. The checks are EXPECT, since a fatal GoogleTest assertion cannot
        // stand in a function that returns a value.
        EXPECT_TRUE(server.CreateSocket("0", type, options));
        EXPECT_TRUE(server.WatchComm());
        return server.GetLocalPort();
    }

    CRecorderWnd m_owner;
};

TEST_F(Sockets, TcpClientAndServerExchangeData) {
    CServerSocket server(&m_owner);
    const u_short port = Serve(server, CCESocket::SOCKET_TCP, CServerSocket::OPTION_REUSE);
    ASSERT_NE(port, 0);
    CCESocket client;
    ASSERT_TRUE(client.Create(CCESocket::SOCKET_TCP, &m_owner));
    EXPECT_EQ(client.Send("early", 5), -1) << "not connected yet";
    ASSERT_TRUE(client.Connect("127.0.0.1", port));
    // Connect returns before the connection is complete, so the test waits for both ends: status 1
    // from the client and status 0 from the server. The state and the client count are looked at
    // only after that.
    ASSERT_TRUE(Pump([&] { return m_owner.Count(WM_SOCKET_STATUS, 1) && m_owner.Count(WM_SERVER_STATUS, 0); }));
    EXPECT_EQ(client.GetSocketState(), CCESocket::STATE_CONNECTED);
    EXPECT_EQ(server.nGetClientCount(), 1);

    EXPECT_EQ(client.Send(CString("hello")), 5);
    // TCP keeps no message boundaries, so the wait is for the byte count and not for one data
    // message.
    ASSERT_TRUE(Pump([&] { return server.GetDataSize() == 5; }));
    EXPECT_EQ(Take(server), "hello");
    EXPECT_EQ(server.WriteComm("world!", 6, 1000), 6u);
    ASSERT_TRUE(Pump([&] { return client.GetDataSize() == 6; }));
    EXPECT_EQ(Take(client), "world!");

    // Data messages name the receiving side: the server by itself, a client by 0.
    auto dataFrom = [&](LPARAM side) {
        for (const auto& m : m_owner.messages)
            if (m.message == WM_SOCKET_DATA && m.l == side) return true;
        return false;
    };
    EXPECT_TRUE(Pump([&] { return dataFrom(reinterpret_cast<LPARAM>(&server)) && dataFrom(0); }));

    // Only the connected peer's address gets data through the addressed write.
    CSockAddrIn elsewhere;
    elsewhere.sin_addr.s_addr = inet_addr("10.1.2.3");
    // Over TCP a foreign address still yields the count, 1, though nothing goes out. The proof
    // comes below: had "x" been sent, it would be the first byte the client reads, instead of "y".
    EXPECT_EQ(server.WriteComm("x", 1, 1000, elsewhere), 1u) << "the readiness count";
    EXPECT_EQ(server.WriteComm("y", 1, 1000, server.GetPeerAddr()), 1u);
    ASSERT_TRUE(Pump([&] { return client.GetDataSize() == 1; }));
    EXPECT_EQ(Take(client), "y");

    client.Disconnect();
    EXPECT_EQ(client.GetSocketState(), CCESocket::STATE_CLOSED);
    EXPECT_EQ(client.m_hRecvThread, nullptr);
    server.StopComm();
    EXPECT_EQ(server.m_hServerThread, nullptr);
    EXPECT_EQ(server.nGetClientCount(), 0);
}

TEST_F(Sockets, UdpClientAndServerExchangeDatagrams) {
    CServerSocket server(&m_owner);
    const u_short port = Serve(server, CCESocket::SOCKET_UDP);
    ASSERT_NE(port, 0);
    CCESocket client;
    ASSERT_TRUE(client.Create(CCESocket::SOCKET_UDP, &m_owner));
    ASSERT_TRUE(client.Connect("127.0.0.1", port));
    // UDP has no accept, so the server learns of its client from this first datagram. It has to
    // arrive before the server can write back or name a peer.
    EXPECT_EQ(client.Send("ping", 4), 4);
    ASSERT_TRUE(Pump([&] { return server.GetDataSize() == 4; }));
    EXPECT_EQ(Take(server), "ping");
    ASSERT_EQ(server.nGetClientCount(), 1);
    EXPECT_EQ(server.GetPeerAddr(), server.GetClient(0));
    EXPECT_EQ(ntohl(server.GetClient(0).GetIPAddr()), 0x7F000001u);

    EXPECT_EQ(server.WriteComm("pong", 4, 1000), 4u);
    ASSERT_TRUE(Pump([&] { return client.GetDataSize() == 4; }));
    EXPECT_EQ(Take(client), "pong");
    CSockAddrIn elsewhere;
    elsewhere.sin_addr.s_addr = inet_addr("10.1.2.3");
    // Unlike the TCP case, an unknown address is an error here: the result is -1 seen as a DWORD,
    // not the count 2.
    EXPECT_EQ(server.WriteComm("zz", 2, 1000, elsewhere), 0xFFFFFFFFu) << "no such client";

    // A second datagram from the same client does not add it again.
    EXPECT_EQ(client.Send("again", 5), 5);
    ASSERT_TRUE(Pump([&] { return server.GetDataSize() == 5; }));
    EXPECT_EQ(server.nGetClientCount(), 1);
}

TEST_F(Sockets, PeerThatClosesIsReportedUnlessReadZeroIsSet) {
    for (BOOL readZero : {FALSE, TRUE}) {
        SCOPED_TRACE(readZero ? "read-zero flag set" : "read-zero flag clear");
        // Both passes use the same window, so the record of the first has to go or its status and
        // thread-end messages would satisfy the waits of the second.
        m_owner.messages.clear();
        CServerSocket server(&m_owner);
        const u_short port = Serve(server, CCESocket::SOCKET_TCP);
        CCESocket client;
        client.vSetRead0Flag(readZero);
        ASSERT_TRUE(client.Create(CCESocket::SOCKET_TCP, &m_owner));
        ASSERT_TRUE(client.Connect("127.0.0.1", port));
        ASSERT_TRUE(Pump([&] { return m_owner.Count(WM_SERVER_STATUS, 0) > 0; }));
        server.StopComm();
        // The end of the client's receive thread is awaited first, since counting earlier could
        // miss a status message still to come. With the flag clear the close gives one status 0,
        // with it set none.
        ASSERT_TRUE(Pump([&] { return m_owner.Count(WM_SOCKET_THREAD_END) > 0; }));
        EXPECT_EQ(m_owner.Count(WM_SOCKET_STATUS, 0), readZero ? 0u : 1u);
        EXPECT_EQ(m_owner.Count(WM_SOCKET_STATUS, 2), 0u);
    }
}

TEST_F(Sockets, RefusedConnectionIsReported) {
    u_short port = 0;
    {
        // The probe takes a port from the system and releases it at the end of the block, which
        // yields a number that was free a moment ago.
        CServerSocket probe(&m_owner);
        probe.m_strLocalAddr = "127.0.0.1";
        ASSERT_TRUE(probe.CreateSocket("0", CCESocket::SOCKET_TCP, 0));
        port = probe.GetLocalPort();
    }  // nobody listens there any more
    CCESocket client;
    ASSERT_TRUE(client.Create(CCESocket::SOCKET_TCP, &m_owner));
    // Connect succeeds even here, because the refusal is only known later and arrives as status 0
    // at the window.
    ASSERT_TRUE(client.Connect("127.0.0.1", port));
    ASSERT_TRUE(Pump([&] { return m_owner.Count(WM_SOCKET_STATUS, 0) > 0; }));
    EXPECT_EQ(m_owner.Count(WM_SOCKET_STATUS, 1), 0u);
}

TEST_F(Sockets, StopWhileDataFlowsIn) {
    for (int type : {CCESocket::SOCKET_TCP, CCESocket::SOCKET_UDP}) {
        SCOPED_TRACE(type == CCESocket::SOCKET_TCP ? "TCP" : "UDP");
        // Both ends are held by pointer so that each can be destroyed at a chosen moment while the
        // other is still in use.
        auto server = std::make_unique<CServerSocket>(&m_owner);
        const u_short port = Serve(*server, type);
        auto client = std::make_unique<CCESocket>();
        ASSERT_TRUE(client->Create(type, &m_owner));
        ASSERT_TRUE(client->Connect("127.0.0.1", port));
        // Only TCP reports an accepted client. Messages are not cleared between the passes, but
        // TCP runs first, so no older report can end this wait early.
        if (type == CCESocket::SOCKET_TCP) {
            ASSERT_TRUE(Pump([&] { return m_owner.Count(WM_SERVER_STATUS, 0) > 0; }));
        }

        // The client floods the server from a thread of its own; the server is stopped under it.
        std::atomic<bool> flooding {true};
        std::atomic<long> sent {0};
        std::thread flood([&] {
            const std::string chunk(512, 'd');
            while (flooding) {
                if (client->Send(chunk) > 0) sent += 1;
                else std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        // Stopping waits until data is unread at the server and at least 21 sends have succeeded,
        // so the flow is really under way.
        ASSERT_TRUE(Pump([&] { return server->GetDataSize() > 0 && sent > 20; }));
        server->StopComm();
        EXPECT_EQ(server->m_hServerThread, nullptr);
        EXPECT_EQ(server->GetSocketState(), CCESocket::STATE_CLOSED);
        server.reset();
        // The flooding thread uses the client, so it is told to stop and joined before the client
        // is freed. The server is already gone by then, and sends that fail merely make the thread
        // sleep.
        flooding = false;
        flood.join();
        client.reset();
        platform::test::Pump(50);
    }
}

TEST_F(Sockets, DisconnectWhileDataFlowsIn) {
    for (int type : {CCESocket::SOCKET_TCP, CCESocket::SOCKET_UDP}) {
        SCOPED_TRACE(type == CCESocket::SOCKET_TCP ? "TCP" : "UDP");
        CServerSocket server(&m_owner);
        const u_short port = Serve(server, type);
        auto client = std::make_unique<CCESocket>();
        ASSERT_TRUE(client->Create(type, &m_owner));
        ASSERT_TRUE(client->Connect("127.0.0.1", port));
        if (type == CCESocket::SOCKET_UDP) {
            ASSERT_EQ(client->Send("hi", 2), 2);  // makes the client known
        }
        ASSERT_TRUE(Pump([&] { return server.nGetClientCount() == 1; }));

        // The server floods the client from another thread; the client is closed and freed under it.
        std::atomic<bool> flooding {true};
        std::thread flood([&] {
            const std::string chunk(512, 'e');
            while (flooding) {
                if (server.WriteComm(chunk.data(), static_cast<DWORD>(chunk.size()), 100) == 0xFFFFFFFF)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        // Nothing reads the client's data, so it piles up; more than 2048 bytes means more than
        // four chunks of 512 have come in.
        ASSERT_TRUE(Pump([&] { return client->GetDataSize() > 2048; }));
        client->Disconnect();
        EXPECT_EQ(client->m_hRecvThread, nullptr);
        client.reset();
        // The thread touches only the server, which is why the client could be freed while it ran;
        // the server is stopped only after the join.
        flooding = false;
        flood.join();
        server.StopComm();
        platform::test::Pump(50);
    }
}

TEST_F(Sockets, RefusedArgumentsAndLookUps) {
    CCESocket s;
    EXPECT_FALSE(s.Create(3, &m_owner));
    EXPECT_FALSE(s.Connect("127.0.0.1", 80)) << "no socket yet";
    ASSERT_TRUE(s.Create(CCESocket::SOCKET_TCP, &m_owner));
    EXPECT_FALSE(s.Create(CCESocket::SOCKET_TCP, &m_owner)) << "a socket exists";
    // 70000 does not fit a 16-bit port. Cut to 16 bits it would turn into 4464, so it has to be
    // refused and not truncated.
    EXPECT_FALSE(s.Connect("127.0.0.1", 70000));
    EXPECT_EQ(s.Send(nullptr, 4), -1);

    CServerSocket server(&m_owner);
    EXPECT_FALSE(server.CreateSocket("0", 3, 0));

    EXPECT_EQ(CCESocket::GetPortNumber("8080"), 8080);
    EXPECT_EQ(CCESocket::GetPortNumber("no-such-service-here"), 0);
    EXPECT_EQ(CCESocket::GetIPAddress("255.255.255.255"), 0xFFFFFFFFu);
    // The result is in host order, unlike that of GetIPAddr, so no ntohl is needed.
    EXPECT_EQ(CCESocket::GetIPAddress("127.0.0.1"), 0x7F000001u);
    char name[256];
    EXPECT_TRUE(CCESocket::GetLocalName(name, sizeof name));
    EXPECT_FALSE(CCESocket::GetLocalName(name, 1));

    CloseWSA();
    CCESocket late;
    EXPECT_FALSE(late.Create(CCESocket::SOCKET_TCP, &m_owner)) << "library not started";
    // The library is started again because TearDown closes it once more.
    EXPECT_TRUE(StartWSA());
}

TEST(SockAddrIn, ComparesFamilyPortAndAddressOnly) {
    CSockAddrIn a, b;
    EXPECT_TRUE(a.IsNull());
    EXPECT_FALSE(a.CreateFrom("0.0.0.0", "0"));
    ASSERT_TRUE(a.CreateFrom("127.0.0.1", "5000"));
    EXPECT_EQ(ntohs(a.GetPort()), 5000);
    b = a;
    // The padding bytes now differ while family, port and address agree, so a comparison of the
    // whole structure would fail here.
    std::memset(b.sin_zero, 0x5A, sizeof b.sin_zero);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.IsEqual(b));
    ASSERT_TRUE(b.CreateFrom("127.0.0.2", "5000"));
    // Memory order: the address's last byte decides here.
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b.IsGreater(a));
    EXPECT_TRUE(a != b);
    EXPECT_EQ(CSockAddrIn::Size(), 16);
}

}  // namespace
