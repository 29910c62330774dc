// The southern-hemisphere capture written into a pseudo-terminal at the receiver's pace, read by
// the serial port's monitor thread, assembled, dispatched to the live survey and recorded with
// the time rule: the record file holds one line per position with the capture's positions and
// the sounder's depths, and the post-processing reader reads the same back.
#include "LiveStateFixture.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include "AngleText.h"
#include "BrelmontDoc.h"
#include "DepthSampling.h"
#include "GpsFormat.h"
#include "LiveSurvey.h"
#include "RecordSet.h"
#include "SerialPort.h"
#include "SoundFormat.h"
#include "SurveyModes.h"
#include "UpdateHints.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

class ChartStub : public CChartViewBase {
public:
    void GetMapWindow(MapWindow* out) const override { *out = MakeInitialMapWindow(nullptr); }
    CWnd* GetChartWnd() override { return nullptr; }
    int GetFixNumber() const override { return g_nFixNumber; }
};

// The frame's share: the receiver port drained into its assembler, each record to the survey.
class ReceiverOwner : public CWnd {
public:
    CSerialPort* port = nullptr;
    LiveSurvey* live = nullptr;
    CGpsFormat assembler;
    int records = 0;

protected:
    LRESULT OnSerialData(WPARAM, LPARAM) {
        BYTE buffer[16384];
        const int n = port ? port->ReadBuffer(buffer) : 0;
        for (int i = 0; i < n; ++i)
            if (assembler.AddChar(static_cast<char>(buffer[i]))) {
                ++records;
                live->OnUpdate(HINT_GPS_SENTENCE, &assembler);
            }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReceiverOwner, CWnd)
ON_MESSAGE(WM_SERIAL_DATA_ARRIVED, &ReceiverOwner::OnSerialData)
END_MESSAGE_MAP()

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace

TEST_F(LiveStateTest, CaptureThroughAPseudoTerminalIsRecordedWithItsPositionsAndDepths) {
    REQUIRE_TESTDATA("gnss/bu353s4.log");
    platform::EnsureUiRuntime();
    platform::test::Reset();
    testing_support::TempDir dir;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    platform::SetProgramDir(dir.dir().c_str());
    testing_support::WriteBytes(dir.file("Platform.ini"), std::string("[Serial Devices]\r\nCOM5=") + ::ptsname(master) + "\r\n");

    ChartStub view;
    SurveyModes modes(view);
    LiveSurvey live(view, modes, processor);
    CBrelmontDoc doc;
    doc.m_strRecordDir = dir.path().c_str();
    live.m_fnDocument = [&] { return &doc; };
    live.m_fnFrameWork = [] { return FrameWork(); };
    live.m_fnPilingMark = nullptr;
    live.m_fnAskLineName = [](LineNaming&, CString& name) {
        name = "S1";
        return TRUE;
    };
    view.m_nWorkMode = SurveyModes::kMeasure;
    g_nRecType = kRecByTime;
    g_nRecTime = 0;
    g_nRecLimit = 1;
    g_SoundParam.nEnable = 0;  // the built-in layouts, with the telegrams
    live.OnStartRecord();
    ASSERT_TRUE(doc.m_fileRecHigh.IsOpen());

    ReceiverOwner owner;
    owner.live = &live;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CSerialPort port;
    ASSERT_TRUE(port.InitPort(&owner, 5, 4800, 'N', 8, 1, EV_RXCHAR, 512));
    ASSERT_TRUE(port.StartMonitoring());
    owner.port = &port;

    // The sounder's depth telegrams come between the fixes, one after each position. With the time
    // rule at 0 s every sentence records a line with the position and depth as they stand.
    std::ifstream in(testdata_path);
    struct Expected {
        std::string latitude, longitude;  // texts with the hemisphere as a sign
        double depth;
        size_t lines;  // lines on disk once the position was taken
    };
    std::vector<Expected> expected;
    CSoundFormat sounder;
    int written = 0;
    double depth = 0.0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != '$') continue;
        line += "\r\n";
        ASSERT_EQ(::write(master, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        ++written;
        if (line.rfind("$GPGGA", 0) != 0) continue;
        ASSERT_TRUE(platform::test::PumpUntil([&] { return owner.records >= written; }, 5000));
        NmeaSentence s;
        NmeaSentence::Split(line.c_str(), s);
        // Each line is on disk as soon as it is recorded.
        const size_t lines = Lines(testing_support::ReadBytes(platform::NativePath(doc.m_strRecFileHigh))).size();
        expected.push_back({(s.Field(3) == "S" ? "-" : "") + std::string(s.Field(2)),
                            (s.Field(5) == "W" ? "-" : "") + std::string(s.Field(4)), depth, lines});
        char telegram[32];
        std::snprintf(telegram, sizeof telegram, "DT %.6d\r\n", 1000 + 7 * static_cast<int>(expected.size()));
        for (const char* p = telegram; *p; ++p)
            if (sounder.AddChar(*p, 64)) live.OnUpdate(HINT_SOUNDER_RECORD, &sounder);
        depth = (1000 + 7 * static_cast<int>(expected.size())) / 100.0;
    }
    owner.port = nullptr;
    live.OnStopRecord();
    owner.DestroyWindow();
    platform::SetProgramDir(nullptr);
    ::close(master);

    std::vector<DepthRecord> records;
    ASSERT_TRUE(ReadDepthRecords(doc.m_strRecFileHigh, records));
    EXPECT_EQ(records.size(), static_cast<size_t>(owner.records));
    ASSERT_EQ(expected.size(), 25u);
    for (const Expected& e : expected) {
        ASSERT_GE(e.lines, 1u);
        const DepthRecord& r = records[e.lines - 1];  // the fix of this position
        EXPECT_EQ(r.number, static_cast<int>(e.lines));
        EXPECT_STREQ(r.latitude, NmeaToCentiSeconds(e.latitude.c_str())) << e.lines;
        EXPECT_STREQ(r.longitude, NmeaToCentiSeconds(e.longitude.c_str())) << e.lines;
        EXPECT_EQ(r.latitude[0], '-');  // south of the equator
        EXPECT_NEAR(std::atof(r.depth), e.depth, 1e-9) << e.lines;
        // The office tools' reading gives the capture's position, south of the equator.
        XYH read, expected;
        GetRecordPosition(r.latitude, r.longitude, r.height, &read);
        auto degrees = [](const std::string& nmea) {
            const double v = std::atof(nmea.c_str()), a = std::fabs(v), d = std::trunc(a / 100);
            return (v < 0 ? -1 : 1) * (d + (a - 100 * d) / 60) * M_PI / 180;
        };
        Wgs84ToGrid(BLH(degrees(e.latitude), degrees(e.longitude), 0.0), &expected);
        EXPECT_NEAR(read.x, expected.x, 0.3) << e.lines;
        EXPECT_NEAR(read.y, expected.y, 0.3) << e.lines;
        EXPECT_LT(read.x, 0.0);
    }
}
