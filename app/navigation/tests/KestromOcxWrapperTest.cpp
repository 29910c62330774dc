// The receiver control as the main program reaches it: Falcrest loaded from a copy in a temporary
// program folder, registered in a temporary registry, hosted by class id through CDKestromOcx,
// and every method called by its dispatch id through the wrapper.
#include "DKestromOcx.h"
#include "PlatformUi.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <poll.h>
#include <set>
#include <string>
#include <unistd.h>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Degrees to radians: the control's geodetic calls take and return radians, so 117 degrees is
// passed as 117 * kDeg, about 2.042.
constexpr double kDeg = kPi / 180.0;

// The library is loaded once per process and never unloaded: the copy and its folder live as
// long as the process, so that the files the control writes beside itself stay out of the build.
const std::string& ProgramFolder() {
    // The folder object is allocated and never deleted, so its destructor cannot remove the
    // directory while the loaded library still uses it.
    static testing_support::TempDir* folder = [] {
        auto* dir = new testing_support::TempDir;
        std::filesystem::copy_file(std::string(SUITE_BIN_DIR) + "/libFalcrest.so", dir->file("libFalcrest.so"));
        return dir;
    }();
    // File names are appended to this path without a separator, so it must end in one.
    static const std::string path = folder->dir();
    return path;
}

// A top-level window that serves as parent for the control. The control is a member, so its
// wrapper object lives exactly as long as the frame object, even when its window is destroyed
// earlier.
class CHostFrame : public CWnd {
public:
    BOOL CreateTop() {
        return CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
    }
    CDKestromOcx m_ocx;
};

// Each test gets a fresh configuration directory, frame and control, but the program folder and
// the loaded library are shared by the whole process. State that the control keeps in files must
// therefore be cleared between tests.
class KestromOcxWrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        // The directories are set before the library is loaded and registered, so that both steps
        // work on the temporary locations.
        platform::SetConfigDir(config.dir().c_str());
        platform::SetProgramDir(ProgramFolder().c_str());
        platform::SetModuleDir(ProgramFolder().c_str());
        // The name is the Windows one although the copied file is libFalcrest.so; the platform
        // layer maps one to the other.
        HMODULE module = LoadLibrary("Falcrest.ocx");
        ASSERT_NE(module, nullptr);
        auto reg = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(module, "DllRegisterServer"));
        ASSERT_NE(reg, nullptr);
        // Registration has to succeed before Create below, because the control is found by its
        // class id.
        ASSERT_EQ(reg(), S_OK);
        // An earlier test may have left these in the shared folder. They go before the control is
        // created, so it cannot start with another test's datum, antenna or port mapping.
        std::filesystem::remove(ProgramFolder() + "DatumOcx.ini");
        std::filesystem::remove(ProgramFolder() + "AntennaOcx.ini");
        std::filesystem::remove(ProgramFolder() + "Platform.ini");
        ASSERT_TRUE(frame.CreateTop());
        ASSERT_TRUE(frame.m_ocx.Create(nullptr, WS_VISIBLE, CRect(0, 0, 100, 30), &frame, 1000));
    }
    void TearDown() override {
        // A test may have destroyed the control itself, and TearDown also runs when SetUp stopped
        // at a failed assertion. In both cases there is no window to send the call to.
        if (frame.m_ocx.GetSafeHwnd()) frame.m_ocx.vClosePort();
        frame.DestroyWindow();
        // Messages left by the destruction are handled before the directories are reset below.
        platform::test::Pump();
        platform::SetConfigDir(nullptr);
        platform::SetProgramDir(nullptr);
        platform::SetModuleDir(nullptr);
    }
    CDKestromOcx& ocx() { return frame.m_ocx; }
    static bool Ok() { return platform::LastInvokeResult() == S_OK; }

    // Members are destroyed in reverse order, so the frame with its control goes before the
    // configuration directory.
    testing_support::TempDir config;
    CHostFrame frame;
};

// ------------------------------------------------------------------ every dispatch id

struct DispCase {
    // The id is only recorded for the coverage check at the end of the test. The call itself goes
    // through the wrapper method, so the two must be kept in step by hand.
    DISPID id;
    const char* name;
    std::function<void(CDKestromOcx&)> call;  // calls the method and checks what it gives back
};

TEST_F(KestromOcxWrapperTest, EveryMethodAnswersByItsDispatchIdWithoutAReceiver) {
    // Outputs start from a value that no expectation uses, so a method that writes nothing cannot
    // pass for one that returns zero.
    const double junk = -12345.0;
    // No port of this test reaches a real device.
    testing_support::WriteBytes(ProgramFolder() + "Platform.ini",
                                "[Serial Devices]\r\nCOM1=/nonexistent/tty1\r\nCOM9=/nonexistent/tty9\r\n");
    // The order of the cases matters, because all of them run on one control and the getters check
    // what earlier setters stored. The time zone -5 is used by the local time case, and the datum
    // and transformation set midway are used by the coordinate conversions after them.
    const std::vector<DispCase> cases = {
        {dispidvSetMsg, "vSetMsg",
         [](CDKestromOcx& o) {
             // The answer is queued before the call, because the message box is modal and the call
             // returns only once it is answered.
             platform::test::QueueMessageBoxAnswer(IDOK);
             o.vSetMsg();
             ASSERT_FALSE(platform::test::MessageBoxes().empty());
             EXPECT_EQ(platform::test::MessageBoxes().back().text, CString("测试对话框"));
             EXPECT_EQ(platform::test::MessageBoxes().back().caption, CString("提示"));
         }},
        {dispidvInitial, "vInitial", [](CDKestromOcx& o) { o.vInitial(); }},
        {dispidnGetGPSType, "nGetGPSType", [](CDKestromOcx& o) { EXPECT_EQ(o.nGetGPSType(), 0); }},
        {dispidvClosePort, "vClosePort", [](CDKestromOcx& o) { o.vClosePort(); }},
        {dispidfGetPDOP, "fGetPDOP", [](CDKestromOcx& o) { EXPECT_EQ(o.fGetPDOP(), 0.0f); }},
        {dispidvGetSatElev, "vGetSatElev",
         [](CDKestromOcx& o) {
             short sats = 9;
             float elev = 9.0f;
             o.vGetSatElev(&sats, &elev);
             EXPECT_EQ(sats, 0);
             EXPECT_EQ(elev, 0.0f);
         }},
        {dispidblhGet, "blhGet",
         [&](CDKestromOcx& o) {
             double b = junk, l = junk, h = junk;
             // With no receiver the outputs are overwritten with zeros. A connected receiver
             // without a solution behaves differently and leaves the caller's values alone, as the
             // reset test below checks.
             o.blhGet(0, &b, &l, &h);
             EXPECT_EQ(b, 0.0);
             EXPECT_EQ(l, 0.0);
             EXPECT_EQ(h, 0.0);
         }},
        {dispidxyhGet, "xyhGet",
         [&](CDKestromOcx& o) {
             double x = junk, y = junk, h = junk;
             o.xyhGet(0, &x, &y, &h);
             // The origin of the control's WGS-84 system: on the equator, at the false easting.
             EXPECT_NEAR(x, 0.0, 1e-6);
             EXPECT_NEAR(y, 500000.0, 1e-6);
             EXPECT_NEAR(h, 0.0, 1e-6);
         }},
        {dispidGetPosPre, "GetPosPre",
         [&](CDKestromOcx& o) {
             double x = junk, y = junk, h = junk;
             o.GetPosPre(&x, &y, &h);
             EXPECT_EQ(x, 0.0);
             EXPECT_EQ(y, 0.0);
             EXPECT_EQ(h, 0.0);
         }},
        {dispidGetGPSTime, "GetGPSTime",
         [](CDKestromOcx& o) {
             short week = 7;
             LONG seconds = 7;
             o.GetGPSTime(&week, &seconds);
             EXPECT_EQ(week, 0);
             EXPECT_EQ(seconds, 0);
         }},
        {dispidSetTimeZone, "SetTimeZone", [](CDKestromOcx& o) { o.SetTimeZone(-5); }},
        {dispiduGetTimeZone, "uGetTimeZone", [](CDKestromOcx& o) { EXPECT_EQ(o.uGetTimeZone(), -5); }},
        {dispidGetLocoalTime, "GetLocoalTime",
         [](CDKestromOcx& o) {
             // Week 0, second 0 is 1980-01-06 00:00:00; five hours west of it is the evening before.
             LONG y = 0, mo = 0, d = 0, h = 0, mi = 0;
             double s = -1;
             o.GetLocoalTime(&y, &mo, &d, &h, &mi, &s);
             EXPECT_EQ(y, 1980);
             EXPECT_EQ(mo, 1);
             EXPECT_EQ(d, 5);
             EXPECT_EQ(h, 19);
             EXPECT_EQ(mi, 0);
             EXPECT_NEAR(s, 0.0, 1e-9);
         }},
        {dispidGetPosMode, "GetPosMode",
         [](CDKestromOcx& o) {
             short mode = 9, age = 9;
             o.GetPosMode(&mode, &age);
             EXPECT_EQ(mode, 0);
             EXPECT_EQ(age, 0);
         }},
        {dispidvSleepPort, "vSleepPort", [](CDKestromOcx& o) { o.vSleepPort(); }},
        {dispidvWakePort, "vWakePort", [](CDKestromOcx& o) { o.vWakePort(); }},
        {dispidvStartSurvey, "vStartSurvey", [](CDKestromOcx& o) { o.vStartSurvey(); }},
        {dispidOnInstrumentReset, "OnInstrumentReset", [](CDKestromOcx& o) { o.OnInstrumentReset(); }},
        {dispidvSetRoverStation, "vSetRoverStation",
         [](CDKestromOcx& o) { o.vSetRoverStation("0012", 2, 1, 12.5f, 1); }},
        {dispidvGetRadioPar, "vGetRadioPar",
         [](CDKestromOcx& o) {
             // The wrapper declares text outputs as short*, but what arrives is plain bytes, hence
             // the cast. The buffer is zeroed first because the control writes no terminator, and
             // EXPECT_STREQ needs one.
             char text[kKestromOcxTextBuffer] = {};
             short format = -1, vrs = -1, check = -1;
             float mask = -1;
             o.vGetRadioPar(reinterpret_cast<short*>(text), &format, &vrs, &mask, &check);
             EXPECT_STREQ(text, "0012");
             EXPECT_EQ(format, 2);
             EXPECT_EQ(vrs, 1);
             EXPECT_EQ(mask, 12.5f);
             EXPECT_EQ(check, 1);
         }},
        {dispidvSetDifFormat, "vSetDifFormat", [](CDKestromOcx& o) { o.vSetDifFormat(3); }},
        {dispidnGetDifFormat, "nGetDifFormat", [](CDKestromOcx& o) { EXPECT_EQ(o.nGetDifFormat(), 0); }},
        {dispidnGetSatPar, "nGetSatPar",
         [](CDKestromOcx& o) {
             BYTE table[kKestromOcxSatBuffer];
             // The fill pattern shows that an empty satellite list returns 0 and leaves the
             // caller's table untouched. A caller must go by the count and not by the contents.
             std::memset(table, 0xAA, sizeof table);
             EXPECT_EQ(o.nGetSatPar(reinterpret_cast<LPUNKNOWN>(table)), 0);
             for (BYTE b : table) ASSERT_EQ(b, 0xAA);
         }},
        {dispidnGetEleMask, "nGetEleMask", [](CDKestromOcx& o) { EXPECT_EQ(o.nGetEleMask(), 0); }},
        {dispidSetDatum, "SetDatum",
         [](CDKestromOcx& o) {
             // This datum stays in effect for the cases that follow. Its central meridian "117"
             // and false easting 500000 are what the plane coordinates below are measured against.
             o.SetDatum("Beijing", 6378245.0, 298.3, 1.0, 0.0, "0", "0", "117", 0.0, 500000.0);
             // The file exists as soon as the call returns, so the datum is stored at once and not
             // when the control closes.
             EXPECT_TRUE(std::filesystem::exists(ProgramFolder() + "DatumOcx.ini"));
         }},
        {dispidGetDatumPar, "GetDatumPar",
         [&](CDKestromOcx& o) {
             char name[kKestromOcxTextBuffer] = {}, bm[kKestromOcxTextBuffer] = {}, b0[kKestromOcxTextBuffer] = {},
                  l0[kKestromOcxTextBuffer] = {};
             double a = junk, f = junk, m = junk, hgt = junk, n0 = junk, e0 = junk;
             o.GetDatumPar(reinterpret_cast<short*>(name), &a, &f, &m, &hgt, reinterpret_cast<short*>(bm),
                           reinterpret_cast<short*>(b0), reinterpret_cast<short*>(l0), &n0, &e0);
             EXPECT_STREQ(name, "Beijing");
             EXPECT_STREQ(l0, "117");
             EXPECT_STREQ(bm, "0");
             EXPECT_STREQ(b0, "0");
             EXPECT_EQ(a, 6378245.0);
             EXPECT_EQ(f, 298.3);
             EXPECT_EQ(m, 1.0);
             EXPECT_EQ(hgt, 0.0);
             EXPECT_EQ(n0, 0.0);
             EXPECT_EQ(e0, 500000.0);
         }},
        {dispidBLHLocoal2XYH, "BLHLocoal2XYH",
         [&](CDKestromOcx& o) {
             double x = junk, y = junk, h = junk;
             o.BLHLocoal2XYH(0.0, 117.0 * kDeg, 12.0, &x, &y, &h);
             EXPECT_NEAR(x, 0.0, 1e-4);  // on the central meridian and the equator
             EXPECT_NEAR(y, 500000.0, 1e-4);
             EXPECT_NEAR(h, 12.0, 1e-6);
         }},
        {dispidXYH2BLHLocoal, "XYH2BLHLocoal",
         [&](CDKestromOcx& o) {
             double x = 0, y = 0, h = 0, b = junk, l = junk, hh = junk;
             // The point lies 1.25 degrees east of the 117 degree meridian and well off the
             // equator, so the projection's curvature terms count in both directions. The
             // tolerance of 1e-9 radians is about 6 mm on the ground.
             o.BLHLocoal2XYH(31.5 * kDeg, 118.25 * kDeg, 40.0, &x, &y, &h);
             o.XYH2BLHLocoal(x, y, h, &b, &l, &hh);
             EXPECT_NEAR(b, 31.5 * kDeg, 1e-9);
             EXPECT_NEAR(l, 118.25 * kDeg, 1e-9);
             EXPECT_NEAR(hh, 40.0, 1e-6);
         }},
        {dispidSetTransPar, "SetTransPar",
         [](CDKestromOcx& o) { o.SetTransPar(1, -15.0, 140.0, 80.0, 0.0, 0.0, 0.0, 0.0); }},
        {dispidGetTransPar, "GetTransPar",
         [&](CDKestromOcx& o) {
             short kind = -1;
             // All seven start as junk, so the four zeros expected below have to be written by the
             // call.
             double v[7] = {junk, junk, junk, junk, junk, junk, junk};
             o.GetTransPar(&kind, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
             EXPECT_EQ(kind, 1);
             EXPECT_EQ(v[0], -15.0);
             EXPECT_EQ(v[1], 140.0);
             EXPECT_EQ(v[2], 80.0);
             for (int i = 3; i < 7; ++i) EXPECT_EQ(v[i], 0.0);
         }},
        {dispidBLH842XYZ, "BLH842XYZ",
         [&](CDKestromOcx& o) {
             double x = junk, y = junk, z = junk;
             // At latitude and longitude 0 the X axis leaves the ellipsoid at its semi-major axis,
             // 6378137 m for WGS-84. At longitude 90 degrees and height 10 the same length plus 10
             // lies on Y, which gives 6378147.
             o.BLH842XYZ(0.0, 0.0, 0.0, &x, &y, &z);
             EXPECT_NEAR(x, 6378137.0, 1e-6);
             EXPECT_NEAR(y, 0.0, 1e-6);
             EXPECT_NEAR(z, 0.0, 1e-6);
             o.BLH842XYZ(0.0, 90.0 * kDeg, 10.0, &x, &y, &z);
             EXPECT_NEAR(x, 0.0, 1e-6);
             EXPECT_NEAR(y, 6378147.0, 1e-6);
         }},
        {dispidXYZ2BLH84, "XYZ2BLH84",
         [&](CDKestromOcx& o) {
             double x = 0, y = 0, z = 0, b = junk, l = junk, h = junk;
             o.BLH842XYZ(30.0 * kDeg, 114.0 * kDeg, 50.0, &x, &y, &z);
             // The local system (Krassovsky with a shift) stays installed around the call.
             o.XYZ2BLH84(x, y, z, &b, &l, &h);
             // Getting the input back shows that this call uses the WGS-84 ellipsoid and no shift.
             // With the local system applied, the point would move as it does in the next case.
             EXPECT_NEAR(b, 30.0 * kDeg, 1e-9);
             EXPECT_NEAR(l, 114.0 * kDeg, 1e-9);
             EXPECT_NEAR(h, 50.0, 1e-3);
         }},
        {dispidXYZ2BLHLocoal, "XYZ2BLHLocoal",
         [&](CDKestromOcx& o) {
             double x = 0, y = 0, z = 0, b = junk, l = junk, h = junk;
             o.BLH842XYZ(30.0 * kDeg, 114.0 * kDeg, 50.0, &x, &y, &z);
             o.XYZ2BLHLocoal(x, y, z, &b, &l, &h);
             // A different ellipsoid and a 160 m shift move the point, but not far.
             EXPECT_GT(std::fabs(b - 30.0 * kDeg) + std::fabs(l - 114.0 * kDeg), 1e-7);
             // The upper bound of 1e-4 radians is about 640 m, while the lower bound above is well
             // under a metre. Together they catch both a transformation that was skipped and one
             // applied with wrong units or signs.
             EXPECT_NEAR(b, 30.0 * kDeg, 1e-4);
             EXPECT_NEAR(l, 114.0 * kDeg, 1e-4);
         }},
        {dispidBLHLocoal2XYZ, "BLHLocoal2XYZ",
         [&](CDKestromOcx& o) {
             double x = 0, y = 0, z = 0, b = 0, l = 0, h = 0, x2 = junk, y2 = junk, z2 = junk;
             o.BLH842XYZ(30.0 * kDeg, 114.0 * kDeg, 50.0, &x, &y, &z);
             o.XYZ2BLHLocoal(x, y, z, &b, &l, &h);
             // The way back must undo both the ellipsoid change and the shift, so the result is
             // compared with the original WGS-84 coordinates and not with the local ones.
             o.BLHLocoal2XYZ(b, l, h, &x2, &y2, &z2);
             EXPECT_NEAR(x2, x, 1e-3);
             EXPECT_NEAR(y2, y, 1e-3);
             EXPECT_NEAR(z2, z, 1e-3);
         }},
        {dispidSetHorAdjPar, "SetHorAdjPar",
         [](CDKestromOcx& o) { o.SetHorAdjPar(1, 3000.0, 4000.0, 1.5, -2.5, 0.01, 1.00002); }},
        {dispidGetHorAdjPar, "GetHorAdjPar",
         [&](CDKestromOcx& o) {
             short on = -1;
             double v[6] = {junk, junk, junk, junk, junk, junk};
             o.GetHorAdjPar(&on, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
             EXPECT_EQ(on, 1);
             // The values are all different, so two parameters swapped on the way in or out would
             // show; the index in the message tells which one.
             const double want[6] = {3000.0, 4000.0, 1.5, -2.5, 0.01, 1.00002};
             for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], want[i]) << i;
         }},
        {dispidSetVerAdjPar, "SetVerAdjPar", [](CDKestromOcx& o) { o.SetVerAdjPar(1, 0.5, 1e-5, -2e-5, 100.0, 200.0); }},
        {dispidGetVerAdjPar, "GetVerAdjPar",
         [&](CDKestromOcx& o) {
             short on = -1;
             double v[5] = {junk, junk, junk, junk, junk};
             o.GetVerAdjPar(&on, &v[0], &v[1], &v[2], &v[3], &v[4]);
             EXPECT_EQ(on, 1);
             const double want[5] = {0.5, 1e-5, -2e-5, 100.0, 200.0};
             for (int i = 0; i < 5; ++i) EXPECT_EQ(v[i], want[i]) << i;
         }},
        {dispidvSetShifPar, "vSetShifPar", [](CDKestromOcx& o) { o.vSetShifPar(1.25, -3.5, 0.75); }},
        {dispidvGetShiftPar, "vGetShiftPar",
         [&](CDKestromOcx& o) {
             double x = junk, y = junk, h = junk;
             o.vGetShiftPar(&x, &y, &h);
             EXPECT_EQ(x, 1.25);
             EXPECT_EQ(y, -3.5);
             EXPECT_EQ(h, 0.75);
             // The shift is cleared again so that it does not outlast its own case on the shared
             // control.
             o.vSetShifPar(0, 0, 0);
         }},
        {dispidSetAntHeight, "SetAntHeight",
         [](CDKestromOcx& o) {
             o.SetAntHeight(0, 1.5);
             EXPECT_TRUE(std::filesystem::exists(ProgramFolder() + "AntennaOcx.ini"));
         }},
        {dispidGetAntHeight, "GetAntHeight",
         [&](CDKestromOcx& o) {
             short to = -1;
             double height = junk;
             o.GetAntHeight(&to, &height);
             EXPECT_EQ(to, 0);
             EXPECT_NEAR(height, 1.5, 1e-6);
         }},
        {dispidbHCheck, "bHCheck",
         [&](CDKestromOcx& o) {
             // Targets come first and sources second. The sources (0,0) and (10,0) go to (10,-5)
             // and (20,-5): both move by 10 and -5, which are r[2] and r[3], and their distance
             // stays 10, so the scale r[5] is 1.
             double x0[] = {10, 20}, y0[] = {-5, -5}, x1[] = {0, 10}, y1[] = {0, 0};
             double r[6] = {junk, junk, junk, junk, junk, junk};
             EXPECT_TRUE(o.bHCheck(2, x0, y0, x1, y1, r));
             EXPECT_EQ(r[2], 10.0);
             EXPECT_EQ(r[3], -5.0);
             EXPECT_EQ(r[5], 1.0);
         }},
        {dispidbVCheck, "bVCheck",
         [&](CDKestromOcx& o) {
             // One point can only give a constant. The origin is the point itself (5, 6), the
             // offset is 12.5 - 10 = 2.5, and both slopes are 0.
             double x[] = {5}, y[] = {6}, h0[] = {10}, h1[] = {12.5};
             double r[5] = {junk, junk, junk, junk, junk};
             EXPECT_TRUE(o.bVCheck(1, x, y, h0, h1, r));
             const double want[5] = {5, 6, 2.5, 0, 0};
             for (int i = 0; i < 5; ++i) EXPECT_EQ(r[i], want[i]) << i;
         }},
        {dispidvReOpenPort, "vReOpenPort",
         [](CDKestromOcx& o) {
             // With nothing opened before, the stored port 0 means COM1; the missing device is
             // reported once and no receiver is set up.
             platform::test::QueueMessageBoxAnswer(IDOK);
             // Boxes are counted relative to this value because the list still holds those shown
             // by earlier cases.
             const size_t boxes = platform::test::MessageBoxes().size();
             o.vReOpenPort();
             EXPECT_EQ(platform::test::MessageBoxes().size(), boxes + 1);
             o.vClosePort();
         }},
        {dispidbSetGPSType, "bSetGPSType",
         [](CDKestromOcx& o) {
             // A port whose device does not exist: the notice, then FALSE.
             platform::test::QueueMessageBoxAnswer(IDOK);
             const size_t boxes = platform::test::MessageBoxes().size();
             // Port 9 is mapped to a path that does not exist in the Platform.ini written above.
             // Opening fails, yet the receiver family is still changed, as the type check below
             // shows.
             EXPECT_FALSE(o.bSetGPSType(9, 0, 2));
             ASSERT_EQ(platform::test::MessageBoxes().size(), boxes + 1);
             EXPECT_EQ(platform::test::MessageBoxes().back().text, CString("打开端口失败！"));
             EXPECT_EQ(o.nGetGPSType(), 1);  // receive code 0 makes any other family OEM4
             o.vClosePort();
         }},
        {DISPID_ABOUTBOX, "AboutBox",
         [](CDKestromOcx& o) {
             // The about box is recorded as a modal dialog and not as a message box, so it is
             // counted in a different list.
             const size_t before = platform::test::ModalDialogs().size();
             o.AboutBox();
             EXPECT_EQ(platform::test::ModalDialogs().size(), before + 1);
         }},
    };

    // Collects the ids of the cases that were run. Being a set, it does not notice an id listed
    // twice.
    std::set<DISPID> called;
    for (const DispCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.call(ocx());
        // This holds the result of the latest dispatch call only. Where a case makes several
        // calls, the earlier ones are covered just by the values they return.
        EXPECT_EQ(platform::LastInvokeResult(), S_OK);
        called.insert(c.id);
    }
    // The whole interface: 1 to 44, 46, 47 and the about box.
    std::set<DISPID> all = {46, 47, DISPID_ABOUTBOX};
    // That makes 47 ids, with 45 left out. Comparing whole sets fails for an id without a case as
    // well as for a case outside the interface, so a new method needs an entry in both places.
    for (DISPID id = 1; id <= 44; ++id) all.insert(id);
    EXPECT_EQ(called, all);
}

// The second control receives no Set call, so the values it returns can only come from what the
// first one stored in the program folder.
TEST_F(KestromOcxWrapperTest, TheCoordinateSystemAndAntennaComeBackInANewControl) {
    ocx().SetDatum("Xian80A", 6378140.0, 298.257, 1.0, 50.0, "30", "0", "120", 0.0, 500000.0);
    ocx().SetTransPar(2, 1.0, 2.0, 3.0, 0.1, 0.2, 0.3, 4.0);
    ocx().SetAntHeight(1, 2.0);
    // The first control is gone before the second is created, so nothing can be passed on between
    // two living controls. TearDown then finds no window and skips its vClosePort call.
    frame.m_ocx.DestroyWindow();

    CHostFrame second;
    ASSERT_TRUE(second.CreateTop());
    ASSERT_TRUE(second.m_ocx.Create(nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), &second, 1000));
    second.m_ocx.vInitial();
    char name[kKestromOcxTextBuffer] = {}, bm[kKestromOcxTextBuffer] = {}, b0[kKestromOcxTextBuffer] = {},
         l0[kKestromOcxTextBuffer] = {};
    double a = 0, f = 0, m = 0, hgt = 0, n0 = 0, e0 = 0;
    second.m_ocx.GetDatumPar(reinterpret_cast<short*>(name), &a, &f, &m, &hgt, reinterpret_cast<short*>(bm),
                             reinterpret_cast<short*>(b0), reinterpret_cast<short*>(l0), &n0, &e0);
    EXPECT_STREQ(name, "Xian80A");
    EXPECT_STREQ(bm, "30");
    EXPECT_STREQ(l0, "120");
    // DOUBLE_EQ tolerates a few units in the last place, which leaves room for a value that has
    // been stored and read back.
    EXPECT_DOUBLE_EQ(a, 6378140.0);
    EXPECT_DOUBLE_EQ(hgt, 50.0);
    short kind = 0;
    double t[7] = {};
    second.m_ocx.GetTransPar(&kind, &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6]);
    EXPECT_EQ(kind, 2);
    EXPECT_DOUBLE_EQ(t[2], 3.0);
    EXPECT_DOUBLE_EQ(t[6], 4.0);
    short to = 0;
    double height = 0;
    second.m_ocx.GetAntHeight(&to, &height);
    EXPECT_EQ(to, 1);
    EXPECT_NEAR(height, 2.0, 1e-6);
    // TearDown only knows the fixture's own frame, so this one is destroyed here.
    second.DestroyWindow();
}

TEST_F(KestromOcxWrapperTest, TextsGoOutAsRawBytesBoundedByTheBuffer) {
    // Exactly the text's bytes: nothing behind them is touched.
    char name[kKestromOcxTextBuffer];
    // The buffer is filled with a visible character instead of zeros, so that a terminator written
    // by the control would show.
    std::memset(name, 'x', sizeof name);
    ocx().vSetRoverStation("ABCDEFG", 0, 0, 0.0f, 0);
    short unused = 0;
    float mask = 0;
    ocx().vGetRadioPar(reinterpret_cast<short*>(name), &unused, &unused, &mask, &unused);
    // Seven letters go out and the eighth byte is still 'x': no terminator follows the text.
    // Callers must zero their buffer first.
    EXPECT_EQ(std::string(name, 8), "ABCDEFGx");

    // A text longer than the buffer stops one byte short of its end, at a whole character, so a
    // zeroed buffer stays terminated.
    std::string longText;
    while (longText.size() < 400) longText += "站点";  // three bytes a character
    // The text has at least 400 bytes, which is more than the buffer holds, so the limit has to be
    // applied when it is read back.
    ocx().SetDatum(longText.c_str(), 6378137.0, 298.257223563, 1.0, 0.0, "0", "0", "0", 0.0, 500000.0);
    struct Guarded {
        char text[kKestromOcxTextBuffer];
        char guard[16];
    } out;
    // The text is zeroed so that strlen finds an end, and the guard right behind it is then filled
    // with a pattern that a write past the buffer would destroy.
    std::memset(&out, 0, sizeof out);
    std::memset(out.guard, 'G', sizeof out.guard);
    // One variable takes all six numbers, since only the texts matter here.
    double d = 0;
    char other[3][kKestromOcxTextBuffer] = {};
    ocx().GetDatumPar(reinterpret_cast<short*>(out.text), &d, &d, &d, &d, reinterpret_cast<short*>(other[0]),
                      reinterpret_cast<short*>(other[1]), reinterpret_cast<short*>(other[2]), &d, &d);
    const size_t written = std::strlen(out.text);
    EXPECT_EQ(written, 198u);  // 66 whole characters; a 67th would need byte 199 and 200
    // The prefix comparison shows that the text was cut and not altered.
    EXPECT_EQ(std::string(out.text, written), longText.substr(0, written));
    EXPECT_EQ(std::string(out.guard, sizeof out.guard), std::string(sizeof out.guard, 'G'));
}

// ------------------------------------------------------------------ commands to a receiver

// The master side of a pseudo-terminal whose slave the control opens as its COM port.
class PtyReceiver {
public:
    // If a step fails, m_slave stays empty, and the tests assert on that before they use the path.
    // The slave must be granted and unlocked before the control can open it, and O_NOCTTY keeps
    // the terminal from becoming the process's controlling one.
    PtyReceiver() {
        m_fd = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_fd >= 0 && grantpt(m_fd) == 0 && unlockpt(m_fd) == 0) m_slave = ptsname(m_fd);
    }
    ~PtyReceiver() {
        if (m_fd >= 0) close(m_fd);
    }
    const std::string& slave() const { return m_slave; }
    // A write may take only part of the data, so the loop goes on from where it stopped. An error
    // ends it silently, and the test then notices by the values that never arrive.
    void Write(const std::string& bytes) {
        for (size_t at = 0; at < bytes.size();) {
            const ssize_t n = write(m_fd, bytes.data() + at, bytes.size() - at);
            if (n <= 0) return;
            at += static_cast<size_t>(n);
        }
    }
    // Reads what the control sent until the text shows up or the time runs out.
    bool WaitFor(const std::string& text, int timeoutMs = 8000) {
        // Time is counted as 20 ms per pass and not by a clock. A pass that finds data ends early,
        // so the real wait can be shorter than the limit. The message loop is not run in the
        // meantime.
        for (int waited = 0; waited < timeoutMs; waited += 20) {
            if (m_seen.find(text) != std::string::npos) return true;
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
                char buf[512];
                const ssize_t n = read(m_fd, buf, sizeof buf);
                if (n > 0) m_seen.append(buf, static_cast<size_t>(n));
            }
        }
        // The last pass may have read the end of the text after its own check, so the search is
        // made once more.
        return m_seen.find(text) != std::string::npos;
    }

private:
    int m_fd = -1;
    std::string m_slave;
    // Everything read so far is kept, so a text split over two reads is still found. A later wait
    // also matches what arrived before it, so two waits in a row do not prove the order of their
    // texts.
    std::string m_seen;
};

TEST_F(KestromOcxWrapperTest, ResetAndSurveyReachTheReceiverWithTheControlsRoverOptions) {
    PtyReceiver receiver;
    ASSERT_FALSE(receiver.slave().empty());
    // SetUp has removed the earlier mapping. The new one must be in place before bSetGPSType below
    // opens port 3.
    testing_support::WriteBytes(ProgramFolder() + "Platform.ini",
                                "[Serial Devices]\r\nCOM3=" + receiver.slave() + "\r\n");
    ASSERT_TRUE(ocx().bSetGPSType(3, 0, 2));
    EXPECT_EQ(ocx().nGetGPSType(), 1);

    // An OEM4 receiver without a solution yet: the position is left as the caller had it, the
    // plane position is that of 0, 0, 0, and the satellite table is empty.
    double b = 7, l = 8, h = 9;
    ocx().blhGet(1, &b, &l, &h);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(l, 8);
    EXPECT_EQ(h, 9);
    double x = 0, y = 0;
    ocx().xyhGet(0, &x, &y, &h);
    EXPECT_NEAR(y, 500000.0, 1e-6);
    BYTE table[kKestromOcxSatBuffer];
    // The pattern shows again that an empty list leaves the table as it was, this time with a
    // receiver connected.
    std::memset(table, 0x55, sizeof table);
    EXPECT_EQ(ocx().nGetSatPar(reinterpret_cast<LPUNKNOWN>(table)), 0);
    EXPECT_EQ(table[0], 0x55);

    ocx().OnInstrumentReset();
    // Both commands are searched for as one text, so they must arrive in this order with nothing
    // between them.
    EXPECT_TRUE(receiver.WaitFor("nvmrestore\r\nfreset\r\n"));

    // The options are set first because starting the survey sends them. The mask of 12.5 reaches
    // the receiver as the whole number 12 in both commands below.
    ocx().vSetRoverStation("ANY", 0, 0, 12.5f, 0);
    ocx().vStartSurvey();
    EXPECT_TRUE(receiver.WaitFor("ecutoff 12\r\n"));
    EXPECT_TRUE(receiver.WaitFor("rtkelevmask user 12\r\n"));
    // The port is closed while the pseudo-terminal still exists: receiver is destroyed at the end
    // of this body, before TearDown runs.
    ocx().vClosePort();
}

// The getters read the live decoder: a TSIP receiver's capture, up to its last report of
// dilution and satellites in use (the one after it lists none), gives the values the reference
// decoder reports for it: PDOP 3.86 with three satellites used, GPS week 1403 (2006-11-26).
TEST_F(KestromOcxWrapperTest, GettersReadTheLiveReceiversValues) {
    REQUIRE_TESTDATA("gnss/trimble-lassen_iq-3dfix.log");
    std::string capture = testing_support::ReadBytes(testdata_path);
    while (!capture.empty() && capture[0] == '#') capture.erase(0, capture.find('\n') + 1);
    // The length is given with the literal because the bytes are binary data. The cut falls right
    // before the last such report, which drops it and everything behind it.
    capture.resize(capture.rfind(std::string("\x10\x6D", 2)));

    PtyReceiver receiver;
    ASSERT_FALSE(receiver.slave().empty());
    testing_support::WriteBytes(ProgramFolder() + "Platform.ini",
                                "[Serial Devices]\r\nCOM4=" + receiver.slave() + "\r\n");
    ASSERT_TRUE(ocx().bSetGPSType(4, 0, 3));
    EXPECT_EQ(ocx().nGetGPSType(), 3);

    // What reaches the port while a poll tick switches it may be lost, as on a real line.
    short week = 0;
    LONG seconds = 0;
    bool seen = false;
    // The whole capture may be sent up to ten times, because one lost piece can cost the very
    // report that is being waited for.
    for (int i = 0; i < 10 && !seen; ++i) {
        for (size_t at = 0; at < capture.size(); at += 512) {
            receiver.Write(capture.substr(at, 512));
            // Pumping between pieces of 512 bytes lets the control take in data as it comes,
            // instead of facing the whole capture at once.
            platform::test::Pump(5);
        }
        seen = platform::test::PumpUntil(
            [&] {
                ocx().GetGPSTime(&week, &seconds);
                // Week and dilution must be right in the same poll, since they come from different
                // reports. The dilution is a float and the reference has two decimals, hence the
                // tolerance of 0.005.
                return week != 0 && std::fabs(ocx().fGetPDOP() - 3.86) < 0.005;
            },
            800);
    }
    ASSERT_TRUE(seen);
    EXPECT_EQ(week, 1403);
    // 06:58 is 25080 seconds into the day, and the bounds run from 06:56:40 to 07:00:00.
    EXPECT_GT(seconds, 25000);  // 06:58 on the Sunday the week began
    EXPECT_LT(seconds, 25200);

    short sats = 0;
    float mask = -1;
    ocx().vGetSatElev(&sats, &mask);
    EXPECT_EQ(sats, 3);
    EXPECT_EQ(mask, 0.0f);  // the capture never reports its mask

    // Eight hours are 28800 seconds, so 25080 becomes 53880, which is 14:58 on the same day. The
    // date must therefore not roll over.
    ocx().SetTimeZone(8);
    LONG y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double sec = 0;
    ocx().GetLocoalTime(&y, &mo, &d, &h, &mi, &sec);
    EXPECT_EQ(y, 2006);
    EXPECT_EQ(mo, 11);
    EXPECT_EQ(d, 26);
    // GPS time of day eight hours on: the capture's seconds are of the week's first day.
    EXPECT_NEAR(h * 3600 + mi * 60 + sec, seconds + 8 * 3600, 1e-6);
    EXPECT_EQ(h, 14);
    ocx().SetTimeZone(0);
    ocx().vClosePort();
    // Closing the port discards the decoder's values, so the earlier 3.86 is not kept as a last
    // known value.
    EXPECT_EQ(ocx().fGetPDOP(), 0.0f);  // no receiver, no values
}

// ------------------------------------------------------------------ site calibration

TEST_F(KestromOcxWrapperTest, PlaneCalibrationFitsExactSetsAndRefusesDegenerateOnes) {
    // Targets x' = 1.0001 (x cos 30 - y sin 30) + 20, y' = 1.0001 (x sin 30 + y cos 30) - 7.
    const double c = std::cos(30 * kDeg), s = std::sin(30 * kDeg), k = 1.0001;
    // These are the sources. Their centroid is (4200 / 4, 2470 / 4) = (1050, 617.5), which is the
    // origin expected below.
    double x1[] = {1000, 1200, 1100, 900}, y1[] = {500, 520, 800, 650};
    double x0[4], y0[4];
    for (int i = 0; i < 4; ++i) {
        // For the first point this gives 1.0001 * (866.025 - 250) + 20, about 636.087. The targets
        // follow the formula exactly, so the fit has no residuals to spread.
        x0[i] = k * (x1[i] * c - y1[i] * s) + 20;
        y0[i] = k * (x1[i] * s + y1[i] * c) - 7;
    }
    double r[6] = {};
    ASSERT_TRUE(ocx().bHCheck(4, x0, y0, x1, y1, r));
    EXPECT_NEAR(r[4], 30 * kDeg, 1e-9);
    EXPECT_NEAR(r[5], 1.0001, 1e-9);
    EXPECT_NEAR(r[0], 1050.0, 1e-9);  // the source centroid is the origin
    EXPECT_NEAR(r[1], 617.5, 1e-9);
    for (int i = 0; i < 4; ++i) {
        const double dx = x1[i] - r[0], dy = y1[i] - r[1];
        // This is how the six results are applied: take the offset from the origin, rotate and
        // scale it, then add origin and shift. The shift is therefore that of the centroid and not
        // the 20 and -7 of the formula; r[2] comes to about -429.36.
        EXPECT_NEAR(r[0] + r[2] + r[5] * (std::cos(r[4]) * dx - std::sin(r[4]) * dy), x0[i], 1e-6);
        EXPECT_NEAR(r[1] + r[3] + r[5] * (std::sin(r[4]) * dx + std::cos(r[4]) * dy), y0[i], 1e-6);
    }

    struct Refused {
        const char* what;
        LONG n;
        double x1[3], y1[3];
    };
    // Sources that coincide have no spread about their centroid, so neither a rotation nor a scale
    // can be derived from them. The last row's third point is padding, because its count is 2.
    const Refused refused[] = {
        {"no pairs", 0, {0, 0, 0}, {0, 0, 0}},
        {"coincident sources", 3, {5, 5, 5}, {7, 7, 7}},
        {"two coincident sources", 2, {5, 5, 0}, {7, 7, 0}},
    };
    for (const Refused& bad : refused) {
        SCOPED_TRACE(bad.what);
        double tx[3] = {1, 2, 3}, ty[3] = {4, 5, 9};
        double xs[3], ys[3];
        std::memcpy(xs, bad.x1, sizeof xs);
        std::memcpy(ys, bad.y1, sizeof ys);
        double out[6] = {9, 9, 9, 9, 9, 9};
        EXPECT_FALSE(ocx().bHCheck(bad.n, tx, ty, xs, ys, out));
        // A refused fit still writes a usable result: no shift, no rotation and scale 1, which
        // leaves coordinates unchanged. Callers tell it from a real fit only by the return value.
        const double identity[6] = {0, 0, 0, 0, 0, 1};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], identity[i]) << i;
    }

    // A negative count writes nothing.
    double out[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(ocx().bHCheck(-1, x0, y0, x1, y1, out));
    for (double v : out) EXPECT_EQ(v, 9);
}

TEST_F(KestromOcxWrapperTest, HeightCalibrationFitsExactSetsAndRefusesDegenerateOnes) {
    struct Fit {
        const char* what;
        LONG n;
        double x[3], y[3], dh[3];
        // The fitted difference at a point is A0 + A1 * (x - X0) + A2 * (y - Y0).
        double want[5];  // X0, Y0, A0, A1, A2
    };
    // The origin is the first point, unlike the plane fit with its centroid. Two points give a
    // slope only along their line: (2.0 - 1.0) / 100 = 0.01. Three give both slopes: (1.5 - 1.0) /
    // 100 = 0.005 and (0.5 - 1.0) / 100 = -0.005. The third row moves the same set and must keep
    // its coefficients.
    const Fit fits[] = {
        {"two points", 2, {0, 100, 0}, {0, 0, 0}, {1.0, 2.0, 0}, {0, 0, 1.0, 0.01, 0}},
        {"three points", 3, {0, 100, 0}, {0, 0, 100}, {1.0, 1.5, 0.5}, {0, 0, 1.0, 0.005, -0.005}},
        {"about the first point", 3, {1000, 1100, 1000}, {2000, 2000, 2100}, {1.0, 1.5, 0.5},
         {1000, 2000, 1.0, 0.005, -0.005}},
    };
    for (const Fit& fit : fits) {
        SCOPED_TRACE(fit.what);
        double x[3], y[3], h0[3] = {10, 20, 30}, h1[3];
        std::memcpy(x, fit.x, sizeof x);
        std::memcpy(y, fit.y, sizeof y);
        // The starting heights differ from point to point, so a fit to the heights instead of
        // their differences would give other coefficients.
        for (int i = 0; i < 3; ++i) h1[i] = h0[i] + fit.dh[i];
        double r[5] = {};
        ASSERT_TRUE(ocx().bVCheck(fit.n, x, y, h0, h1, r));
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(r[i], fit.want[i], 1e-9) << i;
    }

    struct Refused {
        const char* what;
        LONG n;
        double x[3], y[3];
    };
    // A tilted plane needs points that spread in two directions. Three on one line leave the slope
    // across it open, and coincident points leave even the slope along it open.
    const Refused refused[] = {
        {"no points", 0, {0, 0, 0}, {0, 0, 0}},
        {"two coincident points", 2, {5, 5, 0}, {5, 5, 0}},
        {"three points on a line", 3, {0, 50, 100}, {0, 50, 100}},
    };
    for (const Refused& bad : refused) {
        SCOPED_TRACE(bad.what);
        double x[3], y[3], h0[3] = {0, 0, 0}, h1[3] = {1, 2, 3};
        std::memcpy(x, bad.x, sizeof x);
        std::memcpy(y, bad.y, sizeof y);
        double r[5] = {9, 9, 9, 9, 9};
        EXPECT_FALSE(ocx().bVCheck(bad.n, x, y, h0, h1, r));
        // Only finite values are required after a refusal, so a division by a zero determinant
        // must not reach the caller. The exact contents are not fixed here, unlike for the plane
        // fit.
        for (double v : r) EXPECT_TRUE(std::isfinite(v));
    }

    // A single array stands in for all four inputs, because a negative count is refused and the
    // results keep their 9s. A count of 0 is refused too, but there the results need only be
    // finite.
    double x[1] = {0}, r[5] = {9, 9, 9, 9, 9};
    EXPECT_FALSE(ocx().bVCheck(-1, x, x, x, x, r));
    for (double v : r) EXPECT_EQ(v, 9);
}

}  // namespace
