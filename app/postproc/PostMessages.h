// What the post-processing commands tell the user: texts of the string table with their
// arguments, message boxes with the program's caption, and the report of a command over files
// (the files written with their record counts, the files not written with the reason).
#pragma once

#include "PlatformUi.h"
#include "PostFileLines.h"

// The string-table text of the id in the current language with %1, %2, %3 replaced.
CString PostText(UINT id, const CString& a1 = CString(), const CString& a2 = CString(), const CString& a3 = CString());
CString PostNumber(long long n);
// A message box with the program's caption; its answer.
int ShowPostMessage(HWND owner, const CString& text, UINT type = MB_OK | MB_ICONINFORMATION);
// The sentence that says why a file job wrote nothing ("path: cannot be read" ...).
CString FaultText(postfile::FileFault fault, const CString& path);

// After an editor's save: "path saved (n records)", or why it was not written.
void ReportSaved(HWND owner, const CString& path, bool written, int records);

// An editor's save over the file it opened: unless told not to ask, asks first (naming the backup
// it will keep); keeps the original under the next free backup name, writes the text in one step
// and says what was saved and where the original is, or why nothing was written. FALSE when the
// file was not written (No, or a fault). A file that does not exist yet is only written.
BOOL SaveOverEditedFile(HWND owner, const CString& path, const postfile::TextWriter& text, int records, bool ask);

// TRUE, after saying so, when path is one of the record files a live survey is writing: such a
// file is not rewritten. message names what was refused (a string with the path as %1).
bool RefuseRecordedFile(HWND owner, const CString& path, const std::vector<CString>& recording, UINT message);

// The outputs of a command that would replace a file: each that exists now and each the command
// names twice (its second file would replace its first), listed once, in order. An output that
// names its own job's input (inputs[i] for outputs[i], when given) is left out: the job refuses it.
std::vector<CString> OutputsThatReplace(const std::vector<CString>& outputs,
                                        const std::vector<CString>& inputs = std::vector<CString>());
// Asks before a command replaces files, naming them: one file with the question of the file
// dialogs ("... already exists. Do you want to replace it?"), several listed; No is the default.
// TRUE on Yes, and when there is nothing to replace.
bool AskReplaceFiles(HWND owner, const std::vector<CString>& paths);
// The line with the count of fix lines a job left out because their depth is no sounding of their
// moment, on a line of its own below it; the line alone when there were none.
CString UnsoundedNote(const CString& line, int unsounded);

class FileReport;
// Adds one file job to a report: the output with its lines written (and left out, when any), or
// the file that stopped it with the reason.
void AddToReport(FileReport& report, const CString& input, const CString& output, const postfile::FileOutcome& done);

// The report of one command: a line per file written and per file not written. Show() lists the
// written files first, then the others with their reasons (at most a screenful of each).
class FileReport {
public:
    // The heads of the two lists ("%1 file(s) written:", "%1 file(s) not written:" unless given).
    FileReport(UINT writtenHead = 0, UINT failedHead = 0) : m_writtenHead(writtenHead), m_failedHead(failedHead) {}
    // A paragraph shown before the lists.
    void Lead(const CString& text) { m_lead = text; }
    // A written file, with its own line (for example "a.zsm (12 records)").
    void Written(const CString& line) { m_written.push_back(line); }
    // The usual line of a written file: the path and its record count.
    void Written(const CString& path, int records);
    void NotWritten(const CString& path, postfile::FileFault fault) { m_failed.push_back(FaultText(fault, path)); }
    void NotWritten(const CString& line) { m_failed.push_back(line); }
    int WrittenCount() const { return static_cast<int>(m_written.size()); }
    int FailedCount() const { return static_cast<int>(m_failed.size()); }
    CString Text() const;
    // Shown as information when every file was written, as a warning otherwise.
    void Show(HWND owner) const;

private:
    UINT m_writtenHead;
    UINT m_failedHead;
    CString m_lead;
    std::vector<CString> m_written;
    std::vector<CString> m_failed;
};
