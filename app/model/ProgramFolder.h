// The program folder, where the settings and data files live, and its sub-folders.
#pragma once

#include "PlatformCore.h"

// The program folder with its trailing separator.
CString GetProgramDir();

// base + separator + name, made as a folder when nothing exists there yet; always ends in a
// separator.
CString EnsureSubFolder(const CString& base, const CString& name);
