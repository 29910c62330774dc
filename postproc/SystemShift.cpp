/*
 * Rewrites a file in place by way of a backup. RewriteWithBackup renames the file, reads the lines
 * from the backup, lets the caller's rewrite fill the writer and commits it under the old name.
 */
#include "SystemShift.h"

#include "DepthRecordText.h"
#include "PositionFile.h"
#include "PostFileLines.h"

namespace {

template <typename Rewrite>
BOOL RewriteWithBackup(const CString& path, BOOL keepBackup, Rewrite rewrite) {
    if (path.IsEmpty()) return FALSE;
    CString backup = path + ".bak";
    // The rename comes first and fails when the backup name is taken, so an earlier backup is
    // never overwritten.
    if (!MoveFile(path, backup)) return FALSE;
    std::vector<CString> lines;
    postfile::TextWriter out;
    if (!postfile::ReadTextLines(backup, lines)) {
        // Gives the file its name back, since nothing has been written yet.
        MoveFile(backup, path);
        return FALSE;
    }
    rewrite(lines, out);
    if (!out.Commit(path)) {
        MoveFile(backup, path);  // the file keeps its name and its data
        return FALSE;
    }
    if (!keepBackup) DeleteFile(backup);
    return TRUE;
}

}  // namespace

BOOL ShiftPositionFileInPlace(const CString& path, double dN, double dE, double dH, BOOL keepBackup) {
    return RewriteWithBackup(path, keepBackup, [&](const std::vector<CString>& lines, postfile::TextWriter& out) {
        // An empty file still gets one blank line as its header.
        out.WriteLine(lines.empty() ? CString() : lines.front());
        for (size_t i = 1; i < lines.size(); ++i) {
            CString shifted;
            if (ShiftPositionLine(lines[i], dN, dE, dH, shifted)) out.WriteLine(shifted);
        }
    });
}

BOOL ShiftDepthFileInPlace(const CString& path, double dN, double dE, double dH, double dS, BOOL keepBackup) {
    return RewriteWithBackup(path, keepBackup, [&](const std::vector<CString>& lines, postfile::TextWriter& out) {
        for (const CString& line : lines) out.WriteLine(ShiftDepthLine(line, dN, dE, dH, dS));
    });
}
