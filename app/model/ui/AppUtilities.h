// Small functions the whole main program shares: message boxes by string id, the program
// folder, sub-folders, the folder browser, the clipboard and angle-text conversion.
#pragma once

#include "PlatformUi.h"

// The string-table text of the id from the current language's resources, in a message box with
// the caption "Altmere"; the box's result.
int MessageBoxById(HWND owner, UINT nID, UINT nType);

// The string-table text of the id from the current resource module (the English library when
// English is chosen); empty for an id without text.
CString LoadResString(UINT id);

// The program folder with its trailing separator.
CString GetProgramDir();

// base + separator + name, made as a folder when nothing exists there yet; always ends in a
// separator.
CString EnsureSubFolder(const CString& base, const CString& name);

// The system folder browser; the chosen folder, or empty when cancelled.
CString BrowseForFolder(HWND owner);

// Puts the text on the clipboard as plain text; FALSE when the clipboard cannot be opened.
BOOL CopyTextToClipboard(HWND owner, const CString& text);

// Converts an angle between the colon form "D:M:S" (mode 0 gives it) and the sign form
// "D°M′S″" (mode 1 gives it), either with an optional hemisphere letter; other modes give "".
CString ConvertAngleText(const CString& text, int mode);
