/*
 * Shifts files in place through one shared path: a rule per file kind turns the lines read into
 * new text and counts its records, and RewriteWithBackup decides from that count whether the file
 * is touched at all. ReplaceKeepingBackup then makes the copy and commits the text, in that order,
 * so a failed copy stops the job before the file changes.
 */
#include "SystemShift.h"

#include "CommaField.h"
#include "NumberText.h"
#include "DepthRecordText.h"
#include "PositionFile.h"


namespace {

// Reads the file, lets the rule write its lines, then keeps a copy of the original when asked and
// replaces the file with the new text in one step. Nothing is changed unless the rule shifted a
// record.
template <typename Rewrite>
ShiftOutcome RewriteWithBackup(const CString& path, BOOL keepBackup, Rewrite rewrite) {
    ShiftOutcome r;
    if (path.IsEmpty()) {
        r.fault = postfile::FileFault::NoPath;
        return r;
    }
    std::vector<CString> lines;
    if (!postfile::ReadTextLines(path, lines)) {
        r.fault = postfile::FileFault::CannotRead;
        return r;
    }
    postfile::TextWriter out;
    rewrite(lines, out, r);
    // The rule has only filled the writer in memory's stead of the file, so returning here leaves
    // the original and makes no backup.
    if (r.changed == 0) {
        r.fault = postfile::FileFault::NoRecords;
        return r;
    }
    // Only these three members are taken over, because the outcome of the replacement knows
    // nothing of the changed and dropped counts that the rule put in r.
    const ShiftOutcome replaced = ReplaceKeepingBackup(path, out, keepBackup);
    r.fault = replaced.fault;
    r.backup = replaced.backup;
    r.lines = replaced.lines;
    return r;
}

}  // namespace

CString NextBackupPath(const CString& path) {
    CString candidate = path + ".bak";
    // With ".bak" and ".bak2" present, the loop tries both and returns ".bak3". The limit is
    // tested after a name proved taken, so ".bak999" itself can still be used.
    for (int n = 2; PathFileExists(candidate); ++n) {
        if (n > 999) return CString();
        candidate.Format("%s.bak%d", path.GetString(), n);
    }
    return candidate;
}

ShiftOutcome ReplaceKeepingBackup(const CString& path, const postfile::TextWriter& text, BOOL keepBackup) {
    ShiftOutcome r;
    if (keepBackup) {
        r.backup = NextBackupPath(path);
        // TRUE makes CopyFile fail when the target exists, so a backup that appeared since the
        // name was chosen is not overwritten.
        if (r.backup.IsEmpty() || !CopyFile(path, r.backup, TRUE)) {
            r.fault = postfile::FileFault::CannotBackup;
            return r;
        }
    }
    if (!text.Commit(path)) {
        // The name is cleared along with the copy, so the outcome doesn't point to a deleted file.
        if (!r.backup.IsEmpty()) DeleteFile(r.backup);  // the original is still in place
        r.backup.Empty();
        r.fault = postfile::FileFault::CannotWrite;
        return r;
    }
    r.lines = text.LineCount();
    return r;
}

ShiftOutcome ShiftPositionFileInPlace(const CString& path, double dN, double dE, double dH, BOOL keepBackup) {
    return RewriteWithBackup(path, keepBackup, [&](const std::vector<CString>& lines, postfile::TextWriter& out,
                                                   ShiftOutcome& r) {
        // The first line is taken as the header without a check. For an empty file this writes a
        // blank line, but no record is counted and the text is never committed.
        out.WriteLine(lines.empty() ? CString() : lines.front());
        for (size_t i = 1; i < lines.size(); ++i) {
            CString shifted;
            if (ShiftPositionLine(lines[i], dN, dE, dH, shifted)) {
                out.WriteLine(shifted);
                // A point in latitude and longitude is written as it was: not a changed record.
                if (shifted != lines[i]) ++r.changed;
            } else {
                ++r.dropped;
            }
        }
    });
}

ShiftOutcome ShiftDepthFileInPlace(const CString& path, double dN, double dE, double dH, double dS,
                                   BOOL keepBackup) {
    return RewriteWithBackup(path, keepBackup, [&](const std::vector<CString>& lines, postfile::TextWriter& out,
                                                   ShiftOutcome& r) {
        for (const CString& line : lines) {
            // Counted by the kind of line, not by a difference in text, so offsets of zero still
            // count and the file is rewritten.
            if (IsShiftableDepthLine(line)) ++r.changed;
            out.WriteLine(ShiftDepthLine(line, dN, dE, dH, dS));
        }
    });
}

BOOL ShiftSampleLine(const CString& line, double dN, double dE, CString& shifted) {
    const int n = CountCommaFields(line);
    double x = 0.0, y = 0.0;
    // Both numbers are read before the result is touched, so on FALSE the caller's string keeps
    // its content.
    if (n < 5 || !ReadWholeNumber(GetCommaField(line, 3), x) ||
        !ReadWholeNumber(GetCommaField(line, 4), y)) return FALSE;
    shifted.Empty();
    // With dN 1.5 and dE -0.5, fields 3 and 4 of "100,200.5" become "101.5000,200.0000"; the other
    // fields are joined again in their order.
    for (int i = 0; i < n; ++i) {
        if (i > 0) shifted += ",";
        if (i == 3)
            shifted.AppendFormat("%.4lf", x + dN);
        else if (i == 4)
            shifted.AppendFormat("%.4lf", y + dE);
        else
            shifted += GetCommaField(line, i);
    }
    return TRUE;
}

ShiftOutcome ShiftSampleFileInPlace(const CString& path, double dN, double dE, BOOL keepBackup) {
    return RewriteWithBackup(path, keepBackup, [&](const std::vector<CString>& lines, postfile::TextWriter& out,
                                                   ShiftOutcome& r) {
        for (const CString& line : lines) {
            CString shifted;
            if (ShiftSampleLine(line, dN, dE, shifted)) {
                out.WriteLine(shifted);
                ++r.changed;
            } else {
                out.WriteLine(line);
            }
        }
    });
}
