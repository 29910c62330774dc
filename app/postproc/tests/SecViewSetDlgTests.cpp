// The section display settings and "Section.ini".
#include "SecViewSetDlg.h"

#include "DialogTestSupport.h"
#include "resource.h"

#include "IniSection.h"

namespace {

using platform::test::DialogDriver;
using postproc_test::DialogTest;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Exercises the settings dialog against a Section.ini of the test's own: the file is prepared, the
// controls are worked by script, and the dialog's members and the file's contents are compared.
// The dialog takes its path from theApp when it is constructed, so the fixture redirects that
// shared path before a test builds one and puts it back afterwards. Opening loads the file over
// the construction defaults, OK writes the settings back, and Cancel leaves the file alone.
class SecViewSetDlgTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        m_saved = theApp.m_strSectionIniFile;
        theApp.m_strSectionIniFile = File("Section.ini").c_str();
    }
    // The shared path is restored before the base class cleans up, so that later tests do not
    // inherit this test's file.
    void TearDown() override {
        theApp.m_strSectionIniFile = m_saved;
        DialogTest::TearDown();
    }
    CString m_saved;
};

const int kChecks[] = {IDC_SVS_SHOW_GRID, IDC_SVS_SHOW_SCALE, IDC_SVS_SHOW_COORD,
                       IDC_SVS_SHOW_ELEV, IDC_SVS_SHOW_NAME,  IDC_SVS_SHOW_NOTE};
const int kSizes[] = {IDC_SVS_SIZE_SCALE, IDC_SVS_SIZE_COORD, IDC_SVS_SIZE_ELEV, IDC_SVS_SIZE_NAME, IDC_SVS_SIZE_NOTE};

TEST_F(SecViewSetDlgTest, ConstructionDefaultsGiveWayToTheFile) {
    // No dialog is opened and no file written here, so these are the constructor's values: rows
    // shown except for the note, colour black, size 12.
    CSecViewSetDlg dlg;
    EXPECT_EQ(dlg.m_strIniFile, CString(File("Section.ini")));
    for (int row = 0; row < CSecViewSetDlg::rowCount; ++row) {
        EXPECT_EQ(dlg.m_bShow[row], row != CSecViewSetDlg::rowNote ? 1 : 0);
        EXPECT_EQ(dlg.m_crColor[row], 0u);
        EXPECT_EQ(dlg.m_nSize[row], 12);
    }
}

TEST_F(SecViewSetDlgTest, AnEmptyFileOpensAllOffAndOkWritesEveryKey) {
    // The file exists but holds no keys. Opening reads a missing key as 0, which replaces the
    // constructor's 1 for shown and 12 for size.
    WriteBytes(File("Section.ini"), "");
    CSecViewSetDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        for (int id : kChecks) EXPECT_FALSE(d.IsChecked(id)) << id;
        for (int id : kSizes) {
            EXPECT_EQ(d.Text(id), CString("0")) << id;
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        }
        EXPECT_FALSE(d.IsEnabled(IDC_SVS_COLOR_GRID));
        EXPECT_FALSE(d.IsEnabled(IDC_SVS_NOTE_TEXT));
        EXPECT_EQ(d.Text(IDC_SVS_NOTE_TEXT), CString(""));
        // A click turns one row on; the others keep their state.
        d.Click(IDC_SVS_SHOW_NOTE);
        EXPECT_TRUE(d.IsEnabled(IDC_SVS_NOTE_TEXT));
        EXPECT_TRUE(d.IsEnabled(IDC_SVS_SIZE_NOTE));
        EXPECT_TRUE(d.IsEnabled(IDC_SVS_COLOR_NOTE));
        EXPECT_FALSE(d.IsEnabled(IDC_SVS_SIZE_NAME));
        d.SetText(IDC_SVS_NOTE_TEXT, "底注 1:500");
        d.SetText(IDC_SVS_SIZE_NOTE, "14");
        // The scale row is still off, yet its colour must be written. Pure red is stored as 255,
        // because red is the low byte of a COLORREF.
        static_cast<CColorPicker*>(d.Item(IDC_SVS_COLOR_SCALE))->SetColor(RGB(255, 0, 0));
        platform::test::Pump();
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);

    IniSection ini(File("Section.ini").c_str(), "View");
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(ini.GetInt("Note", -1), 1);
    EXPECT_EQ(ini.GetInt("Grid", -1), 0);
    ini.SetSection("Color");
    EXPECT_EQ(ini.GetLong("Scale", -1), 255);
    ini.SetSection("Size");
    EXPECT_EQ(ini.GetInt("Note", -1), 14);
    EXPECT_EQ(ini.GetInt("Grid", -1), -1);  // the grid has no size
    ini.SetSection("Text");
    EXPECT_EQ(ini.GetString("Note", "?"), CString("底注 1:500"));
    const std::string text = ReadBytes(File("Section.ini"));
    int keys = 0;
    for (char c : text) keys += c == '=';
    // 6 View, 6 Color, 5 Size and 1 Text key make 18.
    EXPECT_EQ(keys, 18);
}

TEST_F(SecViewSetDlgTest, OnlyTheValueOneReadsAsShownAndCancelWritesNothing) {
    WriteBytes(File("Section.ini"),
               "[View]\r\nGrid=2\r\nScale=1\r\n[Color]\r\nScale=16711680\r\n[Size]\r\nScale=9\r\n");
    CSecViewSetDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_FALSE(d.IsChecked(IDC_SVS_SHOW_GRID));
        EXPECT_TRUE(d.IsChecked(IDC_SVS_SHOW_SCALE));
        EXPECT_TRUE(d.IsEnabled(IDC_SVS_SIZE_SCALE));
        EXPECT_EQ(d.Text(IDC_SVS_SIZE_SCALE), CString("9"));
        // 16711680 is 255 × 65536, which puts 255 in the blue byte.
        EXPECT_EQ(static_cast<CColorPicker*>(d.Item(IDC_SVS_COLOR_SCALE))->GetColor(), RGB(0, 0, 255));
        // Makes an unsaved change, so that the byte comparison below really tests Cancel.
        d.Click(IDC_SVS_SHOW_SCALE);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(ReadBytes(File("Section.ini")),
              "[View]\r\nGrid=2\r\nScale=1\r\n[Color]\r\nScale=16711680\r\n[Size]\r\nScale=9\r\n");
}

// A text size of a shown row beyond what the chart can use is refused in the program's language;
// nothing is written and the file keeps the size it had.
TEST_F(SecViewSetDlgTest, ASizeOutsideWhatTheChartTakesIsRefused) {
    const std::string text = "[View]\r\nScale=1\r\n[Size]\r\nScale=9\r\n";
    WriteBytes(File("Section.ini"), text);
    for (const char* bad : {"999", "-1", "big"}) {
        // Clears the boxes recorded for the previous value, so that a round expects one message.
        platform::test::Reset();
        CSecViewSetDlg dlg;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            d.SetText(IDC_SVS_SIZE_SCALE, bad);
            d.Ok();
            EXPECT_TRUE(d.Dialog()->IsWindowVisible());
            d.Cancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // "999" and "-1" are integers outside 0 to 200, while "big" is no integer and gets the
        // other message.
        EXPECT_EQ(postproc_test::MessageTexts(),
                  std::vector<std::string>{std::string(bad) == "big" ? "请输入一个整数。"
                                                                      : "请输入一个介于 0 和 200 之间的整数。"})
            << bad;
        EXPECT_EQ(dlg.m_nSize[CSecViewSetDlg::rowScale], 9);
    }
    EXPECT_EQ(ReadBytes(File("Section.ini")), text);
}

}  // namespace
