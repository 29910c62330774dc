/*
 * Drives the registry calls against a text store, Registry.txt, in a temporary configuration
 * folder that the fixture sets up for each test. Tests make keys and values through one handle,
 * close it, and check the result through a second handle or through the raw bytes of the file, so
 * both the lookup rules and the stored form are covered. Other tests make the file unreadable or
 * the folder impossible to create and pin the error codes that follow. The configuration folder is
 * process-wide state, so a test that redirects it relies on the fixture to reset it afterwards.
 */
#include "PlatformCore.h"
#include "Registry.h"
#include "TestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// The test framework builds the members before SetUp and destroys them after TearDown, so the
// folder exists for the whole time the configuration setting points into it.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetConfigDir(tmp.dir().c_str()); }
    void TearDown() override { platform::SetConfigDir(nullptr); }

    // Any failed query becomes the text "<missing>", which lets a test compare absence and content
    // the same way. The buffer holds 511 characters and the NUL; a longer value would also come
    // back as "<missing>".
    static std::string QueryString(HKEY key, const char* name) {
        char buf[512] = {};
        DWORD type = 0, size = sizeof buf;
        if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS)
            return "<missing>";
        EXPECT_EQ(type, REG_SZ);
        EXPECT_EQ(size, std::strlen(buf) + 1);  // the NUL is counted
        return buf;
    }
    // The size passed on includes the terminating NUL, so "1" is stored as 2 bytes. QueryString
    // checks the same count on the way back. A null name addresses the key's default value.
    static LONG SetString(HKEY key, const char* name, const std::string& value) {
        return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1));
    }

    testing_support::TempDir tmp;
};

TEST_F(RegistryTest, ValuesOfEachKindRoundTripThroughTheFile) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Maker\\App\\Recent File List", 0, nullptr,
                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    ASSERT_EQ(SetString(key, "File1", "C:\\survey\\a.svp"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, nullptr, "default text"), ERROR_SUCCESS);
    // The top bit is set, so a detour through a signed or narrower number on the way to the file
    // or back would show.
    DWORD number = 0xDEADBEEF;
    ASSERT_EQ(RegSetValueEx(key, "Count", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4), ERROR_SUCCESS);
    // Zeros at both ends, a newline and 0xFF are bytes that string handling would cut short or a
    // line-based file would break on.
    const BYTE blob[] = {0, 1, 0xFF, '\n', 0};
    ASSERT_EQ(RegSetValueEx(key, "Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "file1", "replaced"), ERROR_SUCCESS);  // names ignore case
    RegCloseKey(key);

    // The searched text stops before the closing bracket because the full path goes on with
    // \App\Recent File List. The path appears in the case it was created with.
    EXPECT_NE(testing_support::ReadBytes(tmp.file("Registry.txt")).find("[HKEY_CURRENT_USER\\Software\\Maker"),
              std::string::npos);

    // Every part of the path differs in case from the one created above, and the disposition
    // proves that the old key was found rather than a second one made.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\maker\\APP\\recent file list", 0, nullptr, 0,
                             KEY_READ, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    EXPECT_EQ(QueryString(key, "FILE1"), "replaced");
    // An empty name reads the value that was written with a null name: both mean the default
    // value.
    EXPECT_EQ(QueryString(key, ""), "default text");

    DWORD type = 0, size = 4, got = 0;
    ASSERT_EQ(RegQueryValueEx(key, "count", nullptr, &type, reinterpret_cast<BYTE*>(&got), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(got, 0xDEADBEEFu);

    // Asking for the size first, then a buffer too small, then the right one.
    size = 0;
    // With no buffer the call succeeds and only reports the type and the 5 bytes needed.
    ASSERT_EQ(RegQueryValueEx(key, "Blob", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, sizeof blob);
    BYTE small[2];
    size = sizeof small;
    // Two bytes cannot hold five, so the call fails, yet it still sets size to the 5 that are
    // needed. Callers depend on that to allocate and retry.
    EXPECT_EQ(RegQueryValueEx(key, "Blob", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof blob);
    BYTE back[8] = {};
    size = sizeof back;
    ASSERT_EQ(RegQueryValueEx(key, "Blob", nullptr, &type, back, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::memcmp(back, blob, sizeof blob), 0);

    EXPECT_EQ(RegQueryValueEx(key, "Nothing", nullptr, &type, back, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValue(key, "FILE1"), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(key, "File1"), "<missing>");
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A closed handle has to be recognised as such, so a second close gives an error code instead
    // of touching a released key.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, AwkwardNamesAndTextsSurviveTheFileForm) {
    // The bracket could end a section header early, and %20 could be mistaken for an escape and
    // decoded to a space. There is no backslash here, since that would split the name into two
    // keys.
    const std::string keyName = "Odd]Name%20 \"quoted\" 中文";
    // A quote, a backslash, a line break and an equals sign each have a meaning in a line-based
    // name=value file, so all must be escaped to come back unchanged.
    const std::string valueName = "say \"hi\"\\there\nnext=line";
    const std::string text = "line one\r\nline \"two\" \\ ]\x01 末尾";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, ("CLSID\\" + keyName).c_str(), &key), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, valueName.c_str(), text), ERROR_SUCCESS);
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, ("clsid\\" + keyName).c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(key, valueName.c_str()), text);
    RegCloseKey(key);

    HKEY clsid = nullptr;
    ASSERT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "CLSID", &clsid), ERROR_SUCCESS);
    char name[256];
    // The length goes in as the buffer's capacity and comes out as the name's length without the
    // NUL. It is therefore set again before the second call, where index 1 is past the one subkey.
    DWORD len = sizeof name;
    ASSERT_EQ(RegEnumKeyEx(clsid, 0, name, &len, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::string(name, len), keyName);
    len = sizeof name;
    EXPECT_EQ(RegEnumKeyEx(clsid, 1, name, &len, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(clsid);
}

TEST_F(RegistryTest, DeletingKeys) {
    HKEY key = nullptr, sub = nullptr;
    // Creating the deepest key also makes the keys above it, which is why CLSID\{A} can be opened
    // on the next line.
    ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "CLSID\\{A}\\InprocServer32", &sub), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "CLSID\\{A}", &key), ERROR_SUCCESS);

    // A key with subkeys is refused by the plain delete and removed whole by the tree delete.
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "CLSID\\{A}"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "CLSID\\{A}\\Missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "CLSID\\{A}"), ERROR_SUCCESS);

    // Handles of deleted keys report it; the key itself can no longer be opened.
    EXPECT_EQ(SetString(sub, "ThreadingModel", "Apartment"), ERROR_KEY_DELETED);
    HKEY again = nullptr;
    // A null subkey asks for the handle's own key again, so this tests the deleted key itself and
    // not a lookup below it.
    EXPECT_EQ(RegOpenKeyEx(key, nullptr, 0, KEY_READ, &again), ERROR_KEY_DELETED);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID\\{A}", 0, KEY_READ, &again), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(again, nullptr);
    RegCloseKey(key);
    RegCloseKey(sub);

    // A leaf goes with the plain delete; the key above it stays.
    ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "A\\B", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "a\\b"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "A", &key), ERROR_SUCCESS);
    RegCloseKey(key);

    // This number is neither a predefined root nor a handle that a call returned, and it must be
    // refused before any path is looked up.
    EXPECT_EQ(RegOpenKey(reinterpret_cast<HKEY>(0x1234), "A", &key), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, AnUnreadableFileIsReportedAndKeptAsItIs) {
    // The header line is well formed and the second line is not. One bad line makes the whole file
    // unusable: even key X, whose header can be read, is not opened, and the failed create leaves
    // the bytes untouched.
    const std::string garbage = "[HKEY_CURRENT_USER\\X]\nnot a value line\n";
    testing_support::WriteBytes(tmp.file("Registry.txt"), garbage);
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Y", &key), ERROR_BADDB);
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "X", &key), ERROR_BADDB);
    EXPECT_EQ(testing_support::ReadBytes(tmp.file("Registry.txt")), garbage);
}

TEST_F(RegistryTest, AConfigurationFolderThatCannotBeMadeFailsWrites) {
    // A regular file stands where a parent folder would be needed, so the folder below it cannot
    // be created. Writing reports that, while opening simply finds no key.
    testing_support::WriteBytes(tmp.file("plainfile"), "x");
    platform::SetConfigDir(tmp.file("plainfile/inside").c_str());
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software", &key), ERROR_CANTWRITE);
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software", &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, ABatchWritesTheFileOnceWhenItEnds) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Before", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    const std::string file = tmp.file("Registry.txt");
    // This snapshot is what the file must still equal while the outer batch is open.
    const std::string before = testing_support::ReadBytes(file);
    {
        platform::RegistryBatch batch;
        {
            platform::RegistryBatch inner;  // joins the outer batch
            ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "A\\B", &key), ERROR_SUCCESS);
            ASSERT_EQ(SetString(key, "v", "1"), ERROR_SUCCESS);
            RegCloseKey(key);
            // Committing the inner batch succeeds but writes nothing yet, as the comparison after
            // its scope shows. The outer commit writes both the new key and the deletion of
            // "Before".
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_EQ(testing_support::ReadBytes(file), before);
        ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "A\\B", &key), ERROR_SUCCESS);  // seen within the batch
        EXPECT_EQ(QueryString(key, "v"), "1");
        RegCloseKey(key);
        EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Before"), ERROR_SUCCESS);
        EXPECT_TRUE(batch.Commit());
    }
    const std::string after = testing_support::ReadBytes(file);
    EXPECT_NE(after.find("[HKEY_CURRENT_USER\\A\\B]"), std::string::npos);
    EXPECT_EQ(after.find("Before"), std::string::npos);

    // A batch that cannot write says so when it commits.
    testing_support::WriteBytes(tmp.file("plainfile"), "x");
    platform::SetConfigDir(tmp.file("plainfile/inside").c_str());
    platform::RegistryBatch failing;
    // The change is refused at once even inside a batch, and the commit then reports failure too.
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "C", &key), ERROR_CANTWRITE);
    EXPECT_FALSE(failing.Commit());
}

// Two processes writing at once lose nothing of each other's.
TEST_F(RegistryTest, ConcurrentWritersOfTwoProcessesKeepEveryValue) {
    constexpr int kEach = 40;
    // Each process uses its own name prefix, so the 80 values share a key but never a name. After
    // the first failed write the rest are skipped and the result is false.
    auto writeMany = [](const char* prefix) {
        HKEY key = nullptr;
        if (RegCreateKey(HKEY_CURRENT_USER, "Shared", &key) != ERROR_SUCCESS) return false;
        bool ok = true;
        for (int i = 0; i < kEach; ++i) {
            std::string name = std::string(prefix) + std::to_string(i);
            DWORD v = static_cast<DWORD>(i);
            ok = ok && RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4) == ERROR_SUCCESS;
        }
        RegCloseKey(key);
        return ok;
    };
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child without running destructors or the test framework's own shutdown, so it
    // does not tear down the fixture that the parent is still using.
    if (child == 0) ::_exit(writeMany("child") ? 0 : 1);
    // The result is kept and checked after waitpid, so the child is collected even if the parent's
    // writes failed.
    bool parentOk = writeMany("parent");
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(parentOk);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Shared", &key), ERROR_SUCCESS);
    for (const char* prefix : {"parent", "child"})
        for (int i = 0; i < kEach; ++i) {
            // 99 lies outside the written range of 0 to 39, so an output left untouched cannot
            // pass for a stored value.
            DWORD v = 99, size = 4, type = 0;
            std::string name = std::string(prefix) + std::to_string(i);
            ASSERT_EQ(RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&v), &size),
                      ERROR_SUCCESS)
                << name;
            EXPECT_EQ(v, static_cast<DWORD>(i));
        }
    RegCloseKey(key);
}

}  // namespace
