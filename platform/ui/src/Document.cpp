// Documents and document templates.
#include "App.h"
#include "Archive.h"
#include "Bars.h"
#include "CommonDialogs.h"
#include "FileReplacement.h"
#include "Files.h"
#include "MessageBox.h"

#include <cerrno>
#include <cstdio>
#include <vector>
#include <unistd.h>

namespace {

// Loads, saves and closes documents and keeps them tied to their views, frames and template.
// Opening starts in CSingleDocTemplate::OpenDocumentFile, which gets a document and a frame, has
// the document read the file through Serialize, and only then runs the frame's initial update.
// Saving goes from DoFileSave through DoSave to OnSaveDocument, which writes a temporary file and
// swaps it in at the end. The view list decides a document's lifetime: with m_bAutoDelete set,
// losing the last view closes and deletes it, so closing and frame creation clear that flag while
// they work.
CString FileTitleOf(const CString& path) {
    int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

CString Prompt(UINT nID, const CString& arg) {
    CString text = platform::AfxText(nID);
    text.Replace("%1", arg);
    return text;
}

// The file that a save writes first; it replaces the document's file only once complete.
}  // namespace

// ------------------------------------------------------------------ CDocument

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument() {
    // Views outlive nothing of their document.
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
    m_viewList.RemoveAll();
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
    m_strTitle = lpszTitle ? lpszTitle : "";
    UpdateFrameCounts();
}

// The title follows from the path, so a title set earlier is lost; "/docs/a.txt" gives "a.txt". A
// caller that wants another title must set it after this call.
void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
    m_strPathName = lpszPathName ? lpszPathName : "";
    SetTitle(FileTitleOf(m_strPathName));
    if (bAddToMRU)
        if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(m_strPathName);
}

BOOL CDocument::IsModified() { return m_bModified; }
void CDocument::SetModifiedFlag(BOOL bModified) { m_bModified = bModified; }

POSITION CDocument::GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }

CView* CDocument::GetNextView(POSITION& rPosition) const {
    if (!rPosition) return nullptr;
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::AddView(CView* pView) {
    if (!pView || m_viewList.Find(pView)) return;
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

// With m_bAutoDelete set, removing the last view deletes the document inside OnChangedViewList, so
// a caller must not touch the document afterwards. The view's back pointer is cleared before that
// can happen.
void CDocument::RemoveView(CView* pView) {
    POSITION pos = m_viewList.Find(pView);
    if (!pos) return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    // A view that a handler removes is not called afterwards.
    std::vector<CView*> views;
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) views.push_back(static_cast<CView*>(m_viewList.GetNext(pos)));
    // Each view is looked up again just before its call, because an earlier OnUpdate may have
    // taken it off the list. A null pSender leaves no view out.
    for (CView* v : views)
        if (v != pSender && m_viewList.Find(v)) v->OnUpdate(pSender, lHint, pHint);
}

void CDocument::OnChangedViewList() {
    // A document without views goes with its last view, as the class library does.
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

// Numbers the distinct frames that show a visible view. Two views in one frame and a third in
// another give the frames 1 and 2, while a single frame gets 0. All numbers are set before the
// first title is refreshed.
void CDocument::UpdateFrameCounts() {
    std::vector<CFrameWnd*> frames;
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) {
        CView* v = static_cast<CView*>(m_viewList.GetNext(pos));
        if (!v->IsWindow() || !v->IsWindowVisible()) continue;
        CFrameWnd* f = v->GetParentFrame();
        if (f && std::find(frames.begin(), frames.end(), f) == frames.end()) frames.push_back(f);
    }
    int n = 1;
    for (CFrameWnd* f : frames) f->m_nWindow = frames.size() > 1 ? n++ : 0;
    for (CFrameWnd* f : frames) f->OnUpdateFrameTitle(TRUE);
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// A file that cannot be opened leaves the contents and the modified flag as they were. A failure
// while reading empties the document but leaves it flagged as modified, and OpenDocumentFile uses
// that difference to choose how to recover.
BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag();  // dirty while it is read
    try {
        // With bNoFlushOnDelete the archive does not flush when an exception unwinds it. Hence the
        // explicit Close calls, whose own errors still reach the handlers below.
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        // An empty file skips Serialize, which would otherwise hit the end of the file at its
        // first read, and opens as an empty document.
        if (file.GetLength() != 0) Serialize(ar);
        ar.Close();
        file.Close();
    } catch (const CArchiveException& e) {
        file.Abort();
        DeleteContents();
        // The report takes a non-const pointer, so it is given a copy of the caught exception.
        CArchiveException copy = e;
        ReportSaveLoadException(lpszPathName, &copy, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    } catch (const CFileException& e) {
        file.Abort();
        DeleteContents();
        CFileException copy = e;
        ReportSaveLoadException(lpszPathName, &copy, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName) {
    CString path = lpszPathName ? lpszPathName : "";
    // The complete file replaces the old one in one step, so a failed save leaves it as it was.
    platform::FileReplacement replacement(path);
    CFile file;
    CFileException fe;
    if (path.IsEmpty() || !replacement.IsOpen()) {
        // An empty path is treated as ENOENT, so it takes the same reporting route as a temporary
        // file that could not be made.
        int err = path.IsEmpty() ? ENOENT : replacement.Error();
        fe = CFileException(CFileException::OsErrorToCause(err), err, path);
    }
    // A cause that is already set skips the Open. If Open itself fails, the exception may name the
    // temporary file, so the document's own path is put in its place for the report.
    if (fe.m_cause != CFileException::none ||
        !file.Open(replacement.TemporaryPath().c_str(), CFile::modeReadWrite | CFile::shareExclusive, &fe)) {
        fe.m_strFileName = path;
        ReportSaveLoadException(path, &fe, TRUE, AFX_IDP_INVALID_FILENAME);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
        file.Close();
    } catch (const CArchiveException& e) {
        file.Abort();
        CArchiveException copy = e;
        ReportSaveLoadException(path, &copy, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    } catch (const CFileException& e) {
        file.Abort();
        CFileException copy = e;
        ReportSaveLoadException(path, &copy, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    // Commit comes after both Close calls, when everything has been written. The modified flag is
    // cleared only after it succeeds, so after a failure the user is still asked to save.
    if (!replacement.Commit()) {
        int err = replacement.Error();
        CFileException re(CFileException::OsErrorToCause(err), err, path);
        ReportSaveLoadException(path, &re, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Picks the message from the exception's cause and keeps nIDPDefault for causes without one of
// their own. For instance, accessDenied gives AFX_IDP_FAILED_ACCESS_WRITE when bSaving is set and
// AFX_IDP_FAILED_ACCESS_READ otherwise.
void CDocument::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) {
    UINT nIDP = nIDPDefault;
    if (auto* ae = dynamic_cast<CArchiveException*>(e)) {
        switch (ae->m_cause) {
        case CArchiveException::badSchema:
        case CArchiveException::badClass:
        case CArchiveException::badIndex:
        case CArchiveException::endOfFile: nIDP = AFX_IDP_FAILED_INVALID_FORMAT; break;
        default: break;
        }
    } else if (auto* fe = dynamic_cast<CFileException*>(e)) {
        switch (fe->m_cause) {
        case CFileException::fileNotFound:
        case CFileException::badPath: nIDP = AFX_IDP_FAILED_INVALID_PATH; break;
        case CFileException::diskFull: nIDP = AFX_IDP_FAILED_DISK_FULL; break;
        case CFileException::accessDenied: nIDP = bSaving ? AFX_IDP_FAILED_ACCESS_WRITE : AFX_IDP_FAILED_ACCESS_READ; break;
        case CFileException::hardIO: nIDP = bSaving ? AFX_IDP_FAILED_IO_ERROR_WRITE : AFX_IDP_FAILED_IO_ERROR_READ; break;
        case CFileException::endOfFile: nIDP = AFX_IDP_FAILED_INVALID_FORMAT; break;
        default: break;
        }
    }
    CString path = lpszPathName ? lpszPathName : "";
    // Only the invalid path message shows the whole path, since there the folder may be what is
    // wrong; the others show just the file name.
    AfxMessageBox(Prompt(nIDP, nIDP == AFX_IDP_FAILED_INVALID_PATH ? path : FileTitleOf(path)), MB_ICONEXCLAMATION,
                  nIDP);
}

void CDocument::OnCloseDocument() {
    // Destroying the frames removes the views; the document must not go with the last of them yet.
    BOOL autoDelete = m_bAutoDelete;
    // With the flag off, a view leaving the list makes OnChangedViewList update the frame counts
    // instead of calling this method again and deleting the document under the loop.
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty()) {
        CView* v = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* f = v->GetParentFrame();
        if (f && f->IsWindow()) {
            PreCloseFrame(f);
            f->DestroyWindow();
        } else if (v->IsWindow()) {
            v->DestroyWindow();
        }
        // Takes the view off by hand if destroying its window did not, or if it had no window, so
        // each pass shortens the list and the loop ends. Comparing with the head first avoids
        // using a view that is already gone.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == v) RemoveView(v);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    // Nothing may use the document after this, neither here nor in callers such as OnFileClose.
    if (m_bAutoDelete) delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame) {
    // Only the last frame of the document asks to save it.
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) {
        CView* v = static_cast<CView*>(m_viewList.GetNext(pos));
        CFrameWnd* f = v->GetParentFrame();
        if (f && f != pFrame) return TRUE;
    }
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

// FALSE means that the pending close or open must stop. That covers Cancel, and also Yes followed
// by a failed save or a cancelled file prompt, so the changes are not lost. No returns TRUE and
// lets them go.
BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : FileTitleOf(m_strPathName);
    if (name.IsEmpty()) name = platform::AfxText(AFX_IDS_UNTITLED);
    switch (AfxMessageBox(Prompt(AFX_IDP_ASK_TO_SAVE, name), MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

BOOL CDocument::DoFileSave() {
    if (m_strPathName.IsEmpty()) return DoSave(nullptr);
    DWORD attr = GetFileAttributes(m_strPathName);
    // A read-only file cannot be the target, so the user is asked for another name. If the
    // attributes cannot be read, as for a file deleted meanwhile, the save still goes to the known
    // path.
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_READONLY)) return DoSave(nullptr);
    return DoSave(m_strPathName);
}

// Without a name it asks for one, offering the current path or a name made from the title.
// bReplace decides whether the document takes the new name as its own. FALSE comes back both for a
// cancelled prompt and for a failed save.
BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
    CString newName = lpszPathName ? lpszPathName : "";
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        if (bReplace && newName.IsEmpty()) {
            newName = m_strTitle;
            newName.Replace(":", "");
            CString ext;
            if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) {
                // Only the first of several extensions is offered, and only to a title without a
                // dot: the title "Plan: A" with ".txt;.log" becomes "Plan A.txt".
                int semi = ext.Find(';');
                if (semi >= 0) ext = ext.Left(semi);
                if (newName.Find('.') < 0) newName += ext;
            }
        }
        CWinApp* app = AfxGetApp();
        if (!app || !app->DoPromptFileName(newName, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE,
                                           m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(newName)) return FALSE;
    if (bReplace) SetPathName(newName);
    return TRUE;
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    // The document's own handlers come first; the template sees only commands they leave
    // unhandled.
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocTemplate ? m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

void CDocument::OnFileClose() {
    if (!SaveModified()) return;
    OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }
void CDocument::OnFileSaveAs() { DoSave(nullptr); }

// ------------------------------------------------------------------ CDocTemplate

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {}

CDocTemplate::~CDocTemplate() = default;

// Loads the string once; GetDocString does not load it and finds only empty text until this has
// run.
void CDocTemplate::LoadTemplate() {
    if (m_strDocStrings.IsEmpty()) m_strDocStrings.LoadString(m_nIDResource);
}

// Takes one field of the newline-separated string by skipping as many newlines as the index says.
// In "App\nDoc\nFile" index 1 starts at 4, ends at 7 and gives "Doc". A missing field returns
// FALSE but an empty one returns TRUE, so callers also test for empty text.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    rString.Empty();
    int start = 0;
    for (int i = 0; i < static_cast<int>(index); ++i) {
        int nl = m_strDocStrings.Find('\n', start);
        if (nl < 0) return FALSE;
        start = nl + 1;
    }
    int end = m_strDocStrings.Find('\n', start);
    rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return TRUE;
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
    if (pDoc) pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    if (pDoc && pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
    if (!m_pDocClass) return nullptr;
    CObject* obj = m_pDocClass->CreateObject();
    auto* doc = dynamic_cast<CDocument*>(obj);
    if (!doc) {
        // An object of the wrong class is deleted here, since nobody else holds it; deleting null
        // is harmless when creation failed.
        delete obj;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    (void)pOther;
    // LoadFrame gets this context so that the views made with the frame can find their class and
    // their document.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (!m_pFrameClass) return nullptr;
    CObject* obj = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(obj);
    if (!frame) {
        delete obj;
        return nullptr;
    }
    // A frame that fails to load has destroyed itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    if (pFrame) pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Stops at the first document that refuses. Those before it may already have been saved, but none
// is closed here.
BOOL CDocTemplate::SaveAllModified() {
    for (POSITION pos = GetFirstDocPosition(); pos;)
        if (!GetNextDoc(pos)->SaveModified()) return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* doc = GetNextDoc(pos);
        doc->OnCloseDocument();
        // Starts again from the front, because closing a document can take it out of the template
        // and leave the position from GetNextDoc stale.
        pos = GetFirstDocPosition();
    }
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) {
    rpDocMatch = nullptr;
    CString path = lpszPathName ? lpszPathName : "";
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* doc = GetNextDoc(pos);
        CString a = doc->GetPathName(), b = path;
        // Slashes are unified and case is ignored, so "C:\Docs\A.txt" matches an open
        // "c:/docs/a.TXT".
        a.Replace('\\', '/');
        b.Replace('\\', '/');
        if (!a.IsEmpty() && a.CompareNoCase(b) == 0) {
            rpDocMatch = doc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        int dot = path.ReverseFind('.');
        if (dot >= 0) {
            CString fileExt = path.Mid(dot);
            int start = 0;
            // Goes through the extension list one entry at a time. For "/tmp/x.LOG" and
            // ".txt;.log" the first pass compares ".txt", the second starts at 5 and matches
            // ".log". Empty entries are skipped, so a trailing semicolon does no harm.
            while (start <= ext.GetLength()) {
                int semi = ext.Find(';', start);
                CString one = semi < 0 ? ext.Mid(start) : ext.Mid(start, semi - start);
                if (!one.IsEmpty() && one.CompareNoCase(fileExt) == 0) return yesAttemptNative;
                if (semi < 0) break;
                start = semi + 1;
            }
        }
    }
    return yesAttemptForeign;
}

BOOL CDocTemplate::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ------------------------------------------------------------------ CSingleDocTemplate

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    if (m_pOnlyDoc) {
        CDocument* doc = m_pOnlyDoc;
        // Both links are cut before the delete, so the document's destructor does not call back
        // into a template that is being destroyed.
        m_pOnlyDoc = nullptr;
        doc->m_pDocTemplate = nullptr;
        // Views of a document that outlived the program's windows have none to leave.
        if (doc->m_viewList.IsEmpty()) delete doc;
    }
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

// BEFORE_START_POSITION stands for the one document. GetNextDoc sets the position to null, so a
// loop over the documents runs at most once.
POSITION CSingleDocTemplate::GetFirstDocPosition() const {
    return m_pOnlyDoc ? BEFORE_START_POSITION : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
    CDocument* doc = nullptr;
    if (rPos == BEFORE_START_POSITION) doc = m_pOnlyDoc;
    rPos = nullptr;
    return doc;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString title;
    if (!GetDocString(title, docName) || title.IsEmpty()) title = platform::AfxText(AFX_IDS_UNTITLED);
    pDocument->SetTitle(title);
}

// Opens a file, or a new document when the path is null, in the single document this template
// holds. Null is returned when the user cancels or a step fails, and what was created on the way
// is then taken down again.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* doc = nullptr;
    CFrameWnd* frame = nullptr;
    BOOL created = FALSE;
    BOOL wasModified = FALSE;
    if (m_pOnlyDoc) {
        // The one document is reused: it may first be saved.
        doc = m_pOnlyDoc;
        if (!doc->SaveModified()) return nullptr;
        POSITION pos = doc->GetFirstViewPosition();
        // A document that has lost its views leaves frame null, and a new frame is made for it
        // below.
        if (CView* v = doc->GetNextView(pos)) frame = v->GetParentFrame();
    } else {
        doc = CreateNewDocument();
        created = TRUE;
    }
    if (!doc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    bool frameCreated = false;
    if (!frame) {
        BOOL autoDelete = doc->m_bAutoDelete;
        doc->m_bAutoDelete = FALSE;  // a failing frame must not take the document along
        frame = CreateNewFrame(doc, nullptr);
        doc->m_bAutoDelete = autoDelete;
        if (!frame) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            // A reused document is kept, since the template still holds it; only one made in this
            // call is deleted.
            if (created) delete doc;
            return nullptr;
        }
        frameCreated = true;
    }
    if (!lpszPathName) {
        SetDefaultTitle(doc);
        if (!bMakeVisible) doc->m_bEmbedded = TRUE;
        if (!doc->OnNewDocument()) {
            if (frameCreated) frame->DestroyWindow();
            else if (created) delete doc;
            return nullptr;
        }
    } else {
        wasModified = doc->IsModified();
        // Cleared so that a set flag after a failed OnOpenDocument can only mean that reading had
        // begun.
        doc->SetModifiedFlag(FALSE);
        if (!doc->OnOpenDocument(lpszPathName)) {
            // The user has seen what failed.
            if (frameCreated) {
                frame->DestroyWindow();
            } else if (!doc->IsModified()) {
                // The file was never opened, so the old contents are intact and get their earlier
                // modified state back.
                doc->SetModifiedFlag(wasModified);
            } else {
                // Reading had already replaced the old contents, so the document is reset to a
                // new, untitled one in its existing frame.
                SetDefaultTitle(doc);
                doc->OnNewDocument();
            }
            return nullptr;
        }
        doc->SetPathName(lpszPathName);
    }
    CWinThread* thread = AfxGetApp();
    // Only a newly made frame becomes the main window, and only if the application has none yet.
    if (frameCreated && thread && !thread->m_pMainWnd) thread->m_pMainWnd = frame;
    // Runs last, so the views get their first update with the contents and title already in place.
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
