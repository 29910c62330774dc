// The sounder port's record assembler, also fed with the echo-sounder program's depth telegrams.
#pragma once

#include "PlatformCore.h"

#include <cstddef>

class CSoundFormat : public CObject {
    DECLARE_DYNAMIC(CSoundFormat)
public:
    static constexpr int kMaxRecord = 300;

    CSoundFormat();

    // Appends one byte (a zero byte is stored as '-'); TRUE when the record is complete: at the
    // active format's end character, at a line feed, or when more than nMaxLen characters are
    // stored (both callers pass 64, so a record holds at most 65). The record, terminator
    // included, stays in m_szRecord until the next call.
    BOOL AddChar(char ch, int nMaxLen);
    // Appends a span of bytes as AddChar does, calling onRecord(*this) for every record completed.
    template <class OnRecord>
    void AddBytes(const char* data, size_t size, int nMaxLen, OnRecord&& onRecord) {
        for (size_t i = 0; i < size; ++i)
            if (AddChar(data[i], nMaxLen)) onRecord(*this);
    }
    CString RecordText() const { return CString(m_szRecord); }

    char m_szRecord[kMaxRecord + 1];
    int m_nLength = 0;  // characters of the last record plus one
    CString m_strText;

private:
    int m_nIndex = 0;
};
