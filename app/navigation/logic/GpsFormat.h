// The receiver port's record assembler: bytes in, one NMEA sentence out at each line feed; and
// field access on a sentence text.
#pragma once

#include "PlatformCore.h"

#include <cstddef>
#include <cstring>
#include <string_view>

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
    // Appends a span of bytes exactly as AddChar would one by one, calling onRecord(*this) for
    // every record completed; the record (Record(), m_szRecord) is valid during the call.
    template <class OnRecord>
    void AddBytes(const char* data, size_t size, OnRecord&& onRecord);
    // Field n of m_strText, counting ',' '*' 'C' 'P' 'N' 'E' from the second character on (so the
    // talker splits off field 0); empty past the last field.
    CString GetField(int n) const;
    // The completed record up to its first zero byte.
    CString RecordText() const { return CString(m_szRecord); }
    // The same without a copy, valid until the next byte.
    std::string_view Record() const {
        const void* zero = std::memchr(m_szRecord, 0, static_cast<size_t>(m_nLength));
        return {m_szRecord, zero ? static_cast<size_t>(static_cast<const char*>(zero) - m_szRecord)
                                 : static_cast<size_t>(m_nLength)};
    }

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

template <class OnRecord>
void CGpsFormat::AddBytes(const char* p, size_t size, OnRecord&& onRecord) {
    const char* const end = p + size;
    while (p < end) {
        if (m_bSkipping) {
            // Dropped up to a line feed, or up to a '$' that starts afresh.
            const size_t n = static_cast<size_t>(end - p);
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', n));
            const char* dollar = static_cast<const char*>(std::memchr(p, '$', lf ? static_cast<size_t>(lf - p) : n));
            if (dollar) {
                m_bSkipping = false;
                p = dollar;
            } else {
                if (lf) m_bSkipping = false;
                p = lf ? lf + 1 : end;
                continue;
            }
        }
        // As many bytes as fit before the limit, up to and including the first line feed; the last
        // '$' among them starts the record afresh.
        size_t window = static_cast<size_t>(end - p);
        if (window > static_cast<size_t>(kMaxRecord - m_nIndex)) window = static_cast<size_t>(kMaxRecord - m_nIndex);
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', window));
        const char* stop = lf ? lf + 1 : p + window;
        const char* from = p;
        for (const char* d = p; (d = static_cast<const char*>(std::memchr(d, '$', static_cast<size_t>(stop - d))));
             ++d)
            from = d;
        if (*from == '$') m_nIndex = 0;
        std::memcpy(m_szRecord + m_nIndex, from, static_cast<size_t>(stop - from));
        m_nIndex += static_cast<int>(stop - from);
        p = stop;
        if (lf) {
            EndRecord();
            onRecord(*this);
        } else if (m_nIndex >= kMaxRecord) {
            m_nIndex = 0;
            m_bSkipping = true;
        }
    }
}

// Field access shared by the assemblers: the separators counted from position 1, the terminators
// that end a field.
CString GetSeparatedField(const CString& text, int n, const char* separators, const char* terminators);
