// The attitude port's record assembler: text lines ended by a line feed, and byte frames
//   STX(0x02) b1 type L payload[L] checksum end
// whose checksum is the 8-bit sum of b1, type, L and the payload.
#pragma once

#include "PlatformCore.h"

#include <cstddef>

class CPoseFormat : public CObject {
    DECLARE_DYNAMIC(CPoseFormat)
public:
    static constexpr int kRecordSize = 300;

    CPoseFormat();

    // Appends one byte; TRUE when it completed a text line or a frame with a good checksum.
    // A 0x02 byte starts a frame (abandoning a partial line). A text line that reaches 299 bytes
    // without a line feed is dropped up to its line feed; a frame announcing no payload is taken
    // as six bytes and yields nothing, so neither swallows what follows.
    BOOL AddChar(char ch);
    // Appends a span of bytes as AddChar does, calling onRecord(*this) for every record completed.
    template <class OnRecord>
    void AddBytes(const char* data, size_t size, OnRecord&& onRecord) {
        for (size_t i = 0; i < size; ++i)
            if (AddChar(data[i])) onRecord(*this);
    }
    // Field n of m_strText, fields separated by ',' and '*' from the second character on.
    CString GetField(int n) const;
    // What the view takes of the last record: the text line, or a frame's payload bytes.
    CString RecordText() const;

    int m_bTextLine = 0;  // 1 for a text line, 0 after a frame
    int m_nState = 0;     // frame state 0 to 6
    int m_nLength = 0;    // bytes of the last record
    char m_szRecord[kRecordSize];
    CString m_strText;

private:
    int m_nIndex = 0;           // write position
    int m_nPayload = 0;         // L of the frame in progress
    bool m_bSkipping = false;   // dropping an overlong text line up to its line feed
};

// TRUE when the 8-bit sum of the bytes at positions 1 to len-3 equals the byte at len-2.
BOOL PoseFrameChecksumOk(const char* frame, int len);
