/*
 * Moves the ellipsoid list between its text file and memory and looks entries up by nID. Nothing
 * here enforces unique ids, so the search functions each settle what a duplicate means; a caller
 * adding an entry gets its id from NextFreeEllipseId.
 */
#include "EllipseList.h"

#include "CommaField.h"
#include "ProgramFolder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

CString EllipseFilePath() { return GetProgramDir() + "ellipse.dat"; }

BOOL LoadEllipses(const char* path, CEllipseList& list) {
    list.RemoveAll();
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) return FALSE;
    CString line;
    while (file.ReadString(line)) {
        // Lists written on the older systems hold their names in GBK.
        const CString text(platform::TextFromEitherCodePage(std::string(line.GetString())));
        if (CountCommaFields(text) != 4) continue;
        ellipse e;
        e.nID = std::atoi(GetCommaField(text, 0));
        e.strName = GetCommaField(text, 1);
        e.dA = std::atof(GetCommaField(text, 2));
        e.dF = std::atof(GetCommaField(text, 3));
        list.Add(e);
    }
    file.Close();
    return TRUE;
}

BOOL SaveEllipses(const char* path, const CEllipseList& list) {
    std::string bytes;
    for (const ellipse& e : list) {
        CString line;
        line.Format("%3d,%s,%.3f,%.9lf\r\n", e.nID, e.strName.GetString(), e.dA, e.dF);
        bytes += line.GetString();
    }
    return platform::WriteFileAtomically(path, bytes) ? TRUE : FALSE;
}

// The loop runs on after a match so that a later duplicate wins; out is left untouched when
// nothing matches.
BOOL FindEllipse(const CEllipseList& list, int id, ellipse& out) {
    BOOL found = FALSE;
    for (const ellipse& e : list) {
        if (e.nID == id) {
            out = e;
            found = TRUE;
        }
    }
    return found;
}

// Stops at the first match, so with duplicates FindEllipse still finds the later entry afterwards.
void RemoveEllipse(CEllipseList& list, int id) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (list[i].nID == id) {
            list.RemoveAt(i);
            return;
        }
    }
}

int NextFreeEllipseId(const CEllipseList& list) {
    // One flag for each user id, 201 at index 0; ids outside the range are skipped, which keeps
    // the index in bounds. With 201, 202 and 204 taken, the result is 203.
    bool used[kLastUserEllipseId - kFirstUserEllipseId + 1] = {};
    for (const ellipse& e : list)
        if (e.nID >= kFirstUserEllipseId && e.nID <= kLastUserEllipseId) used[e.nID - kFirstUserEllipseId] = true;
    for (int i = 0; i <= kLastUserEllipseId - kFirstUserEllipseId; ++i)
        if (!used[i]) return kFirstUserEllipseId + i;
    return -1;
}
