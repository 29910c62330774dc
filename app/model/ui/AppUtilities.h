// Small functions the whole main program shares: message boxes by string id, the folder browser
// and the clipboard; with them the program folder (ProgramFolder.h) and the angle texts
// (AngleEntry.h) of the floor below.
#pragma once

#include "AngleEntry.h"
#include "PlatformUi.h"
#include "GridCtrl.h"
#include "ProgramFolder.h"

// The string-table text of the id from the current language's resources, in a message box with
// the caption "Altmere"; the box's result.
int MessageBoxById(HWND owner, UINT nID, UINT nType);

// The string-table text of the id from the current resource module (the English library when
// English is chosen); empty for an id without text.
CString LoadResString(UINT id);

// Two parts of a message joined, such as a file name and the text about it: in English they are
// words of one sentence and get a space between them (unless one is there); Chinese runs them
// together.
CString JoinWords(const CString& first, const CString& second);

// The system folder browser, started in startFolder when one is given; the chosen folder, or
// empty when cancelled.
CString BrowseForFolder(HWND owner, const CString& startFolder = CString());

// Widens a grid column to its widest text; a column wider already keeps its width.
void WidenColumnToText(CGridCtrl& grid, int column);

// Puts the text on the clipboard as plain text; FALSE when the clipboard cannot be opened.
BOOL CopyTextToClipboard(HWND owner, const CString& text);
