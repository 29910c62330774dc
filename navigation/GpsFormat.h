// The receiver port's record assembler: bytes in, one NMEA sentence out at each line feed; and
// field access on a sentence text.
#pragma once

#include "PlatformCore.h"

class CGpsFormat : public CObject {
    DECLARE_DYNAMIC(CGpsFormat)
public:
    static constexpr int kMaxRecord = 300;

    CGpsFormat();

    // Appends one byte; TRUE when it completed a record, which then stays in m_szRecord (zero
    // terminated, line end included) until the next call. A '$' starts a new sentence and drops a
    // partial one; a line that reaches 300 bytes without a line feed is dropped up to its line
    // feed, so no record is ever a fragment of a longer line.
    BOOL AddChar(char ch) {
        if (ch == '$') {
            m_nIndex = 0;
            m_bSkipping = false;
        } else if (m_bSkipping) {
            if (ch == '\n') m_bSkipping = false;
            return FALSE;
        }
        m_szRecord[m_nIndex++] = ch;
        if (ch == '\n') return EndRecord();
        if (m_nIndex >= kMaxRecord) {
            m_nIndex = 0;
            m_bSkipping = true;
        }
        return FALSE;
    }
    // Field n of m_strText, counting ',' '*' 'C' 'P' 'N' 'E' from the second character on (so the
    // talker splits off field 0); empty past the last field.
    CString GetField(int n) const;
    // The completed record up to its first zero byte.
    CString RecordText() const { return CString(m_szRecord); }

    char m_szRecord[kMaxRecord + 1];
    int m_nLength = 0;  // characters of the last record, line end included
    CString m_strText;  // set by the user of GetField

private:
    BOOL EndRecord() {
        m_szRecord[m_nIndex] = 0;
        m_nLength = m_nIndex;
        m_nIndex = 0;
        return TRUE;
    }

    int m_nIndex = 0;           // write position
    bool m_bSkipping = false;   // dropping an overlong line up to its line feed
};

// Field access shared by the assemblers: the separators counted from position 1, the terminators
// that end a field.
CString GetSeparatedField(const CString& text, int n, const char* separators, const char* terminators);
