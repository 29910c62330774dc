#include "AppUtilities.h"

#include "BrelmontAppBase.h"

#include <cstring>

namespace {

// The signs of the sign form, in the program's text encoding.
const char* const kDegreeSign = "°";
const char* const kMinuteSign = "′";
const char* const kSecondSign = "″";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

int MessageBoxById(HWND owner, UINT nID, UINT nType) { return theApp.MessageBoxById(owner, nID, nType); }

CString LoadResString(UINT id) {
    char buffer[260] = {};
    ::LoadString(AfxGetResourceHandle(), id, buffer, sizeof buffer);
    return CString(buffer);
}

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

CString EnsureSubFolder(const CString& base, const CString& name) {
    CString path = base;
    if (!path.IsEmpty() && !IsSeparator(path[path.GetLength() - 1])) path += '/';
    path += name;
    // The default base (<program folder>/Project/) may not exist yet on a fresh install.
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) CreateFolderPath(path);
    return path + '/';
}

CString BrowseForFolder(HWND owner) {
    char displayName[MAX_PATH] = {};
    BROWSEINFO bi{};
    bi.hwndOwner = owner;
    bi.pidlRoot = nullptr;
    bi.pszDisplayName = displayName;
    bi.lpszTitle = nullptr;
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    LPITEMIDLIST pidl = SHBrowseForFolder(&bi);
    if (!pidl) return CString();
    char path[MAX_PATH * 4] = {};
    CString result;
    if (SHGetPathFromIDList(pidl, path)) result = path;
    CoTaskMemFree(pidl);
    return result;
}

BOOL CopyTextToClipboard(HWND owner, const CString& text) {
    if (!OpenClipboard(owner)) return FALSE;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<SIZE_T>(text.GetLength()) + 1);
    if (block) {
        char* bytes = static_cast<char*>(GlobalLock(block));
        std::memcpy(bytes, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
        GlobalUnlock(block);
        SetClipboardData(CF_TEXT, block);
    }
    CloseClipboard();
    return TRUE;
}

CString ConvertAngleText(const CString& text, int mode) {
    if (mode == 0) {
        int d = text.Find(kDegreeSign);
        int m = text.Find(kMinuteSign);
        int s = text.Find(kSecondSign);
        if (d < 0 && m < 0 && s < 0 && text == "0") return CString("00:00:00.00000");
        const int dw = static_cast<int>(std::strlen(kDegreeSign));
        const int mw = static_cast<int>(std::strlen(kMinuteSign));
        CString degrees = d > 0 ? text.Left(d) : CString();
        CString minutes = m - (d + dw) > 0 ? text.Mid(d + dw, m - (d + dw)) : CString();
        CString seconds = s - (m + mw) > 0 ? text.Mid(m + mw, s - (m + mw)) : CString();
        // A hemisphere letter after the second sign stays: it carries the angle's sign.
        CString letter;
        if (s >= 0) {
            letter = text.Mid(s + static_cast<int>(std::strlen(kSecondSign)));
            letter.Trim();
            letter.MakeUpper();
            if (letter != "N" && letter != "S" && letter != "E" && letter != "W") letter.Empty();
        }
        return degrees + ":" + minutes + ":" + seconds + letter;
    }
    if (mode == 1) {
        int colon = text.Find(':');
        CString degrees = colon > 0 ? text.Left(colon) : CString();
        CString rest = text.Mid(colon + 1);
        int colon2 = rest.Find(':');
        CString minutes = colon2 > 0 ? rest.Left(colon2) : CString();
        int end = rest.GetLength();
        char letter = 0;
        for (char c : {'E', 'W', 'N', 'S'}) {
            for (char variant : {c, static_cast<char>(c - 'A' + 'a')}) {
                int at = rest.Find(variant);
                if (at >= 0) {
                    end = at;
                    letter = c;
                }
            }
        }
        CString seconds = end - (colon2 + 1) > 0 ? rest.Mid(colon2 + 1, end - (colon2 + 1)) : CString();
        CString result = degrees + kDegreeSign + minutes + kMinuteSign + seconds + kSecondSign;
        if (letter) result += letter;
        return result;
    }
    return CString();
}
