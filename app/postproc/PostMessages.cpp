/*
 * Builds the texts and message boxes that the post-processing commands show, and carries out an
 * editor's save with its questions and reports. Texts come from the string table through PostText,
 * which fills in their arguments, and the boxes go through ShowPostMessage for a common caption. A
 * command over several files collects its results in a FileReport, by AddToReport or directly, and
 * shows them together at the end.
 */
#include "PostMessages.h"

#include "AppUtilities.h"
#include "LiveValueIds.h"
#include "SystemShift.h"
#include "resource.h"

#include <algorithm>

namespace {

constexpr char kCaption[] = "Altmere";
constexpr size_t kMostListed = 12;  // lines of each kind before "... and n more"

// An empty list adds nothing, not even its head. The head gives the full count even when the list
// is cut: 15 lines show as a head with 15, the first 12 lines and a last one for the remaining 3.
void AppendList(CString& text, UINT head, const std::vector<CString>& lines) {
    if (lines.empty()) return;
    if (!text.IsEmpty()) text += "\n\n";
    text += PostText(head, PostNumber(static_cast<long long>(lines.size())));
    for (size_t i = 0; i < lines.size() && i < kMostListed; ++i) text += "\n" + lines[i];
    if (lines.size() > kMostListed)
        text += "\n" + PostText(IDS_REPORT_MORE, PostNumber(static_cast<long long>(lines.size() - kMostListed)));
}

}  // namespace

CString PostText(UINT id, const CString& a1, const CString& a2, const CString& a3) {
    CString text;
    text.LoadString(id);
    // One pass, so that an argument holding "%2" is never taken for a place holder.
    CString out;
    // For "%1: %2" with the arguments "a%2" and "9" the result is "a%2: 9". A percent sign not
    // followed by 1, 2 or 3 is copied as it stands.
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '%' && i + 1 < text.GetLength() && text[i + 1] >= '1' && text[i + 1] <= '3') {
            out += text[i + 1] == '1' ? a1 : text[i + 1] == '2' ? a2 : a3;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

CString PostNumber(long long n) {
    CString s;
    s.Format("%lld", n);
    return s;
}

int ShowPostMessage(HWND owner, const CString& text, UINT type) { return ::MessageBox(owner, text, kCaption, type); }

CString FaultText(postfile::FileFault fault, const CString& path) {
    switch (fault) {
    case postfile::FileFault::SameFile: return PostText(IDS_REPORT_SAME_FILE, path);
    case postfile::FileFault::CannotRead: return PostText(IDS_REPORT_CANNOT_READ, path);
    case postfile::FileFault::NoRecords: return PostText(IDS_REPORT_NO_RECORDS, path);
    // Each fault without a case of its own, CannotBackup included, ends up with this sentence.
    default: return PostText(IDS_REPORT_CANNOT_WRITE, path);
    }
}

void ReportSaved(HWND owner, const CString& path, bool written, int records) {
    if (written)
        ShowPostMessage(owner, PostText(IDS_REPORT_SAVED, path, PostNumber(records)));
    else
        ShowPostMessage(owner, FaultText(postfile::FileFault::CannotWrite, path), MB_OK | MB_ICONWARNING);
}

BOOL SaveOverEditedFile(HWND owner, const CString& path, const postfile::TextWriter& text, int records, bool ask) {
    if (!PathFileExists(path)) {  // no original to keep
        const bool written = text.Commit(path);
        ReportSaved(owner, path, written, records);
        return written;
    }
    // The backup name is found before the question, because the question shows it. Without a free
    // name nothing is written.
    const CString backup = NextBackupPath(path);
    if (backup.IsEmpty()) {
        ShowPostMessage(owner, PostText(IDS_REPORT_NO_BACKUP_NAME, path), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    if (ask && ShowPostMessage(owner, PostText(IDS_EDIT_SAVE_CONFIRM, path, PostText(IDS_SHIFT_BACKUP_TO, backup)),
                               MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    // The file changes only from here on; each return above leaves it as it was.
    const ShiftOutcome done = ReplaceKeepingBackup(path, text, TRUE);
    if (!done) {
        const CString why = done.fault == postfile::FileFault::CannotBackup ? PostText(IDS_SHIFT_CANNOT_BACKUP, backup)
                                                                           : PostText(IDS_SHIFT_CANNOT_WRITE, path);
        ShowPostMessage(owner, why, MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    // Names the backup that the replacement reports, not the name worked out before the question.
    ShowPostMessage(owner, PostText(IDS_REPORT_SAVED, path, PostNumber(records)) + "\n" +
                               PostText(IDS_SHIFT_BACKUP_KEPT, done.backup));
    return TRUE;
}

bool RefuseRecordedFile(HWND owner, const CString& path, const std::vector<CString>& recording, UINT message) {
    for (const CString& file : recording) {
        // Files are compared through IsSameFile rather than by their text, and the first match
        // ends the search with one message.
        if (!postfile::IsSameFile(path, file)) continue;
        ShowPostMessage(owner, PostText(message, path), MB_OK | MB_ICONWARNING);
        return true;
    }
    return false;
}

// For the outputs A, B, A with none of them on disk, the first A and B are only noted in named;
// the second A is found there, so the result is A alone.
std::vector<CString> OutputsThatReplace(const std::vector<CString>& outputs, const std::vector<CString>& inputs) {
    std::vector<CString> replaced, named;
    for (size_t i = 0; i < outputs.size(); ++i) {
        const CString& path = outputs[i];
        // A skipped output is not noted in named either, so it does not make a later output of
        // that name count as a repeat.
        if (path.IsEmpty() || (i < inputs.size() && postfile::IsSameFile(inputs[i], path))) continue;
        const bool again = std::find(named.begin(), named.end(), path) != named.end();
        named.push_back(path);
        if ((again || PathFileExists(path)) && std::find(replaced.begin(), replaced.end(), path) == replaced.end())
            replaced.push_back(path);
    }
    return replaced;
}

bool AskReplaceFiles(HWND owner, const std::vector<CString>& paths) {
    if (paths.empty()) return true;
    CString text;
    // A single file goes through Format with its own question; from two files on, the paths are
    // joined into one argument, cut at kMostListed like the lists of a report.
    if (paths.size() == 1) {
        text.Format(LoadResString(IDS_DRAWTRANS_REPLACE), paths[0].GetString());
    } else {
        CString list;
        for (size_t i = 0; i < paths.size() && i < kMostListed; ++i) list += (i ? "\n" : "") + paths[i];
        if (paths.size() > kMostListed)
            list += "\n" + PostText(IDS_REPORT_MORE, PostNumber(static_cast<long long>(paths.size() - kMostListed)));
        text = PostText(IDS_REPORT_REPLACE_FILES, PostNumber(static_cast<long long>(paths.size())), list);
    }
    return ShowPostMessage(owner, text, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

CString UnsoundedNote(const CString& line, int unsounded) {
    if (unsounded <= 0) return line;
    return line + "\n    " + PostText(IDS_REPORT_UNSOUNDED_ROWS, PostNumber(unsounded));
}

// A failed job is listed under its output only when writing failed; for other faults the input is
// named. For a job that succeeded, the count of dropped lines appears only when it is above 0.
void AddToReport(FileReport& report, const CString& input, const CString& output, const postfile::FileOutcome& done) {
    if (!done)
        report.NotWritten(done.fault == postfile::FileFault::CannotWrite ? output : input, done.fault);
    else if (done.dropped > 0)
        report.Written(UnsoundedNote(
            PostText(IDS_REPORT_FILE_DROPPED, output, PostNumber(done.lines), PostNumber(done.dropped)), done.unsounded));
    else
        report.Written(UnsoundedNote(PostText(IDS_REPORT_FILE_RECORDS, output, PostNumber(done.lines)), done.unsounded));
}

void FileReport::Written(const CString& path, int records) {
    Written(PostText(IDS_REPORT_FILE_RECORDS, path, PostNumber(records)));
}

CString FileReport::Text() const {
    CString text = m_lead;
    // A head of 0 stands for the usual one. Since AppendList puts a blank line only after existing
    // text, a report without a lead starts directly with its first list.
    AppendList(text, m_writtenHead ? m_writtenHead : IDS_REPORT_WRITTEN, m_written);
    AppendList(text, m_failedHead ? m_failedHead : IDS_REPORT_NOT_WRITTEN, m_failed);
    return text;
}

void FileReport::Show(HWND owner) const {
    ShowPostMessage(owner, Text(), MB_OK | (m_failed.empty() ? MB_ICONINFORMATION : MB_ICONWARNING));
}
