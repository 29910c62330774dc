/*
 * Assembles line-feed-terminated records from single bytes, and cuts fields out of a text with two
 * character sets, one counted to reach the field and one that ends it.
 */
#include "GpsFormat.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CGpsFormat, CObject)

CGpsFormat::CGpsFormat() { std::memset(m_szRecord, 0, sizeof m_szRecord); }

BOOL CGpsFormat::AddChar(char ch) {
    if (ch == '$') {
        m_nIndex = 0;
        m_bSkipping = false;
    }
    if (m_bSkipping) {
        if (ch == '\n') m_bSkipping = false;
        return FALSE;
    }
    m_szRecord[m_nIndex++] = ch;
    if (ch == '\n') {
        m_szRecord[m_nIndex] = 0;
        m_nLength = m_nIndex;
        m_nIndex = 0;
        return TRUE;
    }
    if (m_nIndex >= kMaxRecord) {
        m_nIndex = 0;
        m_bSkipping = true;
    }
    return FALSE;
}

// In "$GPGGA,12,34" with GetField's sets, the P is the first separator, so field 1 is "GGA" and
// field 2 is "12".
CString GetSeparatedField(const CString& text, int n, const char* separators, const char* terminators) {
    const int length = text.GetLength();
    if (n < 0) return CString();
    int pos = 1;
    for (int counted = 0; counted < n; ++pos) {
        if (pos >= length) return CString();
        const char c = text.GetAt(pos);
        // strchr also matches the set's own terminating zero, so a zero byte must be excluded
        // first.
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
