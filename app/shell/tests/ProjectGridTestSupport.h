// A project made through the wizard in a program started in a sandbox (WGS-84, UTM with the
// central meridian 117°E, no datum shift), the grid its coordinate calculator gives for a WGS-84
// position, and PROJ's transverse Mercator of the same zone.
#pragma once

#include "ProgramSandbox.h"

#include "BrelmontDoc.h"
#include "ProjectCoordinates.h"
#include "TaskFramePage.h"
#include "TaskNewPage.h"
#include "TaskProjPage.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "ToolCoorDlg.h"

#include <proj.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace grid_test {

// PROJ's operation of a definition: forward from degrees to (north, east), inverse back.
class ProjZone {
public:
    explicit ProjZone(const std::string& definition) {
        m_context = proj_context_create();
        m_pj = proj_create(m_context, definition.c_str());
    }
    ~ProjZone() {
        if (m_pj) proj_destroy(m_pj);
        proj_context_destroy(m_context);
    }
    ProjZone(const ProjZone&) = delete;
    ProjZone& operator=(const ProjZone&) = delete;
    bool ok() const { return m_pj != nullptr; }
    void Grid(double latitude, double longitude, double& north, double& east) const {
        const PJ_COORD c = proj_trans(m_pj, PJ_FWD, proj_coord(longitude * M_PI / 180, latitude * M_PI / 180, 0, 0));
        north = c.xy.y;
        east = c.xy.x;
    }
    void Geodetic(double north, double east, double& latitude, double& longitude) const {
        const PJ_COORD c = proj_trans(m_pj, PJ_INV, proj_coord(east, north, 0, 0));
        latitude = c.lp.phi * 180 / M_PI;
        longitude = c.lp.lam * 180 / M_PI;
    }

private:
    PJ_CONTEXT* m_context = nullptr;
    PJ* m_pj = nullptr;
};

// The zone the wizard makes below, in PROJ's words, on an ellipsoid whose semi-major axis is a.
inline std::string UtmZone117(double a = 6378137.0) {
    char definition[200];
    std::snprintf(definition, sizeof definition,
                  "+proj=tmerc +lat_0=0 +lon_0=117 +k_0=0.9996 +x_0=500000 +y_0=0 +a=%.6f +rf=298.257223563", a);
    return definition;
}

// Degrees as an angle field takes them typed: "D:M:S" with seven decimals of the seconds.
inline std::string ColonAngle(double degrees) {
    const double magnitude = std::fabs(degrees);
    const long long units = std::llround(magnitude * 3600.0 * 1e7);  // 1e-7 arc-seconds
    char text[64];
    std::snprintf(text, sizeof text, "%s%lld:%lld:%.7f", degrees < 0 ? "-" : "", units / 36000000000LL,
                  units / 600000000LL % 60, static_cast<double>(units % 600000000LL) / 1e7);
    return text;
}

// The program started in a sandbox, the current folder in the sandbox (where the control points
// are kept), the project globals as a fresh start has them.
class ProgramGridTest : public ::testing::Test {
protected:
    testing_support::TempDir m_dir;
    std::string m_program;
    CMainFrame* m_frame = nullptr;
    CBrelmontView* m_view = nullptr;
    std::filesystem::path m_cwd = std::filesystem::current_path();

    void SetUp() override {
        FreshGlobals();
        m_program = shell_test::EnterProgramSandbox(m_dir);
        std::filesystem::current_path(m_dir.dir());
        testing_support::WriteBytes(m_program + "Quorvane.ini", shell_test::kQuietStart);
        shell_test::StartProgramWithEllipsoids(m_program, m_frame, m_view);
        ASSERT_NE(m_frame, nullptr);
    }
    void TearDown() override {
        shell_test::LeaveProgramSandbox();
        std::filesystem::current_path(m_cwd);
        FreshGlobals();
    }
    // The project values of a process that has just started.
    static void FreshGlobals() {
        g_ProjectDatum = CDatum();
        g_nDatumTransType = 0;
        g_bFourParam = 0;
        g_FourParam = FourParam();
        g_bElevFit = 0;
        g_ElevFit = ElevFit();
        SetSystem(g_ProjectDatum.GetSystemParameters());
    }
    // Project > New project: WGS-84, UTM, central meridian 117°E.
    void NewUtmProject(const char* name) {
        platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
            auto* sheet = static_cast<CPropertySheet*>(d.Dialog());
            d.SetText(CTaskNewPage::IDC_PROJECT_NAME, name);
            d.SetText(CTaskNewPage::IDC_SAVE_PATH, m_dir.dir().c_str());
            sheet->SetActivePage(1);
            d.SelectListIndex(CTaskFramePage::IDC_ELLIPSE_LIST, 0);
            EXPECT_EQ(d.Text(CTaskFramePage::IDC_ELLIPSE_NAME), "WGS-84");
            sheet->SetActivePage(2);
            d.SelectListIndex(CTaskProjPage::IDC_PROJ_LIST, 2);
            d.SetText(CTaskProjPage::IDC_PROJ_L0, "117");
            d.Ok();
        });
        ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, CBrelmontDoc::CMD_PROJECT_NEW));
        ASSERT_TRUE(m_frame->m_bProjectOpen);
    }
    // The coordinate calculator (its command, which no menu carries): the grid north, east and
    // height it shows for a WGS-84 position typed into it.
    void CalculatorGrid(double latitude, double longitude, double height, double& north, double& east, double& h) {
        bool ran = false;
        platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
            ran = true;
            d.SetText(CToolCoorDlg::IDC_WGS_B, ColonAngle(latitude).c_str());
            d.SetText(CToolCoorDlg::IDC_WGS_L, ColonAngle(longitude).c_str());
            char text[32];
            std::snprintf(text, sizeof text, "%.4f", height);
            d.SetText(CToolCoorDlg::IDC_WGS_H, text);
            d.Click(CToolCoorDlg::IDC_FROM_WGS);
            north = std::atof(d.Text(CToolCoorDlg::IDC_GRID_X));
            east = std::atof(d.Text(CToolCoorDlg::IDC_GRID_Y));
            h = std::atof(d.Text(CToolCoorDlg::IDC_GRID_H));
            d.Cancel();
        });
        m_frame->SendMessage(WM_COMMAND, CBrelmontDoc::CMD_TOOL_COORDINATES, 0);
        ASSERT_TRUE(ran);
    }
};

}  // namespace grid_test
