// Message boxes with the platform's button sets, icons and answers.
#pragma once

#include "UiTypes.h"

// Shows a modal message box owned by the window; returns the button chosen (IDOK, IDCANCEL,
// IDYES, IDNO, IDABORT, IDRETRY, IDIGNORE). A null caption gives "Error", as the platform does.
int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
// The application's message box: the caption is the application's name.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The same with the text of a string-table id of the current resource module.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
