// The file-dialog filter texts of the main program by kind (1 to 12), in both languages.
#pragma once

#include "PlatformCore.h"

class FileFilterTable {
public:
    // The language given at construction is kept for the record; answers follow the
    // application's current language.
    explicit FileFilterTable(int language = 0) : m_nLanguage(language) {}

    // The filter of a kind in the application's current language; empty for an unknown kind.
    CString GetFilter(int kind) const;
    // The filter of a kind in the given language (0 Chinese, 1 English).
    static CString FilterText(int kind, int language);

private:
    int m_nLanguage;
};
