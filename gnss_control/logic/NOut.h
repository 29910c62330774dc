// The frame recogniser: bytes of any receiver family go in through Set, and each Read yields one
// complete, checked frame with its kind, id and size, or says that more bytes are needed.
#pragma once

#include "CheckSums.h"
#include "NBuffer.h"

enum LOG_TYPE {
    LOG_NONE = 0,           // bytes consumed without a frame
    LOG_OEM3_ASCII = 1,
    LOG_OEM4_ASCII = 3,
    LOG_OEM4_BINARY = 4,
    LOG_REPLY = 5,          // other '<' reply
    LOG_NMEA = 6,           // NMEA and other talker sentences
    LOG_XRECORD = 7,
    LOG_TEXT_REPLY = 8,
    LOG_ERROR_REPLY = 9,    // "<ERROR:"
    LOG_OK_REPLY = 10,      // "<OK"
    LOG_PORT_PROMPT = 11,
    LOG_TRIMBLE = 12,
    LOG_CMC = 13,
    LOG_SHORT_40 = 14,
    LOG_FIXED_REPLY = 15,
    LOG_ZV_FRAME = 16,      // "$$"
    LOG_LONG_40 = 17,
    LOG_CONNECT = 19,
    LOG_TSIP = 20,
    LOG_PERCENT = 21,
    LOG_PEM = 22,
    LOG_DOLLAR_GT = 23,     // "$>"
};

class CNOutUnknown {
public:
    enum RETURN { FRAME_READY = 1, NEED_MORE = 3, BAD_LINE = 4 };
    static constexpr int FRAME_SIZE = 8192;

    CNOutUnknown() { Clear(); }
    virtual ~CNOutUnknown() = default;

    BUFFER_SET_RETURN Set(const BYTE* data, int n) { return m_Buffer.Set(data, n); }
    BUFFER_SET_RETURN Set(BYTE b) { return m_Buffer.Set(b); }
    BYTE* SetRequestBufSpace(int n) { return m_Buffer.SetRequestBufSpace(n); }
    void Clear();
    void ReSync(int n) { m_Buffer.ReSync(n); }

    LOG_TYPE Type() const { return m_eType; }
    DWORD Id() const { return m_dwId; }
    // The last frame, byte 0 first; text frames are NUL-terminated.
    BYTE* Get() { return m_Frame; }
    const BYTE* Get() const { return m_Frame; }
    DWORD Size() const { return m_dwSize; }
    int iBytesInRxBuf() const { return m_Buffer.iAmount(); }
    // Bytes that Set takes now without emptying the accumulator.
    int iFreeInRxBuf() const { return m_Buffer.iFree(); }

protected:
    void vSetStartAndOffset();
    RETURN eRead(BYTE* dst, int n, int bMove);
    RETURN eRead(BYTE* dst, int nMax, char stop, int* pLen, int bMove);
    // Copies a text line from frame byte 1 up to its LF (see Read).
    RETURN CopyStr(CnBuffer& buffer);

    BYTE m_Frame[FRAME_SIZE];
    CnBuffer m_Buffer;
    RETURN m_eState;
    DWORD m_dwId;
    LOG_TYPE m_eType;
    DWORD m_dwSize;
    BYTE m_uLineXor = 0;  // of the last line CopyStr framed, from its second byte up to its LF
};

class CNOut : public CNOutUnknown {
public:
    CNOut() = default;

    // FRAME_READY when a frame (possibly of kind LOG_NONE) is ready, NEED_MORE otherwise.
    RETURN Read();
    static BYTE uCheckSum(const BYTE* data, int n);

    int m_bTildeFrames = 0;
    DWORD m_dwLogMask = 0xFFFFFFFF;
    // How long the recogniser delivers nothing after the 0xF1 reply; it never blocks the caller.
    DWORD m_dwF1PauseMs = 3000;

protected:
    BOOL bProcress01();
    BOOL bProcress02();
    BOOL bProcress0A();
    BOOL bProcress0D();
    BOOL bProcress10();
    BOOL bProcress20();
    BOOL bProcress23();
    BOOL bProcress24();
    BOOL bProcress25();
    BOOL bProcress3C();
    BOOL bProcress40();
    BOOL bProcress43();
    BOOL bProcress46();
    BOOL bProcress49();
    BOOL bProcress4E();
    BOOL bProcress4F();
    BOOL bProcress50();
    BOOL bProcress5B();
    BOOL bProcress7E();
    BOOL bProcesssAA();
    BOOL bProcressF1();
    BOOL bProcressF2();
    BOOL bProcressF5();
    BOOL bProcressFF();

    void DecodeAscii();
    void DecodeOEM4Ascii();
    void DecodeOEM4Binary();

private:
    // The attempt fails: the next one starts at frame offset resume (the byte after the first).
    BOOL Reject(int resume = 1);
    BOOL NeedMore();
    BOOL Deliver(LOG_TYPE type, DWORD id, DWORD size);
    // A text line without a check of its own (m_Frame, m_dwSize): delivered unless a good frame
    // starts after its first byte, which shows that the line was begun by noise.
    BOOL DeliverLine(LOG_TYPE type, DWORD id);
    // A fixed reply whose head (at bytes) passed its check: its body of more bytes follows, and is
    // delivered unless a good frame starts inside it.
    BOOL DeliverUnchecked(int at, int more, DWORD id);
    // A frame of size bytes with a 16-bit check still arriving (state NEED_MORE): TRUE, unless a
    // sentence or an OEM4 log starts inside it (rejected).
    BOOL WaitWeak(int size);
    BOOL Enabled(DWORD bits) const { return (m_dwLogMask & bits) != 0; }
    // Reads the rest of a text line; FRAME_READY, NEED_MORE (state set) or BAD_LINE (resynced).
    RETURN Line();
    // Reads n more frame bytes at frame offset at; FALSE (state set to NEED_MORE) when short.
    bool More(int at, int n);
    // Whether a good frame of the kinds given (NoiseKinds in the source: sentences, text frames or
    // all frames with a strong check) starts at a frame offset in [from, to) of the held bytes: 0
    // none, 1 one, 2 not known yet. A frame without a check of its own that holds one was begun by
    // line noise; the look resumes where an earlier one stopped.
    int NoiseBefore(int from, int to, int kinds);
    // A '$' line ends at a '$' (but for the second of "$$", which the maker's replies begin with)
    // or a '!' after its first byte: no sentence holds one, so the line was cut short and the
    // next sentence starts there. That byte's frame offset, or 0 while none is held before the
    // line's end; the look resumes where an earlier one stopped.
    int SentenceCut();
    BOOL TextPrefixes(const char* const* prefixes, const DWORD* ids, int count, LOG_TYPE type);

    int m_iNoiseFrom = 0;  // where NoiseBefore resumes in the frame being read
    int m_iCutFrom = 0;    // where SentenceCut resumes
    DWORD m_dwPauseStart = 0;
    bool m_bPaused = false;
};
