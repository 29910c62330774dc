// System-error shifts: a whole positioning, depth record or depth-sample file rewritten in place
// with constant offsets added. The new text replaces the file in one step, so the file is never
// left half-written; when a backup is asked for, the original is first copied to the next free
// backup name (see NextBackupPath), so an earlier backup is never replaced.
#pragma once

#include "PostFileLines.h"

// What a shift did: FileOutcome's lines written, records shifted (changed) and lines left out
// (dropped), and the backup of the original (empty when none was kept).
struct ShiftOutcome : postfile::FileOutcome {
    CString backup;
};

// The name of the next backup of a file: path + ".bak" while that is free, then ".bak2", ".bak3"
// and so on; empty when every name up to ".bak999" is taken.
CString NextBackupPath(const CString& path);
// Replaces the file with the new text in one step, first copying the original to NextBackupPath
// when asked (the outcome names the copy); nothing changes when the copy cannot be made.
ShiftOutcome ReplaceKeepingBackup(const CString& path, const postfile::TextWriter& text, BOOL keepBackup);

// Header copied; point lines of nine fields shifted (northing by dN, easting by dE, height by dH)
// unless both coordinates are angle texts; other lines dropped. The records changed are those
// shifted; a file without one is left as it is (NoRecords).
ShiftOutcome ShiftPositionFileInPlace(const CString& path, double dN, double dE, double dH, BOOL keepBackup);
// Every fix line shifted (latitude and longitude in hundredths of an arc-second, depth, height);
// other lines kept. A file without fix lines is left as it is (NoRecords).
ShiftOutcome ShiftDepthFileInPlace(const CString& path, double dN, double dE, double dH, double dS,
                                   BOOL keepBackup);

// The grid X and Y (fields 3 and 4, "%.4lf") of a depth-sample line shifted by dN and dE; FALSE
// (line unchanged) for a line whose X or Y is not a number.
BOOL ShiftSampleLine(const CString& line, double dN, double dE, CString& shifted);
// Every sample line shifted; other lines kept. A file without sample lines is left as it is.
ShiftOutcome ShiftSampleFileInPlace(const CString& path, double dN, double dE, BOOL keepBackup);
