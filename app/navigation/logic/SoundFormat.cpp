/*
 * Gathers sounder bytes into one zero-terminated record; the write position returns to 0 on
 * completion, so the next byte starts a new record over the old.
 */
#include "SoundFormat.h"

#include "SoundParam.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CSoundFormat, CObject)

CSoundFormat::CSoundFormat() { std::memset(m_szRecord, 0, sizeof m_szRecord); }

BOOL CSoundFormat::AddChar(char ch, int nMaxLen) {
    // The buffer holds 300 characters and the terminating zero, whatever the caller asks.
    nMaxLen = std::clamp(nMaxLen, 0, kMaxRecord - 1);
    if (ch == 0) ch = '-';
    m_szRecord[m_nIndex++] = ch;
    // Compared as a signed value, so byte 0xFF matches an nTail of -1.
    if (static_cast<signed char>(ch) == g_SoundParam.nTail || m_nIndex > nMaxLen || ch == '\n') {
        m_szRecord[m_nIndex] = 0;
        m_nLength = m_nIndex + 1;
        m_nIndex = 0;
        return TRUE;
    }
    return FALSE;
}
