/*
 * Starts a file dialog in the project folder unless the given file name contains a slash or
 * backslash.
 */
#include "ProjectFileDialog.h"

#include "BrelmontAppBase.h"

#include <cstring>

CProjectFileDialog::CProjectFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                                       LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd) {
    // A name with a folder of its own starts there.
    if (lpszFileName && (std::strchr(lpszFileName, '/') || std::strchr(lpszFileName, '\\'))) return;
    m_strStartFolder = theApp.GetProjectFolder();
    // m_ofn holds just a pointer, so the folder text must outlive the constructor in
    // m_strStartFolder.
    if (!m_strStartFolder.IsEmpty()) m_ofn.lpstrInitialDir = m_strStartFolder.GetString();
}
