/*
 * Collects raw print jobs in memory and delivers each one whole. A caller opens a printer, starts
 * a document, writes bytes and ends the document; only that last step sends anything. A name
 * starting with the file prefix appends the job to that file, and other names are print queues
 * reached through the lpstat and lp commands. Handles are pointers kept in a shared set, which
 * each call consults before using one.
 */
#include "RawPrint.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <strings.h>
#include <fcntl.h>
#include <vector>

extern char** environ;

namespace {

constexpr char kFilePrefix[] = "file:";

// job grows only while inJob is true, and is emptied at the start and end of a document.
struct RawPrinter {
    std::string name;
    bool inJob = false;
    std::string job;
};

std::mutex g_lock;
std::set<RawPrinter*> g_printers;

// The pointer is looked up, not followed, so an unknown or closed handle gives null without its
// memory being read.
RawPrinter* Checked(HANDLE h) {
    auto* p = static_cast<RawPrinter*>(h);
    std::lock_guard<std::mutex> lock(g_lock);
    return g_printers.count(p) ? p : nullptr;
}

bool IsFilePrinter(const std::string& name) { return name.rfind(kFilePrefix, 0) == 0; }

// Runs a program with its arguments and waits; its exit status, -1 when it cannot start.
int RunAndWait(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The spooler's chatter goes nowhere.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // A program killed by a signal has no exit status and also counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool QueueExists(const std::string& name) { return RunAndWait({"lpstat", "-p", name}) == 0; }

bool AppendToFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only at fclose, so its result counts too. It stands first
    // in the expression so that the file is closed even after a failed write.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

bool SendToQueue(const std::string& queue, const std::string& bytes) {
    char tmpl[] = "/tmp/rawjob-XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd < 0) return false;
    // A short write counts as failure, so a partial job is not handed to lp.
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    // The queue's name is one argument of its own: it cannot change what the command does.
    if (ok) ok = RunAndWait({"lp", "-s", "-d", queue, "-o", "raw", tmpl}) == 0;
    ::unlink(tmpl);
    return ok;
}

}  // namespace

BOOL OpenPrinter(LPCSTR printerName, HANDLE* printer, void*) {
    if (!printer) return FALSE;
    *printer = nullptr;
    std::string name = printerName ? printerName : "";
    if (name.empty()) return FALSE;
    if (IsFilePrinter(name)) {
        // sizeof includes the terminator, so this compares with 5 and refuses a bare "file:" that
        // names no file.
        if (name.size() == sizeof kFilePrefix - 1) return FALSE;
    } else if (!QueueExists(name)) {
        return FALSE;
    }
    auto* p = new RawPrinter;
    p->name = name;
    std::lock_guard<std::mutex> lock(g_lock);
    g_printers.insert(p);
    *printer = p;
    return TRUE;
}

BOOL ClosePrinter(HANDLE printer) {
    auto* p = static_cast<RawPrinter*>(printer);
    {
        std::lock_guard<std::mutex> lock(g_lock);
        // Taking the handle out of the set first makes a second close return FALSE instead of
        // deleting twice. A document still open is dropped unsent.
        if (!g_printers.erase(p)) return FALSE;
    }
    delete p;
    return TRUE;
}

DWORD StartDocPrinter(HANDLE printer, DWORD level, const BYTE* docInfo) {
    RawPrinter* p = Checked(printer);
    // One document at a time for each handle. 0 means failure, which is why job numbers start at
    // 1.
    if (!p || level != 1 || p->inJob) return 0;
    if (docInfo) {
        const auto* info = reinterpret_cast<const DOC_INFO_1*>(docInfo);
        // The bytes are passed on unconverted, so another data type is refused; a null type is
        // accepted as raw.
        if (info->pDatatype && strcasecmp(info->pDatatype, "RAW") != 0) return 0;
    }
    static DWORD jobs = 0;
    p->inJob = true;
    p->job.clear();
    return ++jobs;
}

// Pages leave no trace in the job; this only checks that a document is open.
BOOL StartPagePrinter(HANDLE printer) {
    RawPrinter* p = Checked(printer);
    return p && p->inJob;
}

BOOL WritePrinter(HANDLE printer, const void* buffer, DWORD count, DWORD* written) {
    if (written) *written = 0;
    RawPrinter* p = Checked(printer);
    // A null buffer is accepted only with a count of 0.
    if (!p || !p->inJob || (!buffer && count)) return FALSE;
    p->job.append(static_cast<const char*>(buffer), count);
    if (written) *written = count;
    return TRUE;
}

BOOL EndPagePrinter(HANDLE printer) {
    RawPrinter* p = Checked(printer);
    return p && p->inJob;
}

BOOL EndDocPrinter(HANDLE printer) {
    RawPrinter* p = Checked(printer);
    if (!p || !p->inJob) return FALSE;
    // The document is closed and its bytes are taken before delivery, so after a failure the job
    // is gone and must be written again, but the handle can start a new one.
    p->inJob = false;
    std::string job;
    job.swap(p->job);
    if (IsFilePrinter(p->name)) return AppendToFile(p->name.substr(sizeof kFilePrefix - 1), job);
    return SendToQueue(p->name, job);
}
