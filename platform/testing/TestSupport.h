// Helpers shared by the suite's tests: temporary folders and the real test data.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "suite-test-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        if (made) m_path = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    // The folder with a trailing slash, as the program folder is given.
    std::string dir() const { return m_path + "/"; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Folder of the real captures and drawings; empty when this checkout has none.
inline std::string TestDataDir() {
    const char* env = std::getenv("SUITE_TESTDATA_DIR");
    std::string dir = env && *env ? env : SUITE_TESTDATA_DIR;
    return std::filesystem::is_directory(dir) ? dir : std::string();
}

}  // namespace testing_support

// Skips the test with a clear message when the real test data is absent.
#define REQUIRE_TESTDATA(relative)                                                            \
    std::string testdata_path;                                                                \
    do {                                                                                      \
        std::string d = testing_support::TestDataDir();                                       \
        if (d.empty() || !std::filesystem::exists(d + "/" + (relative)))                      \
            GTEST_SKIP() << "test data " << (relative) << " not found beside the project";    \
        testdata_path = d + "/" + (relative);                                                 \
    } while (0)
