// The application's share of documents: templates, new and open, the recent-file list, the
// shell command line, file-type registration, and the class library's texts.
#include "Bars.h"
#include "CommonDialogs.h"
#include "LayerTexts.h"
#include "MessageBox.h"
#include "Module.h"
#include "Registry.h"
#include "Resources.h"
#include "Shell.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Keeps the application's document templates in one list and serves new, open, save-all, idle work
// and file-type registration by walking that list from its head, so the order in which templates
// were added settles ties and defaults. Launch arguments wait in a process-wide vector:
// SetShellArguments has to fill it before ParseCommandLine reads it, and the parsed result then
// drives ProcessShellCommand. The recent-file list is a fixed row of names, loaded from the
// profile, reordered in memory and written back by SaveStdProfileSettings. Texts come from the
// program's string resources first and from built-in tables after that.
std::vector<std::string>& ShellArguments() {
    static std::vector<std::string> args;
    return args;
}

// Gives the fallback table that AfxText searches after the resources. Both tables are built once
// and hold pointers to literals, so the returned reference stays valid for the rest of the run. %1
// in a text marks the place for a file name.
const std::map<UINT, const char*>& BuiltinTexts() {
    static const std::map<UINT, const char*> english = {
        {AFX_IDS_IDLEMESSAGE, "Ready"},
        {AFX_IDS_UNTITLED, "Untitled"},
        {AFX_IDS_SAVEFILE, "Save As"},
        {AFX_IDS_OPENFILE, "Open"},
        {AFX_IDS_ALLFILTER, "All Files (*.*)"},
        {AFX_IDS_PREVIEW_CLOSE, "Close"},
        {AFX_IDP_INVALID_FILENAME, "Invalid filename."},
        {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
        {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
        {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
        {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
        {AFX_IDP_FAILED_TO_START_PRINT, "Failed to start print job."},
        {AFX_IDP_FAILED_INVALID_FORMAT, "Unexpected file format."},
        {AFX_IDP_FAILED_INVALID_PATH,
         "%1\nCannot find this file.\nPlease verify that the correct path and file name are given."},
        {AFX_IDP_FAILED_DISK_FULL, "Destination disk drive is full."},
        {AFX_IDP_FAILED_ACCESS_READ, "Unable to read from %1, it is opened by someone else."},
        {AFX_IDP_FAILED_ACCESS_WRITE, "Unable to write to %1, it is read-only or opened by someone else."},
        {AFX_IDP_FAILED_IO_ERROR_READ, "An unexpected error occurred while reading %1."},
        {AFX_IDP_FAILED_IO_ERROR_WRITE, "An unexpected error occurred while writing %1."},
        {ID_INDICATOR_EXT, "EXT"},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
        {ID_INDICATOR_OVR, "OVR"},
        {ID_INDICATOR_REC, "REC"},
    };
    // Holds the same ids as the English table; an id added to one table but not the other would
    // give an empty text in one of the languages.
    static const std::map<UINT, const char*> chinese = {
        {AFX_IDS_IDLEMESSAGE, "就绪"},
        {AFX_IDS_UNTITLED, "无标题"},
        {AFX_IDS_SAVEFILE, "另存为"},
        {AFX_IDS_OPENFILE, "打开"},
        {AFX_IDS_ALLFILTER, "所有文件 (*.*)"},
        {AFX_IDS_PREVIEW_CLOSE, "关闭"},
        {AFX_IDP_INVALID_FILENAME, "文件名无效。"},
        {AFX_IDP_FAILED_TO_OPEN_DOC, "打开文档失败。"},
        {AFX_IDP_FAILED_TO_SAVE_DOC, "保存文档失败。"},
        {AFX_IDP_ASK_TO_SAVE, "是否保存对 %1 的更改?"},
        {AFX_IDP_FAILED_TO_CREATE_DOC, "创建空文档失败。"},
        {AFX_IDP_FAILED_TO_START_PRINT, "启动打印作业失败。"},
        {AFX_IDP_FAILED_INVALID_FORMAT, "意外的文件格式。"},
        {AFX_IDP_FAILED_INVALID_PATH, "%1\n找不到此文件。\n请验证所给的路径和文件名是否正确。"},
        {AFX_IDP_FAILED_DISK_FULL, "目标磁盘驱动器已满。"},
        {AFX_IDP_FAILED_ACCESS_READ, "无法读取 %1，它已被其他人打开。"},
        {AFX_IDP_FAILED_ACCESS_WRITE, "无法写入 %1，它是只读的或已被其他人打开。"},
        {AFX_IDP_FAILED_IO_ERROR_READ, "读取 %1 时发生意外错误。"},
        {AFX_IDP_FAILED_IO_ERROR_WRITE, "写入 %1 时发生意外错误。"},
        {ID_INDICATOR_EXT, "EXT"},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
        {ID_INDICATOR_OVR, "OVR"},
        {ID_INDICATOR_REC, "REC"},
    };
    // The language is asked for on each call, so a later switch takes effect without rebuilding
    // the tables.
    return platform::ui::LayerInEnglish() ? english : chinese;
}

// Writes the unnamed default value of a key under HKEY_CLASSES_ROOT and creates the key when it is
// missing. Failure is not reported, so registration simply goes on with its next value.
void SetClassesValue(const CString& key, const CString& value) {
    HKEY h = nullptr;
    if (RegCreateKeyEx(HKEY_CLASSES_ROOT, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &h, nullptr) !=
        ERROR_SUCCESS)
        return;
    // The size given for a REG_SZ value counts the terminating NUL, hence the length plus one.
    RegSetValueEx(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()),
                  static_cast<DWORD>(value.GetLength() + 1));
    RegCloseKey(h);
}

// "Name (*.ext)|*.ext|" of a template, for the file dialogs.
void AppendFilter(CString& filter, CDocTemplate* t) {
    CString name, ext;
    // A template without a display name or an extension adds nothing, because half a pair would
    // shift the name and pattern fields that follow it.
    if (!t->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty()) return;
    if (!t->GetDocString(ext, CDocTemplate::filterExt) || ext.IsEmpty()) return;
    CString pattern = ext;
    // The leading star is added with the filter below, so only the extensions after a semicolon
    // need one here: ".abc;.def" becomes ".abc;*.def" and then "*.abc;*.def".
    pattern.Replace(";", ";*");
    filter += name + "|*" + pattern + "|";
}

}  // namespace

namespace platform {

// Looks a text up in three steps: a non-empty resource string wins, the application title falls
// back to the application's name, and other ids go to the built-in table. An unknown id gives an
// empty string, which callers have to expect.
CString AfxText(UINT nID) {
    CString s;
    if (s.LoadString(nID) && !s.IsEmpty()) return s;
    if (nID == AFX_IDS_APP_TITLE) return AfxGetAppName();
    auto it = BuiltinTexts().find(nID);
    return it == BuiltinTexts().end() ? CString() : CString(it->second);
}

}  // namespace platform

namespace platform::ui {

// Replaces the stored arguments as a whole. argv[0], the program itself, is skipped, and a null
// entry becomes an empty string so that the number of arguments is kept.
void SetShellArguments(int argc, char** argv) {
    ShellArguments().clear();
    for (int i = 1; i < argc; ++i) ShellArguments().push_back(argv[i] ? argv[i] : "");
}

// The application owns its templates and its recent-file list, and both end here.
// GetNextDocTemplate moves the position on before the template is deleted, so the loop does not
// read through a deleted template. The list is not written out here; SaveStdProfileSettings has to
// run earlier for that.
void ReleaseAppDocuments(CWinApp* app) {
    POSITION pos = app->GetFirstDocTemplatePosition();
    while (pos) delete app->GetNextDocTemplate(pos);
    // Clearing the pointer matters because the other recent-file methods test it for null before
    // use.
    delete app->m_pRecentFileList;
    app->m_pRecentFileList = nullptr;
}

}  // namespace platform::ui

// ------------------------------------------------------------------ message map of the application

const platform::MessageMap* CWinApp::GetMessageMap() const { return GetThisMessageMap(); }
const platform::MessageMap* CWinApp::GetThisMessageMap() {
    using ThisClass = CWinApp;
    // Built on first use and chained to the thread's map, which is where a message not listed here
    // is looked up. The range entry sends sixteen consecutive ids to one handler, while the update
    // entry names the first id alone, since UpdateMenu builds the remaining items itself.
    static const platform::MessageMap messageMap{CWinThread::GetThisMessageMap(), {
        ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnOpenRecentFile)
        ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu)
        ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
    }};
    return &messageMap;
}

// ------------------------------------------------------------------ templates, new and open

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    // A null template is ignored, so the walks over the list can use its entries without a test.
    if (!pTemplate) return;
    // The template loads its resources before it joins the list, so a walk over the list meets
    // loaded templates.
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }

// Returns the template at pos and moves pos to the next one, or to null after the last. pos must
// not be null on entry; the loops here test it before each call.
CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
    return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

void CWinApp::OnFileNew() {
    POSITION pos = GetFirstDocTemplatePosition();
    // Without a template there is no kind of document to create, and the command does nothing.
    if (!pos) return;
    // One template: new without asking which kind.
    GetNextDocTemplate(pos)->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    CString name;
    // A cancelled dialog ends the command; OFN_FILEMUSTEXIST makes the dialog insist on an
    // existing file.
    if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
    OpenDocumentFile(name);
}

// Asks the templates how well they match the file and opens it with the best one. A document that
// is already open is brought forward and returned instead of being loaded twice. Null means an
// empty name, no template willing to try, or a failed open.
CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    if (!lpszFileName || !*lpszFileName) return nullptr;
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* open = nullptr;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* t = GetNextDocTemplate(pos);
        CDocument* match = nullptr;
        CDocTemplate::Confidence c = t->MatchDocType(lpszFileName, match);
        // The strict comparison keeps the earlier template when two give the same confidence, and
        // a template that answers noAttempt is not chosen. The open document is taken over
        // together with its template, so the two stay a pair.
        if (c > bestMatch) {
            bestMatch = c;
            best = t;
            open = match;
        }
        // No later template can be a better choice than one that already holds the file.
        if (c == CDocTemplate::yesAlreadyOpen) break;
    }
    if (open) {
        // Already open: its frame comes forward.
        POSITION vp = open->GetFirstViewPosition();
        // A document may have no view, or a view without a frame; it is still returned, only
        // nothing is activated.
        if (CView* v = vp ? open->GetNextView(vp) : nullptr)
            if (CFrameWnd* f = v->GetParentFrame()) f->ActivateFrame();
        return open;
    }
    if (!best) return nullptr;
    return best->OpenDocumentFile(lpszFileName);
}

// Runs the file dialog for one template, or for the whole list when pTemplate is null. fileName
// goes in as the suggested name and is changed only when the user confirms; FALSE means the dialog
// did not end with OK.
BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate) {
    CString filter;
    CString defExt;
    if (pTemplate) {
        AppendFilter(filter, pTemplate);
        pTemplate->GetDocString(defExt, CDocTemplate::filterExt);
    } else {
        for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
            CDocTemplate* t = GetNextDocTemplate(pos);
            AppendFilter(filter, t);
            // The first template that has an extension supplies the default for the whole list.
            if (defExt.IsEmpty()) t->GetDocString(defExt, CDocTemplate::filterExt);
        }
    }
    // The filter is a row of name|pattern| pairs closed by an extra bar. A template "Text" with
    // ".txt" gives "Text|*.txt|", followed here by the all-files pair and the closing bar.
    filter += platform::AfxText(AFX_IDS_ALLFILTER) + "|*.*||";
    // The dialog wants one bare extension. ".abc;.def" loses its dot and becomes "abc;.def", and
    // the cut at the semicolon leaves "abc".
    if (defExt.GetLength() > 0 && defExt[0] == '.') defExt = defExt.Mid(1);
    int semi = defExt.Find(';');
    if (semi >= 0) defExt = defExt.Left(semi);
    CFileDialog dlg(bOpenFileDialog, defExt.IsEmpty() ? nullptr : defExt.GetString(), fileName, lFlags, filter);
    // The dialog structure stores just a pointer to the title, so this string has to live until
    // DoModal has returned.
    CString title = platform::AfxText(nIDSTitle);
    if (!title.IsEmpty()) dlg.m_ofn.lpstrTitle = title;
    if (dlg.DoModal() != IDOK) return FALSE;
    fileName = dlg.GetPathName();
    return TRUE;
}

// Stops at the first template that reports FALSE. Documents of earlier templates may have been
// saved by then, and that is not undone.
BOOL CWinApp::SaveAllModified() {
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        if (!GetNextDocTemplate(pos)->SaveAllModified()) return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

void CWinApp::HideApplication() {
    if (m_pMainWnd && m_pMainWnd->IsWindow()) m_pMainWnd->ShowWindow(SW_HIDE);
}

void CWinApp::OnAppExit() {
    // Exit goes through WM_CLOSE, so it takes the same path as closing the main window.
    // SendMessage returns after the window has handled it.
    if (m_pMainWnd && m_pMainWnd->IsWindow()) m_pMainWnd->SendMessage(WM_CLOSE);
}

// Documents get their idle call on the first pass of an idle period, when lCount is zero, and not
// on later passes. Whether more idle time is wanted is decided by the base class alone.
BOOL CWinApp::OnIdle(LONG lCount) {
    BOOL more = CWinThread::OnIdle(lCount);
    if (lCount <= 0)
        for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
            CDocTemplate* t = GetNextDocTemplate(pos);
            for (POSITION dp = t->GetFirstDocPosition(); dp;) t->GetNextDoc(dp)->OnIdle();
        }
    return more;
}

// ------------------------------------------------------------------ recent files

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (nMaxMRU == 0) return;
    // Sixteen is the number of command ids in the message map's range; a longer list would have
    // items that reach no handler. "File%d" names the entries File1, File2 and so on.
    m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", static_cast<int>(std::min(nMaxMRU, 16u)));
    m_pRecentFileList->ReadList();
    m_nNumPreviewPages = GetProfileInt("Settings", "PreviewPages", 0);
}

void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList) m_pRecentFileList->WriteList();
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
    if (m_pRecentFileList && lpszPathName && *lpszPathName) m_pRecentFileList->Add(lpszPathName);
}

// Turns the command id back into a list index: the id two above ID_FILE_MRU_FILE1 opens index 2,
// the third name. FALSE means that no such entry exists; an entry whose file fails to open still
// counts as handled.
BOOL CWinApp::OnOpenRecentFile(UINT nID) {
    if (!m_pRecentFileList) return FALSE;
    int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[index].IsEmpty()) return FALSE;
    // The path is held in a string of its own, because the list's slots may be reordered while the
    // file opens.
    CString path = (*m_pRecentFileList)[index];
    // A file that no longer opens leaves the list.
    if (!OpenDocumentFile(path)) m_pRecentFileList->Remove(index);
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    if (!m_pRecentFileList) {
        pCmdUI->Enable(FALSE);
        return;
    }
    m_pRecentFileList->UpdateMenu(pCmdUI);
}

// Sets up a row of nSize empty slots, a negative size counting as zero. Add and Remove keep both
// the length of the row and the names packed at its front, which lets readers stop at the first
// empty slot. nStart shifts the numbers shown in the menu.
CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_strSectionName(lpszSection),
      m_strEntryFormat(lpszEntryFormat),
      m_nStart(nStart),
      m_nSize(std::max(0, nSize)),
      m_nMaxDisplayLength(nMaxDispLen) {
    m_arrNames.resize(static_cast<size_t>(m_nSize));
}

namespace {
// Two paths name one file when they match with either separator and without regard to case,
// as the platform compares them.
bool SamePath(const CString& a, const CString& b) {
    // Works on copies, so the stored spelling stays as it was given. "C:\Docs\a.txt" and
    // "c:/docs/A.TXT" compare as equal.
    CString x = a, y = b;
    x.Replace('\\', '/');
    y.Replace('\\', '/');
    return x.CompareNoCase(y) == 0;
}
}  // namespace

// Moves a path to the front. With A, B, C in the list, adding B shifts A down one place and gives
// B, A, C; adding D shifts everything and drops C, giving D, A, B.
void CRecentFileList::Add(LPCTSTR lpszPathName) {
    if (!lpszPathName || !*lpszPathName || m_nSize == 0) return;
    CString path = lpszPathName;
    // A path that is not found is treated as if it sat in the last slot, so one loop serves both
    // cases and the oldest name is the one overwritten.
    int at = m_nSize - 1;
    for (int i = 0; i < m_nSize; ++i)
        if (SamePath(m_arrNames[static_cast<size_t>(i)], path)) {
            at = i;
            break;
        }
    // Runs from the back to the front; the other direction would copy the first name into every
    // slot up to this position.
    for (int i = at; i > 0; --i) m_arrNames[static_cast<size_t>(i)] = m_arrNames[static_cast<size_t>(i - 1)];
    m_arrNames[0] = path;
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex < 0 || nIndex >= m_nSize) return;
    m_arrNames.erase(m_arrNames.begin() + nIndex);
    // An empty slot at the end restores the length, which must stay equal to m_nSize for the
    // indexing elsewhere.
    m_arrNames.emplace_back();
}

// Builds the text shown for an entry, and returns FALSE for an index outside the list or an empty
// slot. Shortening by folder comes first and the length limit is applied to its result.
BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const {
    (void)bAtLeastName;
    if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[static_cast<size_t>(nIndex)].IsEmpty()) return FALSE;
    strName = m_arrNames[static_cast<size_t>(nIndex)];
    // Files of the current folder are shown by their name alone.
    if (lpszCurDir && nCurDir > 0 && strName.GetLength() > nCurDir &&
        strName.Left(nCurDir).CompareNoCase(CString(lpszCurDir).Left(nCurDir)) == 0) {
        // With the folder "C:\docs", "C:\docs\a.txt" leaves "\a.txt" and is shown as "a.txt".
        // "C:\docs\sub\a.txt" still has a separator in its rest and keeps its full path.
        CString rest = strName.Mid(nCurDir);
        if (rest.GetLength() > 0 && (rest[0] == '/' || rest[0] == '\\')) rest = rest.Mid(1);
        if (rest.Find('/') < 0 && rest.Find('\\') < 0) strName = rest;
    }
    if (m_nMaxDisplayLength > 0 && strName.GetLength() > m_nMaxDisplayLength) {
        // Either separator may occur, so the later of the two positions starts the file name; both
        // are -1 when there is none.
        int slash = std::max(strName.ReverseFind('/'), strName.ReverseFind('\\'));
        CString name = slash >= 0 ? strName.Mid(slash + 1) : strName;
        // The 4 is the length of the "...\" prefix. For "report.txt", ten characters, a limit of
        // 20 gives "...\report.txt", while a limit of 12 gives the bare name. The name itself is
        // not cut, even when it is longer than the limit.
        strName = name.GetLength() + 4 <= m_nMaxDisplayLength ? "...\\" + name : name;
    }
    return TRUE;
}

// Rebuilds the recent-file items in place of the menu item being updated. Ids run on from that
// item's id in list order, which is what OnOpenRecentFile relies on to find the index.
void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    // The placeholder text is saved before the first rebuild removes its item, so that it can be
    // put back when the list is empty.
    if (m_strOriginal.IsEmpty() && menu) menu->GetMenuString(pCmdUI->m_nIndex, m_strOriginal, MF_BYPOSITION);
    if (m_arrNames.empty() || m_arrNames[0].IsEmpty()) {
        if (!m_strOriginal.IsEmpty()) pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    // Without a menu there are no items to rebuild.
    if (!menu) return;
    // The first entry replaces the item; the others follow it.
    for (int i = 0; i < m_nSize; ++i) menu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
    int inserted = 0;
    for (int i = 0; i < m_nSize; ++i) {
        CString name;
        if (!GetDisplayName(name, i, nullptr, 0)) break;
        // A single ampersand in a menu text marks the access key, so one that belongs to a path is
        // doubled to be shown as itself.
        name.Replace("&", "&&");
        CString text;
        // With m_nStart at zero the first item reads "&1 path", the tenth "&0 path", and the
        // eleventh starts again with "&1", as the access key is a single digit.
        text.Format("&%d %s", (i + 1 + static_cast<int>(m_nStart)) % 10, name.GetString());
        menu->InsertMenu(pCmdUI->m_nIndex + static_cast<UINT>(inserted), MF_STRING | MF_BYPOSITION,
                         pCmdUI->m_nID + static_cast<UINT>(i), text);
        ++inserted;
    }
    // Leaves the index on the last inserted item, so the caller's walk over the menu continues
    // behind the new ones: three items put in at index 5 leave it at 7. The item count has changed
    // as well and is read again.
    pCmdUI->m_nIndex += static_cast<UINT>(inserted) - 1;
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
    // Marks the enabled state as settled, so the update code does not grey the item for want of a
    // handler's answer.
    pCmdUI->m_bEnableChanged = TRUE;
}

// Fills every slot from the profile, counting entries from 1; a missing entry gives an empty name.
void CRecentFileList::ReadList() {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        m_arrNames[static_cast<size_t>(i)] = app->GetProfileString(m_strSectionName, entry, "");
    }
}

void CRecentFileList::WriteList() {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    // The section is written whole, so an entry that left the list leaves the settings too.
    app->WriteProfileString(m_strSectionName, nullptr, nullptr);
    for (int i = 0; i < m_nSize; ++i) {
        // Names are packed at the front, so the first empty slot marks the end of the list.
        if (m_arrNames[static_cast<size_t>(i)].IsEmpty()) break;
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        app->WriteProfileString(m_strSectionName, entry, m_arrNames[static_cast<size_t>(i)]);
    }
}

// ------------------------------------------------------------------ the shell command line

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) {
    if (bFlag) ParseParamFlag(pszParam);
    else ParseParamNotFlag(pszParam);
    ParseLast(bLast);
}

// Switches are compared as whole words without regard to case, and an unknown one is ignored. The
// command switches overwrite each other, so the last one given wins; Embedding and Automation set
// their own marks and leave the command alone.
void CCommandLineInfo::ParseParamFlag(const char* pszParam) {
    CString p = pszParam;
    if (p.CompareNoCase("pt") == 0) m_nShellCommand = FilePrintTo;
    else if (p.CompareNoCase("p") == 0) m_nShellCommand = FilePrint;
    else if (p.CompareNoCase("Register") == 0 || p.CompareNoCase("Regserver") == 0) m_nShellCommand = AppRegister;
    else if (p.CompareNoCase("Unregister") == 0 || p.CompareNoCase("Unregserver") == 0)
        m_nShellCommand = AppUnregister;
    else if (p.CompareNoCase("dde") == 0) m_nShellCommand = FileDDE;
    else if (p.CompareNoCase("Embedding") == 0) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (p.CompareNoCase("Automation") == 0) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

// Plain arguments fill slots by position: the file, then printer, driver and port for a print-to
// command. The /pt switch must come before the extra names: "/pt a.txt Laser" sets the printer,
// but in "a.txt Laser /pt" the second name is dropped because the command is not yet FilePrintTo.
void CCommandLineInfo::ParseParamNotFlag(const char* pszParam) {
    if (m_strFileName.IsEmpty()) m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty()) m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty()) m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty()) m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast) {
    // Waits for the last argument, so "a.txt /p" still prints: the file name alone turns the
    // command into an open only if no switch has chosen another one.
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
}

// Feeds the stored arguments to rCmdInfo in order. With no arguments ParseParam is not called and
// rCmdInfo keeps its initial state.
void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    const auto& args = ShellArguments();
    for (size_t i = 0; i < args.size(); ++i) {
        const char* p = args[i].c_str();
        // "/p" has no further slash and is short, so it becomes the switch "p"; "/home/a.txt" has
        // a second slash and stays a file. The limit of 16 characters includes the leading slash,
        // and "/Unregserver" needs 12.
        BOOL flag = FALSE;
        // A path beginning with '/' is a file here, so only short words after '/' are switches.
        if (*p == '-') {
            flag = TRUE;
            ++p;
        } else if (*p == '/' && std::string(p + 1).find('/') == std::string::npos && args[i].size() <= 16) {
            flag = TRUE;
            ++p;
        }
        rCmdInfo.ParseParam(p, flag, i + 1 == args.size());
    }
}

// Carries out the parsed command. TRUE means that the program should go on running; FALSE means
// that the command failed or that its work is already complete.
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        // OnFileNew returns nothing, so the presence of a main window serves as the sign of
        // success.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        // Set before the document is opened, so a window shown with m_nCmdShow during the open
        // stays hidden.
        m_nCmdShow = SW_HIDE;
        if (!OpenDocumentFile(rCmdInfo.m_strFileName)) return FALSE;
        // The printer has to be chosen before the print command below is sent. SendMessage waits
        // for the handler, so FALSE is returned after the command has been handled.
        if (!rCmdInfo.m_strPrinterName.IsEmpty()) platform::SetApplicationPrinterName(rCmdInfo.m_strPrinterName);
        if (m_pMainWnd) m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        // Printing from the shell ends the program.
        return FALSE;
    }
    case CCommandLineInfo::AppUnregister:
        UnregisterShellFileTypes();
        return FALSE;
    case CCommandLineInfo::AppRegister:
        RegisterShellFileTypes(TRUE);
        return FALSE;
    default:
        return TRUE;
    }
}

void CWinApp::EnableShellOpen() {}

// Writes the type id's description, its open and print commands, and the link from the extension
// to the type id. Templates without an extension or a type id are skipped. The flag is not used.
void CWinApp::RegisterShellFileTypes(BOOL) {
    CString exe = platform::ProgramDir() + (m_pszExeName ? m_pszExeName : "");
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* t = GetNextDocTemplate(pos);
        CString ext, typeId, typeName;
        if (!t->GetDocString(ext, CDocTemplate::filterExt) || ext.IsEmpty()) continue;
        if (!t->GetDocString(typeId, CDocTemplate::regFileTypeId) || typeId.IsEmpty()) continue;
        t->GetDocString(typeName, CDocTemplate::regFileTypeName);
        SetClassesValue(typeId, typeName);
        // Both the program and %1 are quoted so that paths with spaces arrive as one argument.
        SetClassesValue(typeId + "\\shell\\open\\command", "\"" + exe + "\" \"%1\"");
        // The /p here is the switch that ParseParamFlag turns into FilePrint.
        SetClassesValue(typeId + "\\shell\\print\\command", "\"" + exe + "\" /p \"%1\"");
        int semi = ext.Find(';');
        // Of several extensions the first alone is linked: ".abc;.def" registers ".abc".
        if (semi >= 0) ext = ext.Left(semi);
        SetClassesValue(ext, typeId);
    }
}

// Removes what registration wrote, picking the type id and first extension in the same way.
void CWinApp::UnregisterShellFileTypes() {
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* t = GetNextDocTemplate(pos);
        CString ext, typeId;
        if (!t->GetDocString(ext, CDocTemplate::filterExt) || !t->GetDocString(typeId, CDocTemplate::regFileTypeId))
            continue;
        // An empty id must not reach RegDeleteTree, where it would name the classes root itself
        // instead of one type.
        if (typeId.IsEmpty()) continue;
        RegDeleteTree(HKEY_CLASSES_ROOT, typeId);
        int semi = ext.Find(';');
        if (semi >= 0) ext = ext.Left(semi);
        if (!ext.IsEmpty()) RegDeleteTree(HKEY_CLASSES_ROOT, ext);
    }
}

// ------------------------------------------------------------------ printer of the application

int CWinApp::DoPrintDialog(CPrintDialog* pPD) {
    if (!pPD) return IDCANCEL;
    if (pPD->m_strPrinter.IsEmpty()) pPD->m_strPrinter = platform::ApplicationPrinterName();
    INT_PTR r = pPD->DoModal();
    if (r == IDOK && !pPD->m_strPrinter.IsEmpty()) platform::SetApplicationPrinterName(pPD->m_strPrinter);
    return static_cast<int>(r);
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg) {
    if (!pPrintDlg) return FALSE;
    // The printer is known by name to the print dialogs; there is no device record to fill.
    return !platform::ApplicationPrinterName().IsEmpty();
}

// Opens a device context on the remembered printer and hands it to dc. FALSE means no printer is
// set, or the context could not be created or attached.
BOOL CWinApp::CreatePrinterDC(CDC& dc) {
    CString name = platform::ApplicationPrinterName();
    if (name.IsEmpty()) return FALSE;
    // The leading :: is needed: inside the class the plain name would find this method instead of
    // the global function.
    HDC h = ::CreatePrinterDC(name);
    if (!h) return FALSE;
    return dc.Attach(h);
}

void CWinApp::OnFilePrintSetup() {
    // TRUE asks for the print setup form of the dialog; DoPrintDialog then stores the chosen
    // printer.
    CPrintDialog pd(TRUE);
    DoPrintDialog(&pd);
}
