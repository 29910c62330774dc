/*
 * Wraps Windows services for messages, folder choice, grid columns and the clipboard, so that
 * callers need not handle buffers, item lists or memory blocks. Language-dependent behaviour comes
 * from the application object and the current resource module.
 */
#include "AppUtilities.h"

#include "BrelmontAppBase.h"

#include <cstring>

int MessageBoxById(HWND owner, UINT nID, UINT nType) { return theApp.MessageBoxById(owner, nID, nType); }

CString LoadResString(UINT id) {
    // Zero-filled, so an id without text yields an empty string; longer texts are cut to 259
    // characters.
    char buffer[260] = {};
    ::LoadString(AfxGetResourceHandle(), id, buffer, sizeof buffer);
    return CString(buffer);
}

CString JoinWords(const CString& first, const CString& second) {
    const auto space = [](char c) { return c == ' ' || c == '\n' || c == '\t'; };
    // The empty tests come first because the last and first characters are read after them.
    if (theApp.m_nLanguage != 1 || first.IsEmpty() || second.IsEmpty() || space(first.Right(1)[0]) ||
        space(second[0]))
        return first + second;
    return first + " " + second;
}

namespace {

int StartInFolder(HWND browser, UINT message, LPARAM, LPARAM folder) {
    // The selection can be set only once the dialog exists; TRUE says that the value is a path,
    // not an item list.
    if (message == BFFM_INITIALIZED && folder) ::SendMessage(browser, BFFM_SETSELECTION, TRUE, folder);
    return 0;
}

}  // namespace

CString BrowseForFolder(HWND owner, const CString& startFolder) {
    char displayName[MAX_PATH] = {};
    BROWSEINFO bi{};
    bi.hwndOwner = owner;
    bi.pidlRoot = nullptr;
    bi.pszDisplayName = displayName;
    bi.lpszTitle = nullptr;
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    if (!startFolder.IsEmpty()) {
        bi.lpfn = StartInFolder;
        bi.lParam = reinterpret_cast<LPARAM>(startFolder.GetString());
    }
    LPITEMIDLIST pidl = SHBrowseForFolder(&bi);
    if (!pidl) return CString();
    char path[MAX_PATH * 4] = {};
    CString result;
    if (SHGetPathFromIDList(pidl, path)) result = path;
    // The item list belongs to the caller.
    CoTaskMemFree(pidl);
    return result;
}

void WidenColumnToText(CGridCtrl& grid, int column) {
    const int before = grid.GetColumnWidth(column);
    grid.AutoSizeColumn(column);
    if (grid.GetColumnWidth(column) < before) grid.SetColumnWidth(column, before);
}

BOOL CopyTextToClipboard(HWND owner, const CString& text) {
    if (!OpenClipboard(owner)) return FALSE;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<SIZE_T>(text.GetLength()) + 1);
    if (block) {
        char* bytes = static_cast<char*>(GlobalLock(block));
        std::memcpy(bytes, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
        GlobalUnlock(block);
        // Once this succeeds the system owns the block, so it must not be freed here.
        SetClipboardData(CF_TEXT, block);
    }
    CloseClipboard();
    return TRUE;
}
