/*
 * Scans comma-separated lines afresh on each call, treating quotes as plain characters.
 */
#include "CommaField.h"

int CountCommaFields(CString line) {
    int count = 1;
    for (int i = 1; i < line.GetLength(); ++i)
        if (line[i] == ',') ++count;
    return count;
}

CString GetCommaField(CString line, int index) {
    int n = line.GetLength();
    int i = 0;
    // In "a,b,c" index 1 leaves i at 2, and end stops at 3.
    for (int passed = 0; passed < index; ++i) {
        if (i >= n) return CString();
        if (line[i] == ',') ++passed;
    }
    int end = i;
    while (end < n && line[end] != ',' && line[end] != '\n' && line[end] != '\r') ++end;
    return line.Mid(i, end - i);
}
