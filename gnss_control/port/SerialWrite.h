// CSerialWrite: one packet of the receiver port's write queue: its bytes, the pause the monitor
// thread keeps after sending it, and an optional group id (0x10000 or more) that lets a long queue
// drop a whole transfer at once.
#pragma once

#include "GpsOemType.h"
#include "PlatformCore.h"

class CSerialWrite : public CObject {
    DECLARE_SERIAL(CSerialWrite)

public:
    static constexpr UINT MAX_FRAME = 256;  // 0x40 frame: header, at most 250 data bytes, XOR

    CSerialWrite() = default;
    // The short 0x40 frame: 0x40, cmd, ~cmd, length (LE16), data, and the XOR of all bytes before
    // it when bXor is nonzero. More than 250 data bytes give an empty packet (nothing is sent).
    CSerialWrite(BYTE cmd, int bXor, UINT len, const BYTE* data);
    ~CSerialWrite() override;
    CSerialWrite(const CSerialWrite&) = delete;
    CSerialWrite& operator=(const CSerialWrite&) = delete;

    BOOL bSetData(const BYTE* data, UINT len, int pauseMs = 0, DWORD group = 0);
    BOOL bSetData(const CString& text, int pauseMs = 0, DWORD group = 0);
    // Rewrites the data into the maker's "VS" command carrying every data byte as a B item.
    BOOL bAdjust2Via320(int bAdjust, GPSOEMTYPE type);

    BYTE* m_pData = nullptr;
    DWORD m_dwLength = 0;
    int m_nPause = 0;
    DWORD m_dwGroup = 0;  // below 0x10000: no group
};
