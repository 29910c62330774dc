// The program folder, where the settings and data files live, and its sub-folders.
#pragma once

#include "PlatformCore.h"

// The program folder with its trailing separator.
CString GetProgramDir();

// The folder ending in a separator: "/" is appended unless it ends in one (an empty folder gives
// "/", which the callers take for "no folder").
CString FolderWithSeparator(const CString& folder);

// base + separator + name, made as a folder when nothing exists there yet; always ends in a
// separator.
CString EnsureSubFolder(const CString& base, const CString& name);
