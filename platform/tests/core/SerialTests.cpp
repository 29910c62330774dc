/*
 * Checks the Win32 serial-port calls on a pseudo-terminal, with the test playing the device at the
 * far end. The fixture maps COM5 to the slave side through Platform.ini; bytes written to the
 * master arrive in the port's queue, and what the port sends is read from the master. Most tests
 * follow one pattern: open, set mask, time-outs or line, start an overlapped operation, then let
 * the far end, another thread or a purge decide how it ends. The event in the OVERLAPPED record
 * signals completion and GetOverlappedResult tells the outcome. The parsing of line-setting texts
 * is tested without a port.
 */
#include "CommPortSetup.h"
#include "PlatformCore.h"
#include "TestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// A pseudo-terminal whose slave side is COM5 of a temporary program folder.
class SerialPort : public ::testing::Test {
protected:
    void SetUp() override {
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(m_master, 0);
        // The slave cannot be opened until access has been granted and the pair unlocked, so both
        // steps come before its name is handed to the port.
        ASSERT_EQ(::grantpt(m_master), 0);
        ASSERT_EQ(::unlockpt(m_master), 0);
        // ptsname returns a buffer that a later call may overwrite; assigning it to a string keeps
        // a copy.
        m_slave = ::ptsname(m_master);
        platform::SetProgramDir(m_dir.path().c_str());
        // COM6 is mapped to a file that is not created, which gives the tests a configured port
        // without a device.
        testing_support::WriteBytes(m_dir.file("Platform.ini"),
                                    "[Serial Devices]\r\nCOM5=" + m_slave + "\r\nCOM6=" + m_dir.file("absent") + "\r\n");
    }
    void TearDown() override {
        // A test that closes the master itself sets it to -1, so the descriptor is not closed
        // twice here.
        if (m_master >= 0) ::close(m_master);
        platform::SetProgramDir(nullptr);
    }

    // The handle is opened for overlapped use, though several tests also make plain calls on it
    // with a null record.
    static HANDLE Open(const char* name = "\\\\.\\COM5") {
        return CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    }

    // A write to a terminal may take only part of the data, so the loop goes on from the bytes
    // already accepted. A failed assertion leaves just this helper, not the calling test.
    void MasterWrite(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
            ASSERT_GT(n, 0);
            done += static_cast<size_t>(n);
        }
    }

    // Reads what the port sent, until `count` bytes or a second without any.
    std::string MasterRead(size_t count) {
        std::string got;
        char buf[4096];
        while (got.size() < count) {
            pollfd p{m_master, POLLIN, 0};
            // The one-second limit starts anew with each piece that arrives, so a slow but steady
            // sender is read to the end. Since a read takes whatever is there, the result can be
            // longer than count.
            if (::poll(&p, 1, 1000) <= 0) break;
            ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }

    // ClearCommError reports the length of the input queue without taking bytes out of it.
    static DWORD Queued(HANDLE h) {
        COMSTAT st{};
        DWORD errors = 0;
        EXPECT_TRUE(ClearCommError(h, &errors, &st));
        return st.cbInQue;
    }

    // Bytes written to the master reach the port's queue some time later. Tests wait here before
    // they check for an immediate completion or an exact count. The loop gives up after five
    // seconds and the assertion then reports it.
    static void WaitQueued(HANDLE h, DWORD count) {
        auto end = Clock::now() + std::chrono::seconds(5);
        while (Queued(h) < count && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_GE(Queued(h), count);
    }

    testing_support::TempDir m_dir;
    int m_master = -1;
    std::string m_slave;
};

// The fixed seed gives the same bytes on each run. They cover the whole byte range, so control
// characters such as XON, NUL and carriage return pass through the line as well.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}
}  // namespace

TEST_F(SerialPort, PortNamesMapToDevicesThroughPlatformIni) {
    EXPECT_EQ(platform::ComDevicePath(5), CString(m_slave.c_str()));
    // Without an entry in the ini file, port n falls back to /dev/ttyS(n-1): COM12 becomes ttyS11.
    // Port 0 does not exist and gives an empty path.
    EXPECT_EQ(platform::ComDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(platform::ComDevicePath(12), "/dev/ttyS11");
    EXPECT_EQ(platform::ComDevicePath(0), "");

    for (const char* name : {"\\\\.\\COM5", "COM5", "com5", "COM5:"}) {
        HANDLE h = Open(name);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << name;
        // Each handle is closed before the next spelling is tried, because all four name the same
        // exclusive port.
        EXPECT_TRUE(CloseHandle(h));
    }

    struct Refused {
        const char* name;
        DWORD error;
    } refused[] = {
        {"\\\\.\\COM6", ERROR_FILE_NOT_FOUND},  // mapped to a path that does not exist
        {"\\\\.\\LPT1", ERROR_FILE_NOT_FOUND},
        {"\\\\.\\COM", ERROR_FILE_NOT_FOUND},
        {"data.txt", ERROR_NOT_SUPPORTED},
    };
    for (const Refused& r : refused) {
        // Clearing the last error first keeps a code left by the previous case from passing as
        // this one's.
        SetLastError(0);
        EXPECT_EQ(Open(r.name), INVALID_HANDLE_VALUE) << r.name;
        EXPECT_EQ(GetLastError(), r.error) << r.name;
    }

    // A port is exclusive while it is open.
    HANDLE first = Open();
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    // The other spelling is used on purpose: exclusiveness belongs to the port, not to the text it
    // was opened with.
    EXPECT_EQ(Open("COM5"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(first);
    HANDLE again = Open();
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
}

// The monitor loop of the suite's port classes: overlapped WaitCommEvent, a wait on the
// shutdown and overlapped events, ClearCommError and a read of what is queued.
TEST_F(SerialPort, ABurstAt115200ArrivesWholeAndInOrderThroughCommEvents) {
    HANDLE port = Open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    COMMTIMEOUTS timeouts{1000, 1000, 1000, 1000, 1000};
    ASSERT_TRUE(SetCommTimeouts(port, &timeouts));
    ASSERT_TRUE(SetCommMask(port, EV_RXCHAR | EV_CTS));
    DCB dcb{};
    ASSERT_TRUE(GetCommState(port, &dcb));
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    ASSERT_TRUE(BuildCommDCB("baud=115200 parity=N data=8 stop=1", &dcb));
    ASSERT_TRUE(SetCommState(port, &dcb));
    // The purge has to come before the writer thread starts, or it would discard the beginning of
    // the burst.
    ASSERT_TRUE(PurgeComm(port, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR));

    const std::string sent = RandomBytes(300 * 1024, 7);
    std::atomic<size_t> written{0};
    std::thread writer([&] {
        std::mt19937 gen(3);
        size_t done = 0;
        while (done < sent.size()) {
            // Pieces are 1 to 3000 bytes long, cut to what remains. With the occasional pause
            // below, the reader meets both single arrivals and a filling queue.
            size_t n = std::min<size_t>(sent.size() - done, 1 + gen() % 3000);
            MasterWrite(sent.substr(done, n));
            done += n;
            // The count is atomic because the main thread reads it for its failure message while
            // the writer is still running.
            written = done;
            if (gen() % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    HANDLE shutdown = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    OVERLAPPED ov{};
    ov.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // Shutdown comes first and is not signalled in this test, so a result of WAIT_OBJECT_0 + 1
    // means the communication event.
    HANDLE events[2] = {shutdown, ov.hEvent};
    std::string received;
    int commEvents = 0;
    auto deadline = Clock::now() + std::chrono::seconds(30);
    while (received.size() < sent.size() && Clock::now() < deadline) {
        DWORD mask = 0;
        if (WaitCommEvent(port, &mask, &ov)) {
            // An event can be reported for bytes that the previous round already drained: they
            // arrive after the wait completed but before the queue was found empty. Then there is
            // nothing to read and a new wait is started.
            if (Queued(port) == 0) continue;
        } else {
            ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
        }
        // An immediate completion also signals the record's event, so both outcomes of
        // WaitCommEvent can go through this one wait.
        DWORD which = WaitForMultipleObjects(2, events, FALSE, 5000);
        ASSERT_EQ(which, WAIT_OBJECT_0 + 1) << "no comm event after " << received.size() << " bytes, queued " << Queued(port) << " written " << written.load();
        ++commEvents;
        EXPECT_TRUE(mask & EV_RXCHAR);
        // One event can stand for many arrivals, so the queue is read until it is empty rather
        // than once per event.
        for (;;) {
            DWORD queued = Queued(port);
            if (queued == 0) break;
            std::vector<char> buf(queued);
            DWORD read = 0;
            // The read has its own record and event, which keeps its completion from being taken
            // for a communication event on ov.
            OVERLAPPED rov{};
            rov.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
            if (!ReadFile(port, buf.data(), queued, &read, &rov)) {
                ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
                // The buffer and the record are local to this round, so the read must have
                // finished before they go out of scope.
                ASSERT_TRUE(GetOverlappedResult(port, &rov, &read, TRUE));
            }
            CloseHandle(rov.hEvent);
            received.append(buf.data(), read);
        }
    }
    writer.join();
    EXPECT_GT(commEvents, 0);
    ASSERT_EQ(received.size(), sent.size());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both 300 KB strings.
    EXPECT_TRUE(received == sent) << "bytes differ";
    CloseHandle(ov.hEvent);
    CloseHandle(shutdown);
    CloseHandle(port);
}

TEST_F(SerialPort, WritesArriveAtTheOtherEndAlsoWhenTheyMustWait) {
    HANDLE port = Open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(port, "$PASHQ,PRT\r\n", 12, &written, nullptr));
    EXPECT_EQ(written, 12u);
    EXPECT_EQ(MasterRead(12), "$PASHQ,PRT\r\n");

    // More than the terminal buffers: the write stays pending until the far end reads.
    const std::string big = RandomBytes(256 * 1024, 11);
    OVERLAPPED ov{};
    ov.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    BOOL done = WriteFile(port, big.data(), static_cast<DWORD>(big.size()), &written, &ov);
    ASSERT_FALSE(done);
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    DWORD partial = 0;
    // FALSE means the call does not wait, so it reports that the write is unfinished. This also
    // shows that the 256 KB did not fit into the terminal's buffers.
    EXPECT_FALSE(GetOverlappedResult(port, &ov, &partial, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);
    EXPECT_EQ(WaitForSingleObject(port, 0), WAIT_TIMEOUT) << "the port handle is signalled by completions";
    std::string got;
    // Reading needs a thread of its own, since this one blocks below until the write completes,
    // and the write cannot complete until someone reads.
    std::thread reader([&] { got = MasterRead(big.size()); });
    HANDLE both[2] = {ov.hEvent, port};
    // With TRUE the wait ends when both the record's event and the port handle are signalled, and
    // then returns WAIT_OBJECT_0.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 10000), WAIT_OBJECT_0);
    ASSERT_TRUE(GetOverlappedResult(port, &ov, &written, TRUE));
    EXPECT_EQ(written, big.size());
    reader.join();
    EXPECT_TRUE(got == big);
    CloseHandle(ov.hEvent);
    CloseHandle(port);
}

TEST_F(SerialPort, ClosingTheHandleFromAnotherThreadEndsAPendingWait) {
    HANDLE port = Open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetCommMask(port, EV_RXCHAR));
    OVERLAPPED ov{};
    ov.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // The mask starts with a value that no wait reports, so it can be seen at the end that the
    // aborted wait did not write to it.
    DWORD mask = 0xFFFF;
    ASSERT_FALSE(WaitCommEvent(port, &mask, &ov));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    DWORD second = 0;
    EXPECT_FALSE(WaitCommEvent(port, &second, &ov)) << "one wait at a time";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // The starting values differ from the expected ones, so a step the monitor did not reach would
    // fail its check.
    DWORD woke = WAIT_FAILED, outcome = 0, afterwards = 0;
    std::thread monitor([&] {
        woke = WaitForSingleObject(ov.hEvent, 5000);
        DWORD n = 0;
        if (!GetOverlappedResult(port, &ov, &n, TRUE)) outcome = GetLastError();
        DWORD again = 0;
        if (!WaitCommEvent(port, &again, &ov)) afterwards = GetLastError();
    });
    // The pause gives the monitor time to block, so that the close meets a thread that is really
    // waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(CloseHandle(port));
    // The join comes before the results are read and before the event is closed, because the
    // monitor uses both until it ends.
    monitor.join();
    EXPECT_EQ(woke, WAIT_OBJECT_0);
    EXPECT_EQ(outcome, ERROR_OPERATION_ABORTED);
    EXPECT_EQ(mask, 0xFFFFu) << "an aborted wait reports no events";
    EXPECT_EQ(afterwards, ERROR_INVALID_HANDLE);
    CloseHandle(ov.hEvent);
}

// A monitor thread that ends with its wait still pending (its event mask on its own stack) has
// that wait ended with it, so bytes arriving later write nowhere.
TEST_F(SerialPort, AThreadsPendingOperationsEndWithTheThread) {
    // The record lives here and outlasts the thread, so its outcome can still be queried after the
    // thread is gone. Only the mask sits on the thread's stack.
    struct Shared {
        HANDLE port;
        OVERLAPPED ov;
        DWORD started;
    } shared{Open(), {}, 0};
    ASSERT_NE(shared.port, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetCommMask(shared.port, EV_RXCHAR));
    shared.ov.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // The lambda captures nothing, so it converts to a plain thread function and gets its data
    // through the pointer.
    auto body = [](LPVOID p) -> DWORD {
        auto* s = static_cast<Shared*>(p);
        DWORD mask = 0;  // on this thread's stack
        s->started = WaitCommEvent(s->port, &mask, &s->ov) ? 0 : GetLastError();
        return 100;
    };
    HANDLE thread = CreateThread(nullptr, 0, body, &shared, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(shared.started, ERROR_IO_PENDING);
    DWORD n = 0;
    // The call does not wait: the abort must already be recorded by the time the thread's handle
    // is signalled.
    EXPECT_FALSE(GetOverlappedResult(shared.port, &shared.ov, &n, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
    MasterWrite("after");
    WaitQueued(shared.port, 5);
    DWORD mask = 0;
    EXPECT_TRUE(WaitCommEvent(shared.port, &mask, &shared.ov)) << "the port takes a new wait at once";
    EXPECT_EQ(mask, EV_RXCHAR);
    CloseHandle(shared.ov.hEvent);
    CloseHandle(shared.port);
}

TEST_F(SerialPort, CommEventsFollowTheMask) {
    HANDLE port = Open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    OVERLAPPED ov{};
    ov.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    DWORD mask = 0;
    EXPECT_FALSE(WaitCommEvent(port, &mask, &ov)) << "an empty mask has nothing to wait for";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // Emptying the mask ends a pending wait, successfully and with no events.
    ASSERT_TRUE(SetCommMask(port, EV_RXCHAR));
    // The preset value shows that ending the wait actively stores 0. Closing the port, by
    // contrast, leaves the mask as it was and reports an abort.
    mask = 0xFFFF;
    ASSERT_FALSE(WaitCommEvent(port, &mask, &ov));
    ASSERT_TRUE(SetCommMask(port, 0));
    DWORD n = 0;
    EXPECT_TRUE(GetOverlappedResult(port, &ov, &n, TRUE));
    EXPECT_EQ(mask, 0u);
    DWORD got = 0;
    ASSERT_TRUE(GetCommMask(port, &got));
    EXPECT_EQ(got, 0u);

    // Bytes that arrived before the wait complete it at once, and its event is signalled.
    DCB dcb{};
    GetCommState(port, &dcb);
    // EvtChar is the character that raises EV_RXFLAG. The 8 bytes sent below end with it, so both
    // flags are reported together; the later "x" raises EV_RXCHAR alone.
    dcb.EvtChar = '\n';
    ASSERT_TRUE(SetCommState(port, &dcb));
    ASSERT_TRUE(SetCommMask(port, EV_RXCHAR | EV_RXFLAG));
    MasterWrite("$GPGGA\r\n");
    // All 8 bytes must be in the queue first, otherwise the wait could be pending or could miss
    // the flag for the final newline.
    WaitQueued(port, 8);
    ASSERT_TRUE(WaitCommEvent(port, &mask, &ov));
    EXPECT_EQ(mask, EV_RXCHAR | EV_RXFLAG);
    EXPECT_EQ(WaitForSingleObject(ov.hEvent, 0), WAIT_OBJECT_0);

    // Once reported, the same bytes do not report again; the next wait starts by resetting
    // the event.
    ASSERT_FALSE(WaitCommEvent(port, &mask, &ov));
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    // The event was still signalled from the completed wait, so finding it clear proves that
    // starting a new wait resets it.
    EXPECT_EQ(WaitForSingleObject(ov.hEvent, 0), WAIT_TIMEOUT);
    MasterWrite("x");
    EXPECT_EQ(WaitForSingleObject(ov.hEvent, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(mask, EV_RXCHAR);
    CloseHandle(ov.hEvent);
    CloseHandle(port);
}

// The main program's port shares one OVERLAPPED record between its pending WaitCommEvent and
// its writes; a refused second wait must leave the record's event clear so that the monitor
// loop sleeps until the pending wait completes.
TEST_F(SerialPort, AWriteOnTheRecordOfAPendingWaitDoesNotWakeTheLoopForever) {
    HANDLE port = Open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetCommMask(port, EV_RXCHAR | EV_CTS));
    OVERLAPPED ov{};
    ov.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    DWORD mask = 0;
    ASSERT_FALSE(WaitCommEvent(port, &mask, &ov));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);

    DWORD written = 0;
    // The write uses the record on which the wait is still pending. Its own byte count must come
    // back, and the wait must stay alive beside it.
    if (!WriteFile(port, "$GPGGA\r\n", 8, &written, &ov)) {
        ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
        ASSERT_TRUE(GetOverlappedResult(port, &ov, &written, TRUE));
    }
    EXPECT_EQ(written, 8u);
    EXPECT_EQ(MasterRead(8), "$GPGGA\r\n");
    EXPECT_EQ(WaitForSingleObject(ov.hEvent, 0), WAIT_OBJECT_0) << "the write signals the record's event";

    // The refused wait gets a separate mask, so the last check can tell which of the two variables
    // the pending wait writes to.
    DWORD again = 0;
    EXPECT_FALSE(WaitCommEvent(port, &again, &ov));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // If the event stayed set from the write, a monitor loop would wake at once, be refused again
    // and spin without sleeping.
    EXPECT_EQ(WaitForSingleObject(ov.hEvent, 30), WAIT_TIMEOUT) << "the refused wait cleared it";
    MasterWrite("$");
    EXPECT_EQ(WaitForSingleObject(ov.hEvent, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(mask, EV_RXCHAR) << "the pending wait reports into its own mask";
    CloseHandle(ov.hEvent);
    CloseHandle(port);
}

TEST_F(SerialPort, LineSettingsReachTheTerminal) {
    HANDLE port = Open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // A second descriptor on the same terminal shows the settings as the system holds them,
    // independently of what the port reports about itself.
    int side = ::open(m_slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(side, 0);
    // Mark and space parity both use CMSPAR and differ by PARODD. The short form "96" means 9600
    // baud, and 1.5 stop bits with 5 data bits share the CSTOPB flag with two stop bits.
    struct Case {
        const char* text;
        speed_t speed;
        tcflag_t parity;  // PARENB, PARODD and CMSPAR bits expected
        bool twoStops;
    } cases[] = {
        {"baud=4800 parity=N data=8 stop=1", B4800, 0, false},
        {"baud=9600 parity=E data=7 stop=1", B9600, PARENB, false},
        {"baud=115200 parity=O data=8 stop=2", B115200, PARENB | PARODD, true},
        {"baud=230400 parity=M data=8 stop=1", B230400, PARENB | PARODD | CMSPAR, false},
        {"19200,s,6,2", B19200, PARENB | CMSPAR, true},
        {"96,n,5,1.5", B9600, 0, true},
    };
    for (const Case& c : cases) {
        DCB dcb{};
        ASSERT_TRUE(GetCommState(port, &dcb));
        ASSERT_TRUE(BuildCommDCB(c.text, &dcb)) << c.text;
        ASSERT_TRUE(SetCommState(port, &dcb)) << c.text;
        termios t{};
        ASSERT_EQ(::tcgetattr(side, &t), 0);
        EXPECT_EQ(::cfgetospeed(&t), c.speed) << c.text;
        // A pseudo-terminal forces 8 data bits and no parity bit; the rest of the settings stay.
        EXPECT_EQ(t.c_cflag & (PARODD | CMSPAR), c.parity & (PARODD | CMSPAR)) << c.text;
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops) << c.text;
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u) << "raw mode";
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u) << "no XON/XOFF unless asked";
        DCB back{};
        GetCommState(port, &back);
        // The port returns what was asked for, even where the terminal forces something else: the
        // case with 7 data bits reads back as 7 although the terminal stays at 8.
        EXPECT_EQ(back.BaudRate, dcb.BaudRate);
        EXPECT_EQ(back.ByteSize, dcb.ByteSize);
        EXPECT_EQ(back.Parity, dcb.Parity);
    }

    DCB dcb{};
    GetCommState(port, &dcb);
    ASSERT_TRUE(BuildCommDCB("baud=9600 parity=N data=8 stop=1 xon=on octs=on", &dcb));
    ASSERT_TRUE(SetCommState(port, &dcb));
    termios t{};
    ::tcgetattr(side, &t);
    EXPECT_TRUE(t.c_iflag & IXON);
    EXPECT_TRUE(t.c_cflag & CRTSCTS);

    // Flow control is switched off again so that the custom rate is the point of the next call.
    dcb.fOutX = dcb.fInX = dcb.fOutxCtsFlow = 0;
    dcb.BaudRate = 250000;  // not a termios rate: set as a custom one
    EXPECT_TRUE(SetCommState(port, &dcb));
    DCB back{};
    GetCommState(port, &back);
    EXPECT_EQ(back.BaudRate, 250000u);

    // Each entry spoils a copy of settings the port has just accepted, so the refusal can be put
    // down to that one change.
    struct Bad {
        const char* what;
        void (*spoil)(DCB&);
    } bad[] = {
        {"nine data bits", [](DCB& d) { d.ByteSize = 9; }},
        {"baud 0", [](DCB& d) { d.BaudRate = 0; }},
        {"1.5 stop bits with 8 data bits", [](DCB& d) { d.ByteSize = 8; d.StopBits = ONE5STOPBITS; }},
        {"unknown parity", [](DCB& d) { d.Parity = 7; }},
    };
    for (const Bad& b : bad) {
        DCB d = back;
        b.spoil(d);
        SetLastError(0);
        EXPECT_FALSE(SetCommState(port, &d)) << b.what;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << b.what;
        DCB kept{};
        GetCommState(port, &kept);
        // A refused call must leave the earlier settings in force, here the custom 250000 baud.
        EXPECT_EQ(kept.BaudRate, 250000u) << b.what;
    }
    ::close(side);
    CloseHandle(port);
}

// The set-up of the suite's ports: line, timeouts and mask reach the device; a step that fails is
// named with its error and leaves the port open; a port without its device is not opened.
TEST_F(SerialPort, OpenCommPortSetsUpTheLineOrNamesTheStepThatFailed) {
    COMMTIMEOUTS timeouts{};
    DCB line{};
    // The preset text proves that success stores a null pointer instead of leaving the argument
    // alone.
    const char* failed = "untouched";
    HANDLE port = platform::OpenCommPort(5, 4800, 'E', 7, 2, EV_RXCHAR | EV_ERR, timeouts, line, failed);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    EXPECT_EQ(failed, nullptr);
    COMMTIMEOUTS set{};
    ASSERT_TRUE(GetCommTimeouts(port, &set));
    // The structure went in zeroed and the port still reports 1000 for all five values, so the
    // set-up chooses the time-outs itself.
    for (DWORD t : {set.ReadIntervalTimeout, set.ReadTotalTimeoutMultiplier, set.ReadTotalTimeoutConstant,
                    set.WriteTotalTimeoutMultiplier, set.WriteTotalTimeoutConstant})
        EXPECT_EQ(t, 1000u);
    DWORD mask = 0;
    ASSERT_TRUE(GetCommMask(port, &mask));
    EXPECT_EQ(mask, EV_RXCHAR | EV_ERR);
    DCB back{};
    ASSERT_TRUE(GetCommState(port, &back));
    EXPECT_EQ(back.BaudRate, 4800u);
    EXPECT_EQ(back.Parity, EVENPARITY);
    EXPECT_EQ(back.ByteSize, 7);
    EXPECT_EQ(back.StopBits, TWOSTOPBITS);
    EXPECT_EQ(line.fRtsControl, RTS_CONTROL_ENABLE);
    // RTS and DTR raised: the line the port keeps says so (a terminal has no modem lines to ask).
    EXPECT_EQ(back.fRtsControl, RTS_CONTROL_ENABLE);
    EXPECT_EQ(back.fDtrControl, DTR_CONTROL_ENABLE);
    int side = ::open(m_slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(side, 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(side, &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), B4800);
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    ::close(side);
    CloseHandle(port);

    // The first two cases fail while the text is parsed. Five data bits with two stop bits parse
    // correctly but are refused when applied, so the later step is named.
    const struct {
        char parity;
        UINT dataBits;
        UINT stopBits;
        const char* step;
    } bad[] = {{'Q', 8, 1, "BuildCommDCB()"}, {'N', 9, 1, "BuildCommDCB()"}, {'N', 5, 2, "SetCommState()"}};
    for (const auto& b : bad) {
        SetLastError(0);
        port = platform::OpenCommPort(5, 9600, b.parity, b.dataBits, b.stopBits, EV_RXCHAR, timeouts, line, failed);
        // The handle is valid even though a step failed, so success must be judged by failed and
        // not by the handle. The caller also has to close it, here so that the next case can open
        // the port.
        ASSERT_NE(port, INVALID_HANDLE_VALUE) << b.step;
        ASSERT_NE(failed, nullptr) << b.step;
        EXPECT_STREQ(failed, b.step);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << b.step;
        CloseHandle(port);
    }

    EXPECT_EQ(platform::OpenCommPort(6, 9600, 'N', 8, 1, EV_RXCHAR, timeouts, line, failed), INVALID_HANDLE_VALUE);
    // A null step together with an invalid handle means that the port was not opened at all. The
    // pointer still named a step from the loop above, so this call must have cleared it.
    EXPECT_EQ(failed, nullptr);
}

// Two text forms are accepted, named fields in any letter case and a comma list with an optional
// port prefix. A wrong field makes the whole text fail, as does an extra one or an empty text.
TEST(SerialLineDefinition, BuildCommDCBReadsBothFormsAndRefusesBadText) {
    struct Case {
        const char* text;
        bool ok;
        DWORD baud;
        BYTE parity, size, stop;
    } cases[] = {
        {"baud=9600 parity=N data=8 stop=1", true, 9600, NOPARITY, 8, ONESTOPBIT},
        {"BAUD=4800 PARITY=e DATA=7 STOP=2", true, 4800, EVENPARITY, 7, TWOSTOPBITS},
        {"COM1: 19200,o,8,1", true, 19200, ODDPARITY, 8, ONESTOPBIT},
        {"96,N,8,1", true, 9600, NOPARITY, 8, ONESTOPBIT},
        {"baud=9600 parity=X data=8 stop=1", false, 0, 0, 0, 0},
        {"baud=9600 parity=N data=9 stop=1", false, 0, 0, 0, 0},
        {"baud=9600 parity=N data=8 stop=3", false, 0, 0, 0, 0},
        {"baud=fast", false, 0, 0, 0, 0},
        {"speed=9600", false, 0, 0, 0, 0},
        {"9600,n,8,1,q", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DCB d{};
        // 1200 baud appears in no case, so it shows whether a refused text changed the structure.
        // The flow-control bits start set to prove that an accepted text turns them off.
        d.BaudRate = 1200;
        d.ByteSize = 8;
        d.fOutX = d.fInX = 1;
        BOOL ok = BuildCommDCB(c.text, &d);
        EXPECT_EQ(ok != FALSE, c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.text;
            EXPECT_EQ(d.BaudRate, 1200u) << "a refused text leaves the DCB alone: " << c.text;
            continue;
        }
        EXPECT_EQ(d.BaudRate, c.baud) << c.text;
        EXPECT_EQ(d.Parity, c.parity) << c.text;
        EXPECT_EQ(d.ByteSize, c.size) << c.text;
        EXPECT_EQ(d.StopBits, c.stop) << c.text;
        EXPECT_EQ(d.fOutX, 0u) << "flow control off unless named: " << c.text;
        EXPECT_EQ(d.fBinary, 1u);
    }
}

TEST_F(SerialPort, QueuesTimeoutsAndPurging) {
    HANDLE port = Open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    MasterWrite("abcdefgh");
    WaitQueued(port, 8);
    EXPECT_EQ(Queued(port), 8u);

    // Interval MAXDWORD with no totals: return at once with what is there.
    COMMTIMEOUTS immediate{MAXDWORD, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &immediate));
    char buf[32] = {};
    DWORD read = 0;
    // Three of the eight bytes are taken and the rest stay queued for the next read. The third
    // read finds nothing and still succeeds, with a count of 0.
    ASSERT_TRUE(ReadFile(port, buf, 3, &read, nullptr));
    EXPECT_EQ(std::string(buf, read), "abc");
    ASSERT_TRUE(ReadFile(port, buf, sizeof buf, &read, nullptr));
    EXPECT_EQ(std::string(buf, read), "defgh");
    ASSERT_TRUE(ReadFile(port, buf, sizeof buf, &read, nullptr));
    EXPECT_EQ(read, 0u);

    // A total time-out ends a read with the bytes it holds.
    COMMTIMEOUTS total{0, 0, 100, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &total));
    MasterWrite("xyz");
    WaitQueued(port, 3);
    auto start = Clock::now();
    ASSERT_TRUE(ReadFile(port, buf, 10, &read, nullptr));
    EXPECT_EQ(std::string(buf, read), "xyz");
    // The bound is 90 rather than 100 ms to allow for timer granularity.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 90);

    // A read without time-outs completes when its last byte arrives.
    COMMTIMEOUTS none{0, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &none));
    OVERLAPPED ov{};
    ov.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    ASSERT_FALSE(ReadFile(port, buf, 4, &read, &ov));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    MasterWrite("12");
    // Two of four bytes do not complete the read. The next three bring the total to five, of which
    // the read takes "1234" and leaves one in the queue.
    EXPECT_EQ(WaitForSingleObject(ov.hEvent, 50), WAIT_TIMEOUT);
    MasterWrite("345");
    ASSERT_TRUE(GetOverlappedResult(port, &ov, &read, TRUE));
    EXPECT_EQ(std::string(buf, read), "1234");
    WaitQueued(port, 1);

    // Purging drops what is queued and aborts a pending read.
    ASSERT_TRUE(PurgeComm(port, PURGE_RXCLEAR));
    EXPECT_EQ(Queued(port), 0u);
    ASSERT_FALSE(ReadFile(port, buf, 4, &read, &ov));
    // The queue was emptied just before, so the read is surely pending when it is aborted. It ends
    // with an error, unlike a read that runs out of time.
    ASSERT_TRUE(PurgeComm(port, PURGE_RXABORT));
    EXPECT_FALSE(GetOverlappedResult(port, &ov, &read, TRUE));
    EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
    CloseHandle(ov.hEvent);
    CloseHandle(port);
}

TEST_F(SerialPort, BreakAndModemLineFunctions) {
    HANDLE port = Open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetCommBreak(port));
    EXPECT_TRUE(ClearCommBreak(port));
    for (DWORD f : {SETDTR, CLRDTR, SETRTS, CLRRTS}) EXPECT_TRUE(EscapeCommFunction(port, f)) << f;
    // 77 is not a function code the call accepts, so it is refused without affecting the port.
    EXPECT_FALSE(EscapeCommFunction(port, 77));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    DWORD status = 0xFF;
    // Only success is checked, since a pseudo-terminal has no real modem lines whose state could
    // be expected.
    EXPECT_TRUE(GetCommModemStatus(port, &status));
    EXPECT_TRUE(SetupComm(port, 4096, 4096));
    CloseHandle(port);
    EXPECT_FALSE(SetCommBreak(port));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(SerialPort, ALostDeviceFailsItsOperationsInsteadOfHanging) {
    HANDLE port = Open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetCommMask(port, EV_RXCHAR));
    MasterWrite("tail");
    WaitQueued(port, 4);
    char buf[8];
    DWORD read = 0;
    COMMTIMEOUTS immediate{MAXDWORD, 0, 0, 0, 0};
    SetCommTimeouts(port, &immediate);
    // The arrived bytes are read first so that nothing is left in the queue when the wait starts.
    ASSERT_TRUE(ReadFile(port, buf, 4, &read, nullptr));
    ASSERT_TRUE(SetCommMask(port, EV_RXCHAR));  // forgets the arrival already seen
    OVERLAPPED ov{};
    ov.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    DWORD mask = 0;
    // The wait must be pending before the master is closed, so that it is the loss of the device
    // that ends it.
    ASSERT_FALSE(WaitCommEvent(port, &mask, &ov));
    ::close(m_master);  // the far end goes away
    // TearDown takes -1 to mean that the master is already closed.
    m_master = -1;
    EXPECT_EQ(WaitForSingleObject(ov.hEvent, 5000), WAIT_OBJECT_0);
    DWORD n = 0;
    EXPECT_FALSE(GetOverlappedResult(port, &ov, &n, TRUE));
    // A lost device reports a different error from a close or a purge, which lets a monitor loop
    // tell a fault from an ordinary shutdown.
    EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
    // An operation started after the loss fails at once with the same code, and the handle can
    // still be closed normally.
    EXPECT_FALSE(WriteFile(port, "x", 1, &n, &ov));
    EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
    EXPECT_TRUE(CloseHandle(port));
    CloseHandle(ov.hEvent);
}
