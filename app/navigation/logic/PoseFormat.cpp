/*
 * Assembles a byte stream into records, one byte per AddChar call, with state and write position
 * kept in the object between calls. State 0 gathers text or meets 0x02; the later states walk
 * through a frame to its checksum test. RecordText reads the same buffer, so it has to be called
 * before the next byte is added.
 */
#include "PoseFormat.h"

#include "GpsFormat.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CPoseFormat, CObject)

namespace {
constexpr unsigned char kStx = 0x02;
constexpr int kTextLimit = 299;
}  // namespace

CPoseFormat::CPoseFormat() { std::memset(m_szRecord, 0, sizeof m_szRecord); }

BOOL PoseFrameChecksumOk(const char* frame, int len) {
    if (!frame || len < 6) return FALSE;
    unsigned sum = 0;
    // Bytes 02 01 02 01 05 09 and an end byte: len is 7, positions 1 to 4 sum to 9, matching
    // position 5.
    for (int i = 1; i <= len - 3; ++i) sum += static_cast<unsigned char>(frame[i]);
    return (sum & 0xFF) == static_cast<unsigned char>(frame[len - 2]) ? TRUE : FALSE;
}

BOOL CPoseFormat::AddChar(char ch) {
    const unsigned char b = static_cast<unsigned char>(ch);
    switch (m_nState) {
        case 0:
            if (b == kStx) {
                m_bTextLine = 0;
                m_bSkipping = false;
                m_szRecord[0] = ch;
                m_nIndex = 1;
                m_nState = 1;
                return FALSE;
            }
            if (!m_bTextLine) {
                m_bTextLine = 1;
                m_nIndex = 0;
            }
            if (m_bSkipping) {
                if (ch == '\n') m_bSkipping = false;
                return FALSE;
            }
            m_szRecord[m_nIndex++] = ch;
            if (ch == '\n') {
                m_nLength = m_nIndex;
                m_szRecord[m_nIndex] = 0;
                m_nIndex = 0;
                return TRUE;
            }
            // A line feed as the 299th byte has already returned above, its closing zero in the
            // buffer's last place.
            if (m_nIndex >= kTextLimit) {
                m_nIndex = 0;
                m_bSkipping = true;
            }
            return FALSE;
        case 1:
        case 2:
            m_szRecord[m_nIndex++] = ch;
            ++m_nState;
            return FALSE;
        case 3:
            m_szRecord[m_nIndex++] = ch;
            m_nPayload = b;
            // State 4 stores before it compares, so a payload of 0 would never match there.
            m_nState = m_nPayload == 0 ? 5 : 4;
            return FALSE;
        case 4:
            m_szRecord[m_nIndex++] = ch;
            // Four bytes precede the payload: with L = 3 it is complete at index 7.
            if (m_nIndex - 4 == m_nPayload) m_nState = 5;
            return FALSE;
        case 5:
            m_szRecord[m_nIndex++] = ch;
            m_nState = 6;
            return FALSE;
        default: {
            m_szRecord[m_nIndex++] = ch;
            m_nState = 0;
            const int length = m_nIndex;
            m_nIndex = 0;
            if (m_nPayload > 0 && PoseFrameChecksumOk(m_szRecord, length)) {
                m_nLength = length;
                m_szRecord[length] = 0;
                return TRUE;
            }
            return FALSE;
        }
    }
}

CString CPoseFormat::GetField(int n) const { return GetSeparatedField(m_strText, n, ",*", ",*\n\r"); }

CString CPoseFormat::RecordText() const {
    if (m_bTextLine) return CString(m_szRecord);
    // Unsigned, or lengths above 127 could turn negative.
    const int payload = static_cast<unsigned char>(m_szRecord[3]);
    return CString(m_szRecord + 4, payload);
}
