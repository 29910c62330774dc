// The settings dialogs, worked through the harness as a user would: the modeless parameter,
// range, gain and anti-interference dialogs act at once; the draft, sound-speed, depth-output and
// colour dialogs are modal.
#include "SounderAppFixture.h"

#include "Color.h"
#include "SET.h"
#include "SetDisturb.h"
#include "SetMeasure.h"
#include "SetPlus.h"
#include "StaticColor.h"

#include <fcntl.h>
#include <filesystem>
#include <tuple>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

using platform::test::DialogDriver;
using platform::test::MessageBoxes;
using platform::test::QueueDialogScript;

// A pseudo-terminal standing for the device on the depth-output port.
class OutputLine {
public:
    bool Open() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) return false;
        char name[128];
        if (::ptsname_r(m_master, name, sizeof name) != 0) return false;
        m_slavePath = name;
        return ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK) == 0;
    }
    ~OutputLine() { Unplug(); }
    // The device goes away, as one unplugged.
    void Unplug() {
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }
    std::string ReadAvailable() {
        std::string text;
        char buf[256];
        ssize_t n;
        while ((n = ::read(m_master, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
        return text;
    }
    const std::string& SlavePath() const { return m_slavePath; }

private:
    int m_master = -1;
    std::string m_slavePath;
};

class SounderDialogTest : public SounderAppTest {
protected:
    void SetUp() override {
        SounderAppTest::SetUp();
        StartProgram();
    }
};

TEST_F(SounderDialogTest, ParameterDialogAppliesEveryChangeAtOnceWithinItsLimits) {
    XSound& s = TheSound();
    Command(ID_SET_PARAM);
    ASSERT_NE(g_pSetDlg, nullptr);
    DialogDriver d(g_pSetDlg);
    EXPECT_EQ(d.Text(1040), "0.50");
    EXPECT_EQ(d.Text(1045), "1500");
    EXPECT_TRUE(d.IsChecked(1052));
    EXPECT_TRUE(d.IsChecked(1054));
    EXPECT_TRUE(d.IsChecked(1060));

    // Typed values within the limits apply at once.
    d.SetText(1040, "1.5");
    EXPECT_DOUBLE_EQ(s.m_dDraft, 1.5);
    d.SetText(1064, "30");
    EXPECT_EQ(s.m_nGain, 30);
    d.SetText(1045, "1480");
    EXPECT_DOUBLE_EQ(s.m_dSoundSpeed, 1480);
    d.SetText(1003, "12.5");
    EXPECT_DOUBLE_EQ(s.m_dFixDepth, 12.5);

    // Steps, each stopping at its limits.
    d.Click(1044);
    EXPECT_NEAR(s.m_dDraft, 1.4, 1e-9);
    d.Click(1049);
    EXPECT_DOUBLE_EQ(s.m_dSoundSpeed, 1470);
    d.SetText(1045, "1695");
    d.Click(1048);
    EXPECT_DOUBLE_EQ(s.m_dSoundSpeed, 1700);
    EXPECT_EQ(d.Text(1045), "1700");
    d.SetText(1045, "1305");
    d.Click(1049);
    EXPECT_DOUBLE_EQ(s.m_dSoundSpeed, 1300);
    d.SetText(1064, "39");
    d.Click(1050);
    d.Click(1050);
    EXPECT_EQ(s.m_nGain, 40);
    d.Click(1065);
    EXPECT_NEAR(s.m_dFixDepth, 12.4, 1e-9);
    d.SetText(1003, "0.0");
    d.Click(1065);
    EXPECT_DOUBLE_EQ(s.m_dFixDepth, 0);
    EXPECT_TRUE(MessageBoxes().empty());

    // Holding "+1" raises the gain every 150 ms.
    d.SetText(1064, "0");
    CWnd* plus = d.Item(1050);
    CRect r;
    plus->GetClientRect(&r);
    POINT at = platform::test::ClientPoint(plus, r.Width() / 2, r.Height() / 2);
    platform::test::MouseDown(at);
    ASSERT_TRUE(platform::test::PumpUntil([&] { return s.m_nGain >= 3; }, 3000));
    platform::test::MouseUp(at);
    const int held = s.m_nGain;
    platform::test::Pump(400);
    EXPECT_LE(s.m_nGain, held + 1);  // the release's click at most

    // A shift is refused while the automatic range is below range 4, taken at range 4.
    s.m_nRange = 3;
    d.Click(1055);
    EXPECT_EQ(s.m_nShiftReq, 0);
    EXPECT_TRUE(d.IsChecked(1054));
    s.m_nRange = 4;
    d.Click(1055);
    EXPECT_EQ(s.m_nShiftReq, 1);
    // Another range resets the shift.
    d.SetSliderPos(1063, 2);
    EXPECT_EQ(s.m_nRangeReq, 2);
    EXPECT_EQ(s.m_nShiftReq, 0);
    EXPECT_TRUE(d.IsChecked(1054));
    // Bottom modes in the order normal, tracking, fixed depth.
    d.Click(1061);
    EXPECT_EQ(s.m_nBottomMode, 2);
    d.Click(1062);
    EXPECT_EQ(s.m_nBottomMode, 1);
    d.Click(1053);
    EXPECT_EQ(s.m_bAutoRange, 0);
    d.Click(1058);
    EXPECT_EQ(s.m_bAutoGain, 0);

    // The engine's own changes show up.
    s.m_nGain = 7;
    Frame()->RefreshGain();
    platform::test::Pump();
    EXPECT_EQ(d.Text(1064), "07");

    // "默认" asks first; Cancel keeps everything, OK restores the defaults.
    platform::test::QueueMessageBoxAnswer(IDCANCEL);
    d.Click(IDC_SET_DEFAULT);
    EXPECT_EQ(s.m_nBottomMode, 1);
    platform::test::QueueMessageBoxAnswer(IDOK);
    d.Click(IDC_SET_DEFAULT);
    ASSERT_EQ(MessageBoxes().size(), 2u);
    EXPECT_EQ(MessageBoxes()[1].text, "确定要回复默认设置？");
    EXPECT_EQ(MessageBoxes()[1].caption, "Tips");
    EXPECT_DOUBLE_EQ(s.m_dDraft, 0.5);
    EXPECT_DOUBLE_EQ(s.m_dSoundSpeed, 1500);
    EXPECT_EQ(s.m_nGain, -15);
    EXPECT_EQ(s.m_nBottomMode, 0);
    EXPECT_EQ(s.m_bAutoRange, 1);
    EXPECT_EQ(d.Text(1040), "0.50");

    d.Ok();
    platform::test::Pump();
    EXPECT_EQ(g_pSetDlg, nullptr);
}

TEST_F(SounderDialogTest, ParameterDialogRefusesATypedValueItCannotUseAndKeepsTheOldOne) {
    XSound& s = TheSound();
    Command(ID_SET_PARAM);
    ASSERT_NE(g_pSetDlg, nullptr);
    DialogDriver d(g_pSetDlg);
    const struct {
        int id;
        const char* typed;
        const char* kept;
        const char* message;
    } cases[] = {
        // "120" passes through 1 and 12 while it is typed: the draft from before comes back.
        {1040, "120", "0.50", "吃水须为 0 到 100 米之间的数值，已保留原值"},
        {1040, "abc", "0.50", "吃水须为 0 到 100 米之间的数值，已保留原值"},
        {1045, "99999", "1500", "声速须为 1300 到 1700 米/秒之间的数值，已保留原值"},
        {1045, "900", "1500", "声速须为 1300 到 1700 米/秒之间的数值，已保留原值"},
        {1045, "", "1500", "声速须为 1300 到 1700 米/秒之间的数值，已保留原值"},
        {1040, "", "0.50", "吃水须为 0 到 100 米之间的数值，已保留原值"},
        {1064, "50", "-15", "增益须为 -40 到 40 之间的整数，已保留原值"},
        {1064, "-", "-15", "增益须为 -40 到 40 之间的整数，已保留原值"},
        {1064, "2.5", "-15", "增益须为 -40 到 40 之间的整数，已保留原值"},
        {1003, "600", "0.0", "定深须为 0 到 500 米之间的数值，已保留原值"},
        {1003, "1e3", "0.0", "定深须为 0 到 500 米之间的数值，已保留原值"},
        {1003, "", "0.0", "定深须为 0 到 500 米之间的数值，已保留原值"},
        {1064, "", "-15", "增益须为 -40 到 40 之间的整数，已保留原值"},
    };
    auto engine = [&] {
        return std::tuple<double, double, int, double>(s.m_dDraft, s.m_dSoundSpeed, s.m_nGain, s.m_dFixDepth);
    };
    const auto before = engine();
    for (const auto& c : cases) {
        platform::test::Reset();
        d.SetText(c.id, c.typed);
        // Leaving the field refuses what it holds.
        d.Focus(c.id == 1040 ? 1045 : 1040);
        platform::test::Pump();
        ASSERT_EQ(MessageBoxes().size(), 1u) << c.typed;
        EXPECT_EQ(MessageBoxes()[0].text, c.message);
        EXPECT_EQ(d.Text(c.id), c.kept) << c.typed;
        EXPECT_EQ(engine(), before) << c.typed;
    }

    // OK with a value that cannot be used says so and stays open; then it closes.
    platform::test::Reset();
    d.SetText(1045, "17000");
    d.Ok();
    platform::test::Pump();
    ASSERT_NE(g_pSetDlg, nullptr);
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, "声速须为 1300 到 1700 米/秒之间的数值，已保留原值");
    EXPECT_EQ(d.Text(1045), "1500");
    EXPECT_DOUBLE_EQ(s.m_dSoundSpeed, 1500);
    d.Ok();
    platform::test::Pump();
    EXPECT_EQ(g_pSetDlg, nullptr);
    EXPECT_EQ(MessageBoxes().size(), 1u);
}

TEST_F(SounderDialogTest, RangeAndGainDialogsCancelBackToWhatTheyOpenedWith) {
    XSound& s = TheSound();
    Command(ID_SET_MEASURE);
    ASSERT_NE(g_pMeasureDlg, nullptr);
    {
        DialogDriver d(g_pMeasureDlg);
        d.Click(1020);
        EXPECT_EQ(s.m_bAutoRange, 0);
        d.SetSliderPos(1016, 3);
        EXPECT_EQ(s.m_nRangeReq, 3);
        // Here a shift is always accepted.
        d.Click(1028);
        EXPECT_EQ(s.m_nShiftReq, 1);
        s.m_nRangeReq = 4;  // the engine changes it meanwhile
        d.Cancel();
    }
    platform::test::Pump();
    EXPECT_EQ(g_pMeasureDlg, nullptr);
    EXPECT_EQ(s.m_bAutoRange, 1);
    EXPECT_EQ(s.m_nRangeReq, 0);
    EXPECT_EQ(s.m_nShiftReq, 0);

    Command(ID_SET_PLUS);
    ASSERT_NE(g_pPlusDlg, nullptr);
    {
        DialogDriver d(g_pPlusDlg);
        EXPECT_EQ(d.Text(1023), "-15");
        d.Click(1022);
        EXPECT_EQ(s.m_bAutoGain, 0);
        // Each arrow step moves the gain by one, opposite to the control's inverted range.
        auto* spin = static_cast<CSpinButtonCtrl*>(g_pPlusDlg->GetDlgItem(1030));
        int before = s.m_nGain;
        d.SetSpinPos(1030, spin->GetPos32() + 1);
        EXPECT_EQ(std::abs(s.m_nGain - before), 1);
        EXPECT_EQ(d.Text(1023), CString(std::to_string(s.m_nGain).c_str()));
        d.Cancel();
    }
    platform::test::Pump();
    EXPECT_EQ(s.m_nGain, -15);
    EXPECT_EQ(s.m_bAutoGain, 1);

    // OK takes the typed gain; one it cannot use is refused and the dialog stays.
    Command(ID_SET_PLUS);
    {
        DialogDriver d(g_pPlusDlg);
        d.SetText(1023, "200");
        d.Ok();
        ASSERT_NE(g_pPlusDlg, nullptr);
        ASSERT_EQ(MessageBoxes().size(), 1u);
        EXPECT_EQ(MessageBoxes()[0].text, "增益须为 -40 到 40 之间的整数，已保留原值");
        EXPECT_EQ(d.Text(1023), "-15");
        EXPECT_EQ(s.m_nGain, -15);
        d.SetText(1023, "25");
        d.Ok();
    }
    platform::test::Pump();
    EXPECT_EQ(s.m_nGain, 25);
    EXPECT_EQ(g_pPlusDlg, nullptr);
}

TEST_F(SounderDialogTest, AntiInterferenceDialogStaysForTheNextCommand) {
    XSound& s = TheSound();
    Command(ID_SET_DISTURB);
    CSetDisturb* dlg = Frame()->DisturbDialog();
    ASSERT_NE(dlg, nullptr);
    DialogDriver d(dlg);
    EXPECT_TRUE(d.IsChecked(1011));
    d.Click(1014);
    d.SetText(1002, "12.5");
    d.Click(8);
    EXPECT_EQ(s.m_nBottomMode, 1);
    EXPECT_DOUBLE_EQ(s.m_dFixDepth, 12.5);
    // A fixed depth it cannot use leaves mode and depth as they were.
    d.SetText(1002, "abc");
    d.Ok();
    EXPECT_TRUE(dlg->IsWindowVisible());
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, "定深须为 0 到 500 米之间的数值，已保留原值");
    EXPECT_EQ(d.Text(1002), "12.5");
    d.Click(1011);
    d.SetText(1002, "600");
    d.Click(1014);
    d.Click(8);
    EXPECT_EQ(MessageBoxes().size(), 2u);
    EXPECT_EQ(s.m_nBottomMode, 1);
    EXPECT_DOUBLE_EQ(s.m_dFixDepth, 12.5);
    d.Click(1013);
    d.Cancel();  // the mode chosen is dropped
    EXPECT_EQ(s.m_nBottomMode, 1);
    EXPECT_FALSE(dlg->IsWindowVisible());
    Command(ID_SET_DISTURB);
    EXPECT_EQ(Frame()->DisturbDialog(), dlg);
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_TRUE(d.IsChecked(1014));
    EXPECT_EQ(d.Text(1002), "12.5");
    d.Click(1013);
    d.Ok();
    EXPECT_EQ(s.m_nBottomMode, 2);

    // Not while replaying.
    dlg->ShowWindow(SW_HIDE);
    s.m_nPlayState = XSound::playReplaying;
    Command(ID_SET_DISTURB);
    s.m_nPlayState = XSound::playLive;
    EXPECT_FALSE(dlg->IsWindowVisible());
}

TEST_F(SounderDialogTest, DraftAndSoundSpeedDialogsSetWhatIsTypedAndRefuseWhatCannotBeUsed) {
    XSound& s = TheSound();
    const char* const draftMessage = "吃水须为 0 到 100 米之间的数值，已保留原值";
    const char* const speedMessage = "声速须为 1300 到 1700 米/秒之间的数值，已保留原值";
    const struct {
        UINT command;
        const char* typed;
        const char* message;
        const char* kept;
    } refused[] = {
        {ID_SET_EATWATER, "abc", draftMessage, "0.50"},   {ID_SET_EATWATER, "120", draftMessage, "0.50"},
        {ID_SET_EATWATER, "-0.5", draftMessage, "0.50"},  {ID_SET_EATWATER, "1.5m", draftMessage, "0.50"},
        {ID_SET_EATWATER, "", draftMessage, "0.50"},      {ID_SET_SPEED, "99999", speedMessage, "1500.0"},
        {ID_SET_SPEED, "0", speedMessage, "1500.0"},      {ID_SET_SPEED, "1200", speedMessage, "1500.0"},
        {ID_SET_SPEED, "1,500", speedMessage, "1500.0"},
    };
    for (const auto& c : refused) {
        platform::test::Reset();
        QueueDialogScript([&](DialogDriver& d) {
            d.SetText(1002, c.typed);
            d.Ok();
            // Still open, the old value back in the field.
            ASSERT_EQ(MessageBoxes().size(), 1u) << c.typed;
            EXPECT_EQ(MessageBoxes()[0].text, c.message);
            EXPECT_EQ(d.Text(1002), c.kept) << c.typed;
            d.Cancel();
        });
        Command(c.command);
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
        EXPECT_DOUBLE_EQ(s.m_dDraft, 0.5) << c.typed;
        EXPECT_DOUBLE_EQ(s.m_dSoundSpeed, 1500) << c.typed;
    }

    platform::test::Reset();
    QueueDialogScript([](DialogDriver& d) {
        EXPECT_EQ(d.Text(1002), "0.50");
        d.SetText(1002, "1.25");
        d.Ok();
    });
    Command(ID_SET_EATWATER);
    EXPECT_DOUBLE_EQ(s.m_dDraft, 1.25);
    QueueDialogScript([](DialogDriver& d) {
        d.SetText(1002, " 1480 ");
        d.Ok();
    });
    Command(ID_SET_SPEED);
    EXPECT_DOUBLE_EQ(s.m_dSoundSpeed, 1480);
    EXPECT_TRUE(MessageBoxes().empty());
}

// Each limit that protects a recording holds at its edge: the limit itself and a value just
// inside are taken, a value just beyond is refused (a recording made at 1700.5 m/s could not be
// replayed), in the parameter dialog and in the draft and sound-speed dialogs.
TEST_F(SounderDialogTest, EveryLimitTakesItsEdgeAndRefusesJustBeyondIt) {
    XSound& s = TheSound();
    struct Case {
        int field;     // of the parameter dialog
        UINT command;  // the modal dialog of the same setting
        const char* typed;
        bool taken;
        double value;  // the engine's value once taken
    };
    // The parameter dialog's sound speed takes whole metres per second (digits only).
    const Case parameter[] = {
        {1045, 0, "1701", false, 0},    {1045, 0, "1700", true, 1700},  {1045, 0, "1699", true, 1699},
        {1045, 0, "1299", false, 0},    {1045, 0, "1300", true, 1300},  {1045, 0, "1301", true, 1301},
        {1040, 0, "100.01", false, 0},  {1040, 0, "100", true, 100},    {1040, 0, "99.99", true, 99.99},
        {1040, 0, "-0.01", false, 0},   {1040, 0, "0", true, 0},        {1040, 0, "0.01", true, 0.01},
        {1064, 0, "41", false, 0},      {1064, 0, "40", true, 40},      {1064, 0, "-41", false, 0},
        {1064, 0, "-40", true, -40},    {1003, 0, "500.01", false, 0},  {1003, 0, "500", true, 500},
        {1003, 0, "499.99", true, 499.99}, {1003, 0, "0", true, 0},
    };
    const Case modal[] = {
        {1045, ID_SET_SPEED, "1700.5", false, 0},     {1045, ID_SET_SPEED, "1700.01", false, 0},
        {1045, ID_SET_SPEED, "1700", true, 1700},     {1045, ID_SET_SPEED, "1699.99", true, 1699.99},
        {1045, ID_SET_SPEED, "1299.99", false, 0},    {1045, ID_SET_SPEED, "1300", true, 1300},
        {1045, ID_SET_SPEED, "1300.01", true, 1300.01}, {1040, ID_SET_EATWATER, "100.01", false, 0},
        {1040, ID_SET_EATWATER, "100", true, 100},    {1040, ID_SET_EATWATER, "99.99", true, 99.99},
        {1040, ID_SET_EATWATER, "-0.01", false, 0},   {1040, ID_SET_EATWATER, "0", true, 0},
    };
    const auto engine = [&](int field) -> double {
        if (field == 1045) return s.m_dSoundSpeed;
        if (field == 1040) return s.m_dDraft;
        if (field == 1064) return s.m_nGain;
        return s.m_dFixDepth;
    };
    Command(ID_SET_PARAM);
    ASSERT_NE(g_pSetDlg, nullptr);
    DialogDriver d(g_pSetDlg);
    for (const Case& c : parameter) {
        SCOPED_TRACE(c.typed);
        platform::test::Reset();
        const double before = engine(c.field);
        d.SetText(c.field, c.typed);
        d.Focus(c.field == 1040 ? 1045 : 1040);
        platform::test::Pump();
        EXPECT_EQ(MessageBoxes().size(), c.taken ? 0u : 1u);
        EXPECT_NEAR(engine(c.field), c.taken ? c.value : before, 1e-9);
    }
    d.Ok();
    platform::test::Pump();
    for (const Case& c : modal) {
        SCOPED_TRACE(c.typed);
        platform::test::Reset();
        const double before = engine(c.field);
        QueueDialogScript([&](DialogDriver& modal) {
            modal.SetText(1002, c.typed);
            modal.Ok();
            if (!c.taken) modal.Cancel();
        });
        Command(c.command);
        EXPECT_EQ(MessageBoxes().size(), c.taken ? 0u : 1u);
        EXPECT_NEAR(engine(c.field), c.taken ? c.value : before, 1e-9);
    }
}

TEST_F(SounderDialogTest, DepthOutputDialogOpensTheChosenPortAtTheChosenBaud) {
    OutputLine line;
    ASSERT_TRUE(line.Open());
    // COM3 is a link to the device, so that the same port reaches it when it is plugged in again.
    const std::string path = m_dir.file("ttyDepthOut");
    std::filesystem::create_symlink(line.SlavePath(), path);
    WritePrivateProfileString("Serial Devices", "COM3", path.c_str(), m_dir.file("Platform.ini").c_str());
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboItems(1011).size(), 8u);
        EXPECT_EQ(d.Text(1000), "打开端口");
        d.SelectComboIndex(1010, 2);
        d.SelectComboIndex(1011, 6);
        d.SelectComboIndex(1012, 2);
        d.Click(1000);
        ASSERT_NE(g_pOutPort, nullptr);
        EXPECT_EQ(g_pOutPort->PortNumber(), 3u);
        EXPECT_EQ(d.Text(1000), "关闭端口");
        EXPECT_FALSE(d.IsEnabled(1010));
        EXPECT_FALSE(d.IsEnabled(1011));
        EXPECT_TRUE(d.IsEnabled(1012));
        int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        termios t {};
        ASSERT_EQ(tcgetattr(fd, &t), 0);
        EXPECT_EQ(cfgetospeed(&t), B57600);
        ::close(fd);
        d.Click(IDCANCEL);
    });
    Command(ID_SET_COM);
    EXPECT_EQ(g_nComNumIdx, 2);
    EXPECT_EQ(g_nComBaudIdx, 6);
    EXPECT_EQ(g_nDepType, 2);
    ASSERT_NE(g_pOutPort, nullptr);
    ASSERT_TRUE(platform::test::PumpUntil([&] { return PaneText(ID_INDICATOR_DEPOUT) == "水深输出：打开"; }));

    // The telegram goes out on it in the chosen layout.
    TheSound().m_dAvgDepth = 12.349;
    Frame()->SendDepthTelegram();
    std::string got;
    for (int i = 0; i < 100 && got.size() < 12; ++i) {
        platform::test::Pump(10);
        got += line.ReadAvailable();
    }
    EXPECT_EQ(got, " et  01234\r\n");

    // Opened again, the dialog closes the port.
    QueueDialogScript([](DialogDriver& d) {
        EXPECT_EQ(d.Text(1000), "关闭端口");
        d.Click(1000);
        EXPECT_EQ(g_pOutPort, nullptr);
        EXPECT_TRUE(d.IsEnabled(1010));
        d.Click(IDCANCEL);
    });
    Command(ID_SET_COM);

    // Open once more, and the device unplugged: one box says the port was lost and that it is opened
    // again, and it is, at the same baud, once the device is back behind the same path.
    QueueDialogScript([](DialogDriver& d) {
        d.Click(1000);
        EXPECT_NE(g_pOutPort, nullptr);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(platform::test::ChooseMenuItem(Frame(), ID_SET_COM));
    ASSERT_TRUE(platform::test::PumpUntil([&] { return PaneText(ID_INDICATOR_DEPOUT) == "水深输出：打开"; }));
    const size_t boxes = MessageBoxes().size();
    line.Unplug();
    ASSERT_TRUE(platform::test::PumpUntil([&] { return MessageBoxes().size() > boxes; }, kThreadWaitMs));
    std::filesystem::remove(path);
    platform::test::Pump(1500);  // tried again meanwhile, without a word
    ASSERT_EQ(MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(MessageBoxes().back().text,
              "水深输出端口 COM3 已断开：设备被拔出或已关闭。设备恢复后程序会自动重新打开该端口，无需操作。");
    EXPECT_EQ(g_pOutPort, nullptr);
    EXPECT_TRUE(platform::test::PumpUntil([&] { return PaneText(ID_INDICATOR_DEPOUT) == "水深输出：关闭"; }));

    OutputLine again;
    ASSERT_TRUE(again.Open());
    std::filesystem::create_symlink(again.SlavePath(), path);
    ASSERT_TRUE(platform::test::PumpUntil([] { return g_pOutPort != nullptr; }, 2000)) << "the port was not opened again";
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios t {};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B57600);
    ::close(fd);
    Frame()->SendDepthTelegram();
    got.clear();
    for (int i = 0; i < 100 && got.size() < 12; ++i) {
        platform::test::Pump(10);
        got += again.ReadAvailable();
    }
    EXPECT_EQ(got, " et  01234\r\n");
    EXPECT_EQ(MessageBoxes().size(), boxes + 1);
}

TEST_F(SounderDialogTest, ColourDialogSetsEachColourAndRestoresTheDefaults) {
    XSound& s = TheSound();
    QueueDialogScript([&](DialogDriver& d) {
        auto* swatch = dynamic_cast<CStaticColor*>(d.Item(1032));
        ASSERT_NE(swatch, nullptr);
        EXPECT_EQ(swatch->GetColour(), 0xBD6800u);
        platform::test::QueueColorAnswer(RGB(10, 20, 30));
        d.Click(1031);
        EXPECT_EQ(s.m_crBack, RGB(10, 20, 30));
        EXPECT_EQ(swatch->GetColour(), RGB(10, 20, 30));
        platform::test::QueueColorAnswer(RGB(1, 2, 3));
        d.Click(1045);
        EXPECT_EQ(s.m_crSeeEdit, RGB(1, 2, 3));
        platform::test::QueueColorCancel();
        d.Click(1033);
        EXPECT_EQ(s.m_crWaveL1, 0x0000FFu);
        // Each colour dialog opened on the colour it was to change.
        const auto& opened = platform::test::CommonDialogs();
        ASSERT_EQ(opened.size(), 3u);
        const COLORREF before[3] = {0xBD6800u, 0x2828C8u, 0x0000FFu};
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(opened[i].flags & CC_RGBINIT) << i;
            EXPECT_EQ(opened[i].initialColor, before[i]) << i;
        }
        platform::test::QueueMessageBoxAnswer(IDOK);
        d.Click(1035);
        EXPECT_EQ(s.m_crBack, 0xBD6800u);
        EXPECT_EQ(s.m_crSeeEdit, 0x2828C8u);
        EXPECT_EQ(swatch->GetColour(), 0xBD6800u);
        d.Click(IDCANCEL);
    });
    Command(ID_SET_COLOR);
    // The echogram was cleared in the colour chosen meanwhile, then in the default one.
    EXPECT_EQ(View()->StripPixel(1, 10, 10), 0xBD6800u);
}

}  // namespace
