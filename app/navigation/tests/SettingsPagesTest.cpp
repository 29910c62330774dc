// The port, data-format, receiver, double-GPS, network and record-limit pages in real sheets,
// the port monitor, the double-GPS view settings and the line naming dialog: what each shows,
// what the user's moves change, what OK writes to the real settings files and what is refused.
#include "BrelmontAppBase.h"
#include "ComSettingPage.h"
#include "FormatGpsPage.h"
#include "FormatOutputPage.h"
#include "FormatPosePage.h"
#include "FormatSoundPage.h"
#include "MonitorDlg.h"
#include "MoreGpsSettingDlg.h"
#include "PlatformUi.h"
#include "RealTimeState.h"
#include "SetLimitPage.h"
#include "SetMoreGpsPage.h"
#include "SetNetWorkPage.h"
#include "SoundFormatList.h"
#include "SuryNameDlg.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "ScreenNoteIds.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using platform::test::DialogDriver;
using platform::test::QueueDialogScript;

// Points the application object at settings files in a folder of the test's own, so a page's OK
// writes real files without reaching any others. The usual test fills a page, queues a script,
// runs DoModal, which blocks until the script closes the dialog, and then reads the files back
// with Ini.
class SettingsPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        // theApp lives as long as the process, so its two paths are kept here and put back in
        // TearDown.
        savedIni = theApp.m_strIniFile;
        savedDev = theApp.m_strSoundFmtFile;
        // This only names the file. It does not exist until a test calls WriteIni, and a test that
        // leaves that call out runs without a settings file.
        theApp.m_strIniFile = dir.file("Quorvane.ini").c_str();
        theApp.m_strSoundFmtFile = dir.file("Orlith.dev").c_str();
    }
    void TearDown() override {
        platform::test::Pump();
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
        theApp.m_strIniFile = savedIni;
        theApp.m_strSoundFmtFile = savedDev;
        // The monitor test sets this global; clearing it keeps its record out of the monitors of
        // later tests.
        g_strLastPoseLine = "";
    }
    void WriteIni(const char* text) { testing_support::WriteBytes(dir.file("Quorvane.ini"), text); }
    CString Ini(const char* section, const char* key) {
        char buffer[MAX_PATH] = {};
        GetPrivateProfileString(section, key, "<none>", buffer, sizeof buffer, theApp.m_strIniFile);
        return buffer;
    }
    static void Ports(CStringArray& ports, std::initializer_list<const char*> names) {
        for (const char* name : names) ports.Add(name);
    }
    static CString Caption(CWnd* wnd) {
        CString text;
        wnd->GetWindowText(text);
        return text;
    }

    testing_support::TempDir dir;
    CString savedIni, savedDev;
};

// ------------------------------------------------------------------ port page

TEST_F(SettingsPagesTest, PortPageShowsStoredPortAndBaudAndTakesTheChosenOnesBack) {
    CComSettingPage page;
    Ports(page.m_arrComPorts, {"COM1", "COM3", "COM5"});
    page.m_nPort = 3;
    page.m_nBaud = 4800;
    page.m_bEnable = 1;
    CPropertySheet sheet(IDS_SET_COMM_PORT);
    sheet.AddPage(&page);
    // The script must be queued before DoModal, which does not return until the dialog is closed.
    // It captures by reference, so the page and the other locals have to outlive that call.
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboItems(IDC_COM_PORT), (std::vector<CString>{"COM1", "COM3", "COM5"}));
        // The index is the position in the list, not the port number: port 3 is "COM3", the second
        // item, hence 1. In the same way 4800 is the third rate, hence 2.
        EXPECT_EQ(d.ComboIndex(IDC_COM_PORT), 1);
        EXPECT_EQ(d.ComboItems(IDC_COM_BAUD), (std::vector<CString>{"1200", "2400", "4800", "9600", "19200", "38400",
                                                                    "57600", "115200"}));
        EXPECT_EQ(d.ComboIndex(IDC_COM_BAUD), 2);
        EXPECT_TRUE(d.IsChecked(IDC_COM_DATA8));
        EXPECT_TRUE(d.IsChecked(IDC_COM_PARITY_NONE));
        EXPECT_TRUE(d.IsChecked(IDC_COM_STOP1));
        EXPECT_TRUE(d.IsChecked(IDC_COM_ENABLE));
        d.SelectComboString(IDC_COM_PORT, "COM5");
        // The page takes the new port as soon as the selection changes, before OK is pressed.
        EXPECT_EQ(page.m_nPort, 5);
        d.SelectComboString(IDC_COM_BAUD, "115200");
        d.Ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(page.m_nPort, 5);
    EXPECT_EQ(page.m_nBaud, 115200);
}

TEST_F(SettingsPagesTest, PortPageOfAnUnusedDeviceGivesPortMinusOneAndAnUnofferedBaudBecomes9600) {
    CComSettingPage page;
    Ports(page.m_arrComPorts, {"COM1", "COM2"});
    page.m_nPort = 2;
    // One off the offered 4800, so no item matches: the combo shows no selection, and OK replaces
    // the value with 9600 rather than keeping 4801.
    page.m_nBaud = 4801;
    page.m_bEnable = 1;
    CPropertySheet sheet(IDS_SET_COMM_PORT);
    sheet.AddPage(&page);
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboIndex(IDC_COM_BAUD), -1);
        // The box starts checked because m_bEnable is 1, so one click turns the device off. The
        // flag follows at once; the port number is looked at after OK, where 2 has become -1.
        d.Click(IDC_COM_ENABLE);
        EXPECT_EQ(page.m_bEnable, 0);
        d.Ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(page.m_nPort, -1);
    EXPECT_EQ(page.m_nBaud, 9600);
}

TEST_F(SettingsPagesTest, CommunicationTestMonitorsTheDeviceOfTheActivePageOnTheChosenPort) {
    CComSettingPage gps, sounder;
    for (CComSettingPage* p : {&gps, &sounder}) Ports(p->m_arrComPorts, {"COM1", "COM5"});
    // COM5 sits at position 1 of the list, so a monitor built from the position instead of the
    // item's text would show another port in its caption.
    sounder.m_nPort = 5;
    CPropertySheet sheet(IDS_SET_COMM_PORT);
    sheet.AddPage(&gps);
    sheet.AddPage(&sounder);
    CString monitorCaption;
    QueueDialogScript([&](DialogDriver& d) {
        // A property page gets its window when it is first activated, so the tab has to be
        // selected before the second page's controls can be driven.
        d.SelectTab(AFX_IDC_TAB_CONTROL, 1);
        // The inner script is queued before the click on the test button, because that click opens
        // the monitor as a nested modal dialog and returns only after the monitor has closed.
        QueueDialogScript([&](DialogDriver& m) {
            monitorCaption = Caption(m.Dialog());
            m.Cancel();
        });
        // A driver made for the page itself, so that the click goes to the sounder's button; both
        // pages use the same control ids.
        DialogDriver page(&sounder);
        page.Click(IDC_COM_TEST);
        d.Cancel();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(monitorCaption, "测深仪端口监视 :: COM5");  // the port named by the item, not its position
}

TEST_F(SettingsPagesTest, CommunicationTestWithoutAPortSaysSoAndOpensNoMonitor) {
    CComSettingPage page;  // no port found
    CPropertySheet sheet(IDS_SET_COMM_PORT);
    sheet.AddPage(&page);
    QueueDialogScript([&](DialogDriver& d) {
        DialogDriver(&page).Click(IDC_COM_TEST);
        d.Cancel();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, "请先选择一个串口！");
    // Modal dialogs are counted from the Reset in SetUp, so a monitor opened by the click would
    // make this 2.
    EXPECT_EQ(platform::test::ModalDialogs().size(), 1u);  // the sheet only
}

// ------------------------------------------------------------------ port monitor

TEST_F(SettingsPagesTest, MonitorRepeatsTheLastRecordEveryTickAndNeverHoldsMoreThan17Lines) {
    // Kind 2 is the attitude sensor, and this global holds its last record. It never changes
    // during the test, so each line in the list must be this same text.
    g_strLastPoseLine = "$C123.4";
    CMonitorDlg dlg;
    dlg.m_nKind = 2;
    dlg.m_nPort = 4;
    dlg.m_arrDevicePorts[2] = 4;  // the program reads the attitude sensor on COM4
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(Caption(d.Dialog()), "姿态仪端口监视 :: COM4");
        EXPECT_EQ(d.Dialog()->SendMessage(WM_USER + 7, 5, 4), 0);
        d.Click(IDC_MONITOR_START);
        auto* list = static_cast<CListBox*>(d.Item(IDC_MONITOR_LIST));
        // Seventeen is the most the list holds. The wait ends at the full list, and the next one
        // ends at the first change after it, which catches the moment the list starts over.
        ASSERT_TRUE(platform::test::PumpUntil([&] { return list->GetCount() == 17; }, 5000));
        for (const CString& line : d.ListItems(IDC_MONITOR_LIST)) EXPECT_EQ(line, "$C123.4");
        ASSERT_TRUE(platform::test::PumpUntil([&] { return list->GetCount() != 17; }, 2000));
        EXPECT_EQ(list->GetCount(), 1);  // the 18th tick empties the list and adds one
        d.Click(IDC_MONITOR_STOP);
        // The count is taken after Stop and compared again after 300 ms of pumping; a timer still
        // running would have added lines by then.
        const int stopped = list->GetCount();
        platform::test::Pump(300);
        EXPECT_EQ(list->GetCount(), stopped);
        d.SelectListIndex(IDC_MONITOR_LIST, 0);
        d.Click(IDC_MONITOR_COPY);
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(platform::test::MessageBoxes()[0].text, "所选内容已复制到剪贴板");
        EXPECT_TRUE(platform::test::MessageBoxes()[0].type & MB_ICONINFORMATION);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Under the list the monitor says which port's data it shows, and plainly when it has none.
TEST_F(SettingsPagesTest, MonitorSaysWhichPortItShowsOrThatTheChosenOneIsNotOpen) {
    // Platform.ini is looked up in the program folder. It maps COM7 to a path that does not exist,
    // so opening that port fails on whatever machine runs the test.
    platform::SetProgramDir(dir.dir().c_str());
    testing_support::WriteBytes(dir.file("Platform.ini"), "[Serial Devices]\r\nCOM7=" + dir.file("no-such-device") + "\r\n");
    const CString receiverRecords = "显示 COM5 上定位仪的记录（程序正在使用该串口）。";
    const struct {
        int kind, port;
        CString note;
    } cases[] = {
        {0, 5, receiverRecords},
        {1, 5, receiverRecords},  // the sounder page on the receiver's port: the receiver's records
        {0, 7, "COM7 未打开：该串口无法打开（不存在或被其他程序占用），没有数据可显示。"},
        {0, -1, "没有选择串口，没有数据可显示。"},
    };
    for (const auto& c : cases) {
        CMonitorDlg dlg;
        dlg.m_nKind = c.kind;
        dlg.m_nPort = c.port;
        // Only the receiver has a port here. The first two cases pick that port under different
        // kinds and get the same note, so the port decides whose records are shown, not the kind
        // of the page.
        dlg.m_arrDevicePorts[0] = 5;  // the program reads the receiver on COM5
        QueueDialogScript([&](DialogDriver& d) {
            EXPECT_EQ(d.Text(IDC_MONITOR_NOTE), c.note) << c.port;
            d.Click(IDC_MONITOR_START);
            // The note is read before Start and again after it; the pump between gives the monitor
            // time to tick and notice that no record has come.
            platform::test::Pump(250);
            // Nothing has come from the receiver yet, and the monitor says so.
            if (c.port == 5) {
                EXPECT_EQ(d.Text(IDC_MONITOR_NOTE), "COM5 还没有收到数据。");
            }
            d.Cancel();
        });
        dlg.DoModal();
    }
    // TearDown does not reset the program folder, so the test does it here, before its temporary
    // folder is removed.
    platform::SetProgramDir(nullptr);
}

TEST_F(SettingsPagesTest, MonitorCaptionsByKind) {
    const struct {
        int kind;
        // Kind 9 is none of the known devices and falls back to the receiver's caption.
        const char* caption;
    } cases[] = {{0, "GPS端口监视 :: COM1"}, {1, "测深仪端口监视 :: COM1"}, {9, "GPS端口监视 :: COM1"}};
    for (const auto& c : cases) {
        CMonitorDlg dlg;
        dlg.m_nKind = c.kind;
        CString caption;
        QueueDialogScript([&](DialogDriver& d) {
            caption = Caption(d.Dialog());
            d.Cancel();
        });
        dlg.DoModal();
        EXPECT_EQ(caption, c.caption) << c.kind;
    }
}

// ------------------------------------------------------------------ data format pages

TEST_F(SettingsPagesTest, ReceiverTypePageListsTheTypesAndV110SetsTheHeadingFlagEvenWhenCancelled) {
    WriteIni("[DatFmt Setting]\r\n");
    BOOL heading = FALSE;
    CFormatGpsPage page;
    page.m_pGgaWithHeading = &heading;
    page.m_nGpsType = 3;
    CPropertySheet sheet(IDS_DATA_FORMAT);
    sheet.AddPage(&page);
    // An ASSERT that fails inside a script leaves the lambda only, not the test, and skips the
    // rest of the script, including the Ok or Cancel that would close the dialog.
    QueueDialogScript([&](DialogDriver& d) {
        const auto items = d.ComboItems(IDC_FMTGPS_TYPE);
        ASSERT_EQ(items.size(), 11u);
        EXPECT_EQ(items[0], "NMEA-0183 $GPGGA");
        EXPECT_EQ(items[1], "Trimble双频GPS");
        EXPECT_EQ(items[8], "Trimble 5700");
        EXPECT_EQ(items[10], "V110");
        // For ordinary types the list position is the type plus one: type 3 is shown at 4, and in
        // the next test position 9 is stored as 8. V110, at position 10, stands outside this rule.
        EXPECT_EQ(d.ComboIndex(IDC_FMTGPS_TYPE), 4);
        EXPECT_EQ(d.Text(IDC_FMTGPS_NOTE), "适用于当前GPS接收机输出格式，请使用Tarvel RTK控件获取数据。");
        // Choosing V110 sets the caller's flag through the pointer right away and makes the type
        // -1. Since the flag is not held back until OK, Cancel does not undo it.
        d.SelectComboIndex(IDC_FMTGPS_TYPE, 10);
        EXPECT_TRUE(heading);
        EXPECT_EQ(page.m_nGpsType, -1);
        EXPECT_EQ(d.Text(IDC_FMTGPS_NOTE), "适用于可输出NMEA-0183格式数据的定位仪器 ");
        d.Cancel();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(heading);
    EXPECT_EQ(Ini("DatFmt Setting", "GPSType"), "<none>");
}

TEST_F(SettingsPagesTest, ReceiverTypePageShowsV110FromTheFlagAndWritesTheChosenType) {
    WriteIni("[DatFmt Setting]\r\n");
    // With the flag set the page shows V110, though no type is given to it.
    BOOL heading = TRUE;
    CFormatGpsPage page;
    page.m_pGgaWithHeading = &heading;
    CPropertySheet sheet(IDS_DATA_FORMAT);
    sheet.AddPage(&page);
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboIndex(IDC_FMTGPS_TYPE), 10);
        // Leaving V110 clears the flag at once, just as choosing it sets it. The later choice of
        // position 9 is the one OK stores.
        d.SelectComboIndex(IDC_FMTGPS_TYPE, 0);
        EXPECT_FALSE(heading);
        EXPECT_EQ(d.Text(IDC_FMTGPS_NOTE),
                  "适用于可输出NMEA-0183格式数据的GPS接收机，请采用GPS接收机的GPGGA格式输出(1次/秒)");
        d.SelectComboIndex(IDC_FMTGPS_TYPE, 9);
        d.Ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(page.m_nGpsType, 8);
    EXPECT_EQ(Ini("DatFmt Setting", "GPSType"), "8");
}

TEST_F(SettingsPagesTest, AttitudeAndOutputPagesCarryTheFormatsThroughTheirTexts) {
    PoseParam in;
    in.strHeader = "$PASHR";
    in.nTail = 10;
    in.nMult = 100;
    in.heading = {"", 8, 6, 1.25};
    CFormatPosePage pose;
    // The record is turned into edit texts here and read back from them by ToPoseParam after the
    // sheet closes, so number formatting and parsing are both tested.
    pose.FromPoseParam(in);
    CFormatOutputPage output;
    output.m_strBoatId = "007";
    output.m_nInterval = 3;
    output.m_nFormat = 0;
    CPropertySheet sheet(IDS_DATA_FORMAT);
    sheet.AddPage(&pose);
    sheet.AddPage(&output);
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_POSE_HEADER), "$PASHR");
        // Each angle has four edits, in the order heading, roll, pitch, and an edit's offset is 4
        // * angle + field. Offset 3 is the heading's deviation, 4 the roll's letter, 8 = 4 * 2 the
        // pitch's letter and 11 = 4 * 2 + 3 the pitch's deviation.
        EXPECT_EQ(d.Text(IDC_POSE_FIELD_FIRST + 3), "1.2500");
        EXPECT_EQ(d.Text(IDC_POSE_FIELD_FIRST + 4), "");  // roll letter of the default record
        d.SetText(IDC_POSE_FIELD_FIRST + 8, "Q");
        d.SetText(IDC_POSE_FIELD_FIRST + 11, "-0.5");
        d.SelectTab(AFX_IDC_TAB_CONTROL, 1);
        DialogDriver out(&output);
        EXPECT_EQ(out.Text(IDC_OUTPUT_ID), "007");
        EXPECT_EQ(out.ComboItems(IDC_OUTPUT_FORMAT), (std::vector<CString>{"X,Y,H,D", "B,L,H,D"}));
        out.SelectComboIndex(IDC_OUTPUT_FORMAT, 1);
        out.SetText(IDC_OUTPUT_INTERVAL, "5");
        d.Ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    // A fresh record, so whatever it holds besides its defaults came from the page. The header,
    // tail, multiplier and heading were not edited and must survive the round trip.
    PoseParam back;
    pose.ToPoseParam(back);
    EXPECT_EQ(back.strHeader, "$PASHR");
    EXPECT_EQ(back.nTail, 10);
    EXPECT_EQ(back.nMult, 100);
    EXPECT_EQ(back.heading.nStart, 8);
    EXPECT_DOUBLE_EQ(back.heading.dDeviation, 1.25);
    EXPECT_EQ(back.pitch.strLetter, "Q");
    EXPECT_DOUBLE_EQ(back.pitch.dDeviation, -0.5);
    EXPECT_EQ(output.m_nFormat, 1);
    EXPECT_EQ(output.m_nInterval, 5);
}

// Fifteen formats with indices 1 to 15.
void WriteFifteenFormats(const std::string& path) {
    std::string text;
    // Only the name differs from line to line; the other nine fields are the same, so a test can
    // tell the formats apart by name alone.
    for (int i = 1; i <= 15; ++i) text += "F" + std::to_string(i) + ",$,13,2,5,1.00,1,0,0,0.00\r\n";
    testing_support::WriteBytes(path, text);
}

TEST_F(SettingsPagesTest, SounderPageKeepsTheDeliveredFormatsAndAddsAndDeletesTheUsersOnes) {
    WriteIni("[DatFmt Setting]\r\nDevEnable=0\r\n");
    WriteFifteenFormats(dir.file("Orlith.dev"));
    CFormatSoundPage page;
    SoundParam active;
    // The device is off here and in the settings file, yet the page shows the box checked and
    // disabled, and OK stores DevEnable as 1.
    active.nEnable = 0;
    active.strName = "F2";
    // Error kind "1" is the first entry of the combo and hides the extra error field. The second
    // entry, chosen further down, shows that field and is stored as "E".
    active.strError = "1";
    page.FromSoundParam(active);
    CPropertySheet sheet(IDS_DATA_FORMAT);
    sheet.AddPage(&page);
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ListItems(IDC_SND_LIST).size(), 15u);
        EXPECT_TRUE(d.IsChecked(IDC_SND_USE));
        EXPECT_FALSE(d.IsEnabled(IDC_SND_USE));
        EXPECT_EQ(d.ComboIndex(IDC_SND_ERRKIND), 0);
        EXPECT_FALSE(d.IsVisible(IDC_SND_ERRAND));
        // Positions count from 0, so 13 is F14 and 14 is F15. The limit lies between them: F14
        // cannot be deleted, while F15 counts as the user's own.
        d.SelectListIndex(IDC_SND_LIST, 13);
        EXPECT_FALSE(d.IsEnabled(IDC_SND_DELETE));
        d.SelectListIndex(IDC_SND_LIST, 14);
        EXPECT_TRUE(d.IsEnabled(IDC_SND_DELETE));
        EXPECT_EQ(d.Text(IDC_SND_NAME), "F15");

        // The answer is queued first because the question is asked, and answered, inside the
        // click.
        platform::test::QueueMessageBoxAnswer(IDYES);
        d.Click(IDC_SND_DELETE);
        EXPECT_EQ(platform::test::MessageBoxes().back().text, "是否删除F15");
        EXPECT_EQ(d.ListItems(IDC_SND_LIST).size(), 14u);

        d.SetText(IDC_SND_NAME, "Mine");
        d.SetText(IDC_SND_TAIL, "10");
        d.SetText(IDC_SND_MULT, "0.001");
        d.SelectComboIndex(IDC_SND_ERRKIND, 1);
        EXPECT_TRUE(d.IsVisible(IDC_SND_ERRAND));
        d.SetText(IDC_SND_ERRAND, "3");
        // Add takes the fields as they stand. The second add changes only the name, so Mine2
        // carries the same tail, multiplier and error settings as Mine. The list goes from 14 to
        // 16 formats.
        d.Click(IDC_SND_ADD);
        d.SetText(IDC_SND_NAME, "Mine2");
        d.Click(IDC_SND_ADD);
        EXPECT_EQ(d.ListItems(IDC_SND_LIST).back(), "Mine2");
        d.Ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    ASSERT_EQ(page.m_listFormats.GetCount(), 16);
    EXPECT_EQ(page.m_listFormats.GetTail().nIndex, 16);  // two adds after 1..14: 15 and 16
    // The list is read again from disk with the program's own reader, so the checks below cover
    // the written file and not just the page's memory.
    CList<SoundParam> written;
    ASSERT_TRUE(ReadSoundFormatList(dir.file("Orlith.dev").c_str(), written));
    ASSERT_EQ(written.GetCount(), 16);
    EXPECT_EQ(written.GetTail().strName, "Mine2");
    EXPECT_EQ(written.GetTail().nTail, 10);
    EXPECT_EQ(written.GetTail().strError, "E");
    EXPECT_EQ(written.GetTail().nErrAnd, 3);
    EXPECT_EQ(written.GetTail().dMult, 0.001);  // every decimal a multiplier needs
    EXPECT_EQ(Ini("DatFmt Setting", "DevEnable"), "1");
    // The active format is the last one added, although the page was opened with F2.
    EXPECT_EQ(Ini("DatFmt Setting", "DevName"), "Mine2");
    EXPECT_EQ(Ini("DatFmt Setting", "DevTail"), "10");
    // The settings file has a fixed five decimals, so 0.001 becomes "0.00100"; the format file
    // above is compared by value.
    EXPECT_EQ(Ini("DatFmt Setting", "DevMult"), "0.00100");
    EXPECT_EQ(Ini("DatFmt Setting", "DevWrap"), "0.00000");
    EXPECT_EQ(Ini("DatFmt Setting", "DevError"), "E");
}

TEST_F(SettingsPagesTest, SounderPageWithoutTheFormatFileSaysSoAndStartsEmpty) {
    // No format file was written by this test, so the page finds nothing at the path in theApp,
    // shows one box naming that path and still opens with an empty list.
    CFormatSoundPage page;
    CPropertySheet sheet(IDS_DATA_FORMAT);
    sheet.AddPage(&page);
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_TRUE(d.ListItems(IDC_SND_LIST).empty());
        d.Cancel();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, CString("无法打开仪器配置文件") + theApp.m_strSoundFmtFile);
}

// ------------------------------------------------------------------ receiver, double-GPS, network, limit

TEST_F(SettingsPagesTest, LimitPageSelectsNothingForAnUnofferedLimitAndKeepsIt) {
    WriteIni("[DatFmt Setting]\r\nGPSLimit=5\r\n");
    const struct {
        int limit;
        int click;  // 0: none
        int radio;  // checked at start, 0: none
        const char* written;
    } cases[] = {{5, 0, 0, "5"}, {2, IDC_LIMIT_RTK, IDC_LIMIT_DIFF, "4"}, {4, IDC_LIMIT_SINGLE, IDC_LIMIT_RTK, "1"}};
    for (const auto& c : cases) {
        CSetLimitPage page;
        page.m_nLimit = c.limit;
        CPropertySheet sheet(IDS_SYSTEM_SETTINGS);
        sheet.AddPage(&page);
        QueueDialogScript([&](DialogDriver& d) {
            // All three buttons are compared in each case, so a second checked button fails as
            // well as a missing one.
            for (int id : {IDC_LIMIT_SINGLE, IDC_LIMIT_DIFF, IDC_LIMIT_RTK})
                EXPECT_EQ(d.IsChecked(id), id == c.radio) << c.limit << " " << id;
            if (c.click) d.Click(c.click);
            d.Ok();
        });
        ASSERT_EQ(sheet.DoModal(), IDOK);
        EXPECT_EQ(Ini("DatFmt Setting", "GPSLimit"), c.written);
    }
}

TEST_F(SettingsPagesTest, DoubleGpsPageRefusesOnePortForBothReceivers) {
    // Two geometry values and the trace switch are given; offsets 2 and 7 from the first geometry
    // edit show GPSX2 and TARGETY2.
    WriteIni("[DevCom Setting]\r\nGPSX2=1.5\r\nTARGETY2=-2\r\n[Trace Setting]\r\nTrace=0\r\n");
    CSetMoreGpsPage page;
    Ports(page.m_arrComPorts, {"COM1", "COM2", "COM3"});
    page.m_bDouble = 1;
    page.m_nPort1 = 1;
    page.m_nPort2 = 3;
    CPropertySheet sheet(IDS_DOUBLE_GPS_MODE);
    sheet.AddPage(&page);
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboIndex(IDC_MGPS_PORT1), 0);
        EXPECT_EQ(d.ComboIndex(IDC_MGPS_PORT2), 2);
        EXPECT_DOUBLE_EQ(std::atof(d.Text(IDC_MGPS_GEOMETRY_FIRST + 2)), 1.5);
        EXPECT_DOUBLE_EQ(std::atof(d.Text(IDC_MGPS_GEOMETRY_FIRST + 7)), -2.0);
        EXPECT_FALSE(d.IsChecked(IDC_MGPS_TRACE));
        // COM1 already belongs to the first receiver. The choice is refused on the spot: a box
        // appears, the combo returns to position 2, which is COM3, and m_nPort2 stays 3.
        d.SelectComboString(IDC_MGPS_PORT2, "COM1");
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(platform::test::MessageBoxes()[0].text, "该串口已被使用，请选择其他串口！");
        EXPECT_EQ(d.ComboIndex(IDC_MGPS_PORT2), 2);
        EXPECT_EQ(page.m_nPort2, 3);
        // COM2 is used by neither receiver, so this change is accepted without a box and OK stores
        // the pair COM2 and COM3.
        d.SelectComboString(IDC_MGPS_PORT1, "COM2");
        d.Click(IDC_MGPS_MAIN2);
        d.Ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(Ini("DevCom Setting", "WORK"), "3");
    EXPECT_EQ(Ini("DevCom Setting", "TAG"), "1");
    EXPECT_EQ(Ini("DevCom Setting", "GPS"), "COM2");
    EXPECT_EQ(Ini("DevCom Setting", "POS"), "COM3");
    // Geometry is written with six decimals, so the 1.5 read from the file comes back as
    // "1.500000".
    EXPECT_EQ(Ini("DevCom Setting", "GPSX2"), "1.500000");
    EXPECT_EQ(Ini("Trace Setting", "Trace"), "0");
}

TEST_F(SettingsPagesTest, DoubleGpsPageRefusesAnEqualPairAtOkAndWritesPortsWithDoubleGpsOff) {
    WriteIni("[DevCom Setting]\r\n");
    CSetMoreGpsPage page;
    // The equal pair is set directly in the members, since the page has no port list and a
    // selection in the combos could not produce it. This reaches the check made at OK instead of
    // the one made on selection.
    page.m_nPort1 = 2;
    page.m_nPort2 = 2;
    CPropertySheet sheet(IDS_DOUBLE_GPS_MODE);
    sheet.AddPage(&page);
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboIndex(IDC_MGPS_PORT1), -1);  // double GPS off selects no port
        d.Ok();
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(platform::test::MessageBoxes()[0].text, "请重新检查串口设置！");
        // The refused OK must leave the sheet open, or there would be nothing left to press OK on
        // a second time.
        EXPECT_TRUE(::IsWindow(d.Dialog()->GetSafeHwnd()));
        // Changing the member is enough to resolve the clash: the second OK compares 2 with 4 and
        // closes the sheet.
        page.m_nPort2 = 4;
        d.Ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    // WORK is 0 because double GPS is off, against 3 in the test before, but both ports and their
    // rates are still written.
    EXPECT_EQ(Ini("DevCom Setting", "WORK"), "0");
    EXPECT_EQ(Ini("DevCom Setting", "GPS"), "COM2");
    EXPECT_EQ(Ini("DevCom Setting", "GPS_B"), "9600");
    EXPECT_EQ(Ini("DevCom Setting", "POS"), "COM4");
    EXPECT_EQ(Ini("DevCom Setting", "POS_B"), "9600");
    EXPECT_EQ(Ini("DevCom Setting", "TARGETX1"), "0.000000");
    // The file had no trace key, and the page then stores 1; a stored 0, as in the test before, is
    // kept.
    EXPECT_EQ(Ini("Trace Setting", "Trace"), "1");
}

TEST_F(SettingsPagesTest, NetworkPageReadsItsKeysAndWritesThemBack) {
    // Only the server is stored. The port shown below, 5000, is what the page uses for a missing
    // key when the file exists; without a file it keeps the constructor's 5025, as a later test
    // shows.
    WriteIni("[DevCom Setting]\r\nServer=10.0.0.7\r\n");
    CSetNetWorkPage page;
    CPropertySheet sheet(IDS_SET_COMM_PORT);
    sheet.AddPage(&page);
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboItems(IDC_NET_DIRECTION), (std::vector<CString>{"通过网络连接获取数据", "通过网络连接发送数据"}));
        EXPECT_EQ(d.ComboIndex(IDC_NET_DIRECTION), 0);
        EXPECT_EQ(d.ComboIndex(IDC_NET_SOURCE), 0);
        EXPECT_EQ(d.Text(IDC_NET_SERVER), "10.0.0.7");
        EXPECT_EQ(d.Text(IDC_NET_PORT), "5000");
        EXPECT_FALSE(d.IsChecked(IDC_NET_ENABLE));
        d.Click(IDC_NET_ENABLE);
        // UDP is mode 1. It is checked in the page's member after OK, next to the network flag
        // that the click above turned on.
        d.Click(IDC_NET_UDP);
        d.SetText(IDC_NET_PORT, "6001");
        d.Ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(page.m_bNetwork, 1);
    EXPECT_EQ(page.m_nMode, 1);
    EXPECT_EQ(Ini("DevCom Setting", "NetWork"), "1");
    EXPECT_EQ(Ini("DevCom Setting", "Server"), "10.0.0.7");
    EXPECT_EQ(Ini("DevCom Setting", "Port"), "6001");
}

// ------------------------------------------------------------------ double-GPS view, line naming

TEST_F(SettingsPagesTest, DoubleGpsViewSettingsStartFromTheirDefaultsAndUseDefaultRenamesThePoints) {
    // The section is empty, so the names and the two check boxes show their defaults: Default
    // checked and Active unchecked.
    WriteIni("[MGps Setting]\r\n");
    CMoreGpsSettingDlg dlg;
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_MGPSV_TARGET), "测量点1");
        EXPECT_EQ(d.Text(IDC_MGPSV_TRACE), "测量点2");
        EXPECT_TRUE(d.IsChecked(IDC_MGPSV_DEFAULT));
        EXPECT_FALSE(d.IsChecked(IDC_MGPSV_ACTIVE));
        // The box starts checked, so this click clears it and the next one sets it again. Setting
        // it replaces both names, the typed "A" included, with the fixed pair, which is not the
        // numbered pair shown at the start.
        d.Click(IDC_MGPSV_DEFAULT);
        d.SetText(IDC_MGPSV_TARGET, "A");
        d.Click(IDC_MGPSV_DEFAULT);
        EXPECT_EQ(d.Text(IDC_MGPSV_TARGET), "测量点");
        EXPECT_EQ(d.Text(IDC_MGPSV_TRACE), "跟踪点");
        d.Click(IDC_MGPSV_ACTIVE);
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_bActive, 1);
    EXPECT_EQ(Ini("MGps Setting", "Default"), "1");
    EXPECT_EQ(Ini("MGps Setting", "Target"), "测量点");
    EXPECT_EQ(Ini("MGps Setting", "Trace"), "跟踪点");
    EXPECT_EQ(Ini("MGps Setting", "Active"), "1");
}

TEST_F(SettingsPagesTest, LineNamingEnablesTheFieldsOfItsModeAndWritesTheNumbering) {
    WriteIni("[Sury Setting]\r\n");
    CSuryNameDlg dlg;
    // With automatic naming on, the parts of the number can be edited and the plain name cannot.
    // Turning it off swaps the two.
    dlg.m_bAuto = 1;
    dlg.m_strHead = "L";
    dlg.m_strNumb = "10";
    dlg.m_strStep = "2";
    dlg.m_nOpti = 1;
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboItems(IDC_SURY_OPTI), (std::vector<CString>{"递增", "递减", "固定"}));
        EXPECT_EQ(d.ComboIndex(IDC_SURY_OPTI), 1);
        EXPECT_TRUE(d.IsEnabled(IDC_SURY_HEAD));
        EXPECT_FALSE(d.IsEnabled(IDC_SURY_NAME));
        d.Click(IDC_SURY_AUTO);
        EXPECT_FALSE(d.IsEnabled(IDC_SURY_HEAD));
        EXPECT_FALSE(d.IsEnabled(IDC_SURY_OPTI));
        EXPECT_TRUE(d.IsEnabled(IDC_SURY_NAME));
        // The second click turns automatic naming back on, so the edits below are made in that
        // mode and Auto is stored as 1.
        d.Click(IDC_SURY_AUTO);
        d.SelectComboIndex(IDC_SURY_OPTI, 2);
        // The step is stored as text: "05" keeps its leading zero and does not become 5.
        d.SetText(IDC_SURY_STEP, "05");
        d.SetText(IDC_SURY_TAIL, "-x");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Ini("Sury Setting", "Auto"), "1");
    EXPECT_EQ(Ini("Sury Setting", "Head"), "L");
    EXPECT_EQ(Ini("Sury Setting", "Numb"), "10");
    EXPECT_EQ(Ini("Sury Setting", "Step"), "05");
    EXPECT_EQ(Ini("Sury Setting", "Opti"), "2");
    EXPECT_EQ(Ini("Sury Setting", "Tail"), "-x");
}

TEST_F(SettingsPagesTest, DialogsWriteNothingWithoutTheSettingsFile) {
    // WriteIni is not called, so the settings file does not exist. OK must still succeed in both
    // dialogs.
    CSuryNameDlg naming;
    QueueDialogScript([](DialogDriver& d) { d.Ok(); });
    ASSERT_EQ(naming.DoModal(), IDOK);
    CSetNetWorkPage net;
    CPropertySheet sheet(IDS_SET_COMM_PORT);
    sheet.AddPage(&net);
    QueueDialogScript([](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_NET_PORT), "5025");  // the constructor's values stay
        d.Ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    // Writing a profile string creates a file that is missing, so a single write by either dialog
    // would be seen here.
    EXPECT_FALSE(PathFileExists(theApp.m_strIniFile));
}

TEST_F(SettingsPagesTest, EnglishPagesAndDialogsComeFromTheResourceLibrary) {
    // The module folder is needed just to find the resource library, and it is reset as soon as
    // the load is done.
    platform::SetModuleDir(SUITE_BIN_DIR);
    HINSTANCE library = LoadLibrary("Ostrelle.dll");
    platform::SetModuleDir(nullptr);
    ASSERT_NE(library, nullptr);
    // Only errors that mention PortFormat fail the test; the full list of parse errors is printed
    // when that happens.
    EXPECT_EQ(platform::ResourceParseErrors(library).find("PortFormat"), std::string::npos)
        << platform::ResourceParseErrors(library);
    // Two switches go together: the resource handle decides where dialogs and strings are loaded
    // from, and m_nLanguage is the program's own language setting. Both are process-wide and are
    // put back below.
    AfxSetResourceHandle(library);
    theApp.m_nLanguage = 1;

    CMonitorDlg monitor;
    monitor.m_nKind = 2;
    monitor.m_nPort = 2;
    CString caption;
    QueueDialogScript([&](DialogDriver& d) {
        caption = Caption(d.Dialog());
        d.Cancel();
    });
    monitor.DoModal();
    CSetNetWorkPage net;
    // The flag makes the page open on V110, whose note is the general one for positioning
    // instruments.
    BOOL heading = TRUE;
    CFormatGpsPage gps;
    gps.m_pGgaWithHeading = &heading;
    CPropertySheet sheet(IDS_SET_COMM_PORT);
    sheet.AddPage(&net);
    sheet.AddPage(&gps);
    std::vector<CString> directions;
    CString note, type;
    QueueDialogScript([&](DialogDriver& d) {
        directions = d.ComboItems(IDC_NET_DIRECTION);
        // The receiver page is second in the sheet and has no window until its tab is selected,
        // while the network page's list is read before the switch.
        d.SelectTab(AFX_IDC_TAB_CONTROL, 1);
        DialogDriver page(&gps);
        note = page.Text(IDC_FMTGPS_NOTE);
        type = page.ComboItems(IDC_FMTGPS_TYPE)[6];
        d.Cancel();
    });
    sheet.DoModal();
    // A message of a text and the name it speaks of keeps the two words apart.
    CFormatSoundPage sounder;
    CPropertySheet formats(IDS_DATA_FORMAT);
    formats.AddPage(&sounder);
    // The page finds no format file and shows its message while the sheet opens, so the script has
    // only to close the sheet.
    QueueDialogScript([](DialogDriver& d) { d.Cancel(); });
    formats.DoModal();
    ASSERT_FALSE(platform::test::MessageBoxes().empty());
    // The text is copied now, while English is still on; the comparisons wait until the language
    // has been restored.
    const CString missing = platform::test::MessageBoxes().back().text;
    theApp.m_nLanguage = 0;
    // The handle must leave the library before FreeLibrary, or later dialogs would look for their
    // resources in a module that is no longer loaded.
    AfxSetResourceHandle(AfxGetInstanceHandle());
    FreeLibrary(library);
    // The English text ends with a space before the path, unlike the Chinese one, where the path
    // follows directly.
    EXPECT_EQ(missing, CString("Can't open device configuration file ") + theApp.m_strSoundFmtFile);
    EXPECT_EQ(caption, "Attitude Determination System COM monitor :: COM2");
    EXPECT_EQ(directions, (std::vector<CString>{"Receive data from network", "Send data from network"}));
    EXPECT_EQ(note, "Adapt to positioning instrument which can output NMEA-0183 format data ");
    EXPECT_EQ(type, "ZV dual-freq GPS(linked to bluetooth)");
}

}  // namespace
