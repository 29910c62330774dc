// Private-profile (ini) files with the platform's semantics: section and key names compare
// without regard to case, every read has a default, buffers truncate, a missing file reads as
// empty and writing creates it. A file is rewritten whole, through a temporary, on every write.
#pragma once

#include "Types.h"

// The value of key in section, or the default (blanks at its end dropped); with a null key the
// key names of the section, with a null section the section names, each ending in a NUL and the
// list in a second NUL. Returns the count copied without the terminator (size - 1 when the value
// was cut, size - 2 when a list was cut).
DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                              char* buffer, DWORD size, const char* fileName);
// The value read as a decimal integer; the default when the key is absent, 0 when it is no number.
UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName);
// A null key deletes the section, a null value deletes the key.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName);
// Every "key=value" line of a section, each ending in a NUL, the list in a second NUL.
DWORD GetPrivateProfileSection(const char* section, char* buffer, DWORD size, const char* fileName);
// Replaces a section by the lines of a NUL-separated list ending in a second NUL.
BOOL WritePrivateProfileSection(const char* section, const char* lines, const char* fileName);
DWORD GetPrivateProfileSectionNames(char* buffer, DWORD size, const char* fileName);
