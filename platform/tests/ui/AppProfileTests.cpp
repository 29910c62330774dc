// The application's settings in the layer's registry (with a registry key) or in an ini file.
#include "PlatformUi.h"
#include "Registry.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Writes profile strings and integers through a CWinApp and reads them back, once with a registry
// key set and once without. The fixture points the configuration directory at its own temporary
// directory, so the defaults asked for before any write come back. The application's name is the
// last program part of the registry path in one case and the name of the ini file in the other.
class ProfileApp : public CWinApp {
public:
    ProfileApp() : CWinApp("Quorvane") {}
};

class AppProfileTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetConfigDir(tmp.dir().c_str()); }
    // Runs before tmp is destroyed, so the layer no longer points at the directory when it goes.
    void TearDown() override { platform::SetConfigDir(nullptr); }
    testing_support::TempDir tmp;
};

TEST_F(AppProfileTest, UnderARegistryKeySettingsLiveInTheUsersKey) {
    ProfileApp app;
    app.SetRegistryKey("应用程序向导生成的本地应用程序");
    EXPECT_EQ(app.GetProfileString("Recent File List", "File1", "none"), CString("none"));
    EXPECT_EQ(app.GetProfileInt("Settings", "PreviewPages", 2), 2u);

    ASSERT_TRUE(app.WriteProfileString("Recent File List", "File1", "/data/长江.svp"));
    ASSERT_TRUE(app.WriteProfileInt("Settings", "PreviewPages", -1));
    EXPECT_EQ(app.GetProfileString("recent file list", "file1"), CString("/data/长江.svp"));
    // The value returns as unsigned, and the cast brings back the -1 that was written; section and
    // entry names match whatever their case.
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("SETTINGS", "previewpages", 2)), -1);
    // A string entry is no number: the default comes back, as the class library does.
    EXPECT_EQ(app.GetProfileInt("Recent File List", "File1", 7), 7u);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\应用程序向导生成的本地应用程序\\Quorvane\\Recent File List", 0,
                           KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);

    ASSERT_TRUE(app.WriteProfileString("Recent File List", "File1", nullptr));
    EXPECT_EQ(app.GetProfileString("Recent File List", "File1", "gone"), CString("gone"));
    // A null entry name removes the whole section, so PreviewPages falls back to the default of 3.
    ASSERT_TRUE(app.WriteProfileString("Settings", nullptr, nullptr));
    EXPECT_EQ(app.GetProfileInt("Settings", "PreviewPages", 3), 3u);
}

TEST_F(AppProfileTest, WithoutARegistryKeySettingsGoToAnIniFile) {
    ProfileApp app;
    ASSERT_TRUE(app.WriteProfileInt("Settings", "Count", 12));
    ASSERT_TRUE(app.WriteProfileString("Settings", "Name", "abc"));
    EXPECT_EQ(app.GetProfileInt("Settings", "Count", 0), 12u);
    EXPECT_EQ(app.GetProfileString("Settings", "Name"), CString("abc"));
    EXPECT_TRUE(PathFileExists(tmp.file("Quorvane.ini").c_str()));
    EXPECT_FALSE(PathFileExists(tmp.file("Registry.txt").c_str()));
}

}  // namespace
