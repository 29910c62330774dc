#include "ProgramFolder.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

CString GetProgramDir() {
    // Wider than the platform's 260 characters: a cut path would name another folder.
    char path[4096] = {};
    GetModuleFileName(nullptr, path, sizeof path);
    CString full(path);
    int cut = -1;
    for (int i = full.GetLength() - 1; i >= 0; --i)
        if (IsSeparator(full[i])) {
            cut = i;
            break;
        }
    return cut < 0 ? CString() : full.Left(cut + 1);
}

CString FolderWithSeparator(const CString& folder) {
    if (!folder.IsEmpty() && IsSeparator(folder[folder.GetLength() - 1])) return folder;
    return folder + '/';
}

CString EnsureSubFolder(const CString& base, const CString& name) {
    CString path = base;
    if (!path.IsEmpty() && !IsSeparator(path[path.GetLength() - 1])) path += '/';
    path += name;
    // The default base (<program folder>/Project/) may not exist yet on a fresh install.
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) CreateFolderPath(path);
    return path + '/';
}
