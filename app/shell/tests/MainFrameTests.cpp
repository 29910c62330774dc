// The main frame as the running program has it: started through the application object in a
// temporary program folder, its ports opened on pseudo-terminals mapped through "Platform.ini" and
// fed real captures, telegrams sent to it by a second process, its commands chosen as a user
// would; the records that reach the views are watched by a second view of the document.
#include "ProgramSandbox.h"
#include "AppUtilities.h"
#include "BrelmontApp.h"
#include "ComSettingPage.h"
#include "GpsFormat.h"
#include "MainFrm.h"
#include "PluggableLine.h"
#include "PlatformUi.h"
#include "PoseFormat.h"
#include "RealTimeState.h"
#include "SerialPort.h"
#include "SoundFormat.h"
#include "SoundParam.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "UpdateHints.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::test::PumpUntil;

// A view beside the chart view that keeps every record handed to the views, as text by hint.
class CRecordingView : public CView {
public:
    // One update as it was handed over. The text is copied while the update runs, so records kept
    // earlier stay as they were when the assembler that made them goes on to the next one.
    struct Record {
        LPARAM hint;
        std::string text;
    };
    std::vector<Record> records;

    void OnDraw(CDC*) override {}
    // Tries the object against the four types the tests care about. A null object fails the casts
    // too, so plain redraw updates leave no record. The receiver control has its arrival noted by
    // a fixed word, since the tests count its updates and do not look at its values.
    void OnUpdate(CView*, LPARAM hint, CObject* object) override {
        std::string text;
        if (auto* gps = dynamic_cast<CGpsFormat*>(object)) text = gps->RecordText().GetString();
        else if (auto* sound = dynamic_cast<CSoundFormat*>(object)) text = sound->RecordText().GetString();
        else if (auto* pose = dynamic_cast<CPoseFormat*>(object)) text = pose->RecordText().GetString();
        else if (dynamic_cast<CDKestromOcx*>(object)) text = "<control>";
        else return;
        records.push_back({hint, text});
    }
    // The texts of one hint in the order they arrived, so comparing the result with an expected
    // list checks content, order and repetition at once. The order between different hints can be
    // seen only in the records member itself.
    std::vector<std::string> Texts(LPARAM hint) const {
        std::vector<std::string> out;
        for (const Record& r : records)
            if (r.hint == hint) out.push_back(r.text);
        return out;
    }
};

// A serial device played by the test. The test holds the master end and the program opens the
// slave end, whose path goes into the port map. If a step of the setup fails, the slave path stays
// empty.
class Pty {
public:
    Pty() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        // The slave cannot be opened before it has been granted and unlocked, hence the order of
        // the calls. The name is copied at once because ptsname returns a buffer that the next
        // call overwrites, and several lines are often made in a row.
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0) m_slave = ::ptsname(m_master);
    }
    // Closing the master hangs up the line for whoever has the slave open. A line that is local to
    // a test goes before TearDown runs, so the frame may still hold its port at that moment.
    ~Pty() {
        if (m_master >= 0) ::close(m_master);
    }
    // Writes in pieces of 1152 bytes; paced, one piece a tenth of a second, as a device at 115200
    // baud sends them.
    void Write(const std::string& bytes, bool paced = false) {
        // The position advances by what was really written, so a short write is continued from
        // where it stopped. An error ends the loop without a report, and the test then notices it
        // by the records that do not arrive. The paced rate follows from ten bits to a byte:
        // 115200 / 10 = 11520 bytes a second, or 1152 in a tenth.
        for (size_t at = 0; at < bytes.size();) {
            const size_t piece = std::min<size_t>(1152, bytes.size() - at);
            const ssize_t n = ::write(m_master, bytes.data() + at, piece);
            if (n <= 0) return;
            at += static_cast<size_t>(n);
            ::usleep(paced ? 100000 : 2000);
        }
    }
    // What the program sent so far, read until the text shows up (pumping meanwhile).
    bool WaitFor(const std::string& text, int timeoutMs) {
        // The condition first empties the line and then searches everything read since the line
        // was made. A text that came before the call therefore counts as well, and one split over
        // two reads is still found.
        return PumpUntil(
            [&] {
                char buf[512];
                for (;;) {
                    pollfd p {m_master, POLLIN, 0};
                    // A poll without waiting time keeps the read from blocking when nothing is
                    // there, so control returns to the pump and the program gets its turn to send.
                    // A failed read, as when the slave is not open, just ends this round.
                    if (::poll(&p, 1, 0) <= 0) break;
                    const ssize_t n = ::read(m_master, buf, sizeof buf);
                    if (n <= 0) break;
                    m_seen.append(buf, static_cast<size_t>(n));
                }
                return m_seen.find(text) != std::string::npos;
            },
            timeoutMs);
    }
    const std::string& Slave() const { return m_slave; }

private:
    // Grows over the life of the line and is not cleared between waits.
    std::string m_seen;
    int m_master = -1;
    std::string m_slave;
};

// The checksum rule of NMEA sentences: the XOR of the characters between '$' and '*', written as
// two hex digits after the star. For "$A*41" the star is at 2, 2 + 3 = 5 equals the length, the
// sum is 0x41 and the digits read 0x41, so it passes. A line cut before its second digit fails on
// the length.
bool GoodChecksum(const std::string& line) {
    const size_t star = line.find('*');
    if (line.empty() || line[0] != '$' || star == std::string::npos || star + 3 > line.size()) return false;
    unsigned sum = 0;
    // Starts behind the '$' and stops before the '*', as neither belongs to the sum. The cast
    // keeps a byte of 0x80 or more from being sign-extended, which would set the upper bits of the
    // sum.
    for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
    return std::strtoul(line.substr(star + 1, 2).c_str(), nullptr, 16) == sum;
}

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// The records an assembler makes of a whole capture fed at once.
template <class Assembler, class Add>
std::vector<std::string> Assemble(const std::string& capture, Add add) {
    // A new assembler for the whole capture, so nothing of the running frame enters the expected
    // list. The record text is taken as soon as a character completes it, before the next
    // character is added.
    Assembler a;
    std::vector<std::string> out;
    for (char c : capture)
        if (add(a, c)) out.push_back(a.RecordText().GetString());
    return out;
}

// The receiver's own frame: sync, header of 28 bytes, body, CRC-32 (reflected 0xEDB88320).
std::string Oem4Frame(WORD id, const std::string& body) {
    // The header starts as zeros and only the fields needed are filled: message id at offset 4,
    // body length at offset 8. Both are copied in the machine's own byte order, which matches the
    // little-endian frame format on a little-endian machine.
    std::string f(28, '\0');
    f[0] = '\xAA';
    f[1] = '\x44';
    f[2] = '\x12';
    f[3] = 28;
    std::memcpy(&f[4], &id, 2);
    f[6] = 2;
    const WORD len = static_cast<WORD>(body.size());
    std::memcpy(&f[8], &len, 2);
    f += body;
    // This CRC starts at zero and is not inverted at the end, unlike the common zip variant. It
    // covers everything so far, the sync bytes and header included, so the body must already be
    // appended.
    DWORD crc = 0;
    for (unsigned char c : f) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    // Low byte first: a CRC of 0x12345678 goes out as 78 56 34 12. It is appended after the sum is
    // finished, as the sum does not cover itself.
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<char>(crc >> (8 * i)));
    return f;
}

// A second program: copydata_peer serving a window of a title, or sending a file's bytes to one.
class Peer {
public:
    // Forks and replaces the child with the tool. An empty last argument puts the terminating null
    // in its place, so the tool then gets one argument fewer.
    Peer(const std::string& runtimeDir, const char* mode, const std::string& title, const std::string& in,
         const std::string& out) {
        const std::string peer = std::string(SUITE_BIN_DIR) + "/../tools/copydata_peer";
        m_pid = fork();
        if (m_pid == 0) {
            execl(peer.c_str(), peer.c_str(), runtimeDir.c_str(), mode, title.c_str(), in.c_str(),
                  out.empty() ? nullptr : out.c_str(), static_cast<char*>(nullptr));
            // Reached only when the tool could not be started. _exit leaves without running the
            // test program's own exit handlers or flushing its copied buffers a second time, and
            // Ended reports the 127 as the exit code.
            _exit(127);
        }
    }
    ~Peer() {
        // A child already collected must not be signalled, as the system may have given its number
        // to another process. One still running, as in serve mode, is ended here and waited for,
        // so no zombie stays behind.
        if (m_pid > 0 && !m_done) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // Whether the program has ended (pumping meanwhile), and its exit code.
    bool Ended(int timeoutMs, int* code) {
        int status = 0;
        // waitpid with WNOHANG gives 0 while the child runs and its pid once it has ended. The
        // pumping between tries matters: a telegram is taken by the frame in this same process, so
        // a blocking wait would leave the sender without its receiver. A child killed by a signal
        // is reported as -1.
        m_done = PumpUntil([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, timeoutMs);
        if (m_done && code) *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return m_done;
    }

private:
    pid_t m_pid = -1;
    // Set once the child has been collected, and tells the destructor to leave it alone.
    bool m_done = false;
};

// Runs the one application object through start and stop for each test. The settings and port map
// are written first, Start then reads them, and Stop or TearDown takes the frame down. The object
// and the globals live on between tests, so what a test may change has to be put back.
class MainFrameTest : public ::testing::Test {
protected:
    testing_support::TempDir m_dir;
    // The program folder with its trailing separator, as file names are appended to it directly.
    // Empty until SetUp has entered the sandbox, so the settings helpers cannot be used before
    // that.
    std::string m_program;
    // Set by Start and cleared by Stop. It stays null when a test starts the application object
    // directly, and Stop allows for that.
    CRecordingView* m_recorder = nullptr;

    void SetUp() override {
        m_program = shell_test::EnterProgramSandbox(m_dir);
        // The work mode and sounder parameters are globals that outlive a test. Without the reset,
        // a test that ended in demo work would make the next one lose its records.
        g_nWorkMode = 0;
        g_SoundParam = SoundParam();
        WriteIni("Global Setting", "Start", "0");
        WriteIni("Day Tips", "Startup", "0");
        // The view's first update reads the sounder format from here: records end at CR.
        WriteIni("DatFmt Setting", "DevTail", "13");
    }

    void TearDown() override {
        // A test that leaves through a failed ASSERT, or simply does not call Stop, still has its
        // frame here. It is taken down first, while the sandbox folders apply, so that whatever
        // closing reads or writes stays inside them.
        if (theApp.m_pMainWnd) Stop();
        g_nWorkMode = 0;
        theApp.m_nLanguage = 0;
        theApp.m_strIniFile.Empty();
        // The English test starts with another language, and its texts come from a resource
        // library. The handle goes back to the program's own resources so that the next test finds
        // the default captions.
        AfxSetResourceHandle(AfxGetInstanceHandle());
        platform::SetProgramDir(nullptr);
        platform::SetModuleDir(nullptr);
        platform::SetConfigDir(nullptr);
        platform::SetRuntimeDir(nullptr);
    }

    std::string Ini() const { return m_program + "Quorvane.ini"; }
    void WriteIni(const char* section, const char* key, const std::string& value) {
        WritePrivateProfileString(section, key, value.c_str(), Ini().c_str());
    }
    std::string ReadIni(const char* section, const char* key) {
        char buffer[260] = {};
        // The default marks a missing key, so a test can tell it from a key with an empty value.
        GetPrivateProfileString(section, key, "<none>", buffer, sizeof buffer, Ini().c_str());
        return buffer;
    }
    void MapPort(int com, const std::string& device) {
        // The port map is a file of its own beside the settings, with lines such as
        // COM5=/path/of/the/slave. An entry must be there before the program looks for ports, at
        // the start or when a port dialog opens.
        WritePrivateProfileString("Serial Devices", ("COM" + std::to_string(com)).c_str(), device.c_str(),
                                  (m_program + "Platform.ini").c_str());
    }

    // Starts the program and puts the recording view beside the chart view. Null means that the
    // start failed or that the main window is not the frame. The ports are already open when the
    // view joins, so a test should send its data only after this returns.
    CMainFrame* Start() {
        // The chart view's first update reads the sounder format from the settings: its end
        // character is the carriage return here.
        WriteIni("DatFmt Setting", "DevTail", "13");
        if (!theApp.InitInstance()) return nullptr;
        auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        if (!frame) return nullptr;
        m_recorder = new CRecordingView;
        // The id keeps clear of AFX_IDW_PANE_FIRST itself, which MFC gives to a frame's main view,
        // so the recorder is not taken for the chart view when the frame is laid out.
        m_recorder->Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST + 7, nullptr);
        // From here on the document's updates reach the recorder too.
        frame->GetActiveDocument()->AddView(m_recorder);
        return frame;
    }

    // Takes down what Start built, in reverse: the recorder leaves the document and is destroyed,
    // then documents and main window go, then the application object ends its run. It can be
    // followed by another Start in the same process, and pointers to the old frame are invalid
    // afterwards.
    int Stop() {
        if (m_recorder) {
            if (CDocument* doc = m_recorder->GetDocument()) doc->RemoveView(m_recorder);
            m_recorder->DestroyWindow();  // a view deletes itself
            m_recorder = nullptr;
        }
        HWND main = theApp.m_pMainWnd ? theApp.m_pMainWnd->m_hWnd : nullptr;
        // MFC ends the message loop when the window held in m_pMainWnd is destroyed. Clearing it
        // first lets the test program go on. The handle is kept aside because closing the
        // documents may already have destroyed the frame, hence the IsWindow check below.
        theApp.m_pMainWnd = nullptr;
        theApp.CloseAllDocuments(FALSE);
        if (main && ::IsWindow(main)) ::DestroyWindow(main);
        return theApp.ExitInstance();
    }

    static CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(theApp.m_pMainWnd); }
};

// ------------------------------------------------------------------ ports and data arrival

TEST_F(MainFrameTest, ThreeCapturesAtOnceReachTheViewsRecordByRecordInOrder) {
    REQUIRE_TESTDATA("gnss/bu353s4.log");
    const std::string gnss = testing_support::ReadBytes(testdata_path);
    const std::string sounder = testing_support::ReadBytes(testing_support::TestDataDir() + "/gnss/sounder.log");
    const std::string heading = testing_support::ReadBytes(testing_support::TestDataDir() + "/gnss/hemi.log");
    ASSERT_FALSE(sounder.empty());
    ASSERT_FALSE(heading.empty());

    Pty gpsLine, sounderLine, poseLine, outputLine;
    ASSERT_FALSE(gpsLine.Slave().empty());
    MapPort(5, gpsLine.Slave());
    MapPort(6, sounderLine.Slave());
    MapPort(7, poseLine.Slave());
    MapPort(8, outputLine.Slave());
    WriteIni("DevCom Setting", "GPS", "COM5");
    WriteIni("DevCom Setting", "GPS_B", "115200");
    WriteIni("DevCom Setting", "SND", "COM6");
    WriteIni("DevCom Setting", "SND_B", "115200");
    WriteIni("DevCom Setting", "POS", "COM7");
    WriteIni("DevCom Setting", "POS_B", "115200");
    WriteIni("DevCom Setting", "OUTPUT", "COM8");
    // One bit for each port: 1 receiver, 2 sounder, 4 attitude, 8 output. 15 = 1 + 2 + 4 + 8
    // enables all four.
    WriteIni("DevCom Setting", "STATUS", "15");

    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // No GPSType key was written, and -1 is the frame's value for that: the receiver is read
    // through the frame's own serial port and not through the control.
    EXPECT_EQ(frame->m_nGpsType, -1);
    ASSERT_NE(frame->m_pGpsPort, nullptr);
    ASSERT_NE(frame->m_pSounderPort, nullptr);
    ASSERT_NE(frame->m_pPosePort, nullptr);
    ASSERT_NE(frame->m_pOutputPort, nullptr);
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
    // The port pages list what the probe found, the four mapped ports among them.
    int mapped = 0;
    for (INT_PTR i = 0; i < frame->m_arrComPorts.GetSize(); ++i)
        for (const char* name : {"COM5", "COM6", "COM7", "COM8"}) mapped += frame->m_arrComPorts[i] == name;
    EXPECT_EQ(mapped, 4);

    // The expected lists come from the same assembler classes, fed without any port. A difference
    // from what the views get then points to the way through ports and frame, such as lost,
    // doubled or reordered pieces.
    const auto expectGps = Assemble<CGpsFormat>(gnss, [](CGpsFormat& a, char c) { return a.AddChar(c); });
    const auto expectSounder =
        Assemble<CSoundFormat>(sounder, [](CSoundFormat& a, char c) { return a.AddChar(c, 64); });
    const auto expectPose = Assemble<CPoseFormat>(heading, [](CPoseFormat& a, char c) { return a.AddChar(c); });

    // The writers sleep between pieces and may block on a full line, so each has its own thread
    // while this one pumps messages. The three also overlap this way, which would show bytes of
    // one line landing in another line's records.
    std::thread a([&] { gpsLine.Write(gnss, true); });
    std::thread b([&] { sounderLine.Write(sounder, true); });
    std::thread c([&] { poseLine.Write(heading, true); });
    // Waiting for at least the expected number ends early on success and still lets surplus
    // records through, which the exact comparisons below then catch. The short pump after the
    // joins gives late ones time to arrive.
    const bool all = PumpUntil(
        [&] {
            return m_recorder->Texts(HINT_GPS_SENTENCE).size() >= expectGps.size() &&
                   m_recorder->Texts(HINT_SOUNDER_RECORD).size() >= expectSounder.size() &&
                   m_recorder->Texts(HINT_POSE_RECORD).size() >= expectPose.size();
        },
        20000);
    // The joins come before the ASSERT because a failed ASSERT returns from the test, and
    // destroying a thread not yet joined would end the whole test program.
    a.join();
    b.join();
    c.join();
    platform::test::Pump(100);
    ASSERT_TRUE(all);

    const auto gotGps = m_recorder->Texts(HINT_GPS_SENTENCE);
    EXPECT_EQ(gotGps, expectGps);
    // Every sentence of the capture with a good checksum, in order, once.
    std::vector<std::string> goodInCapture, goodReceived;
    // Splits the raw capture at line feeds without using the assembler. The lists compared above
    // share the assembler, so a sentence it dropped would be missing from both; here it would
    // show.
    for (size_t at = 0; at < gnss.size();) {
        size_t end = gnss.find('\n', at);
        // A last line without a line feed runs to the end of the capture, and the next position
        // then lies beyond it and ends the loop.
        if (end == std::string::npos) end = gnss.size();
        const std::string line = Trim(gnss.substr(at, end - at));
        if (GoodChecksum(line)) goodInCapture.push_back(line);
        at = end + 1;
    }
    for (const std::string& r : gotGps)
        if (GoodChecksum(Trim(r))) goodReceived.push_back(Trim(r));
    // Guards against a capture that yields few or no good sentences, where the comparison would
    // pass without proving much.
    EXPECT_GT(goodInCapture.size(), 80u);
    EXPECT_EQ(goodReceived, goodInCapture);

    EXPECT_EQ(m_recorder->Texts(HINT_SOUNDER_RECORD), expectSounder);
    EXPECT_EQ(m_recorder->Texts(HINT_POSE_RECORD), expectPose);
    size_t headings = 0;
    // rfind from position 0 can match only at the very start, so this counts the records that
    // begin with "$GPHDT".
    for (const std::string& r : m_recorder->Texts(HINT_POSE_RECORD)) headings += r.rfind("$GPHDT", 0) == 0;
    EXPECT_GT(headings, 100u);
}

// A device not plugged in when the program starts is named once with the others and opened by
// itself, without another word, as soon as it is plugged in.
TEST_F(MainFrameTest, APortThatCannotOpenIsReportedOnceTheOthersStillOpenAndItOpensOnceItsDeviceIsThere) {
    Pty sounderLine;
    const std::string absent = m_dir.dir() + "absent-device";
    MapPort(5, absent);
    MapPort(6, sounderLine.Slave());
    MapPort(7, m_dir.dir() + "absent-too");
    WriteIni("DevCom Setting", "GPS", "COM5");
    WriteIni("DevCom Setting", "SND", "COM6");
    WriteIni("DevCom Setting", "POS", "COM7");
    // 7 = 1 + 2 + 4: receiver, sounder and attitude are enabled, but only the sounder's device
    // exists. Both missing ports must therefore appear in the one message.
    WriteIni("DevCom Setting", "STATUS", "7");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_pGpsPort, nullptr);
    EXPECT_NE(frame->m_pSounderPort, nullptr);
    EXPECT_EQ(frame->m_pPosePort, nullptr);
    const auto& boxes = platform::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "无法打开串口: COM5, COM7。设备接上后程序会自动打开，无需操作。");

    platform::test::Pump(1500);  // tried meanwhile, without a word
    shell_test::PluggableLine receiver(absent);
    ASSERT_TRUE(receiver.Plugged());
    const std::string gga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    bool read = false;
    // The moment at which the frame opens the port is not known, and a sentence sent before that
    // may be lost. So it is sent again on each round, ten rounds of up to 200 ms making the two
    // seconds named in the message.
    for (int k = 0; k < 10 && !read; ++k) {
        receiver.Send(gga);
        read = PumpUntil([&] { return !m_recorder->Texts(HINT_GPS_SENTENCE).empty(); }, 200);
    }
    EXPECT_TRUE(read) << "the receiver plugged in after the start was not read within two seconds";
    EXPECT_NE(frame->m_pGpsPort, nullptr);
    // COM7 still has no device. Its port stays closed, and the further tries bring no second
    // message.
    EXPECT_EQ(frame->m_pPosePort, nullptr);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(MainFrameTest, InDemoWorkWhatArrivesIsDiscarded) {
    Pty gpsLine;
    MapPort(5, gpsLine.Slave());
    WriteIni("DevCom Setting", "GPS", "COM5");
    WriteIni("DevCom Setting", "STATUS", "1");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->m_pGpsPort, nullptr);
    // Set only after the start, so the port is open and the bytes really come in. What is tested
    // is that they are dropped, not that nothing is read.
    g_nWorkMode = 3;
    gpsLine.Write("$GPHDT,123.4,T*00\r\n$GPHDT,1");  // the second sentence cut by the mode change
    platform::test::Pump(300);
    EXPECT_TRUE(m_recorder->records.empty());
    g_nWorkMode = 0;
    // The rest of the cut sentence comes out as a record of its own. Had the demo bytes stayed in
    // the assembler, it would read "$GPHDT,12.0,T*00". The checksum of the last sentence would be
    // 30 and not 00, so a wrong one does not keep a record from the views.
    gpsLine.Write("2.0,T*00\r\n$GPHDT,5.0,T*00\r\n");
    ASSERT_TRUE(PumpUntil([&] { return !m_recorder->Texts(HINT_GPS_SENTENCE).empty(); }, 3000));
    platform::test::Pump(100);
    EXPECT_EQ(m_recorder->Texts(HINT_GPS_SENTENCE), (std::vector<std::string>{"2.0,T*00\r\n", "$GPHDT,5.0,T*00\r\n"}));
}

// ------------------------------------------------------------------ settings and closing

TEST_F(MainFrameTest, CloseIsRefusedWhileMeasuringAndPortSettingsReadBackAtTheNextStart) {
    WriteIni("DevCom Setting", "GPS", "COM12");
    WriteIni("DevCom Setting", "GPS_B", "38400");
    WriteIni("DevCom Setting", "SND", "COM-1");
    WriteIni("DevCom Setting", "WORK", "0");
    WriteIni("DevCom Setting", "TAG", "1");
    // Antenna 2 is the main one through TAG=1, and the geometry is kept relative to it: GPSX1
    // becomes 1.5 - 4 = -2.5 and GPSX2 becomes 4 - 4 = 0. No Y value of antenna 2 is given, so
    // TARGETY1 stays 2.
    WriteIni("DevCom Setting", "GPSX1", "1.5");
    WriteIni("DevCom Setting", "GPSX2", "4");
    WriteIni("DevCom Setting", "TARGETY1", "2");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_nGpsPort, 12);
    EXPECT_EQ(frame->m_nGpsBaud, 38400);
    EXPECT_EQ(frame->m_nSounderPort, -1);
    EXPECT_EQ(frame->m_nPosePort, 4);  // not in the file: as without one
    EXPECT_EQ(frame->m_nOutputPort, 2);
    // Relative to antenna 2.
    EXPECT_DOUBLE_EQ(g_DoubleGpsGeometry.GPSX1, -2.5);
    EXPECT_DOUBLE_EQ(g_DoubleGpsGeometry.GPSX2, 0.0);
    EXPECT_DOUBLE_EQ(g_DoubleGpsGeometry.TARGETY1, 2.0);

    // Changed in the frame alone and not in the file, so finding them in the file later proves
    // that the close command wrote them.
    frame->m_nPosePort = 9;
    frame->m_nOutputBaud = 4800;
    frame->m_nPortMask = 0;
    g_nWorkMode = 1;
    // The frame saves its settings before it refuses, so a refused close still leaves the new
    // values in the file while the window stays.
    frame->SendMessage(WM_CLOSE);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, "测量和演示工作时，不能关闭!");
    EXPECT_TRUE(::IsWindow(frame->m_hWnd));
    // Saved all the same.
    EXPECT_EQ(ReadIni("DevCom Setting", "POS"), "COM9");
    EXPECT_EQ(ReadIni("DevCom Setting", "SND"), "COM-1");
    EXPECT_EQ(ReadIni("DevCom Setting", "OUTPUT_B"), "4800");

    g_nWorkMode = 0;
    Stop();
    ASSERT_NE(Start(), nullptr);
    // The second start made a new frame, and the old pointer must not be used any more.
    frame = Frame();
    EXPECT_EQ(frame->m_nGpsPort, 12);
    EXPECT_EQ(frame->m_nSounderPort, -1);
    EXPECT_EQ(frame->m_nPosePort, 9);
    EXPECT_EQ(frame->m_nOutputPort, 2);
    EXPECT_EQ(frame->m_nGpsBaud, 38400);
    EXPECT_EQ(frame->m_nOutputBaud, 4800);
    EXPECT_EQ(frame->m_nMainAntenna, 1);
}

// Settings files as a user writes them by hand: a key left out takes the value the frame has
// without a file, whatever else the file holds and in whatever order.
TEST_F(MainFrameTest, PortKeysMissingFromTheSettingsFileKeepTheDefaultsOfNoFile) {
    const struct {
        const char* name;
        const char* devices;  // the section's lines; none: no settings file
        int gps, sounder, pose, output, gpsBaud, soundBaud, mask, gpsType;
    } cases[] = {
        {"no file", nullptr, 1, 3, 4, 2, 9600, 9600, 0, -1},
        {"one key", "[DevCom Setting]\r\nSND=COM6\r\n", 1, 6, 4, 2, 9600, 9600, 0, -1},
        {"other order", "[DevCom Setting]\r\nSND_B=4800\r\nOUTPUT=COM7\r\nGPS_B=38400\r\n[DatFmt Setting]\r\nGPSType=2\r\n",
         1, 3, 4, 7, 38400, 4800, 0, 2},
        {"empty section", "[DevCom Setting]\r\n", 1, 3, 4, 2, 9600, 9600, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already written a settings file, and an earlier case may have left one, so
        // each case begins without any.
        std::remove(Ini().c_str());
        if (c.devices) {
            // Binary mode keeps the CR LF pairs as written. The stream is a temporary and closes
            // at the end of the statement, so the file is complete before the program reads it.
            std::ofstream(Ini(), std::ios::binary)
                << "[Global Setting]\r\nStart=0\r\n[Day Tips]\r\nStartup=0\r\n" << c.devices;
        }
        // Without a file the frame starts all the same (the chart view's first update writes none).
        if (c.devices) ASSERT_NE(Start(), nullptr);
        else ASSERT_TRUE(theApp.InitInstance());
        // Start itself writes DevTail and would create the file, so the case without one starts
        // the application object directly and has no recording view. The frame is fetched here for
        // both ways.
        CMainFrame* frame = Frame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->m_nGpsPort, c.gps);
        EXPECT_EQ(frame->m_nSounderPort, c.sounder);
        EXPECT_EQ(frame->m_nPosePort, c.pose);
        EXPECT_EQ(frame->m_nOutputPort, c.output);
        EXPECT_EQ(frame->m_nGpsBaud, c.gpsBaud);
        EXPECT_EQ(frame->m_nSounderBaud, c.soundBaud);
        EXPECT_EQ(frame->m_nPortMask, c.mask);
        EXPECT_EQ(frame->m_nGpsType, c.gpsType);
        Stop();
    }
}

// ------------------------------------------------------------------ the receiver control

TEST_F(MainFrameTest, InReceiverFamilyModeTheControlsUpdatesReachTheViews) {
    REQUIRE_TESTDATA("gnss/oemv_200911218.gps");
    std::string capture = testing_support::ReadBytes(testdata_path);
    // Up to the end of the sixth BESTPOS log.
    size_t end = 0;
    // Finds the log by its first six bytes: sync AA 44 12, header length 1C = 28, and id 2A 00 =
    // 42 with the low byte first. The length of 6 is given because the pattern ends in a zero
    // byte. Each search starts one byte behind the last hit.
    for (int n = 0, at = 0; n < 6; ++n) {
        at = static_cast<int>(capture.find(std::string("\xAA\x44\x12\x1C\x2A\x00", 6), at + 1));
        ASSERT_NE(at, -1);
        // A log is 28 bytes of header, 72 of body and 4 of CRC, 104 in all. Cutting the capture
        // there makes six updates the exact number to expect.
        end = static_cast<size_t>(at) + 28 + 72 + 4;
    }
    capture.resize(end);

    Pty receiver;
    MapPort(5, receiver.Slave());
    WriteIni("DevCom Setting", "GPS", "COM5");
    WriteIni("DevCom Setting", "STATUS", "1");
    WriteIni("DatFmt Setting", "GPSType", "2");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_nGpsType, 2);
    EXPECT_EQ(frame->m_pGpsPort, nullptr);  // the control has the port

    // The receiver says what it is; the control then sets its logs up.
    std::string version(4 + 108, '\0');
    // The body is a count of 1 in the first four bytes and then one component of 108 bytes. The
    // model text sits at offset 8, four bytes into that component.
    version[0] = 1;
    std::memcpy(&version[8], "OEMV2", 5);
    bool identified = false;
    // The control may not be listening yet when the first frame arrives, so it is repeated until
    // the program answers with its setup commands. The awaited text shows that the setup got as
    // far as that line.
    for (int i = 0; i < 10 && !identified; ++i) {
        receiver.Write(Oem4Frame(37, version));
        identified = receiver.WaitFor("POSTIMEOUT 10\r\n", 800);
    }
    ASSERT_TRUE(identified);
    std::thread feed([&] { receiver.Write(capture); });
    const bool six = PumpUntil([&] { return m_recorder->Texts(HINT_GPS_SENTENCE).size() >= 6; }, 10000);
    feed.join();
    ASSERT_TRUE(six) << m_recorder->records.size() << " of " << capture.size() << " bytes";
    platform::test::Pump(200);
    // Exactly six and no more, all from the control: the frame's own assembler has not read the
    // same bytes beside it.
    EXPECT_EQ(m_recorder->Texts(HINT_GPS_SENTENCE), std::vector<std::string>(6, "<control>"));
}

// ------------------------------------------------------------------ the sounder link

TEST_F(MainFrameTest, TelegramsOfASecondProgramBecomeSounderRecordsExceptInDemoWork) {
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // The sender must look in the same runtime folder as the frame, or it would not find the
    // frame's window by its title.
    const std::string run = m_dir.dir() + "run";
    const std::string telegram = m_dir.file("telegram.txt");
    testing_support::WriteBytes(telegram, "DT 001234\r\n");
    int code = -1;
    {
        Peer sender(run, "send", "Altmere", telegram, m_dir.file("answer.txt"));
        ASSERT_TRUE(sender.Ended(10000, &code));
    }
    EXPECT_EQ(code, 0);
    // End character 13: the record ends at the carriage return, the line feed makes one more.
    EXPECT_EQ(m_recorder->Texts(HINT_SOUNDER_RECORD), (std::vector<std::string>{"DT 001234\r", "\n"}));

    // Cut at a zero byte inside the counted bytes.
    testing_support::WriteBytes(telegram, std::string(" et  01234\r\n\0junk", 17));
    // With the tail at line feed, CR LF stays together in one record. The telegram holds 17 bytes:
    // 12 up to the line feed, a zero byte and 4 more. The frame stops at the zero, so the last
    // record is the 12 bytes and "junk" does not appear.
    g_SoundParam.nTail = 10;
    {
        Peer sender(run, "send", "Altmere", telegram, m_dir.file("answer.txt"));
        ASSERT_TRUE(sender.Ended(10000, &code));
    }
    EXPECT_EQ(m_recorder->Texts(HINT_SOUNDER_RECORD).back(), " et  01234\r\n");
    // The same telegram is sent again in demo work, and an unchanged total proves that it was
    // dropped. The sender still ends as usual.
    const size_t before = m_recorder->records.size();

    g_nWorkMode = 3;
    {
        Peer sender(run, "send", "Altmere", telegram, m_dir.file("answer.txt"));
        ASSERT_TRUE(sender.Ended(10000, &code));
    }
    EXPECT_EQ(m_recorder->records.size(), before);
}

TEST_F(MainFrameTest, TheSerialSoundersHalfRecordSurvivesATelegram) {
    Pty sounderLine;
    MapPort(6, sounderLine.Slave());
    WriteIni("DevCom Setting", "SND", "COM6");
    WriteIni("DevCom Setting", "STATUS", "2");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->m_pSounderPort, nullptr);
    sounderLine.Write("$SDDBT,7.7,f,2.3,");
    // Waits until the first half is really in the frame's assembler. Without this the telegram
    // could be handled first, and the test would prove nothing.
    ASSERT_TRUE(PumpUntil([&] { return frame->m_soundFormat.m_szRecord[0] == '$'; }, 3000));
    const char telegram[] = "DT 000250\r";
    // The count leaves out the closing zero of the literal: sizeof is 11, the telegram 10 bytes.
    // SendMessage returns only after the frame has handled it, so the second half is sent
    // afterwards.
    COPYDATASTRUCT data {0, sizeof telegram - 1, const_cast<char*>(telegram)};
    frame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    sounderLine.Write("M,1.3,F*05\r\n");
    // Three records: the telegram, the serial sentence joined from its two halves, and the line
    // feed alone, as the tail here is the carriage return.
    ASSERT_TRUE(PumpUntil([&] { return m_recorder->records.size() >= 3; }, 3000));
    EXPECT_EQ(m_recorder->Texts(HINT_SOUNDER_RECORD),
              (std::vector<std::string>{"DT 000250\r", "$SDDBT,7.7,f,2.3,M,1.3,F*05\r", "\n"}));
}

TEST_F(MainFrameTest, TheSounderProgramIsStartedOnceAndToldTheLayouts) {
    // A stand-in echo-sounder program beside the main program.
    const std::string started = m_dir.file("started.txt");
    {
        // Each run of the script appends a line, so the file shows how often the program was
        // started. The inner scope closes the script before it is run, as the system refuses to
        // execute a file still open for writing.
        std::ofstream script(m_program + "Sounder");
        script << "#!/bin/sh\necho started >> '" << started << "'\n";
    }
    std::filesystem::permissions(m_program + "Sounder", std::filesystem::perms::owner_all);
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // The tests open no real project. The flag is set by hand and the menu switched, so that the
    // commands of the project menu can be chosen.
    frame->m_bProjectOpen = TRUE;
    frame->SwitchMenu(TRUE);

    // Without the echo-sounder program's window nothing moves.
    platform::test::Pump(100);
    CRect before;
    frame->GetWindowRect(&before);
    ASSERT_TRUE(platform::test::ChooseMenuItem(frame, ID_MINIATURE_VIEW));
    platform::test::Pump(100);
    CRect same;
    frame->GetWindowRect(&same);
    EXPECT_TRUE(same == before) << same.left << "," << same.top << " " << same.Width() << "x" << same.Height()
                                << " was " << before.left << "," << before.top << " " << before.Width() << "x"
                                << before.Height();

    ASSERT_TRUE(platform::test::ChooseMenuItem(frame, ID_OPEN_SOUNDER));
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(started); }, 5000));

    const std::string run = m_dir.dir() + "run";
    const std::string heard = m_dir.file("heard.txt");
    // Serves a window with the title the frame looks for and writes what it receives to the file.
    // The window must be found before the command is chosen again, or the frame would take the
    // program for not running and start it once more.
    Peer sounder(run, "serve", "Fennick", heard, "");
    ASSERT_TRUE(PumpUntil([] { return ::FindWindowA(nullptr, "Fennick") != nullptr; }, 10000));
    // Running already: not started again.
    ASSERT_TRUE(platform::test::ChooseMenuItem(frame, ID_OPEN_SOUNDER));
    platform::test::Pump(300);
    EXPECT_EQ(testing_support::ReadBytes(started), "started\n");

    ASSERT_TRUE(platform::test::ChooseMenuItem(frame, ID_MINIATURE_VIEW));
    // The file can be read without pumping, since the message has been delivered by the time the
    // command returns. It holds the latest message alone, as the next checks show.
    EXPECT_EQ(testing_support::ReadBytes(heard), "ZV-Simple");
    CRect rect;
    frame->GetWindowRect(&rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.Width(), 640);
    EXPECT_EQ(rect.Height(), 585);
    ASSERT_TRUE(platform::test::ChooseMenuItem(frame, ID_RESTORE_VIEW));
    EXPECT_EQ(testing_support::ReadBytes(heard), "ZV-Usual");
    // The normal layout asks for 2000 x 2000 at the corner: the window fills the screen's work
    // area and no more, so its status bar stays on the screen.
    frame->GetWindowRect(&rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(0, 0));
    EXPECT_EQ(rect.Width(), GetSystemMetrics(SM_CXFULLSCREEN));
    // SM_CYFULLSCREEN is the client height of a maximized window, so the caption height is added
    // to get the height of the whole window.
    EXPECT_EQ(rect.Height(), GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION));

    // The number is padded with zeros to five digits, 123 giving 00123. Five is a minimum width:
    // 123456 keeps its six digits.
    SendPilingMark(123);
    EXPECT_EQ(testing_support::ReadBytes(heard), "ZV-Piling-00123");
    EXPECT_EQ(PilingMarkText(123456), "ZV-Piling-123456");
}

// ------------------------------------------------------------------ commands

struct OpenedDialog {
    CString caption;
    int pages = 0;
};

// Chooses the command and answers the dialog it opens with Cancel, noting what opened.
OpenedDialog ChooseAndCancel(CWnd* frame, UINT id) {
    // The script has to be queued before the command is chosen, because a modal dialog keeps the
    // call from returning until it is closed. The page count stays 0 for a dialog that is not a
    // property sheet.
    OpenedDialog opened;
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        d.Dialog()->GetWindowText(opened.caption);
        if (auto* sheet = dynamic_cast<CPropertySheet*>(d.Dialog())) opened.pages = sheet->GetPageCount();
        d.Cancel();
    });
    // An ASSERT cannot be used here, as it returns without a value and this function has one to
    // return.
    EXPECT_TRUE(platform::test::ChooseMenuItem(frame, id)) << id;
    return opened;
}

TEST_F(MainFrameTest, EveryFrameCommandOfTheMenusOpensItsDialogOrDoesItsAction) {
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    frame->m_bProjectOpen = TRUE;
    ASSERT_TRUE(frame->SwitchMenu(TRUE));
    frame->ShowToolBars(TRUE);

    struct Case {
        UINT id;
        const char* caption;
        int pages;
    } dialogs[] = {
        {ID_SET_COM, "设置通讯端口", 5},      {ID_SET_DATAFORMAT, "数据格式设置", 4},
        {ID_SET_DOUBLEGPS, "双GPS工作模式", 1}, {ID_SET_DGPS, "双GPS设置", 0},
        {ID_MONITOR_GPS, "端口监视", 0},       {ID_MONITOR_SOUNDER, "端口监视", 0},
        {ID_MONITOR_POSE, "端口监视", 0},      {ID_CUSTOM_BOAT, "自定义船形", 0},
    };
    for (const Case& c : dialogs) {
        SCOPED_TRACE(c.id);
        const OpenedDialog opened = ChooseAndCancel(frame, c.id);
        EXPECT_TRUE(opened.caption.Find(c.caption) >= 0) << opened.caption.GetString();
        EXPECT_EQ(opened.pages, c.pages);
    }
    EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);

    // The bars: each command hides a shown bar and shows it again, the menu ticks it meanwhile.
    struct Bar {
        UINT id;
        CControlBar* bar;
    } bars[] = {{ID_VIEW_CONTROLBAR, &frame->m_wndToolBarControl}, {ID_VIEW_DRAWBAR, &frame->m_wndToolBarDraw},
                {ID_VIEW_BROWSEBAR, &frame->m_wndToolBarView},     {ID_VIEW_YAW, &frame->m_wndYawBar},
                {ID_VIEW_INFOLEFT, &frame->m_wndViewLeft},         {ID_VIEW_INFORIGHT, &frame->m_wndViewRight},
                {ID_VIEW_ASSISTBAR, &frame->m_wndToolBarTools}};
    // Works from whatever state the bar is in and chooses each command twice, so every bar ends as
    // it began and the checks of the start state below still hold.
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.id);
        const bool shown = b.bar->IsWindowVisible();
        ASSERT_TRUE(platform::test::ChooseMenuItem(frame, b.id));
        EXPECT_EQ(b.bar->IsWindowVisible() != FALSE, !shown);
        // The popup is opened while the bar is in its changed state, so the tick must follow the
        // bar and not its state at the start.
        std::vector<platform::test::ShownMenuItem> viewMenu = platform::test::OpenMenuBarPopup(frame, 1);
        for (const auto& item : viewMenu) {
            if (item.id == b.id) {
                EXPECT_EQ(item.checked, !shown);
            }
        }
        ASSERT_TRUE(platform::test::ChooseMenuItem(frame, b.id));
        EXPECT_EQ(b.bar->IsWindowVisible() != FALSE, shown);
    }
    // At the start: the information bar shown, the double-antenna bar and the panes hidden.
    EXPECT_TRUE(frame->m_wndViewLeft.IsWindowVisible());
    EXPECT_FALSE(frame->m_wndViewRight.IsWindowVisible());
    EXPECT_FALSE(frame->m_wndYawBar.IsWindowVisible());
    EXPECT_FALSE(frame->m_wndNavInfoBar.IsWindowVisible());
    frame->ShowNavInfoBar(TRUE);
    EXPECT_TRUE(frame->m_wndNavInfoBar.IsWindowVisible());
    EXPECT_TRUE(frame->m_dlgNavInfo.IsWindowVisible());
    frame->ShowNavInfoBar(FALSE);

    // The antenna correction is the document's, disabled by the frame in double-GPS work; the
    // rover configuration waits for a receiver family.
    frame->m_nGpsWork = 3;
    std::vector<platform::test::ShownMenuItem> settings = platform::test::OpenMenuBarPopup(frame, 2);
    for (const auto& item : settings) {
        if (item.id == ID_REVISE_ANTENNA) {
            EXPECT_FALSE(item.enabled);
        }
    }
    frame->m_nGpsWork = 0;
    CString rover;
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        d.Dialog()->GetWindowText(rover);
        d.Cancel();
    });
    // Sent straight to the frame and not chosen from the menu, so the state of the menu item plays
    // no part. The script is queued first, as the dialog holds up this call.
    frame->SendMessage(WM_COMMAND, 33274);
    EXPECT_EQ(rover, "设置流动站接收机");
}

TEST_F(MainFrameTest, ComConfigurationTakesThePagesReopensThePortsAndRefusesASharedPort) {
    Pty line6, line7;
    MapPort(6, line6.Slave());
    MapPort(7, line7.Slave());
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    frame->m_bProjectOpen = TRUE;
    frame->SwitchMenu(TRUE);
    EXPECT_EQ(frame->m_nPortMask, 0);
    // Confirmed during double-GPS work, the configuration ends it.
    frame->m_nGpsWork = 3;
    // The work mode is kept both in the frame and in a global. Both are set here, and both must be
    // back at 0 after the dialog.
    g_nGpsWork = 3;

    // Receiver on COM6 at 115200, sounder on COM7.
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        auto* sheet = dynamic_cast<CPropertySheet*>(d.Dialog());
        ASSERT_NE(sheet, nullptr);
        EXPECT_STREQ(sheet->GetPage(0)->m_psp.pszTitle, "定位仪");
        EXPECT_STREQ(sheet->GetPage(4)->m_psp.pszTitle, "网络数据");
        platform::test::DialogDriver page0(sheet->GetActivePage());
        page0.Click(IDC_COM_ENABLE);
        page0.SelectComboString(IDC_COM_PORT, "COM6");
        page0.SelectComboString(IDC_COM_BAUD, "115200");
        // A page of a property sheet gets its window when it is first activated, so it has to be
        // made active before its controls can be driven.
        sheet->SetActivePage(1);
        platform::test::DialogDriver page1(sheet->GetActivePage());
        page1.Click(IDC_COM_ENABLE);
        page1.SelectComboString(IDC_COM_PORT, "COM7");
        d.Ok();
    });
    ASSERT_TRUE(platform::test::ChooseMenuItem(frame, ID_SET_COM));
    EXPECT_EQ(frame->m_nGpsWork, 0);
    EXPECT_EQ(g_nGpsWork, 0);
    EXPECT_EQ(frame->m_nPortMask, kPortGps | kPortSounder);
    EXPECT_EQ(frame->m_nGpsPort, 6);
    EXPECT_EQ(frame->m_nGpsBaud, 115200);
    EXPECT_EQ(frame->m_nSounderPort, 7);
    // The default was 4. Confirming the sheet without an attitude port leaves -1, which is saved
    // as "COM-1" and reads back as no port.
    EXPECT_EQ(frame->m_nPosePort, -1);
    EXPECT_NE(frame->m_pGpsPort, nullptr);
    EXPECT_NE(frame->m_pSounderPort, nullptr);
    EXPECT_EQ(ReadIni("DevCom Setting", "GPS"), "COM6");
    EXPECT_EQ(ReadIni("DevCom Setting", "GPS_B"), "115200");
    EXPECT_EQ(ReadIni("DevCom Setting", "STATUS"), "3");
    EXPECT_EQ(ReadIni("DevCom Setting", "POS"), "COM-1");

    // Receiver, sounder and attitude on: the receiver and the sounder may not share COM6.
    frame->m_nPosePort = 7;
    frame->m_nPortMask |= kPortPose;
    // Kept to compare afterwards: the same pointer shows that the refused configuration left the
    // open port as it was.
    CSerialPort* open = frame->m_pGpsPort;
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        auto* sheet = dynamic_cast<CPropertySheet*>(d.Dialog());
        sheet->SetActivePage(1);
        platform::test::DialogDriver page1(sheet->GetActivePage());
        page1.SelectComboString(IDC_COM_PORT, "COM6");
        d.Ok();
    });
    ASSERT_TRUE(platform::test::ChooseMenuItem(frame, ID_SET_COM));
    ASSERT_FALSE(platform::test::MessageBoxes().empty());
    EXPECT_EQ(platform::test::MessageBoxes().back().text, "同一串口重复使用，请检查端口配置！");
    EXPECT_EQ(frame->m_nSounderPort, 6);    // kept in memory
    EXPECT_EQ(frame->m_pGpsPort, open);     // not reopened
    EXPECT_EQ(ReadIni("DevCom Setting", "SND"), "COM7");  // not saved
}

TEST_F(MainFrameTest, APortPluggedInAfterTheStartIsOfferedWhenAPortDialogOpens) {
    Pty gpsLine;
    MapPort(5, gpsLine.Slave());
    WriteIni("DevCom Setting", "GPS", "COM5");
    WriteIni("DevCom Setting", "STATUS", "1");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->m_pGpsPort, nullptr);  // the program holds COM5 open
    frame->m_bProjectOpen = TRUE;
    frame->SwitchMenu(TRUE);
    // Makes sure that COM8 was not known from the start, so its later presence in the lists can
    // only come from a new look when the dialog opens.
    for (INT_PTR i = 0; i < frame->m_arrComPorts.GetSize(); ++i) ASSERT_NE(frame->m_arrComPorts[i], "COM8");

    Pty plugged;
    MapPort(8, plugged.Slave());
    struct Dialog {
        UINT command;
        int combo;
    } dialogs[] = {{ID_SET_COM, IDC_COM_PORT}, {ID_SET_DOUBLEGPS, IDC_MGPS_PORT1}};
    // Both dialogs are tried, since each fills its own port list. COM5 is held open by the program
    // itself, and a search that counts only ports it can open would lose it.
    for (const Dialog& dialog : dialogs) {
        SCOPED_TRACE(dialog.command);
        std::vector<CString> offered;
        platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
            auto* sheet = dynamic_cast<CPropertySheet*>(d.Dialog());
            ASSERT_NE(sheet, nullptr);
            offered = platform::test::DialogDriver(sheet->GetActivePage()).ComboItems(dialog.combo);
            d.Cancel();
        });
        ASSERT_TRUE(platform::test::ChooseMenuItem(frame, dialog.command));
        EXPECT_NE(std::find(offered.begin(), offered.end(), CString("COM8")), offered.end());
        EXPECT_NE(std::find(offered.begin(), offered.end(), CString("COM5")), offered.end());  // in use, still there
    }
}

TEST_F(MainFrameTest, DoubleGpsWorkTakesTwoReceiversAndEndingItKeepsTheMainAntennaAsTheReceiver) {
    Pty line5, line6, line3;
    MapPort(5, line5.Slave());
    MapPort(6, line6.Slave());
    MapPort(3, line3.Slave());
    WriteIni("DevCom Setting", "SND", "COM3");
    WriteIni("DevCom Setting", "STATUS", "2");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->m_pSounderPort, nullptr);
    frame->m_bProjectOpen = TRUE;
    frame->SwitchMenu(TRUE);

    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        auto* sheet = dynamic_cast<CPropertySheet*>(d.Dialog());
        platform::test::DialogDriver page(sheet->GetActivePage());
        page.Click(IDC_MGPS_DOUBLE);
        page.SelectComboString(IDC_MGPS_PORT1, "COM5");
        page.SelectComboString(IDC_MGPS_PORT2, "COM6");
        // With antenna 2 as the main one, the second port, COM6, becomes the receiver and COM5
        // goes to the attitude slot. The geometry is again relative to antenna 2, so GPSX1 is 1 -
        // 3 = -2.
        page.Click(IDC_MGPS_MAIN2);
        page.SetText(IDC_MGPS_GEOMETRY_FIRST, "1");      // GPSX1
        page.SetText(IDC_MGPS_GEOMETRY_FIRST + 2, "3");  // GPSX2
        d.Ok();
    });
    ASSERT_TRUE(platform::test::ChooseMenuItem(frame, ID_SET_DOUBLEGPS));
    EXPECT_EQ(frame->m_nGpsWork, 3);
    EXPECT_EQ(g_nGpsWork, 3);
    EXPECT_EQ(frame->m_nMainAntenna, 1);
    EXPECT_EQ(frame->m_nGpsPort, 6);
    EXPECT_EQ(frame->m_nPosePort, 5);
    // The sounder stays as it was: enabled and open.
    CSerialPort* sounder = frame->m_pSounderPort;
    EXPECT_EQ(frame->m_nPortMask, kPortGps | kPortSounder | kPortPose);
    EXPECT_EQ(g_nHeadingMode, 2);
    EXPECT_DOUBLE_EQ(g_DoubleGpsGeometry.GPSX1, -2.0);
    EXPECT_NE(frame->m_pGpsPort, nullptr);
    EXPECT_NE(frame->m_pPosePort, nullptr);
    EXPECT_NE(sounder, nullptr);

    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        auto* sheet = dynamic_cast<CPropertySheet*>(d.Dialog());
        platform::test::DialogDriver page(sheet->GetActivePage());
        // The box is ticked from the first round, so this click clears it and ends double-GPS
        // work.
        page.Click(IDC_MGPS_DOUBLE);
        d.Ok();
    });
    ASSERT_TRUE(platform::test::ChooseMenuItem(frame, ID_SET_DOUBLEGPS));
    // Single-receiver work on the main antenna's port, with the devices enabled before (no
    // attitude sensor): the sounder never closed.
    EXPECT_EQ(frame->m_nGpsWork, 0);
    EXPECT_EQ(g_nHeadingMode, 0);
    EXPECT_EQ(frame->m_nPortMask, kPortGps | kPortSounder);
    EXPECT_EQ(frame->m_nGpsPort, 6);
    EXPECT_NE(frame->m_pGpsPort, nullptr);
    EXPECT_EQ(frame->m_pPosePort, nullptr);
    EXPECT_EQ(frame->m_pSounderPort, sounder);
    EXPECT_EQ(ReadIni("DevCom Setting", "STATUS"), "3");
    // TearDown does not reset this global, so it is put back here for the tests that follow.
    g_nHeadingMode = 0;
}

TEST_F(MainFrameTest, ChoosingAReceiverFamilyHandsTheSerialReceiverPortToTheControl) {
    Pty receiver;
    MapPort(5, receiver.Slave());
    WriteIni("DevCom Setting", "GPS", "COM5");
    WriteIni("DevCom Setting", "STATUS", "1");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->m_pGpsPort, nullptr);
    frame->m_bProjectOpen = TRUE;
    frame->SwitchMenu(TRUE);
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        platform::test::DialogDriver page(dynamic_cast<CPropertySheet*>(d.Dialog())->GetActivePage());
        // The list position is one above the type: position 3 stands for type 2.
        page.SelectComboIndex(IDC_FMTGPS_TYPE, 3);  // type 2
        d.Ok();
    });
    ASSERT_TRUE(platform::test::ChooseMenuItem(frame, ID_SET_DATAFORMAT));
    EXPECT_EQ(frame->m_nGpsType, 2);
    EXPECT_EQ(frame->m_nGpsWork, 2);
    EXPECT_EQ(g_nGpsWork, 2);
    // The frame has closed its own port, because the control now opens the same device and reads
    // the receiver itself.
    EXPECT_EQ(frame->m_pGpsPort, nullptr);
    // The control serves a receiver family now.
    EXPECT_NE(frame->m_ocxKestrom.nGetGPSType(), 0);
    EXPECT_EQ(ReadIni("DatFmt Setting", "GPSType"), "2");
    // Also left alone by TearDown, and it would otherwise carry this work mode into the next test.
    g_nGpsWork = 0;
}

TEST_F(MainFrameTest, InEnglishTheSheetsAndPanesComeFromTheResourceLibrary) {
    // Must be in the file before the start, as the language and its resource library are taken up
    // then.
    WriteIni("MainApp", "Language", "1");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    frame->m_bProjectOpen = TRUE;
    frame->SwitchMenu(TRUE);
    std::vector<CString> titles;
    CString caption;
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        d.Dialog()->GetWindowText(caption);
        auto* sheet = dynamic_cast<CPropertySheet*>(d.Dialog());
        // The titles are copied while the sheet is open, since the pages and their texts may be
        // gone once it closes.
        for (int i = 0; i < sheet->GetPageCount(); ++i) titles.push_back(sheet->GetPage(i)->m_psp.pszTitle);
        d.Cancel();
    });
    ASSERT_TRUE(platform::test::ChooseMenuItem(frame, ID_SET_COM));
    EXPECT_EQ(caption, "Set communication port");
    EXPECT_EQ(titles, (std::vector<CString>{"GPS Receiver", "Echo Sounder", "Attitude Receiver", "Output", "NetWork"}));
    CString pane;
    frame->m_wndYawBar.GetWindowText(pane);
    EXPECT_EQ(pane, "Yaw information window");
}

}  // namespace
