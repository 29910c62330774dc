/*
 * Cuts the n-th field out of a sentence text by counting separator characters, with the separator
 * and terminator sets chosen by the caller.
 */
#include "GpsFormat.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CGpsFormat, CObject)

CGpsFormat::CGpsFormat() { std::memset(m_szRecord, 0, sizeof m_szRecord); }

CString GetSeparatedField(const CString& text, int n, const char* separators, const char* terminators) {
    const int length = text.GetLength();
    if (n < 0) return CString();
    // Counting starts after the '$'. In "$GPGGA,1" the 'P' is the first separator for GetField, so
    // field 1 is "GGA".
    int pos = 1;
    for (int counted = 0; counted < n; ++pos) {
        if (pos >= length) return CString();
        const char c = text.GetAt(pos);
        if (c != 0 && std::strchr(separators, c)) ++counted;
    }
    if (pos >= length) return CString();
    int end = pos;
    while (end < length) {
        const char c = text.GetAt(end);
        if (c == 0 || std::strchr(terminators, c)) break;
        ++end;
    }
    return text.Mid(pos, end - pos);
}

CString CGpsFormat::GetField(int n) const { return GetSeparatedField(m_strText, n, ",*CPNE", "CP,NE*\n\r"); }
