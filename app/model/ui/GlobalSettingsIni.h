// Reading and writing the keys of the program-wide settings pages in the main settings file.
#pragma once

#include "PlatformCore.h"

namespace global_settings {

constexpr const char* kSection = "Global Setting";

// The main settings file, or empty when it does not exist: the pages neither read nor write then.
CString ExistingMainIni();

CString ReadText(const CString& ini, const char* key, const char* defaultText, const char* section = kSection);
int ReadInt(const CString& ini, const char* key, const char* defaultText, const char* section = kSection);
// Exactly "1" sets the flag and exactly "0" clears it; any other text leaves it as it was.
void ReadFlag(const CString& ini, const char* key, const char* defaultText, int& flag,
              const char* section = kSection);

void WriteText(const CString& ini, const char* key, const CString& text, const char* section = kSection);
// Decimal text; colours too (they stay below 2^31).
void WriteInt(const CString& ini, const char* key, int value, const char* section = kSection);
// "1" or "0".
void WriteFlag(const CString& ini, const char* key, int flag, const char* section = kSection);

}  // namespace global_settings
