// Starting programs: CreateProcess, WinExec, ShellExecute and ShellExecuteEx under the
// platform's names, on posix_spawn with an argument vector. Nothing goes through a shell, so no
// text of a command line can change what is run.
//
// A command line is split into arguments by the platform's rules (blanks separate, double
// quotes group, a backslash escapes a quote). A program name maps to an executable: a name with
// a folder is that file, without its ".exe" ("X.exe" is the program X); a bare name is looked
// for in the program folder, then on PATH ("Sounder.exe" is Sounder beside the running program);
// "Notepad.exe" and "Calc.exe" are the desktop's text editor and calculator found on PATH. The
// current folder is not searched. ShellExecute opens a file that is no program with the
// desktop's opener (xdg-open). Show-window values (SW_SHOW, ...) come from the window half and
// are accepted and not applied.
#pragma once

#include "Strings.h"
#include "Sync.h"
#include "Types.h"

#include <string>
#include <vector>

struct STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput, hStdOutput, hStdError;
};
using STARTUPINFO = STARTUPINFOA;
using LPSTARTUPINFOA = STARTUPINFOA*;
using LPSTARTUPINFO = STARTUPINFOA*;

struct PROCESS_INFORMATION {
    HANDLE hProcess;  // signalled when the process ends
    HANDLE hThread;   // the same, for its primary thread
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;
constexpr DWORD STARTF_FORCEONFEEDBACK = 0x00000040;
constexpr DWORD STARTF_USESTDHANDLES = 0x00000100;
constexpr DWORD DEBUG_PROCESS = 0x00000001;
constexpr DWORD DETACHED_PROCESS = 0x00000008;
constexpr DWORD CREATE_NEW_CONSOLE = 0x00000010;
constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;
constexpr DWORD CREATE_NEW_PROCESS_GROUP = 0x00000200;

// The calling process's start-up record: shown normally.
void GetStartupInfo(LPSTARTUPINFOA info);
inline void GetStartupInfoA(LPSTARTUPINFOA info) { GetStartupInfo(info); }

// Starts a program without waiting for it. Without inheritance the new process gets none of the
// caller's descriptors beyond the standard three; with a new console or detached it starts its
// own session. The environment block ("k=v\0...\0\0") replaces the caller's when given.
// Fails with ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_BAD_EXE_FORMAT or ERROR_DIRECTORY.
BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                   LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                   LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                   LPPROCESS_INFORMATION processInformation);
inline BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                           LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                           LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                           LPPROCESS_INFORMATION processInformation) {
    return CreateProcess(applicationName, commandLine, processAttributes, threadAttributes, inheritHandles,
                         creationFlags, environment, currentDirectory, startupInfo, processInformation);
}
// STILL_ACTIVE while the process runs; then its exit status (128 + the signal for a process
// ended by a signal).
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);

// Above 31 when the program started; else 0, ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND or
// ERROR_BAD_FORMAT.
UINT WinExec(LPCSTR commandLine, UINT show);

constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_OOM = 8;
constexpr int SE_ERR_NOASSOC = 31;

// Verbs: none, "open", "edit" and "explore"; others give SE_ERR_NOASSOC. The result, a number
// cast to a handle, is above 32 on success.
HINSTANCE ShellExecute(void* window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);
inline HINSTANCE ShellExecuteA(void* window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                               int show) {
    return ShellExecute(window, verb, file, parameters, directory, show);
}

constexpr ULONG SEE_MASK_DEFAULT = 0x00000000;
constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;

struct SHELLEXECUTEINFOA {
    DWORD cbSize;
    ULONG fMask;
    void* hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCSTR lpClass;
    void* hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;  // with SEE_MASK_NOCLOSEPROCESS
};
using SHELLEXECUTEINFO = SHELLEXECUTEINFOA;
using LPSHELLEXECUTEINFOA = SHELLEXECUTEINFOA*;
using LPSHELLEXECUTEINFO = SHELLEXECUTEINFOA*;

BOOL ShellExecuteEx(LPSHELLEXECUTEINFOA info);
inline BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info) { return ShellExecuteEx(info); }

namespace platform {
// The arguments of a command line by the platform's rules.
std::vector<std::string> SplitCommandLine(const char* commandLine);
// The executable a program name stands for (see above); empty when there is none.
CString FindProgram(const char* name);
}  // namespace platform
