// The live survey: records through the assemblers into the processors, the navigation step, the
// timers, the demo simulation and fix recording into real record files.
#include "LiveStateFixture.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include "BrelmontDoc.h"
#include "DepthSampling.h"
#include "GpsFormat.h"
#include "LiveSurvey.h"
#include "OutputSentence.h"
#include "PoseFormat.h"
#include "RecordSet.h"
#include "SoundFormat.h"
#include "SurveyModes.h"
#include "UpdateHints.h"
#include "ViewSettings.h"

#include <fstream>

using testing_support::ReadBytes;
using testing_support::TempDir;

namespace {

// Stands in for the chart view: there is no chart window, the map window is the initial one, and
// the fix number comes straight from the global, so the live survey runs here without a frame or a
// painted chart.
class ChartStub : public CChartViewBase {
public:
    void GetMapWindow(MapWindow* out) const override { *out = MakeInitialMapWindow(nullptr); }
    CWnd* GetChartWnd() override { return nullptr; }
    int GetFixNumber() const override { return g_nFixNumber; }
};

// Drives the live survey without ports, dialogs or a frame. The Send helpers push characters
// through the real assemblers and call OnUpdate themselves, so the effects can be checked as soon
// as a helper returns. The callbacks, set in SetUp, supply the settings, the document and the line
// name, and note ship moves, view shifts and fix marks in the members below.
class LiveSurveyTest : public LiveStateTest {
protected:
    void SetUp() override {
        LiveStateTest::SetUp();
        platform::EnsureUiRuntime();
        platform::test::Reset();
        // Returns a copy of the member made at the moment of the call, so a test changes the
        // frame's settings between two records just by assigning to frame.
        live.m_fnFrameWork = [this] { return frame; };
        live.m_fnDocument = [this] { return &doc; };
        live.m_fnUpdateShip = [this](const CFloatPoint& p, double) { ships.push_back(p); };
        live.m_fnKeepShipInView = [this](const CFloatPoint&, int) { ++kept; };
        live.m_fnPilingMark = [this](int n) { marks.push_back(n); };
        // The name is filled in before the answer is given; the text "<cancel>" plays the user
        // closing the dialog without a name.
        live.m_fnAskLineName = [this](LineNaming&, CString& name) {
            name = nextName;
            return nextName != "<cancel>";
        };
        doc.m_strRecordDir = dir.path().c_str();
        g_nRecType = kRecByTime;
        // With the time rule at 0 s no waiting time separates fixes, so a test can send sentences
        // back to back and expect a line for each one that passes the other conditions.
        g_nRecTime = 0;
        g_nRecLimit = 1;
        g_bDualFreq = 0;
        g_bNetWork = 0;
        g_bManualFix = 0;
        // Record file names carry this stamp, so it is fixed here to let the tests spell out whole
        // paths. It has to be in place before OnStartRecord, which builds the name.
        g_strTimeStamp = "2026-12-17-11-00-00";
        g_nOutputInterval = 1;
        g_SoundParam.nEnable = 0;  // the built-in layouts, with the telegrams
    }
    void TearDown() override {
        // Stopping comes first, while the document, the callbacks and the record settings are
        // still as the test left them. A test that stopped already is not harmed, since a second
        // stop changes only the state.
        live.OnStopRecord();
        g_nRecType = 0;
        g_nRecTime = 0;
        g_dRecDis = 5.0;
        g_nOutputInterval = 1;
        g_strLineName = g_strTimeStamp = "";
        LiveStateTest::TearDown();
    }
    // AddChar returns true on the character that completes a record, and the assembler itself is
    // handed over as the hint object. One string may therefore hold several sentences, and an
    // unfinished one stays in the assembler for the next call.
    void SendGps(const std::string& sentence) {
        for (char c : sentence)
            if (gps.AddChar(c)) live.OnUpdate(HINT_GPS_SENTENCE, &gps);
    }
    void SendSounder(const std::string& record) {
        for (char c : record)
            if (sound.AddChar(c, 64)) live.OnUpdate(HINT_SOUNDER_RECORD, &sound);
    }
    void SendPose(const std::string& bytes) {
        for (char c : bytes)
            if (pose.AddChar(c)) live.OnUpdate(HINT_POSE_RECORD, &pose);
    }
    // Wraps a payload as an attitude frame: 02, 01, 05, the length, the payload, the checksum, 03.
    // The checksum is the low byte of the sum from 01 to the end of the payload, without the
    // leading 02. For "$C,12.5" the characters add up to 345, and 1 + 5 + 7 makes 358, so the byte
    // is 358 - 256 = 102. The length has one byte, so a payload may not exceed 255 characters.
    static std::string Frame(const std::string& payload) {
        std::string f = "\x02\x01\x05";
        f += static_cast<char>(payload.size());
        f += payload;
        unsigned sum = 1 + 5 + static_cast<unsigned char>(payload.size());
        for (char c : payload) sum += static_cast<unsigned char>(c);
        f += static_cast<char>(sum & 0xFF);
        f += '\x03';
        return f;
    }
    // Reads the file from disk even while the recorder has it open, so a line counts here once it
    // has been written out. getline removes the line feed but leaves the carriage return at the
    // end of each line.
    std::vector<std::string> RecordLines(const CString& path) {
        std::vector<std::string> lines;
        std::istringstream in(ReadBytes(platform::NativePath(path)));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // The order of the members matters. view and modes must exist before live, whose constructor
    // takes them, and dir comes first so that it is destroyed last, after the document that keeps
    // files in it.
    TempDir dir;
    ChartStub view;
    SurveyModes modes{view};
    LiveSurvey live{view, modes, processor};
    FrameWork frame;
    CBrelmontDoc doc;
    CGpsFormat gps;
    CSoundFormat sound;
    CPoseFormat pose;
    std::vector<CFloatPoint> ships;
    std::vector<int> marks;
    int kept = 0;
    CString nextName = "L1";
};

}  // namespace

TEST_F(LiveSurveyTest, ReceiverSentencesReachTheProcessorOnlyWhenTheProgramReadsThem) {
    view.m_nWorkMode = SurveyModes::kMeasure;
    SendGps(GgaAt(3400000.0, 500000.0));
    EXPECT_NEAR(g_dPosX, 3400000.0, 1e-3);
    EXPECT_EQ(ships.size(), 1u);
    EXPECT_NEAR(ships[0].x, 3400000.0, 1e-3);  // the ship's chart point: north first
    EXPECT_NEAR(ships[0].y, 500000.0, 1e-3);
    EXPECT_EQ(kept, 1);
    EXPECT_FALSE(g_strTime.IsEmpty());
    EXPECT_EQ(g_strTimeStamp.GetLength(), 19);

    // The control owns the receiver: nothing is parsed, the navigation step still runs.
    frame.nGpsType = 0;
    SendGps(GgaAt(3400100.0, 500000.0));
    EXPECT_NEAR(g_dPosX, 3400000.0, 1e-3);
    EXPECT_EQ(ships.size(), 2u);
    // Network transmission and demo mode parse nothing either.
    frame.nGpsType = -1;
    // The mode is still measurement here, yet the ship count stays at 2: network transmission
    // holds back the navigation step too, unlike a receiver owned by the control.
    g_bNetWork = 1;
    SendGps(GgaAt(3400200.0, 500000.0));
    g_bNetWork = 0;
    view.m_nWorkMode = SurveyModes::kDemo;
    SendGps(GgaAt(3400300.0, 500000.0));
    EXPECT_NEAR(g_dPosX, 3400000.0, 1e-3);
    EXPECT_EQ(ships.size(), 2u);  // no navigation step outside measurement mode
}

TEST_F(LiveSurveyTest, GgaWithHeadingTakesOnlyGgaAndHeadingSentences) {
    view.m_nWorkMode = SurveyModes::kMeasure;
    const std::string gsv = "$GPGSV,3,2,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45\r\n";
    frame.bGgaWithHeading = TRUE;
    SendGps(gsv);
    // Index 16 is where the second GSV message starts: a message carries four satellites of four
    // values each, so message 2 begins at (2 - 1) * 16. Its first value is the satellite number
    // 01, expected below once the sentence is let through.
    EXPECT_TRUE(g_strSatInfo[16].IsEmpty());
    SendGps("$HEHDT,123.4,T*2B\r\n");
    EXPECT_DOUBLE_EQ(g_dSensorHeading, 123.4);
    EXPECT_EQ(g_bSensorHeading, 1);
    frame.bGgaWithHeading = FALSE;
    SendGps(gsv);
    EXPECT_STREQ(g_strSatInfo[16], "01");
}

TEST_F(LiveSurveyTest, AttitudeFramesGiveTheirPayloadAndTheSecondAntennaItsFix) {
    SendPose(Frame("$C,12.5"));
    EXPECT_DOUBLE_EQ(g_dSensorHeading, 12.5);
    EXPECT_STREQ(g_strLastPoseLine, "$C,12.5");
    // The explicit length keeps the trailing zero, which a plain literal would lose. The frame
    // then announces 5 bytes, and the stored line must have length 5, not the 4 that a
    // zero-terminated copy would give.
    const std::string withZero = std::string("$C,9\0", 5);
    SendPose(Frame(withZero));
    EXPECT_EQ(g_strLastPoseLine.GetLength(), 5);

    // Double GPS: the attitude port carries the second antenna; GN is read, GL is not, and a
    // southern sentence keeps its sign.
    frame.nGpsWork = 3;
    SendPose(GgaAt(3400010.0, 500020.0));
    EXPECT_NEAR(g_GpsFix2.dX, 3400010.0, 1e-3);
    EXPECT_NEAR(g_GpsFix2.dY, 500020.0, 1e-3);
    EXPECT_EQ(g_GpsFix2.nQuality, 1);
    std::string gn = GgaAt(3400030.0, 500020.0);
    gn.replace(0, 6, "$GNGGA");
    EXPECT_TRUE(live.ProcessSecondGps(gn.c_str(), 3));
    EXPECT_NEAR(g_GpsFix2.dX, 3400030.0, 1e-3);
    std::string gl = GgaAt(3400050.0, 500020.0);
    gl.replace(0, 6, "$GLGGA");
    // The result is true although the GL sentence leaves the fix as it was, so a true result does
    // not prove that the position was updated. The sentence without a position, next, gives false.
    EXPECT_TRUE(live.ProcessSecondGps(gl.c_str(), 3));
    EXPECT_NEAR(g_GpsFix2.dX, 3400030.0, 1e-3);
    EXPECT_FALSE(live.ProcessSecondGps("$GPGGA,120000.00,,,,,0,00,,,M,,M,,\r\n", 3));
    EXPECT_TRUE(live.ProcessSecondGps("$GPGGA,030719.000,3747.0873,S,17518.8938,E,1,08,1.1,59.9,M,23.7,M,,0000*7D", 3));
    // Latitude and longitude stay in the NMEA form of degrees and minutes, with the hemisphere as
    // the sign: -3747.0873 is 37 degrees 47.0873 minutes south.
    EXPECT_DOUBLE_EQ(g_GpsFix2.dLatitude, -3747.0873);
    EXPECT_DOUBLE_EQ(g_GpsFix2.dLongitude, 17518.8938);
    // The height is the antenna's altitude above mean sea level plus the geoid separation: 59.9 +
    // 23.7 = 83.6.
    EXPECT_NEAR(g_GpsFix2.dHeight, 83.6, 1e-9);
    // The target point follows both antennas after every record.
    g_GpsFix1.dX = 100.0;
    g_GpsFix1.dY = 200.0;
    double tx = 0, ty = 0;
    // The expected point comes from the same function the program uses, so this checks when the
    // target is refreshed, not its geometry. A sounder record is sent next because it moves
    // neither antenna.
    ComputeTargetPoint2(g_GpsFix1.dX, g_GpsFix1.dY, g_GpsFix2.dX, g_GpsFix2.dY, &tx, &ty);
    SendSounder("DT 001234\r\n");
    EXPECT_DOUBLE_EQ(g_TracePoint.dX, tx);
    EXPECT_DOUBLE_EQ(g_TracePoint.dY, ty);
}

TEST_F(LiveSurveyTest, RecordingFollowsTheGateAndNeverASounderRecord) {
    view.m_nWorkMode = SurveyModes::kMeasure;
    live.OnStartRecord();
    ASSERT_EQ(modes.m_nRecordState, SurveyModes::kRecording);
    const CString path = doc.m_strRecFileHigh;
    EXPECT_STREQ(path, CString(dir.path().c_str()) + "/L1-2026-12-17-11-00-00.dep");
    SendGps(GgaAt(3400000.0, 500000.0));
    SendSounder("DT 001234\r\n");
    SendSounder("DT 001250\r\n");
    SendGps(GgaAt(3400001.0, 500000.0));
    // Four records arrived but there are two marks: the depth telegrams update the depth and leave
    // the fix number alone.
    EXPECT_EQ(marks, (std::vector<int>{1, 2}));
    auto lines = RecordLines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("N1D", 0), 0u);
    // The telegram counts centimetres, so 001250 is 12.50 m. It replaced the 12.34 m of the
    // telegram before it, and the second fix takes the depth as it stands when its sentence
    // arrives.
    EXPECT_NE(lines[1].find("S12.500E0H"), std::string::npos);
    EXPECT_EQ(lines[1].back(), '\r');

    // Limit 3 lets no fix through; quality 0 fails limit 1.
    g_nRecLimit = 3;
    SendGps(GgaAt(3400002.0, 500000.0));
    g_nRecLimit = 1;
    SendGps("$GPGGA,120000.00,,,,,0,00,,,M,,M,,\r\n");  // no position: the flag keeps it out
    EXPECT_EQ(RecordLines(path).size(), 2u);
    // Paused: nothing.
    modes.OnPauseRecord();
    SendGps(GgaAt(3400003.0, 500000.0));
    EXPECT_EQ(RecordLines(path).size(), 2u);

    // The track line carries one vertex per recorded fix.
    CPline* track = live.TrackLine();
    ASSERT_NE(track, nullptr);
    EXPECT_STREQ(track->m_strName, "L1");
    EXPECT_EQ(track->m_nKind, CPline::kTrack);
    // The fixes refused by the limit, by the missing position and by the pause have left no
    // vertex, which keeps the track in step with the lines of the file.
    ASSERT_EQ(track->GetVertexCount(), 2);
    EXPECT_NEAR(track->m_arrVertex[0].x, 3400000.0, 1e-3);  // the first recorded fix
    live.OnStopRecord();
    // Stopping lets go of the survey's pointer to the track, not of the track itself, which the
    // document goes on holding.
    EXPECT_EQ(live.TrackLine(), nullptr);
    EXPECT_EQ(doc.m_arrPline.GetSize(), 1);  // the track stays in the document
    EXPECT_FALSE(doc.m_fileRecHigh.IsOpen());
}

TEST_F(LiveSurveyTest, StartStopAndLaneSwitchMakeOneFileSetPerLine) {
    view.m_nWorkMode = SurveyModes::kMeasure;
    g_bDualFreq = 1;
    nextName = "a/b";  // made safe for a file name
    live.OnStartRecord();
    EXPECT_STREQ(g_strLineName, "a/b");
    EXPECT_STREQ(doc.m_strRecFileHigh, CString(dir.path().c_str()) + "/a_b-2026-12-17-11-00-00H.dep");
    EXPECT_STREQ(doc.m_strRecFileLow, CString(dir.path().c_str()) + "/a_b-2026-12-17-11-00-00L.dep");
    // Copied because the lane switch puts the next line's paths into the same document fields.
    const CString firstHigh = doc.m_strRecFileHigh, firstLow = doc.m_strRecFileLow;
    g_dDepth = 3.0;
    g_dDepthLow = 3.1;
    live.RecordFix();
    live.OnStartRecord();  // while recording: nothing
    EXPECT_STREQ(doc.m_strRecFileHigh, firstHigh);

    nextName = "L2";
    g_strTimeStamp = "2026-12-17-11-05-00";
    live.OnFastSwitchLane();
    // Numbering starts again at 1 with each new line, so the numbers in a file match its own rows.
    EXPECT_EQ(g_nFixNumber, 1);
    live.RecordFix();
    live.RecordFix();
    live.OnStopRecord();
    live.OnStopRecord();  // stopped already: only the state
    EXPECT_EQ(modes.m_nRecordState, SurveyModes::kStopped);

    const auto h1 = RecordLines(firstHigh), l1 = RecordLines(firstLow), h2 = RecordLines(doc.m_strRecFileHigh);
    ASSERT_EQ(h1.size(), 1u);
    ASSERT_EQ(l1.size(), 1u);
    EXPECT_EQ(h2.size(), 2u);
    // The two channels differ only in the depth.
    EXPECT_NE(h1[0].find("S3.000E"), std::string::npos);
    EXPECT_NE(l1[0].find("S3.100E"), std::string::npos);
    // One RecordFix call writes both files, so everything ahead of the depth must be identical,
    // including number and position.
    EXPECT_EQ(h1[0].substr(0, h1[0].find('S')), l1[0].substr(0, l1[0].find('S')));
    // Two track lines, one per line name.
    ASSERT_EQ(doc.m_arrPline.GetSize(), 2);
    EXPECT_STREQ(doc.m_arrPline[1]->m_strName, "L2");

    // Cancelling a lane switch leaves the recording stopped.
    live.OnStartRecord();
    nextName = "<cancel>";
    live.OnFastSwitchLane();
    EXPECT_EQ(modes.m_nRecordState, SurveyModes::kStopped);
    EXPECT_FALSE(doc.m_fileRecHigh.IsOpen());
}

TEST_F(LiveSurveyTest, AFileThatCannotBeOpenedIsReportedAndCountsNoFix) {
    doc.m_strRecordDir = (dir.path() + "/missing/folder").c_str();
    live.OnStartRecord();
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, "文件路径错误");
    live.RecordFix();
    live.RecordFix();
    // A fix counts once its line can be written. With no open file the number stays at 1, and
    // neither a mark nor a vertex is made, although the track line itself was created at the
    // start.
    EXPECT_EQ(g_nFixNumber, 1);
    EXPECT_TRUE(marks.empty());
    ASSERT_NE(live.TrackLine(), nullptr);
    EXPECT_EQ(live.TrackLine()->GetVertexCount(), 0);
}

TEST_F(LiveSurveyTest, DemoStepsMoveTheShipWrapTheDepthAndRecordByDistance) {
    view.m_nWorkMode = SurveyModes::kDemo;
    live.StartDemo(1000.0, 2000.0, 370.0);
    live.m_dDemoSpeed = 10.0;  // one metre a step
    g_dDepth = 0.8;
    live.DemoStep();
    // The step, not StartDemo, brings the heading into range: 370 - 360 = 10.
    EXPECT_DOUBLE_EQ(live.m_dDemoHeading, 10.0);
    EXPECT_NEAR(g_dPosX, 1000.0 + std::cos(10 * M_PI / 180), 1e-9);
    EXPECT_NEAR(g_dPosY, 2000.0 + std::sin(10 * M_PI / 180), 1e-9);
    EXPECT_DOUBLE_EQ(g_dSensorHeading, 10.0);
    std::vector<double> depths;
    for (int i = 0; i < 22; ++i) {
        live.DemoStep();
        depths.push_back(g_dDepth);
    }
    // Each step adds 0.2 m. The first step took 0.8 to 1.0, so the loop begins at 1.2 and reaches
    // 1.2 + 18 * 0.2 = 4.8. The next value would be 5.0 and starts over at 1.0, which keeps the
    // simulated depth below 5 m.
    EXPECT_NEAR(depths[0], 1.2, 1e-9);
    EXPECT_NEAR(depths[18], 4.8, 1e-9);
    EXPECT_NEAR(depths[19], 1.0, 1e-9);
    EXPECT_NEAR(depths[20], 1.2, 1e-9);
    EXPECT_NEAR(g_dDepthLow, g_dDepth + 0.1, 1e-12);
    live.m_dDemoHeading = -10;
    live.DemoStep();
    EXPECT_DOUBLE_EQ(live.m_dDemoHeading, 350.0);
    live.m_dDemoHeading = 360;
    live.DemoStep();
    // Exactly 360 is left alone; only a heading beyond it is brought back.
    EXPECT_DOUBLE_EQ(live.m_dDemoHeading, 360.0);

    // Keys steer the boat.
    EXPECT_TRUE(live.OnDemoKey('D', FALSE));
    EXPECT_TRUE(live.OnDemoKey('A', TRUE));
    // The second argument is the Shift key, which enlarges the change. D adds 5 and Shift+A takes
    // away 10: 360 + 5 - 10 = 355. The keys do not wrap the heading, so 365 stands in between
    // until a step is made.
    EXPECT_DOUBLE_EQ(live.m_dDemoHeading, 355.0);
    EXPECT_TRUE(live.OnDemoKey('W', TRUE));
    EXPECT_TRUE(live.OnDemoKey('S', FALSE));
    // Shift+W adds 3 and plain S takes away 1: 10 + 3 - 1 = 12.
    EXPECT_DOUBLE_EQ(live.m_dDemoSpeed, 12.0);
    EXPECT_FALSE(live.OnDemoKey('Q', FALSE));

    // Recording by distance at 1.2 m a step: the first step starts the memory, then a fix every
    // fifth step (6 m).
    g_nRecType = kRecByDistance;
    g_dRecDis = 5.0;
    live.m_dDemoSpeed = 12.0;
    live.OnStartRecord();
    for (int i = 0; i < 50; ++i) live.DemoStep();
    const auto lines = RecordLines(doc.m_strRecFileHigh);
    // Four steps make 4.8 m, short of the 5 m rule, and the fifth makes 6 m. With the memory set
    // at step 1 the fixes fall at steps 6, 11 and so on up to 46, which is nine; the next would
    // need step 51.
    EXPECT_EQ(lines.size(), 9u);
    EXPECT_EQ(marks.size(), lines.size());
    // The view is followed on each demo step, recorded or not: 1 + 22 + 1 + 1 + 50 = 75. The
    // steering keys add nothing.
    EXPECT_EQ(kept, 75);
}

TEST_F(LiveSurveyTest, OutputAndBackupTimersCountTheirTicks) {
    int sent = 0, saved = 0;
    live.m_fnSendOutputSentence = [&] { ++sent; };
    live.m_fnSaveDocument = [&] { ++saved; };
    // The first sentence at tick n+1, then every n ticks.
    g_nOutputInterval = 3;
    std::vector<int> at;
    for (int i = 1; i <= 10; ++i) {
        const int before = sent;
        live.OnTimer(kOutputTimerId);
        if (sent > before) at.push_back(i);
    }
    EXPECT_EQ(at, (std::vector<int>{4, 7, 10}));
    g_nOutputInterval = 0;  // taken as 1: every tick after the first
    at.clear();
    for (int i = 1; i <= 3; ++i) {
        const int before = sent;
        live.OnTimer(kOutputTimerId);
        if (sent > before) at.push_back(i);
    }
    // The tick count runs on from the ten ticks above, so the initial wait is already over and all
    // three ticks send.
    EXPECT_EQ(at.size(), 3u);

    live.m_bBackupAuto = 1;
    live.m_nBackupTime = 1;
    for (int i = 0; i < 61; ++i) live.OnTimer(kBackupTimerId);
    // The backup time is counted in units of 60 ticks, so 61 ticks with a time of 1 save once and
    // leave a count of 1, which the last check finds unchanged after 200 ticks with backup off.
    EXPECT_EQ(saved, 1);
    live.m_bBackupAuto = 0;
    for (int i = 0; i < 200; ++i) live.OnTimer(kBackupTimerId);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(live.BackupTicks(), 1);  // kept while backup is off
}

TEST_F(LiveSurveyTest, WithTwoReceiversTheTraceLineTakesTheTargetOfEveryRecordedFix) {
    const int trace = g_nTrace, work = g_nGpsWork;
    g_nTrace = 1;
    g_nGpsWork = 3;
    g_TracePoint.dX = 10.0;
    g_TracePoint.dY = 20.0;
    live.OnStartRecord();
    live.RecordFix();
    g_TracePoint.dX = 11.0;
    live.RecordFix();
    live.OnStopRecord();
    // Restored ahead of the first ASSERT, which would leave the test at once on failure and carry
    // the two-receiver settings into later tests.
    g_nTrace = trace;
    g_nGpsWork = work;
    ASSERT_EQ(doc.m_arrPline.GetSize(), 2);
    const CPline* line = doc.m_arrPline[1];
    EXPECT_STREQ(line->m_strName, "L1_trace");
    ASSERT_EQ(line->GetVertexCount(), 2);
    EXPECT_DOUBLE_EQ(line->m_arrVertex[1].x, 11.0);
    EXPECT_DOUBLE_EQ(line->m_arrVertex[1].y, 20.0);
    EXPECT_EQ(doc.m_arrPline[0]->GetVertexCount(), 2);
}

TEST_F(LiveSurveyTest, ADesignedLineLeftSelectedIsNotExtendedByTheRecording) {
    auto* designed = new CPline;
    designed->m_strName = "plan";
    designed->AddVertex(nullptr, &view, 0, 0, 0);
    doc.m_arrPline.Add(designed);
    // A selected line is where an edit on the chart would go, so this checks that recording adds
    // its vertices to a track of its own and leaves the selection alone.
    view.m_pCurGraph = designed;
    live.OnStartRecord();
    live.RecordFix();
    EXPECT_EQ(designed->GetVertexCount(), 1);
    CPline* track = live.TrackLine();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->m_nKind, CPline::kTrack);
    EXPECT_EQ(track->GetVertexCount(), 1);  // the recorded fix
    EXPECT_EQ(view.m_pCurGraph, designed);  // still the tools' own
}

TEST(LiveClock, StampsAgainWhatSomethingElseWroteOrEmptied) {
    StampLiveClock();
    EXPECT_EQ(g_strTime.GetLength(), 8);
    EXPECT_EQ(g_strTimeStamp.GetLength(), 19);
    // The left panel writes its own clock texts; within the same second the next record restamps.
    g_strTime = "99:99:99";
    g_strDate = "";
    // Remembering the last stamped second is not enough to skip the work: the texts themselves
    // have to be looked at, or 99:99:99 and the empty date would last until the second changes.
    StampLiveClock();
    EXPECT_EQ(g_strTime.GetLength(), 8);
    EXPECT_NE(g_strTime, CString("99:99:99"));
    EXPECT_EQ(g_strDate.GetLength(), 10);
    g_strTimeStamp = "";
    StampLiveClock();
    EXPECT_EQ(g_strTimeStamp.GetLength(), 19);
    // This test has no fixture to clean up after it, so it empties the shared clock texts itself.
    g_strTime = g_strDate = g_strTimeStamp = "";
}
