/*
 * Starts programs behind the Windows process and shell calls, using posix_spawn. A command line is
 * split into arguments, the program name is resolved to an executable path, and Spawn launches it
 * and leaves a detached thread in Reap to wait for its end. That thread and the handles share one
 * Process object, where Reap records the result that GetExitCodeProcess reads. CreateProcess hands
 * out handles and WinExec wraps it; the shell calls go through ShellOpen instead, which turns to
 * the desktop's opener when the name is no program.
 */
#include "Process.h"

#include "Files.h"
#include "KernelObjects.h"
#include "Module.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

using namespace platform::kernel;

namespace {

// Kernel object for one child. Reap holds it as well as the handles, so it outlives closed handles
// until the child has been waited for.
class Process : public Object {
public:
    explicit Process(pid_t pid) : pid(pid) {}
    bool Waitable() const override { return true; }
    bool Signalled(DWORD) const override { return ended; }

    const pid_t pid;
    bool ended = false;  // under WaitLock
    // Set by Reap together with ended, and meaningful only once ended is true.
    DWORD exitCode = STILL_ACTIVE;
};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// suffix must be in lower case, since only s is lowered. A string that is nothing but the suffix
// does not match, so cutting the suffix off never leaves an empty string.
bool EndsWithNoCase(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() > n && Lower(s.substr(s.size() - n)) == suffix;
}

// The regular-file test is needed because folders usually carry the execute bit too. stat follows
// links, so a link to a program passes.
bool IsExecutable(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file names a program name may have here: as given, without ".exe", and in lower case.
std::vector<std::string> Spellings(const std::string& name) {
    // "Calc.EXE" gives "Calc.EXE", "Calc" and "calc", tried in that order; "Calc" gives only
    // itself.
    std::vector<std::string> names{name};
    if (EndsWithNoCase(name, ".exe") || EndsWithNoCase(name, ".com")) {
        std::string bare = name.substr(0, name.size() - 4);
        names.push_back(bare);
        names.push_back(Lower(bare));
    }
    return names;
}

std::vector<std::string> PathFolders() {
    std::vector<std::string> folders;
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // Each pass takes one piece up to a colon. For "/a:/b" end is 2, then 5, and start becomes 6,
    // which is past the size and ends the loop.
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string folder = all.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/') folders.push_back(folder);  // never the current folder
        start = end + 1;
    }
    return folders;
}

std::string OnPath(const std::string& name) {
    for (const std::string& folder : PathFolders())
        if (IsExecutable(folder + "/" + name)) return folder + "/" + name;
    return std::string();
}

// The desktop programs that stand for the platform's own accessories.
std::string Accessory(const std::string& name) {
    static const char* const kEditors[] = {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad",
                                           "pluma", "xed", "featherpad", "leafpad"};
    static const char* const kCalculators[] = {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk",
                                               "qalculate-qt", "mate-calc", "xcalc"};
    // "Notepad.exe" becomes "notepad", and the first listed editor found on PATH wins. With none
    // installed, or for another name, the result is empty.
    std::string n = Lower(name);
    if (EndsWithNoCase(n, ".exe")) n = n.substr(0, n.size() - 4);
    if (n == "notepad") {
        for (const char* e : kEditors)
            if (std::string p = OnPath(e); !p.empty()) return p;
    } else if (n == "calc") {
        for (const char* c : kCalculators)
            if (std::string p = OnPath(c); !p.empty()) return p;
    }
    return std::string();
}

std::string Resolve(const std::string& given, const std::string& folder) {
    std::string name = platform::NativePath(given.c_str());
    if (name.empty()) return std::string();
    // A name with a slash points at one place, so PATH is not consulted. Without a folder, a
    // relative name is checked against the current directory.
    if (name.find('/') != std::string::npos) {
        if (name[0] != '/' && !folder.empty()) name = folder + "/" + name;
        for (const std::string& n : Spellings(name))
            if (IsExecutable(n)) return n;
        return std::string();
    }
    // A bare name is looked for in folder, then beside the program, then on PATH, with every
    // spelling tried in one folder before the next. Accessory comes last, so a real notepad in one
    // of these folders wins over a desktop editor.
    std::vector<std::string> folders;
    if (!folder.empty()) folders.push_back(folder);
    std::string programDir = platform::ProgramDir().str();
    if (!programDir.empty() && programDir.back() == '/') programDir.pop_back();
    folders.push_back(programDir);
    for (const std::string& f : PathFolders()) folders.push_back(f);
    for (const std::string& f : folders)
        for (const std::string& n : Spellings(name))
            if (IsExecutable(f + "/" + n)) return f + "/" + n;
    return Accessory(name);
}

// Runs on a thread of its own for each child and blocks until that child ends; without the wait
// the child would stay behind as a zombie. The shared_ptr is taken by value to keep the object
// alive after its handles are closed.
void Reap(std::shared_ptr<Process> process) {
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(process->pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    DWORD code = 0;
    if (r == process->pid) {
        // A normal exit gives its status. Death by a signal follows the shell's convention, so
        // SIGKILL, 9, gives 137. If waitpid failed, code stays 0.
        if (WIFEXITED(status)) code = static_cast<DWORD>(WEXITSTATUS(status));
        else if (WIFSIGNALED(status)) code = 128 + static_cast<DWORD>(WTERMSIG(status));
    }
    Signal([&] {
        process->ended = true;
        process->exitCode = code;
    });
}

// Starts program with args; 0 or an errno value.
int Spawn(const std::string& program, std::vector<std::string> args, const std::string& directory, bool inherit,
          bool newSession, const std::vector<std::string>* environment, std::shared_ptr<Process>& started) {
    // argv points into the strings of args, which is this function's own copy, so args must not
    // change before posix_spawn returns.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy;
    std::vector<char*> envp;
    // An environment that is given but empty still yields the closing null, so the program starts
    // with no variables. Only a null pointer makes it inherit environ.
    if (environment) {
        envCopy = *environment;
        for (std::string& e : envCopy) envp.push_back(e.data());
        envp.push_back(nullptr);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The folder changes in the child alone, so other threads here keep their current directory.
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    // Descriptors 0 to 2 stay open, so standard input and output are shared even when inherit is
    // false.
    if (!inherit) posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The new program starts with default signal handling, whatever this one ignores.
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCHLD, SIGUSR1, SIGUSR2, SIGALRM}) sigaddset(&defaults, s);
    // Blocked signals would be inherited as well; the empty mask clears them.
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    // A new session has no controlling terminal, so a Ctrl+C typed in this program's terminal does
    // not reach the child.
    if (newSession) flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attributes, flags);

    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(),
                           environment ? envp.data() : environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno. On failure started is left
    // untouched and no thread is created.
    if (rc != 0) return rc;
    started = std::make_shared<Process>(pid);
    std::thread(Reap, started).detach();
    return 0;
}

// The block is a run of null-terminated strings closed by an empty one: A=1, null, B=2, null, null
// gives two entries. The step of size plus one skips each terminator.
std::vector<std::string> EnvironmentBlock(const char* block) {
    std::vector<std::string> vars;
    while (block && *block) {
        vars.emplace_back(block);
        block += vars.back().size() + 1;
    }
    return vars;
}

// The outcome of the shell's open: above 32, or an SE_ERR_ code. `process` gets the started
// process.
int ShellOpen(LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, std::shared_ptr<Process>& process) {
    if (!file || !*file) return SE_ERR_FNF;
    std::string v = verb ? Lower(verb) : std::string();
    // A null or empty verb means open. The accepted verbs all act alike from here on, and others
    // are refused.
    if (!(v.empty() || v == "open" || v == "edit" || v == "explore")) return SE_ERR_NOASSOC;
    std::string folder = directory && *directory ? platform::NativePath(directory) : std::string();
    std::vector<std::string> args;
    // Programs are tried first and get the parameters; whatever does not resolve to one goes to
    // the opener, which is given the target alone.
    std::string program = Resolve(file, folder);
    if (!program.empty()) {
        args.push_back(program);
        for (std::string& a : platform::SplitCommandLine(parameters)) args.push_back(std::move(a));
    } else {
        // A document, a folder or an address: the desktop's opener shows it.
        std::string target = platform::NativePath(file);
        bool address = target.find("://") != std::string::npos || Lower(target).rfind("mailto:", 0) == 0;
        if (!address) {
            if (target[0] != '/' && !folder.empty()) target = folder + "/" + target;
            struct stat st{};
            if (::stat(target.c_str(), &st) != 0) {
                // Tells a missing file from a missing folder. For /a/b/c.txt the folder /a/b is
                // tested; with no slash, or with one only at the start, the folder is the current
                // one or the root and is taken as present.
                size_t slash = target.rfind('/');
                bool folderThere = slash == std::string::npos || slash == 0 || IsDirectory(target.substr(0, slash));
                return folderThere ? SE_ERR_FNF : SE_ERR_PNF;
            }
        }
        program = OnPath("xdg-open");
        if (program.empty()) return SE_ERR_NOASSOC;
        args = {program, target};
    }
    // Checked before the start, because a failed change of folder in the child would come back as
    // an errno that the switch below reports as a missing file.
    if (!folder.empty() && !IsDirectory(folder)) return SE_ERR_PNF;
    int rc = Spawn(program, std::move(args), folder, false, true, nullptr, process);
    switch (rc) {
    case 0: return 42;
    case ENOENT: return SE_ERR_FNF;
    case EACCES: case EPERM: return SE_ERR_ACCESSDENIED;
    case ENOMEM: return SE_ERR_OOM;
    case ENOEXEC: return static_cast<int>(ERROR_BAD_FORMAT);
    default: return SE_ERR_FNF;
    }
}

}  // namespace

// Splits at blanks outside quotes and drops the quotes themselves, so "a b"c is the single
// argument a bc, and an empty pair of quotes is an empty argument. Null or blank input gives an
// empty list.
std::vector<std::string> platform::SplitCommandLine(const char* commandLine) {
    std::vector<std::string> args;
    if (!commandLine) return args;
    std::string s = commandLine;
    size_t i = 0;
    while (true) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
        if (i >= s.size()) break;
        std::string arg;
        bool quoted = false;
        while (i < s.size() && (quoted || (s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '\n'))) {
            size_t slashes = 0;
            while (i < s.size() && s[i] == '\\') {
                ++slashes;
                ++i;
            }
            if (i < s.size() && s[i] == '"') {
                // Before a quote, backslashes count in pairs. Two give one backslash and the quote
                // opens or closes quoting; three give one backslash and a literal quote.
                arg.append(slashes / 2, '\\');
                if (slashes % 2) {
                    arg += '"';  // an escaped quote
                } else if (quoted && i + 1 < s.size() && s[i + 1] == '"') {
                    arg += '"';  // "" inside quotes
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                // Away from a quote every backslash is literal, so C:\dir\file comes through
                // unchanged.
                arg.append(slashes, '\\');
                // The backslashes may have been followed by a blank or the end of the text, which
                // the loop condition must see, so nothing is consumed then.
                if (i < s.size() && (quoted || (s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '\n'))) {
                    arg += s[i];
                    ++i;
                }
            }
        }
        args.push_back(arg);
    }
    return args;
}

CString platform::FindProgram(const char* name) { return CString(Resolve(name ? name : "", std::string())); }

void GetStartupInfo(LPSTARTUPINFOA info) {
    if (!info) return;
    std::memset(info, 0, sizeof *info);
    info->cb = sizeof *info;
    info->wShowWindow = 1;  // shown normally
}

BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                   BOOL inheritHandles, DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                   LPSTARTUPINFOA, LPPROCESS_INFORMATION processInformation) {
    if (!processInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<std::string> args = platform::SplitCommandLine(commandLine);
    std::string program;
    if (applicationName && *applicationName) {
        // The application name is a file, never searched for.
        std::string name = platform::NativePath(applicationName);
        for (const std::string& n : Spellings(name))
            if (IsExecutable(n)) {
                program = n;
                break;
            }
        if (args.empty()) args.push_back(applicationName);
    } else {
        if (args.empty()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Without an application name, the first argument names the program. currentDirectory
        // plays no part in this search.
        program = Resolve(args[0], std::string());
    }
    if (program.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // Both branches above leave at least one argument. The child sees the resolved path as its own
    // name, not the one that was typed.
    args[0] = program;
    std::string folder = currentDirectory && *currentDirectory ? platform::NativePath(currentDirectory) : std::string();
    if (!folder.empty() && !IsDirectory(folder)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    std::vector<std::string> vars;
    if (environment) vars = EnvironmentBlock(static_cast<const char*>(environment));
    std::shared_ptr<Process> process;
    // These are the only creation flags that have an effect here.
    bool newSession = (creationFlags & (CREATE_NEW_CONSOLE | DETACHED_PROCESS)) != 0;
    int rc = Spawn(program, std::move(args), folder, inheritHandles != FALSE, newSession,
                   environment ? &vars : nullptr, process);
    if (rc != 0) {
        SetLastError(platform::ErrorFromErrno(rc));
        return FALSE;
    }
    // Both handles refer to the same Process, as there is no separate thread object, and the
    // caller must close each of them. The two ids are likewise the same pid.
    processInformation->hProcess = Insert(process);
    processInformation->hThread = Insert(process);
    processInformation->dwProcessId = static_cast<DWORD>(process->pid);
    processInformation->dwThreadId = static_cast<DWORD>(process->pid);
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE handle, DWORD* exitCode) {
    auto process = LookupAs<Process>(handle);
    if (!process || !exitCode) {
        SetLastError(process ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // ended is guarded by this lock. Testing it first means exitCode is used only after Reap has
    // filled it in.
    std::lock_guard<std::mutex> lock(WaitLock());
    *exitCode = process->ended ? process->exitCode : STILL_ACTIVE;
    return TRUE;
}

UINT WinExec(LPCSTR commandLine, UINT show) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show);
    // CreateProcess takes a writable command line, so the constant text is copied.
    std::string line = commandLine ? commandLine : "";
    PROCESS_INFORMATION info{};
    if (!CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        DWORD e = GetLastError();
        // Failures must stay below 32 to be told from success. A missing file or path keeps its
        // code, a bad executable is renamed to the older code, and anything else becomes 0.
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? e : e == ERROR_BAD_EXE_FORMAT ? ERROR_BAD_FORMAT : 0;
    }
    // Closing the handles does not stop the child; its Reap thread still waits for it.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return 33;
}

HINSTANCE ShellExecute(void*, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int) {
    std::shared_ptr<Process> process;
    int code = ShellOpen(verb, file, parameters, directory, process);
    // The number only travels in a handle type: callers compare it with 32, and it is not a module
    // to be used.
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code));
}

BOOL ShellExecuteEx(LPSHELLEXECUTEINFOA info) {
    if (!info || info->cbSize < sizeof(SHELLEXECUTEINFOA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<Process> process;
    int code = ShellOpen(info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory, process);
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code));
    // Cleared first, so a failed call, or one that did not ask for the handle, leaves null here.
    info->hProcess = nullptr;
    if (code <= 32) {
        switch (code) {
        case SE_ERR_FNF: SetLastError(ERROR_FILE_NOT_FOUND); break;
        case SE_ERR_PNF: SetLastError(ERROR_PATH_NOT_FOUND); break;
        case SE_ERR_ACCESSDENIED: SetLastError(ERROR_ACCESS_DENIED); break;
        case SE_ERR_OOM: SetLastError(ERROR_NOT_ENOUGH_MEMORY); break;
        case SE_ERR_NOASSOC: SetLastError(ERROR_NO_ASSOCIATION); break;
        // Reached for the ERROR_BAD_FORMAT that ShellOpen returns on ENOEXEC.
        default: SetLastError(ERROR_BAD_FORMAT); break;
        }
        return FALSE;
    }
    // The caller owns this handle and must close it.
    if (info->fMask & SEE_MASK_NOCLOSEPROCESS) info->hProcess = Insert(process);
    return TRUE;
}
