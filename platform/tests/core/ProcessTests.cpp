/*
 * Starts real child processes through the Windows-style calls and checks which program ran, what
 * arguments it received and which code came back. The programs are small shell scripts that write
 * what they were given to args.txt, which the tests then read. Where a call yields a process
 * handle, Finish waits on it and closes it; WinExec yields none, so those tests poll args.txt
 * until the expected text appears. The program folder and PATH are state of the whole process, so
 * the fixture sets or saves them before each test and puts them back afterwards.
 */
#include "PlatformCore.h"
#include "TestSupport.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {
// A program folder holding "Tool", a script that writes its arguments, one a line, and its
// working folder beside itself and ends with code 7.
class Processes : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetProgramDir(m_dir.path().c_str());
        // The arguments go to args.tmp and are renamed to args.txt last. A polling test thus never
        // reads a half-written list, and cwd.txt is complete by the time args.txt appears.
        WriteScript(m_dir.file("Tool"),
                    "#!/bin/sh\n"
                    "here=$(dirname \"$0\")\n"
                    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$here/args.tmp\"\n"
                    "pwd > \"$here/cwd.txt\"\n"
                    "mv \"$here/args.tmp\" \"$here/args.txt\"\n"
                    "exit 7\n");
        // Copied, because a later setenv may invalidate the pointer getenv returned.
        const char* path = std::getenv("PATH");
        m_path = path ? path : "";
    }
    void TearDown() override {
        platform::SetProgramDir(nullptr);
        ::setenv("PATH", m_path.c_str(), 1);
    }

    static void WriteScript(const std::string& file, const std::string& text) {
        testing_support::WriteBytes(file, text);
        ::chmod(file.c_str(), 0755);
    }

    // Waits for the process and checks its exit code.
    static void Finish(HANDLE process, DWORD expected) {
        ASSERT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
        DWORD code = 0;
        ASSERT_TRUE(GetExitCodeProcess(process, &code));
        EXPECT_EQ(code, expected);
        CloseHandle(process);
    }

    std::string Args() { return testing_support::ReadBytes(m_dir.file("args.txt")); }

    testing_support::TempDir m_dir;
    std::string m_path;
};
}  // namespace

// Backslashes are ordinary unless a quote follows: path\to\file stays as it is, \" gives a literal
// quote, and two backslashes before a quote give one backslash and let the quote close. Inside
// quotes a doubled quote stands for one, so "he said ""hi""" becomes he said "hi". An empty pair
// of quotes is still an argument, while an empty line has none.
TEST(CommandLine, SplitsByThePlatformsRules) {
    struct Case {
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        {"Tool.exe a b", {"Tool.exe", "a", "b"}},
        {"  \"C:\\Program Files\\x.exe\"  \"two words\"  ", {"C:\\Program Files\\x.exe", "two words"}},
        {"a \\\"q\\\" b", {"a", "\"q\"", "b"}},
        {"a \"\" b", {"a", "", "b"}},
        {"path\\to\\file \"ends\\\\\"", {"path\\to\\file", "ends\\"}},
        {"say \"he said \"\"hi\"\"\"", {"say", "he said \"hi\""}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::SplitCommandLine(c.line), c.args) << c.line;
}

TEST_F(Processes, CreateProcessRunsTheProgramWithItsArgumentsAsGivenAndNoShell) {
    // A shell would run the touch command and expand $HOME and the backquotes; here they must
    // arrive as plain text. The line is a std::string because CreateProcess takes a writable
    // buffer.
    std::string line = "Tool.exe \"two words\" plain \"; touch pwned\" $HOME `id` \"quote\\\"inside\"";
    PROCESS_INFORMATION pi{};
    STARTUPINFO si{};
    GetStartupInfo(&si);
    si.dwFlags = STARTF_USESHOWWINDOW | STARTF_FORCEONFEEDBACK;
    ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS, nullptr,
                              m_dir.path().c_str(), &si, &pi));
    EXPECT_NE(pi.dwProcessId, 0u);
    ASSERT_NO_FATAL_FAILURE(Finish(pi.hProcess, 7));
    // The thread handle is separate from the process handle Finish closed. It must already be
    // signalled, hence the wait of 0, and needs its own CloseHandle.
    EXPECT_EQ(WaitForSingleObject(pi.hThread, 0), WAIT_OBJECT_0);
    CloseHandle(pi.hThread);
    EXPECT_EQ(Args(), "two words\nplain\n; touch pwned\n$HOME\n`id`\nquote\"inside\n");
    EXPECT_FALSE(PathFileExists(m_dir.file("pwned").c_str()));
    EXPECT_FALSE(PathFileExists("pwned"));
    EXPECT_EQ(testing_support::ReadBytes(m_dir.file("cwd.txt")), m_dir.path() + "\n");
}

TEST_F(Processes, ShellExecuteExStartsAProgramNamedWithTheFolderAndExe) {
    // As the main program names the echo-sounder program: folder, backslash, name with ".exe".
    std::string file = m_dir.path() + "\\Tool.exe";
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    // Asks for the process handle in hProcess; the caller then owns it, and Finish closes it.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = file.c_str();
    info.lpParameters = "-x \"a b\"";
    info.nShow = 5;
    ASSERT_TRUE(ShellExecuteEx(&info));
    // Values up to 32 in hInstApp are error codes.
    EXPECT_GT(reinterpret_cast<std::intptr_t>(info.hInstApp), 32);
    ASSERT_NE(info.hProcess, nullptr);
    ASSERT_NO_FATAL_FAILURE(Finish(info.hProcess, 7));
    EXPECT_EQ(Args(), "-x\na b\n");

    EXPECT_EQ(platform::FindProgram("Tool.exe"), CString((m_dir.path() + "/Tool").c_str())) << "bare names look in the program folder";
    EXPECT_GT(WinExec("Tool.exe from-winexec", 1), 31u);
    // args.txt still holds the previous run's arguments, so the loop waits for the new text and
    // not for the file, for about 5 seconds at most.
    for (int i = 0; i < 500 && Args() != "from-winexec\n"; ++i) Sleep(10);
    EXPECT_EQ(Args(), "from-winexec\n");
}

TEST_F(Processes, MissingProgramsAndFoldersFailWithTheirCodes) {
    std::string line = "NoSuchTool.exe arg";
    PROCESS_INFORMATION pi{};
    // Cleared so that an error left by an earlier call cannot satisfy the check.
    SetLastError(0);
    EXPECT_FALSE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // This program exists, so the working folder is the sole reason to fail and must give a code
    // of its own.
    line = "Tool.exe";
    EXPECT_FALSE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               m_dir.file("no-folder").c_str(), nullptr, &pi));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    EXPECT_EQ(WinExec("NoSuchTool.exe", 1), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(ShellExecute(nullptr, nullptr, "NoSuchTool.exe", nullptr, nullptr, 1)),
              SE_ERR_FNF);
    // The file exists and can be run, but no handler is known for the verb "print".
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(
                  ShellExecute(nullptr, "print", m_dir.file("Tool").c_str(), nullptr, nullptr, 1)),
              SE_ERR_NOASSOC);

    // A file that is not executable is no program.
    testing_support::WriteBytes(m_dir.file("Plain"), "#!/bin/sh\nexit 0\n");
    line = m_dir.file("Plain");
    EXPECT_FALSE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(Processes, DocumentsGoToTheDesktopOpenerAndAccessoriesToTheDesktopsPrograms) {
    // A stand-in opener and editor on a private PATH record what they were given.
    testing_support::TempDir bin;
    std::string recorder =
        "#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s\\n' \"$(basename \"$0\")\" \"$@\" > \"" + m_dir.file("args.txt") + ".tmp\"\n"
        "mv \"" + m_dir.file("args.txt") + ".tmp\" \"" + m_dir.file("args.txt") + "\"\n";
    WriteScript(bin.file("xdg-open"), recorder);
    WriteScript(bin.file("mousepad"), recorder);
    WriteScript(bin.file("gnome-calculator"), recorder);
    ::setenv("PATH", bin.path().c_str(), 1);

    // The space in the name checks that the path reaches the opener as one argument.
    std::string log = m_dir.file("echo 2024.txt");
    testing_support::WriteBytes(log, "DT 001234\r\n");
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = log.c_str();
    info.lpParameters = "";
    info.nShow = 1;
    ASSERT_TRUE(ShellExecuteEx(&info));
    ASSERT_NO_FATAL_FAILURE(Finish(info.hProcess, 0));
    EXPECT_EQ(Args(), "xdg-open\n" + log + "\n");

    EXPECT_GT(WinExec("Notepad.exe", 1), 31u);
    for (int i = 0; i < 500 && Args() != "mousepad\n"; ++i) Sleep(10);
    EXPECT_EQ(Args(), "mousepad\n");
    EXPECT_GT(WinExec("Calc.exe", 1), 31u);
    for (int i = 0; i < 500 && Args() != "gnome-calculator\n"; ++i) Sleep(10);
    EXPECT_EQ(Args(), "gnome-calculator\n");

    ::setenv("PATH", m_dir.file("empty").c_str(), 1);
    // PATH now names a folder that does not exist, so no opener can be found. The document exists
    // and gives SE_ERR_NOASSOC; the missing one below gives SE_ERR_FNF, so a missing file is
    // reported ahead of a missing opener.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(ShellExecute(nullptr, "open", log.c_str(), nullptr, nullptr, 1)),
              SE_ERR_NOASSOC)
        << "no opener on this desktop";
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(
                  ShellExecute(nullptr, "open", m_dir.file("missing.txt").c_str(), nullptr, nullptr, 1)),
              SE_ERR_FNF);
}
