// The receiver control as its host sees it: created by class id from the registered library, told
// the receiver family, fed real receiver captures through a pseudo-terminal mapped to its COM
// port, and heard through OnUpdate and OnUpdateSat.
#include "KestromOcxDispIds.h"
#include "KestromOcxIds.h"
#include "ChkFile.h"
#include "Convert.h"
#include "FrameBuilders.h"
#include "PortTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using frames::Bytes;

struct Sat {
    int prn, elevation, azimuth, snr;
    bool operator<(const Sat& o) const {
        return std::tie(prn, elevation, azimuth, snr) < std::tie(o.prn, o.elevation, o.azimuth, o.snr);
    }
    bool operator==(const Sat& o) const { return !(*this < o) && !(o < *this); }
};

constexpr double kUnset = 99.0;

struct Fix {
    double b, l, h;
    short mode;
};

class CReceiverHost : public CWnd {
public:
    BOOL CreateTop() {
        return CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr);
    }
    // What the host can read back when an event arrives.
    void OnUpdate() {
        static BYTE params[] = VTS_I2 VTS_PR8 VTS_PR8 VTS_PR8;
        Fix fix {kUnset, kUnset, kUnset, 0};
        m_ocx.InvokeHelper(dispidblhGet, DISPATCH_METHOD, VT_EMPTY, nullptr, params, static_cast<short>(0), &fix.b,
                           &fix.l, &fix.h);
        fix.mode = PosMode();
        fixes.push_back(fix);
    }
    void OnUpdateSat() { tables.push_back(Table()); }

    short PosMode() {
        static BYTE params[] = VTS_PI2 VTS_PI2;
        short mode = -1, age = -1;
        m_ocx.InvokeHelper(dispidGetPosMode, DISPATCH_METHOD, VT_EMPTY, nullptr, params, &mode, &age);
        return mode;
    }
    std::vector<Sat> Table() {
        static BYTE params[] = VTS_UNKNOWN;
        BYTE buffer[12 * 6 + 6];
        std::memset(buffer, 0xEE, sizeof buffer);
        short n = -1;
        m_ocx.InvokeHelper(dispidnGetSatPar, DISPATCH_METHOD, VT_I2, &n, params, reinterpret_cast<LPUNKNOWN>(buffer));
        EXPECT_LE(n, 12);
        EXPECT_EQ(buffer[12 * 6], 0xEE) << "written behind the table";
        std::vector<Sat> sats;
        for (int i = 0; i < n && i < 12; ++i) {
            const BYTE* r = buffer + 6 * i;
            sats.push_back({r[0], r[1], r[2] | (r[3] << 8), r[4]});
        }
        return sats;
    }
    BOOL Select(int tx, int rx, int type) {
        static BYTE params[] = VTS_I2 VTS_I2 VTS_I2;
        BOOL ok = FALSE;
        m_ocx.InvokeHelper(dispidbSetGPSType, DISPATCH_METHOD, VT_BOOL, &ok, params, static_cast<short>(tx),
                           static_cast<short>(rx), static_cast<short>(type));
        return ok;
    }
    void Call(DISPID id) { m_ocx.InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }
    // Keeps the user-interface thread busy for ms milliseconds once the messages before it are done,
    // as a host that has other work.
    static constexpr UINT kBusy = WM_USER + 77;
    void BusyAfterQueued(int ms) { PostMessage(kBusy, 0, ms); }

    CWnd m_ocx;
    std::vector<Fix> fixes;
    std::vector<std::vector<Sat>> tables;
    DECLARE_EVENTSINK_MAP()

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != kBusy) return CWnd::WindowProc(message, wParam, lParam);
        Sleep(static_cast<DWORD>(lParam));
        return 0;
    }
};

BEGIN_EVENTSINK_MAP(CReceiverHost, CWnd)
    ON_EVENT(CReceiverHost, 1000, 1, OnUpdate, VTS_NONE)
    ON_EVENT(CReceiverHost, 1000, 2, OnUpdateSat, VTS_NONE)
END_EVENTSINK_MAP()

constexpr int kCom = 7;

class ReceiverControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        ASSERT_TRUE(receiver.ok());
        platform::SetConfigDir(config.dir().c_str());
        platform::SetModuleDir(SUITE_BIN_DIR);
        HMODULE module = LoadLibrary("Falcrest.ocx");
        ASSERT_NE(module, nullptr) << "libFalcrest.so not found in " << SUITE_BIN_DIR;
        auto reg = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(module, "DllRegisterServer"));
        ASSERT_TRUE(reg);
        ASSERT_EQ(reg(), S_OK);
        ASSERT_TRUE(host.CreateTop());
        ASSERT_TRUE(host.m_ocx.CreateControl(CLSID_KestromOcx, nullptr, WS_VISIBLE, CRect(0, 0, 0, 0), &host, 1000));
    }
    void TearDown() override {
        if (host.m_hWnd) host.DestroyWindow();
        platform::test::Pump();
        platform::SetConfigDir(nullptr);
        platform::SetModuleDir(nullptr);
    }

    // Writes the bytes in pieces, giving the control time to read them as a receiver would.
    void Feed(const std::string& bytes, size_t piece = 1024) {
        for (size_t at = 0; at < bytes.size(); at += piece) {
            receiver.Write(bytes.substr(at, piece));
            platform::test::Pump(5);
        }
    }
    // Writes the bytes again until the condition holds: what reaches a port before its monitor
    // thread has purged the line, or while a poll tick switches its rate, is lost as on a real line.
    bool FeedUntil(const std::string& bytes, const std::function<bool()>& condition) {
        for (int i = 0; i < 10; ++i) {
            Feed(bytes);
            if (platform::test::PumpUntil(condition, 800)) return true;
        }
        return false;
    }
    static std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

    // Sends the identification reply until the control answers it (the first poll ticks may
    // switch the port's rate and drop what the recogniser held).
    bool Identify(const Bytes& reply, const std::string& answer) {
        for (int i = 0; i < 10; ++i) {
            receiver.Write(Str(reply));
            if (platform::test::PumpUntil([&] { return receiver.Received().find(answer) != std::string::npos; }, 800))
                return true;
        }
        return false;
    }

    porttest::FakeReceiver receiver {kCom};  // the program folder with the COM port's mapping
    testing_support::TempDir config;
    CReceiverHost host;
};

// A BESTPOS log of the capture: its position and solution type.
struct BestPos {
    double b, l, h;
    int type;
};

std::vector<BestPos> BestPositions(const std::string& capture) {
    std::vector<BestPos> out;
    for (size_t at = capture.find("\xAA\x44\x12"); at != std::string::npos && at + 28 + 72 <= capture.size();
         at = capture.find("\xAA\x44\x12", at + 3)) {
        WORD id = 0;
        std::memcpy(&id, capture.data() + at + 4, 2);
        if (id != 42) continue;
        const char* body = capture.data() + at + 28;
        DWORD type = 0;
        double lat = 0, lon = 0, hgt = 0;
        float undulation = 0;
        std::memcpy(&type, body + 4, 4);
        std::memcpy(&lat, body + 8, 8);
        std::memcpy(&lon, body + 16, 8);
        std::memcpy(&hgt, body + 24, 8);
        std::memcpy(&undulation, body + 32, 4);
        out.push_back({lat * M_PI / 180, lon * M_PI / 180, static_cast<float>(hgt) + undulation, static_cast<int>(type)});
    }
    return out;
}

// The first logs of the capture up to the end of its sixth BESTPOS: three without a solution,
// then three with one.
std::string UpToTheSixthBestPos(std::string capture) {
    size_t end = 0;
    for (size_t n = 0, at = 0; n < 6; ++n) {
        at = capture.find(std::string("\xAA\x44\x12\x1C\x2A\x00", 6), at + 1);
        if (at == std::string::npos) return std::string();
        end = at + 28 + 72 + 4;
    }
    capture.resize(end);
    return capture;
}

Bytes VersionLog() {
    Bytes body(4 + 108, 0);
    body[0] = 1;
    std::memcpy(&body[4 + 4], "OEMV2", 5);
    return frames::Oem4(37, body);
}

TEST_F(ReceiverControlTest, Oem4ReceiverReportsItsBestPositionsOnceIdentified) {
    REQUIRE_TESTDATA("gnss/oemv_200911218.gps");
    const std::string capture = UpToTheSixthBestPos(testing_support::ReadBytes(testdata_path));
    const std::vector<BestPos> expected = BestPositions(capture);
    ASSERT_EQ(expected.size(), 6u);

    ASSERT_TRUE(host.Select(kCom, 0, 2));  // receive code 0: an OEM4 receiver whatever the type
    static BYTE none[] = VTS_NONE;
    short type = -1;
    host.m_ocx.InvokeHelper(dispidnGetGPSType, DISPATCH_METHOD, VT_I2, &type, none);
    EXPECT_EQ(type, 1);

    // Before the receiver has said what it is, its positions are not taken.
    Feed(capture);
    platform::test::Pump(300);
    EXPECT_TRUE(host.fixes.empty());

    // VERSION identifies it: the control sets its logs up at 38400 baud.
    ASSERT_TRUE(Identify(VersionLog(), "POSTIMEOUT 10\r\n")) << porttest::Hex(receiver.Received());
    const std::string sent = receiver.Received();
    size_t last = 0;
    for (const char* line : {"com thisport 38400\r\n", "log bestposb ontime 1\r\n", "log psrdopb onchanged\r\n",
                             "log gpgsv ontime 1\r\n", "log rangecmpb ontime 1\r\n", "log refstationb onchanged\r\n",
                             "log refstationb ontime 10 3\r\n", "POSTIMEOUT 10\r\n"}) {
        const size_t at = sent.find(line, last);
        ASSERT_NE(at, std::string::npos) << line;
        last = at;
    }

    Feed(capture);
    ASSERT_TRUE(platform::test::PumpUntil([&] { return host.fixes.size() >= expected.size(); }, 3000));
    ASSERT_EQ(host.fixes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(host.fixes[i].mode, expected[i].type) << i;
        if (expected[i].type == 0) {  // no solution: the host's variables are left as they were
            EXPECT_EQ(host.fixes[i].b, kUnset);
            EXPECT_EQ(host.fixes[i].h, kUnset);
            continue;
        }
        EXPECT_NEAR(host.fixes[i].b, expected[i].b, 1e-12) << i;
        EXPECT_NEAR(host.fixes[i].l, expected[i].l, 1e-12) << i;
        EXPECT_NEAR(host.fixes[i].h, expected[i].h, 1e-6) << i;
    }
    EXPECT_EQ(expected[5].type, 18);

    // While the host sleeps the port, positions still set the mode but raise no event.
    host.Call(dispidvSleepPort);
    Bytes single(72, 0);
    const DWORD floatSolution = 34;
    std::memcpy(&single[4], &floatSolution, 4);
    Feed(Str(frames::Oem4(42, single)));
    EXPECT_TRUE(platform::test::PumpUntil([&] { return host.PosMode() == 34; }, 2000));
    EXPECT_EQ(host.fixes.size(), expected.size());
    host.Call(dispidvWakePort);
    Feed(Str(frames::Oem4(42, single)));
    EXPECT_TRUE(platform::test::PumpUntil([&] { return host.fixes.size() == expected.size() + 1; }, 2000));
}

// A receiver that says what it is again while it logs (the control's answer was slow, or it
// restarted) gets its set-up again; the set-up keeps the port's rate, and so the bytes already
// received: a log that was arriving meanwhile is not lost.
TEST_F(ReceiverControlTest, AReceiverThatSaysWhatItIsAgainLosesNoLog) {
    REQUIRE_TESTDATA("gnss/oemv_200911218.gps");
    const std::string capture = UpToTheSixthBestPos(testing_support::ReadBytes(testdata_path));
    ASSERT_EQ(BestPositions(capture).size(), 6u);
    ASSERT_TRUE(host.Select(kCom, 0, 2));
    ASSERT_TRUE(Identify(VersionLog(), "POSTIMEOUT 10\r\n"));
    receiver.Clear();
    // The version again, then the capture up to the middle of its first BESTPOS, held by the
    // recogniser while the set-up runs again.
    const size_t middle = capture.find(std::string("\xAA\x44\x12\x1C\x2A\x00", 6)) + 50;
    receiver.Write(Str(VersionLog()) + capture.substr(0, middle));
    ASSERT_TRUE(platform::test::PumpUntil(
        [&] { return receiver.Received().find("POSTIMEOUT 10\r\n") != std::string::npos; }, 5000));
    Feed(capture.substr(middle));
    EXPECT_TRUE(platform::test::PumpUntil([&] { return host.fixes.size() >= 6; }, 5000));
    EXPECT_EQ(host.fixes.size(), 6u);
}

// A host busy for longer than the wait for data between the receiver's identification and the
// set-up it answers with: the receiver's silence until the set-up is sent does not count, and
// the logs that follow the set-up are taken.
TEST_F(ReceiverControlTest, AHostBusyBeforeTheSetUpLosesNoPosition) {
    REQUIRE_TESTDATA("gnss/oemv_200911218.gps");
    const std::string capture = UpToTheSixthBestPos(testing_support::ReadBytes(testdata_path));
    ASSERT_TRUE(host.Select(kCom, 0, 2));
    ASSERT_TRUE(Identify(VersionLog(), "POSTIMEOUT 10\r\n"));
    receiver.Clear();
    // The receiver says what it is again; the port reads it and posts it, and the host is busy
    // after the control has taken it and before the control's set-up runs.
    receiver.Write(Str(VersionLog()));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    host.BusyAfterQueued(2700);
    ASSERT_TRUE(platform::test::PumpUntil(
        [&] { return receiver.Received().find("POSTIMEOUT 10\r\n") != std::string::npos; }, 8000));
    Feed(capture);
    EXPECT_TRUE(platform::test::PumpUntil([&] { return host.fixes.size() >= 6; }, 5000));
    EXPECT_EQ(host.fixes.size(), 6u);
}

// A complete GSV group publishes the satellites the reference decoder reports for it.
TEST_F(ReceiverControlTest, NmeaSatellitesOfTheReceiverMatchTheReference) {
    REQUIRE_TESTDATA("gnss/bu353s4.log");
    const std::string capture = chk::CaptureBytes(testing_support::ReadBytes(testdata_path));
    std::vector<std::set<Sat>> skies;
    for (const std::string& line : chk::Lines(testdata_path + ".chk", "SKY")) {
        size_t at = line.find("\"satellites\":[");
        if (at == std::string::npos) continue;
        std::set<Sat> sky;
        for (at = line.find("{\"PRN\"", at); at != std::string::npos; at = line.find("{\"PRN\"", at + 1)) {
            const std::string one = line.substr(at, line.find('}', at) - at);
            double prn = 0, el = 0, az = 0, ss = 0;
            chk::Number(one, "PRN", prn);
            chk::Number(one, "el", el);
            chk::Number(one, "az", az);
            chk::Number(one, "ss", ss);
            sky.insert({static_cast<int>(prn), static_cast<int>(el), static_cast<int>(az), static_cast<int>(ss)});
        }
        skies.push_back(sky);
    }
    ASSERT_FALSE(skies.empty());

    ASSERT_TRUE(host.Select(kCom, 0, 1));
    ASSERT_TRUE(Identify(VersionLog(), "POSTIMEOUT 10\r\n"));
    Feed(capture);
    ASSERT_TRUE(platform::test::PumpUntil([&] { return host.tables.size() >= 5; }, 3000));
    for (const auto& table : host.tables) {
        const std::set<Sat> got(table.begin(), table.end());
        EXPECT_EQ(got.size(), 12u);
        bool known = false;
        for (const auto& sky : skies) known = known || sky == got;
        EXPECT_TRUE(known) << "a satellite table the reference does not report";
    }
    EXPECT_TRUE(host.fixes.empty());  // NMEA positions are the host's own business
}

// Report 0x8F-0x7B: 28 bytes after its sub-code, then the receiver's name.
Bytes TsipIdentification() {
    Bytes data(29, 0);
    data[0] = 0x7B;
    for (char c : std::string("LASSEN IQ")) data.push_back(static_cast<BYTE>(c));
    data.push_back(0);
    return frames::TsipWire(0x8F, data);
}

// TSIP: identified by report 0x8F-0x7B, kept alive every second, satellites from report 0x5C.
TEST_F(ReceiverControlTest, TsipReceiverIsIdentifiedKeptAliveAndReportsItsSatellites) {
    REQUIRE_TESTDATA("gnss/trimble-lassen_iq-3dfix.log");
    const std::string capture = chk::CaptureBytes(testing_support::ReadBytes(testdata_path));
    std::map<int, std::vector<std::pair<double, double>>> reference;  // PRN: elevation, azimuth
    for (const std::string& line : chk::Lines(testdata_path + ".chk", "SKY")) {
        for (size_t at = line.find("{\"PRN\""); at != std::string::npos; at = line.find("{\"PRN\"", at + 1)) {
            const std::string one = line.substr(at, line.find('}', at) - at);
            double prn = 0, el = 0, az = 0;
            if (chk::Number(one, "PRN", prn) && chk::Number(one, "el", el) && chk::Number(one, "az", az))
                reference[static_cast<int>(prn)].push_back({el, az});
        }
    }
    ASSERT_FALSE(reference.empty());

    ASSERT_TRUE(host.Select(kCom, 0, 3));
    const std::string mask("\x10\xBB\x00\x10\x03", 5);
    ASSERT_TRUE(Identify(TsipIdentification(), mask));
    receiver.Clear();

    Feed(capture);
    // A new cycle of 0x5C reports publishes the one before: 16 complete cycles.
    ASSERT_TRUE(platform::test::PumpUntil([&] { return host.tables.size() >= 16; }, 3000));
    platform::test::Pump(100);
    EXPECT_EQ(host.tables.size(), 16u);
    std::set<int> matched;
    for (const auto& table : host.tables) {
        EXPECT_GE(table.size(), 5u);
        for (const Sat& s : table) {
            const int prn = s.prn & 0x3F;  // bits 6 and 7 carry the acquisition flag
            auto it = reference.find(prn);
            if (it == reference.end()) continue;  // the reference leaves some out
            bool near = false;
            for (const auto& [el, az] : it->second)
                near = near || (std::fabs(el - s.elevation) <= 1 && std::fabs(az - s.azimuth) <= 1);
            EXPECT_TRUE(near) << "PRN " << prn << " at " << s.elevation << "/" << s.azimuth;
            matched.insert(prn);
        }
    }
    EXPECT_GE(matched.size(), 4u);
    EXPECT_TRUE(host.fixes.empty());  // the capture has no 0x84 position report

    // Once identified it is kept alive every second: first a request for the GPS time, then one
    // for the 0x8F-0x20 report.
    const std::string time("\x10\x24\x10\x03", 4), report("\x10\x8E\x20\x10\x03", 5);
    ASSERT_TRUE(platform::test::PumpUntil([&] { return receiver.Received().find(report) != std::string::npos; }, 3000));
    ASSERT_NE(receiver.Received().find(time), std::string::npos);
    EXPECT_LT(receiver.Received().find(time), receiver.Received().find(report));

    // Without frames for 2.5 s the receiver counts as lost: the port switching starts again, with
    // its rate queries.
    ASSERT_TRUE(Identify(TsipIdentification(), mask));
    receiver.Clear();
    platform::test::Pump(1000);
    EXPECT_EQ(receiver.Received().find("$PASHQ,PRT"), std::string::npos);
    EXPECT_TRUE(platform::test::PumpUntil(
        [&] { return receiver.Received().find("$PASHQ,PRT") != std::string::npos; }, 4000));
}

// The table holds 12 satellites: larger counts from the receiver are cut to it.
TEST_F(ReceiverControlTest, SatelliteCountsBeyondTheTableAreClamped) {
    Bytes data(1 + 15 * 5, 0);
    data[0] = 0xFF;  // 15 in the low four bits
    for (int i = 0; i < 15; ++i) {
        data[1 + 5 * i] = static_cast<BYTE>(i);      // PRN - 1
        data[2 + 5 * i] = static_cast<BYTE>(10 + i);  // elevation
        data[3 + 5 * i] = static_cast<BYTE>(100 + i);
        data[5 + 5 * i] = 40;
    }
    // Receive code 0 would make it an OEM4 receiver: CMC takes its own port number.
    ASSERT_TRUE(host.Select(kCom, kCom, 2));
    ASSERT_TRUE(FeedUntil(Str(frames::Cmc(33, data)), [&] { return !host.tables.empty(); }));
    ASSERT_EQ(host.tables[0].size(), 12u);
    EXPECT_EQ(host.tables[0][11].prn, 12);
    EXPECT_EQ(host.tables[0][11].elevation, 21);
    EXPECT_EQ(host.tables[0][11].azimuth, 111);

    // A GSV group of 16 satellites in view: the thirteenth on are not stored.
    host.tables.clear();
    ASSERT_TRUE(host.Select(kCom, 0, 1));
    std::string group;
    for (int n = 1; n <= 4; ++n) {
        std::string body = "GPGSV,4," + std::to_string(n) + ",16";
        for (int k = 0; k < 4; ++k) body += "," + std::to_string(4 * (n - 1) + k + 1) + ",45,180,40";
        group += frames::Nmea(body);
    }
    ASSERT_TRUE(FeedUntil(group, [&] { return !host.tables.empty(); }));
    ASSERT_EQ(host.tables.size(), 1u);  // after the last sentence only
    ASSERT_EQ(host.tables[0].size(), 12u);
    EXPECT_EQ(host.tables[0][11].prn, 12);
}

TEST_F(ReceiverControlTest, PortThatCannotOpenIsReportedAndLeavesNoPort) {
    const std::string ini = platform::ProgramDir().str() + "Platform.ini";
    testing_support::WriteBytes(ini, testing_support::ReadBytes(ini) + "COM8=/nonexistent/tty\r\n");
    EXPECT_FALSE(host.Select(kCom + 1, kCom + 1, 3));
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, CString("打开端口失败！"));
    EXPECT_EQ(platform::test::MessageBoxes()[0].caption, CString("提示"));
    EXPECT_TRUE(host.Table().empty());
    // The control keeps working: the next set-up opens the receiver.
    EXPECT_TRUE(host.Select(kCom, 0, 3));
}

TEST_F(ReceiverControlTest, FaceAndAboutBox) {
    // The face picture sits at the control's top-left corner on the ambient background.
    host.m_ocx.MoveWindow(0, 0, 120, 60);
    platform::test::Pump(50);
    CWnd* inner = host.m_ocx.GetWindow(GW_CHILD);
    ASSERT_NE(inner, nullptr);
    const platform::Image face = platform::test::CaptureWindow(inner);
    ASSERT_EQ(face.Width(), 120);
    EXPECT_EQ(face.Pixel(20, 20), RGB(0xF0, 0xC8, 0x00));  // the mark
    EXPECT_EQ(face.Pixel(2, 2), RGB(0x1E, 0x3C, 0x78));    // its field
    const COLORREF background = face.Pixel(100, 50);
    EXPECT_EQ(face.Pixel(40, 5), background);
    EXPECT_NE(background, RGB(0x1E, 0x3C, 0x78));

    std::vector<CString> texts;
    CString caption;
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        d.Dialog()->GetWindowText(caption);
        for (CWnd* w = d.Dialog()->GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT)) {
            CString t;
            w->GetWindowText(t);
            if (!t.IsEmpty()) texts.push_back(t);
        }
        d.Ok();
    });
    host.Call(DISPID_ABOUTBOX);
    EXPECT_EQ(caption, CString("关于 Ondrel 控件"));
    EXPECT_NE(std::find(texts.begin(), texts.end(), CString("Ondrel 控件, 版本 1.00")), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), CString("20060921")), texts.end());
    EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
}

// Trimble: nothing of GENOUT is taken before the receiver answered RETOPT; a new reference
// station in GENOUT is taken without a position; identified, the receiver is polled for its status.
TEST_F(ReceiverControlTest, TrimbleReceiverIsIdentifiedByItsOptionsAndPolled) {
    auto big = [](Bytes& b, auto v) { frames::PutBig(b, v); };
    auto record = [](BYTE type, const Bytes& body) {
        Bytes r = {type, static_cast<BYTE>(body.size())};
        frames::Append(r, body);
        return r;
    };
    auto genout = [&](std::initializer_list<Bytes> records) {
        Bytes data = {0, 0, 0};
        for (const Bytes& r : records) frames::Append(data, r);
        return Str(frames::Trimble(64, data));
    };
    auto status = [](char satellites) {
        Bytes stat(21, '0');
        stat[3] = static_cast<BYTE>(satellites);
        return Str(frames::Trimble(9, stat));
    };
    auto satellites = [&] {
        static BYTE params[] = VTS_PI2 VTS_PR4;
        short n = -1;
        float mask = -1;
        host.m_ocx.InvokeHelper(dispidvGetSatElev, DISPATCH_METHOD, VT_EMPTY, nullptr, params, &n, &mask);
        return n;
    };
    auto eleMask = [&] {
        static BYTE none[] = VTS_NONE;
        short mask = -1;
        host.m_ocx.InvokeHelper(dispidnGetEleMask, DISPATCH_METHOD, VT_I2, &mask, none);
        return mask;
    };
    const double lat = 30.5 * M_PI / 180, lon = -120.25 * M_PI / 180;
    CConvert convert;
    double X, Y, Z;
    convert.BLHtoXYZ(lat, lon, 10.0, &X, &Y, &Z, false);
    Bytes posTime, ecef, vector;
    big(posTime, DWORD(345600500));
    big(posTime, WORD(1469));
    posTime.insert(posTime.end(), {9, 0x0F, 7, 3});  // position flags 2: 7
    for (double v : {X, Y, Z}) big(ecef, v);
    for (double v : {100.0, -50.0, 20.0}) big(vector, v);
    const std::string position = genout({record(1, posTime), record(3, ecef)});
    const std::string withBase = genout({record(1, posTime), record(3, ecef), record(6, vector)});

    ASSERT_TRUE(host.Select(kCom, 0, 0));
    ASSERT_TRUE(FeedUntil(status('7'), [&] { return satellites() == 7; }));
    Feed(position);
    ASSERT_TRUE(FeedUntil(status('8'), [&] { return satellites() == 8; }));  // read after the GENOUT
    EXPECT_TRUE(host.fixes.empty());

    // RETOPT identifies the receiver and asks for its GSOF records; the mask is the one the
    // options held before.
    Bytes options(48, 0);
    options[0] = 13;
    ASSERT_TRUE(FeedUntil(Str(frames::Trimble(75, options)),
                          [&] { return receiver.Received().find(std::string("\x02\x00\x64", 3)) != std::string::npos; }));
    EXPECT_EQ(eleMask(), 0);
    ASSERT_TRUE(FeedUntil(Str(frames::Trimble(75, options)), [&] { return eleMask() == 13; }));

    // A base station appears: taken, and the packet gives no position. The same again: a position.
    Feed(withBase);
    Feed(withBase);
    ASSERT_TRUE(platform::test::PumpUntil([&] { return !host.fixes.empty(); }, 2000));
    platform::test::Pump(100);
    ASSERT_EQ(host.fixes.size(), 1u);
    EXPECT_NEAR(host.fixes[0].b, lat, 1e-9);
    EXPECT_NEAR(host.fixes[0].l, lon, 1e-9);
    EXPECT_NEAR(host.fixes[0].h, 10.0, 1e-3);
    EXPECT_EQ(host.fixes[0].mode, 7);
    Feed(position);  // the station is gone: a position again
    ASSERT_TRUE(platform::test::PumpUntil([&] { return host.fixes.size() == 2; }, 2000));

    // Polled every third tick: the status and the satellite data by turns (which comes first
    // depends on when the look starts).
    const std::string stat1 = Str(frames::Trimble(0x08, {}));
    const std::string svData = Str(frames::Trimble(0x54, {0, 0, 0}));
    receiver.Clear();
    ASSERT_TRUE(platform::test::PumpUntil(
        [&] {
            const std::string r = receiver.Received();
            return r.find(svData) != std::string::npos && r.find(stat1) != std::string::npos;
        },
        4000));
    const std::string polled = receiver.Received();
    const size_t atStatus = polled.find(stat1), atData = polled.find(svData);
    const std::string& first = atStatus < atData ? stat1 : svData;
    EXPECT_GT(polled.find(first, std::min(atStatus, atData) + 1), std::max(atStatus, atData)) << "asked twice running";

    // The break reply names the model: a 5700 is type 7; the serial number is asked for next.
    receiver.Clear();
    const std::string reply = "x,5700;y,1,a,9600,b,c,d,e;z,1,2,3,4";
    ASSERT_TRUE(FeedUntil(Str(frames::Trimble(110, Bytes(reply.begin(), reply.end()))), [&] {
        return receiver.Received().find(Str(frames::Trimble(0x06, {}))) != std::string::npos;
    }));
    static BYTE none[] = VTS_NONE;
    short type = -1;
    host.m_ocx.InvokeHelper(dispidnGetGPSType, DISPATCH_METHOD, VT_I2, &type, none);
    EXPECT_EQ(type, 7);
}

// The maker's OEM4-based receivers wrap their logs in "$$RG" frames; the control unwraps them into
// its own recogniser and keeps the receiver awake.
TEST_F(ReceiverControlTest, MakersReceiverLogsArriveInsideTheirFrames) {
    ASSERT_TRUE(host.Select(kCom, 12, 1));  // receive code 12: the maker's OEM4 receiver
    static BYTE none[] = VTS_NONE;
    short type = -1;
    host.m_ocx.InvokeHelper(dispidnGetGPSType, DISPATCH_METHOD, VT_I2, &type, none);
    EXPECT_EQ(type, 6);

    Bytes body(72, 0);
    const DWORD fixedRtk = 50;
    const double lat = 31.25, lon = 121.5, hgt = 12.5;
    const float undulation = 8.5f;
    std::memcpy(&body[4], &fixedRtk, 4);
    std::memcpy(&body[8], &lat, 8);
    std::memcpy(&body[16], &lon, 8);
    std::memcpy(&body[24], &hgt, 8);
    std::memcpy(&body[32], &undulation, 4);
    const std::string wrapped = porttest::Tarvel("RG", 0x18, Str(VersionLog())) +
                                porttest::Tarvel("RG", 0x18, Str(frames::Oem4(42, body))) +
                                porttest::Tarvel("RG", 0x18, frames::Nmea("GPGSV,1,1,02,05,40,100,45,07,20,200,38"));
    ASSERT_TRUE(FeedUntil(wrapped, [&] { return !host.fixes.empty() && !host.tables.empty(); }));
    EXPECT_NEAR(host.fixes[0].b, lat * M_PI / 180, 1e-12);
    EXPECT_NEAR(host.fixes[0].l, lon * M_PI / 180, 1e-12);
    EXPECT_NEAR(host.fixes[0].h, 21.0, 1e-6);
    EXPECT_EQ(host.fixes[0].mode, 50);
    ASSERT_EQ(host.tables[0].size(), 2u);
    EXPECT_EQ(host.tables[0][1].prn, 7);
    EXPECT_EQ(host.tables[0][1].azimuth, 200);

    // Every ten seconds, first after one, the receiver is asked to go on sending.
    EXPECT_TRUE(platform::test::PumpUntil([&] { return receiver.Received().find("$$RG") != std::string::npos; },
                                          2000));
}

// Type 5 talks over two ports: commands out of the main port, frames in from the receive port.
TEST_F(ReceiverControlTest, BluetoothReceiverReadsOneAndWritesTheOtherPort) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string ini = platform::ProgramDir().str() + "Platform.ini";
    testing_support::WriteBytes(ini, testing_support::ReadBytes(ini) + "COM5=" + ::ptsname(master) + "\r\n");

    ASSERT_TRUE(host.Select(kCom, 0x85, 1));  // receive code 0x85: port 5
    static BYTE none[] = VTS_NONE;
    short type = -1;
    host.m_ocx.InvokeHelper(dispidnGetGPSType, DISPATCH_METHOD, VT_I2, &type, none);
    EXPECT_EQ(type, 5);

    Bytes body(72, 0);
    const DWORD single = 16;
    std::memcpy(&body[4], &single, 4);
    const std::string wrapped = porttest::Tarvel("RG", 0x18, Str(VersionLog())) +
                                porttest::Tarvel("RG", 0x18, Str(frames::Oem4(42, body)));
    bool seen = false;
    for (int i = 0; i < 10 && !seen; ++i) {
        ASSERT_EQ(::write(master, wrapped.data(), wrapped.size()), static_cast<ssize_t>(wrapped.size()));
        seen = platform::test::PumpUntil([&] { return !host.fixes.empty(); }, 800);
    }
    EXPECT_TRUE(seen) << "frames of the receive port";
    EXPECT_EQ(host.fixes.empty() ? -1 : host.fixes[0].mode, 16);
    // The keep-alive leaves through the main port.
    EXPECT_TRUE(platform::test::PumpUntil([&] { return receiver.Received().find("$$RG") != std::string::npos; },
                                          2000));
    host.Call(dispidvClosePort);
    ::close(master);
}

}  // namespace
