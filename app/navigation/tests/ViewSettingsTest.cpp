// The chart view's settings loader on real settings files.
#include "PointNavigation.h"
#include "RealTimeProcessor.h"
#include "RealTimeState.h"
#include "BrelmontAppBase.h"
#include "RecordSet.h"
#include "resource.h"
#include "SoundParam.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "ViewSettings.h"

#include <gtest/gtest.h>

namespace {

class ViewSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_SoundParam = SoundParam();
        g_bDualFreq = 0;
        g_nRecLimit = 0;
        g_nTrace = 7;
        g_nHeadingMode = 0;
        g_nNavFontSize = 20;
        m_path = m_dir.file("Quorvane.ini");
        m_ini = m_path.c_str();
    }
    // Later tests in this program read these shared values with their start-up defaults.
    void TearDown() override {
        g_SoundParam = SoundParam();
        g_bDualFreq = 0;
        g_nRecLimit = 0;
        g_nTrace = 1;
        g_nHeadingMode = 0;
        g_dManualHeading = g_dHeadingCorr = 0.0;
        g_bHeadingCorr = 0;
        g_nNavFontColor = RGB(0, 255, 0);
        g_nNavFontSize = 20;
        g_nNavDistUnit = 0;
        g_nRecType = 0;
        g_nRecTime = 1;
        g_dRecDis = 5.0;
    }
    void Write(const std::string& text) { testing_support::WriteBytes(m_path, text); }

    testing_support::TempDir m_dir;
    std::string m_path;
    CString m_ini;
};

}  // namespace

TEST_F(ViewSettingsTest, ReadsEverySectionIntoTheViewAndTheSharedValues) {
    Write("[Global Setting]\r\nBColor=65535\r\nGrid=0\r\nSpace=25\r\nFontFace=Arial\r\nWork=1\r\nScreen=2\r\n"
          "VFreq=7\r\nVUnits=2\r\nCFreq=4.5\r\nDxfPath=/maps/harbour.dxf\r\nDxfShow=1\r\n"
          "[Nav Setting]\r\nNPrevValue=80.50\r\nNAlertValue=20\r\nNShowLine=0\r\nNSetXValue=3456789.5\r\n"
          "NSetYValue=512345.25\r\nNFontSize=32\r\nNDistUnit=1\r\n"
          "[RecFmt Setting]\r\nDep Format=3\r\n"
          "[DatFmt Setting]\r\nDevEnable=1\r\nDevName=Tarvel-W61\r\nDevHead=DT\r\nDevTail=10\r\nDevMult=0.01\r\n"
          "GPSLimit=5\r\n"
          "[Ship Setting]\r\nCType=3\r\nAngle=45.5\r\nHCheck=1\r\nHValue=-1.25\r\nDShip=1\r\n"
          "[Sury Setting]\r\nAuto=1\r\nHead=L\r\nNumb=12\r\n"
          "[Trace Setting]\r\nTrace=1\r\nTraceX=10.5\r\nTraceY=-3\r\n"
          "[MGps Setting]\r\nActive=1\r\n"
          "[Record Setting]\r\nRec Type=1\r\nRec Time=3\r\nRec Dis=12.5\r\n");
    ViewSettings view;
    PointNavigation nav;
    view.LoadSettings(m_ini, &nav);

    EXPECT_EQ(view.m_crBackground, 65535u);
    EXPECT_EQ(view.m_crGrid, 8421504u);  // default
    EXPECT_EQ(view.m_bGrid, 0);
    EXPECT_EQ(view.m_bRuler, 1);
    EXPECT_EQ(view.m_nGridSpace, 25);
    EXPECT_STREQ(view.m_strFontFace, "Arial");
    EXPECT_EQ(view.m_nWorkMode, 1);
    EXPECT_EQ(view.m_nScreenMode, 2);
    EXPECT_STREQ(view.m_strDxfPath, "/maps/harbour.dxf");
    EXPECT_EQ(view.m_nDxfState & kDxfStateShown, kDxfStateShown);
    EXPECT_EQ(view.m_nDepFormat, 3);
    EXPECT_EQ(view.m_bDefaultShip, 1);
    EXPECT_EQ(view.m_Naming.nAuto, 1);
    EXPECT_STREQ(view.m_Naming.strHead, "L");
    EXPECT_EQ(view.m_Naming.nNumber, 12);
    EXPECT_EQ(view.m_bTrace, 1);
    EXPECT_DOUBLE_EQ(view.m_dTraceX, 10.5);
    EXPECT_EQ(view.m_bDoubleGpsView, 1);

    EXPECT_DOUBLE_EQ(nav.m_dPreviewRadius, 80.5);
    EXPECT_DOUBLE_EQ(nav.m_dAlertRadius, 20.0);
    EXPECT_EQ(nav.m_bShowLine, 0);
    EXPECT_EQ(nav.m_bShowInfo, 1);
    EXPECT_DOUBLE_EQ(nav.m_dTargetX, 3456789.5);
    EXPECT_DOUBLE_EQ(nav.m_dTargetY, 512345.25);
    EXPECT_EQ(nav.m_crLine, 65280u);
    EXPECT_EQ(g_nNavFontSize, 32);
    EXPECT_EQ(g_nNavDistUnit, 1);
    EXPECT_EQ(g_nNavFontColor, 0u);

    EXPECT_EQ(g_SoundParam.nEnable, 1);
    EXPECT_STREQ(g_SoundParam.strHead, "DT");
    EXPECT_EQ(g_SoundParam.nTail, 10);
    EXPECT_DOUBLE_EQ(g_SoundParam.dMult, 0.01);
    EXPECT_EQ(g_bDualFreq, 1);
    EXPECT_EQ(g_nRecLimit, 5);
    EXPECT_EQ(g_nHeadingMode, 3);
    EXPECT_DOUBLE_EQ(g_dManualHeading, 45.5);
    EXPECT_EQ(g_bHeadingCorr, 1);
    EXPECT_DOUBLE_EQ(g_dHeadingCorr, -1.25);
    EXPECT_EQ(g_nTrace, 1);
    EXPECT_EQ(g_nRecType, 1);
    EXPECT_EQ(g_nRecTime, 3);
    EXPECT_DOUBLE_EQ(g_dRecDis, 12.5);

    RealTimeProcessor processor;
    view.ApplyTo(processor);
    EXPECT_EQ(processor.m_nSpeedSeconds, 7);
    EXPECT_EQ(processor.m_nSpeedUnit, 2);
    EXPECT_DOUBLE_EQ(processor.m_dCourseStep, 4.5);
}

TEST_F(ViewSettingsTest, FlagsTakeOnlyOneOrZeroAndMissingKeysTakeTheirDefaults) {
    Write("[Global Setting]\r\nRuler=yes\r\nOutline=0\r\nDxfShow=2\r\n[Nav Setting]\r\nNShowInfo=\r\n");
    ViewSettings view;
    view.m_bRuler = 0;  // as a settings page left it
    view.m_nDxfState = kDxfStateShown | 8;
    PointNavigation nav;
    nav.m_bShowInfo = 0;
    view.LoadSettings(m_ini, &nav);

    EXPECT_EQ(view.m_bRuler, 0);  // "yes" keeps the flag
    EXPECT_EQ(view.m_bOutline, 0);
    EXPECT_EQ(nav.m_bShowInfo, 0);  // an empty value keeps it too
    EXPECT_EQ(view.m_nDxfState, 8);  // any value but 1 clears the shown bit only
    EXPECT_EQ(view.m_bGrid, 1);
    EXPECT_DOUBLE_EQ(nav.m_dPreviewRadius, 150.0);
    EXPECT_DOUBLE_EQ(nav.m_dAlertRadius, 100.0);
    EXPECT_EQ(g_nRecLimit, 1);
    // Without "Trace" the view's flag is 0 but g_nTrace is 1.
    EXPECT_EQ(view.m_bTrace, 0);
    EXPECT_EQ(g_nTrace, 1);
    // No sounder name: single frequency; the tail reads as the format's own default.
    EXPECT_EQ(g_bDualFreq, 0);
    EXPECT_EQ(g_SoundParam.nTail, 13);
}

TEST_F(ViewSettingsTest, AMissingFileChangesNothing) {
    ViewSettings view;
    view.m_nGridSpace = 77;
    PointNavigation nav;
    nav.m_dAlertRadius = 9.0;
    g_SoundParam.nTail = 13;
    view.LoadSettings(m_dir.file("absent.ini").c_str(), &nav);
    EXPECT_EQ(view.m_nGridSpace, 77);
    EXPECT_DOUBLE_EQ(nav.m_dAlertRadius, 9.0);
    EXPECT_EQ(g_SoundParam.nTail, 13);
    EXPECT_EQ(g_nRecLimit, 0);
    EXPECT_EQ(g_nTrace, 7);
}

// Settings files as users write them: one key (the README's English switch), keys in another
// order, and the empty file the program makes at its first start. A key missing from a section
// reads as it does in the empty file, and none of those defaults is a zero the program cannot use.
TEST_F(ViewSettingsTest, HandWrittenFilesReadMissingKeysAsAFreshFileDoes) {
    struct Read {
        int tail, begin, end, recTime, recLimit;
        double mult, recDis;
        bool operator==(const Read&) const = default;
    };
    const auto load = [&](const std::string& text) {
        Write(text);
        g_SoundParam = SoundParam();
        ViewSettings view;
        PointNavigation nav;
        view.LoadSettings(m_ini, &nav);
        return Read{g_SoundParam.nTail, g_SoundParam.nBegin, g_SoundParam.nEnd, g_nRecTime, g_nRecLimit,
                    g_SoundParam.dMult, g_dRecDis};
    };
    const Read fresh = load("");
    EXPECT_EQ(fresh, (Read{13, 2, 5, 1, 1, 1.0, 5.0}));
    EXPECT_EQ(load("[MainApp]\nLanguage=1\n"), fresh);
    // A user format typed by hand without its multiplier: depths are not multiplied by zero.
    EXPECT_EQ(load("[DatFmt Setting]\nDevEnd=6\nDevHead=DT\nDevEnable=1\n"), (Read{13, 2, 6, 1, 1, 1.0, 5.0}));
    EXPECT_EQ(load("[Record Setting]\r\nRec Dis = 2.5\r\nRec Type=0\r\n[MainApp]\r\nLanguage=1\r\n"),
              (Read{13, 2, 5, 1, 1, 1.0, 2.5}));
}

// The record settings opened after such a start show and write back the defaults, not zeros.
TEST_F(ViewSettingsTest, RecordSettingsOfAOneKeyFileWriteBackTheDefaults) {
    platform::EnsureUiRuntime();
    platform::test::Reset();
    Write("[MainApp]\r\nLanguage=1\r\n");
    ViewSettings view;
    PointNavigation nav;
    view.LoadSettings(m_ini, &nav);
    const CString saved = theApp.m_strIniFile;
    theApp.m_strIniFile = m_ini;
    CRecordSet dlg;
    platform::test::QueueDialogScript([](platform::test::DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_REC_TIME), "1");
        EXPECT_EQ(d.Text(IDC_REC_DIS), "5");
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    theApp.m_strIniFile = saved;
    const std::string file = testing_support::ReadBytes(m_path);
    EXPECT_NE(file.find("Rec Time=1"), std::string::npos) << file;
    EXPECT_NE(file.find("Rec Dis=5.00"), std::string::npos) << file;
    EXPECT_NE(file.find("Language=1"), std::string::npos) << file;
}
