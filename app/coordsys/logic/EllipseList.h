// The ellipsoid list "ellipse.dat" in the program folder: one "%3d,%s,%.3f,%.9lf" line an
// ellipsoid; ids 0 to 200 are built in, 201 to 700 added by the user.
#pragma once

#include "PlatformCore.h"

struct ellipse {
    int nID = 0;        // 0 to 200 built in, 201 to 700 the user's
    CString strName;
    double dA = 0.0;    // semi-major axis, m
    double dF = 0.0;    // inverse flattening
};

using CEllipseList = CArray<ellipse, const ellipse&>;

constexpr int kFirstUserEllipseId = 201;
constexpr int kLastUserEllipseId = 700;

// The program folder followed by "ellipse.dat".
CString EllipseFilePath();

// Empties the list and reads the file into it, in file order; a line with other than four
// comma-separated fields is skipped. FALSE when the file cannot be opened.
BOOL LoadEllipses(const char* path, CEllipseList& list);
// Replaces the file with the list, one line an entry; FALSE when it cannot be written.
BOOL SaveEllipses(const char* path, const CEllipseList& list);
// The entry with that id (the last one when several have it) into out; FALSE when none has it.
BOOL FindEllipse(const CEllipseList& list, int id, ellipse& out);
// Removes the first entry with that id.
void RemoveEllipse(CEllipseList& list, int id);
// The smallest id from 201 to 700 that no entry uses; -1 when all are used.
int NextFreeEllipseId(const CEllipseList& list);
