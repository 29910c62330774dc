// The program folder, the user's folders, and loading shared libraries by their platform names.
#pragma once

#include "Strings.h"

namespace platform {
// The program folder (where the programs and libraries are installed and the data files live),
// with a trailing slash. By default the folder of the running executable.
CString ProgramDir();
void SetProgramDir(const char* dir);
// The user's configuration folder (layer registry) and runtime folder (local sockets).
CString ConfigDir();
void SetConfigDir(const char* dir);
CString RuntimeDir();
void SetRuntimeDir(const char* dir);
// Where LoadLibrary finds modules not in the program folder (by default the executable's folder).
void SetModuleDir(const char* dir);
CString ModuleDir();
// The file name a module name maps to: "X.dll" and "X.ocx" become "libX.so"; "X.exe" becomes "X".
CString ModuleFileName(const char* name);
// The folder of the running executable, with a trailing slash.
CString ExecutableDir();
}  // namespace platform

// Loads a library by its platform name from the program folder, then the module folder.
HMODULE LoadLibrary(const char* name);
void* GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);
// The path of a module as the program sees it: the program folder followed by the module's file
// name; a null module stands for the running program.
DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size);
