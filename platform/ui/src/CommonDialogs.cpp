// Common dialogs: the harness's queued answers, no wait when nobody can answer, or the toolkit's dialogs.
#include "CommonDialogs.h"

#include "App.h"
#include "ControlsPrivate.h"
#include "HarnessState.h"
#include "LayerTexts.h"
#include "MessageBox.h"
#include "ModalLoop.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetrics>
#include <QTimer>

#include <cstring>
#include <functional>
#include <utility>

// Puts the platform's file, folder, color and font pickers on top of Qt and lists the installed
// fonts for enumeration callbacks. A picker fills a CommonDialogRecord from its settings, asks
// TakeCommonAnswer for a queued answer, opens a Qt dialog only if none is queued and
// NonInteractive() is false, and hands the record to RecordCommonDialog before it returns. The
// file dialog differs in two ways: a queued answer may be typed into the real Qt dialog, and its
// loop asks again when a chosen name is turned down. Results stay in the dialog object, where the
// getters read them after DoModal. For folders, an ITEMIDLIST carries the picked path from
// SHBrowseForFolder to SHGetPathFromIDList until CoTaskMemFree deletes it.
struct ITEMIDLIST {
    std::string path;
};

using namespace platform::ui;
using platform::test::CommonDialogKind;
using platform::test::CommonDialogRecord;

namespace {

// "A (*.a)|*.a|B|*.b;*.c||" as the toolkit's "A (*.a);;B (*.b *.c)": a description that already
// ends in its pattern in brackets keeps it, shown once.
QString QtFilter(const std::vector<std::pair<CString, CString>>& pairs) {
    QStringList out;
    for (const auto& [desc, pattern] : pairs) {
        QString p = Qs(pattern);
        p.replace(';', ' ');
        QString d = Qs(desc).trimmed();
        const int open = d.lastIndexOf('(');
        // Cutting at the last "(" keeps earlier brackets in the description. "Text (*.txt)" with
        // the pattern "*.txt;*.log" becomes "Text (*.txt *.log)"; an empty description leaves just
        // the bracketed pattern.
        if (d.endsWith(')') && open >= 0) d = d.left(open).trimmed();
        out << (d.isEmpty() ? QString() : d + QStringLiteral(" ")) + QStringLiteral("(") + p + QStringLiteral(")");
    }
    return out.join(QStringLiteral(";;"));
}

// The modification dates of the file dialog's detail view in the Chinese form (the toolkit
// writes them in the system's locale).
class ChineseDateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call fills in the option, text included, so it has to run before the date
        // replaces that text. An index from another kind of model keeps the base text.
        QStyledItemDelegate::initStyleOption(option, index);
        if (const auto* model = qobject_cast<const QFileSystemModel*>(index.model()))
            option->text = QLocale(QLocale::Chinese, QLocale::China).toString(model->lastModified(index), QLocale::ShortFormat);
    }
};

// The toolkit's own file dialog. An open dialog without the must-exist flag takes a new name.
// A start path in a folder not made yet starts in its nearest existing folder, the rest typed in.
// `typed` answers it with that name as a user types it and presses Enter, after `whileOpen` ran.
QStringList RunToolkitFileDialog(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                                 QString* selected, bool open, DWORD flags, const QString* typed,
                                 const std::function<void()>& whileOpen) {
    QFileDialog dlg(parent, title, QString(), filter);
    // DoModal asks about overwriting itself, in its own message box, so Qt's question would come
    // on top of that one.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    // The findChild lookups below need Qt's own widgets, which a native dialog does not have. Qt
    // wants this option set before other properties of the dialog are changed.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Multiple selection is tested first, so it asks for existing files whether or not
    // OFN_FILEMUSTEXIST is set. Saving ignores both flags and takes any name.
    if (open && (flags & OFN_ALLOWMULTISELECT))
        dlg.setFileMode(QFileDialog::ExistingFiles);
    else if (open && (flags & OFN_FILEMUSTEXIST))
        dlg.setFileMode(QFileDialog::ExistingFile);
    else
        dlg.setFileMode(QFileDialog::AnyFile);
    if (!start.isEmpty()) {
        QFileInfo info(start);
        if (info.isDir()) {
            dlg.setDirectory(info.absoluteFilePath());
        } else {
            // If /a exists but /a/b does not, the start path /a/b/c.txt opens the dialog in /a
            // with "b/c.txt" as the file name.
            QDir dir = info.absoluteDir();
            QString rest = info.fileName();
            while (!dir.exists() && !dir.isRoot()) {
                rest = dir.dirName() + QStringLiteral("/") + rest;
                if (!dir.cdUp()) break;
            }
            dlg.setDirectory(dir.absolutePath());
            dlg.selectFile(rest);
        }
    }
    // Qt picks the entry by its text, so the caller builds this string with the same QtFilter that
    // built the whole list.
    if (selected && !selected->isEmpty()) dlg.selectNameFilter(*selected);
    // Column 3 of Qt's file system model is the modification date. A view does not own its
    // delegate, so the delegate gets the view as parent and is deleted with it.
    if (!LayerInEnglish())
        if (auto* details = dlg.findChild<QTreeView*>(QStringLiteral("treeView")))
            details->setItemDelegateForColumn(3, new ChineseDateDelegate(details));
    if (title.isEmpty()) dlg.setWindowTitle(Qs(open ? LayerText("打开", "Open") : LayerText("另存为", "Save As")));
    dlg.setLabelText(QFileDialog::LookIn, Qs(LayerText("查找范围(&I):", "Look &in:")));
    dlg.setLabelText(QFileDialog::FileName, Qs(LayerText("文件名(&N):", "File &name:")));
    dlg.setLabelText(QFileDialog::FileType, Qs(LayerText("文件类型(&T):", "Files of &type:")));
    dlg.setLabelText(QFileDialog::Accept, Qs(open ? LayerText("打开(&O)", "&Open") : LayerText("保存(&S)", "&Save")));
    // Without a buddy a label shows its "&" instead of underlining the key.
    for (const auto& [label, buddy] : {std::pair{"lookInLabel", "lookInCombo"}, std::pair{"fileTypeLabel", "fileTypeCombo"}})
        if (auto* l = dlg.findChild<QLabel*>(QLatin1String(label)))
            if (auto* b = dlg.findChild<QWidget*>(QLatin1String(buddy))) l->setBuddy(b);
    dlg.setLabelText(QFileDialog::Reject, Qs(LayerText("取消", "Cancel")));
    if (typed) {
        // The zero timer fires once exec() runs its event loop, when the dialog is already open.
        // With &dlg as context the call is dropped if the dialog is gone, and the name is captured
        // by value.
        QTimer::singleShot(0, &dlg, [&dlg, name = *typed, whileOpen] {
            if (whileOpen) whileOpen();
            // whileOpen may have closed the dialog itself; its result then stands and nothing is
            // typed.
            if (!dlg.isVisible()) return;
            auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (edit) {
                edit->setFocus(Qt::OtherFocusReason);
                edit->setText(name);
            }
            // Enter goes to the widget that really holds the focus inside this dialog. If focus is
            // nowhere or in another window, the name field gets the key directly.
            QWidget* focus = QApplication::focusWidget();
            QWidget* target = focus && dlg.isAncestorOf(focus) ? focus : edit;
            if (target) {
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                // sendEvent delivers the key before it returns, so the visibility test below
                // already shows whether the name was accepted. Without the reject() a refused name
                // would leave exec() waiting for a user.
                QApplication::sendEvent(target, &enter);
            }
            if (dlg.isVisible()) dlg.reject();  // the dialog refused the name
        });
    }
    dlg.exec();
    if (dlg.result() != QDialog::Accepted) return {};
    if (selected) *selected = dlg.selectedNameFilter();
    return dlg.selectedFiles();
}

// Splits a list of NUL-terminated strings, ended by an empty one, into description and pattern
// pairs. "A\0*.a\0B\0*.b\0\0" gives (A, *.a) and (B, *.b). A last description without a pattern is
// dropped, and null gives no pairs. The buffer must end in two NULs, or the scan runs past it.
std::vector<std::pair<CString, CString>> FilterPairs(const char* buffer) {
    std::vector<std::pair<CString, CString>> pairs;
    if (!buffer) return pairs;
    const char* p = buffer;
    while (*p) {
        CString desc(p);
        p += std::strlen(p) + 1;
        if (!*p) break;
        CString pattern(p);
        p += std::strlen(p) + 1;
        pairs.emplace_back(desc, pattern);
    }
    return pairs;
}

// Accepts both separators and cuts after the later one. ReverseFind gives -1 for a missing
// separator, so a bare name comes back whole, while a path ending in a separator gives an empty
// name.
CString FileNamePart(const CString& path) {
    int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

// True for a folder as well as for a file.
bool Exists(const CString& path) { return QFileInfo::exists(Qs(path)); }

}  // namespace

// ------------------------------------------------------------------ CFileDialog

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog) {
    // The arguments are only starting values: DoModal reads m_ofn again when it runs, so changes
    // made to the structure in between take effect.
    m_pParentWnd = pParentWnd;
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    m_strDefExt = lpszDefExt ? lpszDefExt : "";
    // The pointer refers to the member copy, so the caller's string may go away, but m_strDefExt
    // must not be changed while m_ofn is in use. Null, unlike "", records that no extension was
    // given.
    m_ofn.lpstrDefExt = lpszDefExt ? m_strDefExt.GetString() : nullptr;
    // The buffer is zero-filled and strncpy stops one byte short of its end, so even an overlong
    // initial name stays terminated. The same buffer later receives the result.
    m_fileBuffer.assign(64 * 1024, 0);
    if (lpszFileName) std::strncpy(m_fileBuffer.data(), lpszFileName, m_fileBuffer.size() - 1);
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_fileBuffer.size());
    if (lpszFilter) {
        m_filterBuffer = lpszFilter;
        // Turns the bar form into the NUL-separated form that FilterPairs reads. The NUL pushed
        // afterwards, together with the string's own terminator, ends the list even when the
        // filter lacks its closing bars: "A|*.a" becomes "A\0*.a\0\0".
        for (char& c : m_filterBuffer)
            if (c == '|') c = '\0';
        m_filterBuffer.push_back('\0');
        m_ofn.lpstrFilter = m_filterBuffer.c_str();
    }
    // The index counts from 1; DoModal subtracts one to reach the pair.
    m_ofn.nFilterIndex = 1;
}

CFileDialog::~CFileDialog() = default;

// Each round of the loop gets names from a queued answer or from the Qt dialog, completes their
// extensions and checks them against the flags. A refused name starts another round, and a break
// means cancel. Cancelling leaves m_paths and the file buffer as they were. Whichever way it ends,
// one record is reported per call, not one per round.
INT_PTR CFileDialog::DoModal() {
    EnsureRuntime();
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : (AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr);
    auto pairs = FilterPairs(m_ofn.lpstrFilter);
    CommonDialogRecord rec;
    rec.kind = m_bOpenFileDialog ? CommonDialogKind::FileOpen : CommonDialogKind::FileSave;
    rec.title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : "";
    // Rebuilds the bar form for the record from the parsed pairs, so one pair gives "A|*.a||" and
    // no pairs give an empty string.
    for (const auto& [desc, pattern] : pairs) rec.filter += desc + "|" + pattern + "|";
    if (!pairs.empty()) rec.filter += "|";
    rec.defaultExt = m_ofn.lpstrDefExt ? m_ofn.lpstrDefExt : "";
    rec.initialName = m_ofn.lpstrFile ? m_ofn.lpstrFile : "";
    rec.initialDir = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : "";
    rec.flags = m_ofn.Flags;
    CString defExt = m_ofn.lpstrDefExt ? m_ofn.lpstrDefExt : "";

    for (;;) {
        std::vector<CString> chosen;
        QueuedCommonAnswer answer;
        // Every round takes a fresh answer. If the first queued name is refused below, the next
        // queued answer serves as the second try; with none left, the call ends as a cancel when
        // NonInteractive() is true.
        bool queued = TakeCommonAnswer(rec.kind, &answer);
        if (queued && !answer.typed) {
            rec.answered = true;
            if (answer.cancel) break;
            for (const std::string& p : answer.paths) chosen.emplace_back(p);
        } else if (!queued && NonInteractive()) {
            break;
        } else {
            // Reached either with no answer queued and somebody present, or with an answer marked
            // as typed, which is played through the real dialog.
            rec.answered = queued;
            QString dir = m_ofn.lpstrInitialDir ? Qs(m_ofn.lpstrInitialDir) : QString();
            QString name = Qs(rec.initialName);
            QString start = dir.isEmpty() ? name : (name.isEmpty() ? dir : dir + QStringLiteral("/") + name);
            QString filter = QtFilter(pairs);
            // Clamps the index into the list: with two pairs, index 0 or 1 selects the first, and
            // 2 or more selects the second.
            QString selected = pairs.empty() ? QString()
                                             : QtFilter({pairs[std::min<size_t>(pairs.size() - 1,
                                                                                m_ofn.nFilterIndex ? m_ofn.nFilterIndex - 1 : 0)]});
            QString title = Qs(rec.title);
            // The lock lives only to the end of this block, so it is released before the message
            // boxes below open on the same owner.
            ModalOwner lock(owner, true);
            // Even an empty typed name is passed on as a non-null pointer, because the pointer
            // itself tells RunToolkitFileDialog to answer the dialog without a user.
            QString typed = queued && !answer.paths.empty() ? Qs(CString(answer.paths[0])) : QString();
            const QStringList files = RunToolkitFileDialog(lock.Widget(), title, start, filter, &selected,
                                                           m_bOpenFileDialog, m_ofn.Flags, queued ? &typed : nullptr,
                                                           answer.whileOpen);
            for (const QString& f : files)
                if (!f.isEmpty()) chosen.push_back(Cs(f));
            if (chosen.empty()) break;
        }
        // A name typed without an extension gets the default one.
        for (CString& p : chosen)
            if (!defExt.IsEmpty() && FileNamePart(p).Find('.') < 0) p += "." + defExt;
        bool again = false;
        for (const CString& p : chosen) {
            // Queued paths reach this point without passing through Qt, so existence is checked
            // here for both sources. The first missing file sends the whole selection back, not
            // just that file.
            if (m_bOpenFileDialog && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !Exists(p)) {
                CString msg = p + LayerText("\n文件未找到。\n请检查文件名是否正确。",
                                            "\nFile not found.\nPlease verify the correct file name was given.");
                ::MessageBox(owner, msg, rec.title.IsEmpty() ? LayerText("打开", "Open") : rec.title.GetString(),
                             MB_OK | MB_ICONEXCLAMATION);
                again = true;
                break;
            }
            // The question is put per file, and any answer but IDYES discards the round's choice.
            if (!m_bOpenFileDialog && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && Exists(p)) {
                CString msg = p + LayerText(" 已存在。\n要替换它吗?", " already exists.\nDo you want to replace it?");
                if (::MessageBox(owner, msg, rec.title.IsEmpty() ? LayerText("另存为", "Save As") : rec.title.GetString(),
                                 MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
                    again = true;
                    break;
                }
            }
        }
        if (again) continue;  // the dialog stays open for another choice
        rec.accepted = true;
        m_paths = chosen;
        std::string out;
        // One file is returned as its full path. Several are returned as the folder followed by
        // the bare names, each ended by a NUL: "/d\0a.txt\0b.txt\0". The folder comes from the
        // first path, cut at its last "/".
        if (m_paths.size() == 1) {
            out = m_paths[0].str();
        } else {
            CString first = m_paths[0];
            int slash = first.ReverseFind('/');
            out = (slash >= 0 ? first.Left(slash) : CString()).str();
            out.push_back('\0');
            for (const CString& p : m_paths) {
                out += FileNamePart(p).str();
                out.push_back('\0');
            }
        }
        if (m_ofn.lpstrFile && m_ofn.nMaxFile > 0) {
            // Two bytes are held back for the closing NULs, which end a list of several names and
            // do no harm after a single path. A longer result is cut to fit the caller's nMaxFile.
            size_t n = std::min<size_t>(out.size(), m_ofn.nMaxFile - 2);
            std::memcpy(m_ofn.lpstrFile, out.data(), n);
            m_ofn.lpstrFile[n] = 0;
            m_ofn.lpstrFile[n + 1] = 0;
        }
        CString name = FileNamePart(m_paths[0]);
        // For "/d/a.txt" the offset is 8 - 5 = 3, the index of "a". It also fits the list form,
        // where a NUL stands in place of that slash.
        m_ofn.nFileOffset = static_cast<WORD>(m_paths[0].GetLength() - name.GetLength());
        int dot = name.ReverseFind('.');
        // Points just past the last dot: in "/d/a.txt" that is 3 + 1 + 1 = 5, the first "t" of
        // "txt". A name without a dot gives 0.
        m_ofn.nFileExtension = static_cast<WORD>(dot >= 0 ? m_ofn.nFileOffset + dot + 1 : 0);
        RecordCommonDialog(rec);
        return IDOK;
    }
    RecordCommonDialog(rec);
    return IDCANCEL;
}

// With several files chosen this is the first one, and GetFileName, GetFileExt, GetFileTitle and
// GetFolderPath build on it. Before an accepted DoModal it is empty.
CString CFileDialog::GetPathName() const { return m_paths.empty() ? CString() : m_paths[0]; }
CString CFileDialog::GetFileName() const { return FileNamePart(GetPathName()); }

// Only the part after the last dot counts, without the dot: "a.tar.gz" gives "gz", and
// GetFileTitle gives "a.tar".
CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Mid(dot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

// The separator is left off: "/d/a.txt" gives "/d". A path without any separator gives an empty
// string.
CString CFileDialog::GetFolderPath() const {
    CString path = GetPathName();
    int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return slash >= 0 ? path.Left(slash) : CString();
}

// A POSITION here is the index plus one, which keeps null free to mean the end of the list.
POSITION CFileDialog::GetStartPosition() const {
    return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(1));
}

// Returns the path at pos and moves pos on. With two files, position 1 returns the first and
// becomes 2; position 2 returns the second and becomes null. A null pos wraps to a huge index,
// fails the range test and gives an empty string.
CString CFileDialog::GetNextPathName(POSITION& pos) const {
    size_t i = static_cast<size_t>(reinterpret_cast<INT_PTR>(pos)) - 1;
    if (i >= m_paths.size()) {
        pos = nullptr;
        return CString();
    }
    pos = i + 1 < m_paths.size() ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(i + 2)) : nullptr;
    return m_paths[i];
}

// ------------------------------------------------------------------ folder browser

namespace {

// The browser as its callback sees it: a hidden window that takes the folder to start in.
class CFolderBrowserLink : public CWnd {
public:
    // An owned copy of the path, since the callback's string need not outlive its message.
    CString m_strStart;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == BFFM_SETSELECTION) {
            // A nonzero wParam marks lParam as a path string. The other form, an item list, is
            // swallowed without setting a start folder.
            if (wParam && lParam) m_strStart = reinterpret_cast<LPCSTR>(lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The folder the browser's callback asks it to start in; empty without one.
CString StartFolderOf(const BROWSEINFO& bi) {
    if (!bi.lpfn) return CString();
    CFolderBrowserLink link;
    if (!link.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr)) return CString();
    // The callback is told that the browser is ready and may answer at once by sending
    // BFFM_SETSELECTION to this window, which stores the path before the call returns. The window
    // has to exist by then, and can go straight afterwards.
    bi.lpfn(link.m_hWnd, BFFM_INITIALIZED, 0, bi.lParam);
    link.DestroyWindow();
    return link.m_strStart;
}

}  // namespace

// Returns a new item holding the chosen folder, or null for a cancel, an empty choice, a null
// argument or when nobody can answer. The caller owns the item and frees it with CoTaskMemFree.
LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO lpbi) {
    EnsureRuntime();
    if (!lpbi) return nullptr;
    CommonDialogRecord rec;
    rec.kind = CommonDialogKind::Folder;
    rec.title = lpbi->lpszTitle ? lpbi->lpszTitle : "";
    rec.flags = lpbi->ulFlags;
    // Asks the callback before any answer is looked up, so it runs and its folder is recorded even
    // when no dialog opens.
    rec.initialDir = StartFolderOf(*lpbi);
    CString folder;
    QueuedCommonAnswer answer;
    if (TakeCommonAnswer(CommonDialogKind::Folder, &answer)) {
        rec.answered = true;
        if (!answer.cancel && !answer.paths.empty()) folder = answer.paths[0];
    } else if (!NonInteractive()) {
        ModalOwner lock(lpbi->hwndOwner, true);
        folder = Cs(QFileDialog::getExistingDirectory(lock.Widget(), Qs(rec.title), Qs(rec.initialDir)));
    }
    rec.accepted = !folder.IsEmpty();
    RecordCommonDialog(rec);
    if (folder.IsEmpty()) return nullptr;
    while (folder.GetLength() > 1 && (folder.Right(1) == "/" || folder.Right(1) == "\\")) folder = folder.Left(folder.GetLength() - 1);
    // Hands out just the last path component, cut to MAX_PATH - 1 characters plus the NUL.
    // Trailing separators were stripped above, since otherwise this name would be empty.
    if (lpbi->pszDisplayName) {
        CString name = FileNamePart(folder);
        int n = std::min(name.GetLength(), MAX_PATH - 1);
        std::memcpy(lpbi->pszDisplayName, name.GetString(), static_cast<size_t>(n));
        lpbi->pszDisplayName[n] = 0;
    }
    return new ITEMIDLIST{folder.str()};
}

// Expects pszPath to hold MAX_PATH bytes. A path that does not fit with its NUL is not cut short:
// the output becomes empty and the call reports FALSE.
BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, LPSTR pszPath) {
    if (!pidl || !pszPath) return FALSE;
    if (pidl->path.size() >= MAX_PATH) {
        pszPath[0] = 0;
        return FALSE;
    }
    std::memcpy(pszPath, pidl->path.c_str(), pidl->path.size() + 1);
    return TRUE;
}

// Deletes the pointer as an ITEMIDLIST, so pass it only items made by SHBrowseForFolder; null does
// nothing.
void CoTaskMemFree(void* pv) { delete static_cast<ITEMIDLIST*>(pv); }

// ------------------------------------------------------------------ CColorDialog

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

COLORREF* CColorDialog::GetSavedCustomColors() {
    // One static array serves every CColorDialog, so a color that a caller writes through
    // lpCustColors is still there for later dialogs until the program ends.
    static COLORREF custom[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                  RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                  RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                  RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    return custom;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) {
    m_pParentWnd = pParentWnd;
    m_cc.lStructSize = sizeof m_cc;
    m_cc.rgbResult = clrInit;
    m_cc.lpCustColors = GetSavedCustomColors();
    // An initial color of 0 does not set CC_RGBINIT, but DoModal uses 0 when the flag is missing,
    // so black still starts as black.
    m_cc.Flags = dwFlags | (clrInit ? CC_RGBINIT : 0);
}

INT_PTR CColorDialog::DoModal() {
    EnsureRuntime();
    CommonDialogRecord rec;
    rec.kind = CommonDialogKind::Color;
    rec.flags = m_cc.Flags;
    rec.initialColor = (m_cc.Flags & CC_RGBINIT) ? m_cc.rgbResult : 0;
    QueuedCommonAnswer answer;
    bool ok = false;
    if (TakeCommonAnswer(CommonDialogKind::Color, &answer)) {
        rec.answered = true;
        if (!answer.cancel) {
            m_cc.rgbResult = answer.color;
            ok = true;
        }
    } else if (!NonInteractive()) {
        // An owner set in m_cc wins over the parent window passed to the constructor.
        HWND owner = m_cc.hwndOwner ? m_cc.hwndOwner : (m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
        ModalOwner lock(owner, true);
        QColor c = QColorDialog::getColor(QtColorOf(rec.initialColor), lock.Widget());
        // Qt reports a cancel as an invalid color, and rgbResult then keeps its former value.
        if (c.isValid()) {
            m_cc.rgbResult = ColorRefOf(c);
            ok = true;
        }
    }
    rec.accepted = ok;
    RecordCommonDialog(rec);
    return ok ? IDOK : IDCANCEL;
}

// ------------------------------------------------------------------ CFontDialog

IMPLEMENT_DYNAMIC(CFontDialog, CDialog)

CFontDialog::CFontDialog(LOGFONT* lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd) {
    m_pParentWnd = pParentWnd;
    m_cf.lStructSize = sizeof m_cf;
    m_cf.Flags = dwFlags | (lplfInitial ? CF_INITTOLOGFONTSTRUCT : 0);
    m_cf.hDC = pdcPrinter ? pdcPrinter->GetSafeHdc() : nullptr;
    // Works on a copy: the caller's LOGFONT is not changed by the choice, which is read through
    // GetCurrentFont or m_cf.lpLogFont. That pointer refers to a member of this object.
    if (lplfInitial) m_lf = *lplfInitial;
    m_cf.lpLogFont = &m_lf;
}

INT_PTR CFontDialog::DoModal() {
    EnsureRuntime();
    CommonDialogRecord rec;
    rec.kind = CommonDialogKind::Font;
    rec.flags = m_cf.Flags;
    rec.initialName = m_lf.lfFaceName;
    QueuedCommonAnswer answer;
    bool ok = false;
    if (TakeCommonAnswer(CommonDialogKind::Font, &answer)) {
        rec.answered = true;
        if (!answer.cancel) {
            // Clearing the field first and copying at most LF_FACESIZE - 1 bytes leaves the name
            // terminated, with nothing remaining of a longer old name.
            std::memset(m_lf.lfFaceName, 0, sizeof m_lf.lfFaceName);
            std::strncpy(m_lf.lfFaceName, answer.face.c_str(), LF_FACESIZE - 1);
            // The height is stored as given, sign included. Underline and strikeout keep their
            // earlier values, as a queued answer sets neither here.
            m_lf.lfHeight = answer.height;
            m_lf.lfWeight = answer.weight;
            m_lf.lfItalic = answer.italic ? 1 : 0;
            ok = true;
        }
    } else if (!NonInteractive()) {
        QFont initial(Qs(m_lf.lfFaceName));
        // A LOGFONT height may be negative, so its size is taken without the sign. A height of 0
        // leaves Qt's default size.
        if (m_lf.lfHeight) initial.setPixelSize(std::abs(static_cast<int>(m_lf.lfHeight)));
        bool accepted = false;
        ModalOwner lock(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, true);
        QFont f = QFontDialog::getFont(&accepted, initial, lock.Widget());
        if (accepted) {
            std::memset(m_lf.lfFaceName, 0, sizeof m_lf.lfFaceName);
            std::strncpy(m_lf.lfFaceName, f.family().toUtf8().constData(), LF_FACESIZE - 1);
            // Qt gives -1 as pixel size when a font is set in points, so points are converted at
            // 96 dots per inch: 12 points make 16 pixels. The height is stored negative, the
            // platform's form for character height without internal leading.
            int px = f.pixelSize() > 0 ? f.pixelSize() : MulDiv(f.pointSize(), 96, 72);
            m_lf.lfHeight = -px;
            m_lf.lfWeight = f.bold() ? FW_BOLD : FW_NORMAL;
            m_lf.lfItalic = f.italic() ? 1 : 0;
            m_lf.lfUnderline = f.underline() ? 1 : 0;
            m_lf.lfStrikeOut = f.strikeOut() ? 1 : 0;
            ok = true;
        }
    }
    // Gives tenths of a point: a height of -16 makes 16 * 720 / 96 = 120, that is 12 points.
    if (ok) m_cf.iPointSize = MulDiv(std::abs(static_cast<int>(m_lf.lfHeight)), 720, 96);
    rec.accepted = ok;
    RecordCommonDialog(rec);
    return ok ? IDOK : IDCANCEL;
}

void CFontDialog::GetCurrentFont(LOGFONT* lplf) const {
    if (lplf) *lplf = m_lf;
}

// ------------------------------------------------------------------ font enumeration

int EnumFontFamiliesEx(HDC, LOGFONT* lpLogfont, FONTENUMPROC lpProc, LPARAM lParam, DWORD) {
    // Calls lpProc once per distinct family, or just for the one named in lpLogfont, and returns
    // the last callback result. A result of 0 stops the listing. If no family matches, the initial
    // 1 is returned; without a callback the result is 0.
    EnsureRuntime();
    if (!lpProc) return 0;
    QString only = lpLogfont && lpLogfont->lfFaceName[0] ? QString::fromUtf8(lpLogfont->lfFaceName) : QString();
    int last = 1;
    QStringList seen;
    for (const QString& listed : QFontDatabase::families()) {
        // A family offered by several foundries is listed once per foundry as "Name [foundry]";
        // the platform's enumeration knows face names only.
        QString family = listed;
        if (family.endsWith(']')) {
            const qsizetype open = family.lastIndexOf(" [");
            // Requires text before the bracket, so a name that is nothing but a bracketed part is
            // not cut to an empty string.
            if (open > 0) family.truncate(open);
        }
        // Runs after the foundry is cut off, so "Name [x]" and "Name [y]" count as one family,
        // whatever their letter case.
        if (seen.contains(family, Qt::CaseInsensitive)) continue;
        seen.append(family);
        if (!only.isEmpty() && family.compare(only, Qt::CaseInsensitive) != 0) continue;
        QByteArray name = family.toUtf8();
        if (name.size() >= LF_FACESIZE) continue;  // a name the platform's record cannot hold
        ENUMLOGFONTEX elf{};
        // The record starts zeroed and the name is shorter than LF_FACESIZE, so the copy needs no
        // terminator of its own.
        std::memcpy(elf.elfLogFont.lfFaceName, name.constData(), static_cast<size_t>(name.size()));
        std::strncpy(elf.elfFullName, name.constData(), sizeof elf.elfFullName - 1);
        // Echoes the requested character set; the family is not tested for supporting it.
        elf.elfLogFont.lfCharSet = lpLogfont ? lpLogfont->lfCharSet : DEFAULT_CHARSET;
        elf.elfLogFont.lfWeight = FW_NORMAL;
        elf.elfLogFont.lfHeight = 16;
        elf.elfLogFont.lfPitchAndFamily = QFontDatabase::isFixedPitch(family) ? FIXED_PITCH : VARIABLE_PITCH;
        QFont f(family);
        // Measured at the same 16 pixels that lfHeight reports, so the metrics and the LOGFONT
        // describe one size.
        f.setPixelSize(16);
        QFontMetrics fm(f);
        TEXTMETRIC tm{};
        tm.tmHeight = fm.height();
        tm.tmAscent = fm.ascent();
        tm.tmDescent = fm.descent();
        tm.tmAveCharWidth = fm.averageCharWidth();
        tm.tmMaxCharWidth = fm.maxWidth();
        tm.tmWeight = FW_NORMAL;
        bool scalable = QFontDatabase::isScalable(family);
        tm.tmPitchAndFamily = static_cast<BYTE>((scalable ? TMPF_TRUETYPE | TMPF_VECTOR : 0) |
                                                (QFontDatabase::isFixedPitch(family) ? 0 : TMPF_FIXED_PITCH));
        DWORD type = scalable ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
        // Both records live on this loop's stack, so a callback that wants to keep them must copy
        // them.
        last = lpProc(&elf.elfLogFont, &tm, type, lParam);
        if (!last) break;
    }
    return last;
}

int EnumFontFamilies(HDC hdc, LPCSTR lpszFamily, FONTENUMPROC lpProc, LPARAM lParam) {
    // A null family leaves the face name empty, which lists every family.
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    if (lpszFamily) std::strncpy(lf.lfFaceName, lpszFamily, LF_FACESIZE - 1);
    return EnumFontFamiliesEx(hdc, &lf, lpProc, lParam, 0);
}
