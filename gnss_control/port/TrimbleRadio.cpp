// The radio-modem programming queue: one-byte command codes queued in the port, each sent as a
// stored radio frame (read requests and a configuration image in 32-byte blocks), a short 0x40
// command or a maker's command; and the power and frequency bytes of the stored image.
#include "TrimblePort.h"

#include <cmath>
#include <map>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Codes 0x86 to 0x97 carry the image: 17 blocks of 32 bytes and a last one of 13, so 557 bytes
// from address 0x300 to 0x52C.
constexpr BYTE kFirstBlock = 0x86;
constexpr BYTE kLastBlock = 0x97;
constexpr DWORD kImageAddress = 0x000300;

// Entry i belongs to 1.0 + 0.5 * i watts. The values rise strictly, so dMotPow2Value can search
// backwards and find at most one match.
const BYTE kPowerTable[55] = {0,  6,  10, 15, 18, 22, 25, 28, 31, 34, 36, 39, 41, 43, 46, 48, 50, 52, 54,
                              56, 58, 60, 62, 63, 65, 67, 69, 70, 72, 73, 75, 77, 78, 80, 81, 83, 84, 85,
                              87, 88, 90, 91, 92, 94, 95, 96, 97, 99, 100, 101, 102, 104, 105, 106, 107};

// The result is chosen so that the frame's bytes and the checksum add up to 0xFF modulo 256. For
// F1 10 the sum is 0x101, kept as 0x01, and the checksum is 0xFE.
BYTE Checksum(const Bytes& frame, size_t n) {
    BYTE sum = 0;
    for (size_t i = 0; i < n; ++i) sum = static_cast<BYTE>(sum + frame[i]);
    return static_cast<BYTE>(0xFF - sum);
}

Bytes WithChecksum(Bytes frame) {
    frame.push_back(Checksum(frame, frame.size()));
    return frame;
}

// The old checksum is the last byte and must stay out of the new sum, hence size - 1. Needed after
// any change to a stored frame, which must not be empty.
void Reseal(Bytes& frame) { frame.back() = Checksum(frame, frame.size() - 1); }

// One image block: FF 17, count (BE16: address, data and checksum), address (BE24), data, checksum.
Bytes Block(DWORD address, int dataBytes, bool variantB) {
    // The two lead bytes and the count itself are not counted. With 32 data bytes the count is 36
    // (00 24) and the frame is 40 bytes long; data byte j sits at frame index 7 + j, which
    // explains the indexes used in vAdjustPowFre.
    const int count = 3 + dataBytes + 1;
    Bytes f = {0xFF, 0x17, static_cast<BYTE>(count >> 8), static_cast<BYTE>(count & 0xFF),
               static_cast<BYTE>(address >> 16), static_cast<BYTE>((address >> 8) & 0xFF),
               static_cast<BYTE>(address & 0xFF)};
    // The radio's fixed configuration image (a neutral pattern); variant B of the first block
    // differs in every data byte.
    for (int j = 0; j < dataBytes; ++j) {
        BYTE v = static_cast<BYTE>((address + static_cast<DWORD>(j)) & 0xFF);
        if (variantB) v = static_cast<BYTE>(~v);
        f.push_back(v);
    }
    return WithChecksum(f);
}

// One ready-made frame per command code, checksum included. The variant B of code 0x86 is held
// outside the map because that code has two frames.
struct RadioFrames {
    std::map<BYTE, Bytes> frames;
    Bytes firstBlockB;

    RadioFrames() {
        frames[0x01] = WithChecksum({0xF5, 0x11, 0x20, 0x00, 0x03, 0x20});
        frames[0x02] = WithChecksum({0xF5, 0x11, 0x20, 0x00, 0x04, 0x00});
        frames[0x6E] = WithChecksum({0xF5, 0x11, 0x03, 0x00, 0x02, 0xD8});
        frames[0x6F] = WithChecksum({0xF2, 0x23, 0x0F});
        frames[0x70] = WithChecksum({0xF2, 0x23, 0x04});
        frames[0x71] = WithChecksum({0xF2, 0x23, 0x01});
        frames[0x72] = WithChecksum({0xF2, 0x23, 0x00});
        frames[0x73] = WithChecksum({0xF5, 0x11, 0x08, 0x00, 0x03, 0x00});
        // Codes 0x74 to 0x7B step the last two bytes from 03 00 to 03 E0, and 0x7C to 0x83 from 04
        // 00 to 04 E0. With 0x84 and 0x85 after the loop they follow the layout of the image
        // blocks: 32 bytes a step, then 0x0D (13) at 05 20.
        for (BYTE k = 0; k < 8; ++k) {
            frames[static_cast<BYTE>(0x74 + k)] = WithChecksum({0xF5, 0x11, 0x20, 0x00, 0x03, static_cast<BYTE>(k * 0x20)});
            frames[static_cast<BYTE>(0x7C + k)] = WithChecksum({0xF5, 0x11, 0x20, 0x00, 0x04, static_cast<BYTE>(k * 0x20)});
        }
        frames[0x84] = WithChecksum({0xF5, 0x11, 0x20, 0x00, 0x05, 0x00});
        frames[0x85] = WithChecksum({0xF5, 0x11, 0x0D, 0x00, 0x05, 0x20});
        for (BYTE code = kFirstBlock; code < kLastBlock; ++code)
            frames[code] = Block(kImageAddress + 32u * (code - kFirstBlock), 32, false);
        firstBlockB = Block(kImageAddress, 32, true);
        // The offset is 32 * 17 = 0x220, so this short block starts at 0x520, right behind the
        // full ones.
        frames[kLastBlock] = Block(kImageAddress + 32u * (kLastBlock - kFirstBlock), 13, false);
        frames[0x98] = WithChecksum({0xF1, 0x10});
    }
};

// The stored frames are the library's; vAdjustPowFre rewrites them (user-interface thread only).
RadioFrames& Stored() {
    // Built on the first call and kept until the program ends, so a power or frequency change
    // stays in force for later sends.
    static RadioFrames frames;
    return frames;
}

bool IsShortRadioCommand(BYTE code) {
    return (code >= 0x2D && code <= 0x2F) || (code >= 0x46 && code <= 0x51) || (code >= 0x59 && code <= 0x5B);
}

}  // namespace

// Returns a pointer into the stored frame, not a copy. vAdjustPowFre overwrites bytes in place
// without resizing, so the pointer stays valid while the content may change. An unknown code gives
// null and length 0, which bSendRadioCode uses to try its other kinds of command; length may be
// null.
const BYTE* pGetRadioFrame(BYTE code, int variant, int* length) {
    RadioFrames& stored = Stored();
    const Bytes* frame = nullptr;
    // Variant B is the default for the first block: only variant 2 takes the frame from the map.
    if (code == kFirstBlock && variant != 2) {
        frame = &stored.firstBlockB;
    } else {
        auto it = stored.frames.find(code);
        if (it != stored.frames.end()) frame = &it->second;
    }
    if (length) *length = frame ? static_cast<int>(frame->size()) : 0;
    return frame ? frame->data() : nullptr;
}

BOOL vAdjustPowFre(double power, double frequency, int flag) {
    // The power table covers 1.0 W to 28.0 W in half watts; anything else has no entry.
    if (!(power >= 1.0 && power <= 28.0) || !std::isfinite(frequency)) return FALSE;
    // Half-watt index, rounded down: 1.0 W gives trunc(-2.02) = -2 and i = 0; 28.0 W gives
    // trunc(-56.02) = -56 and i = 54. The added 0.1 keeps a product just below a whole number from
    // falling one step short.
    const int i = -2 - static_cast<int>(std::trunc((10.0 * power + 0.1) * -0.2));
    if (i < 0 || i > 54) return FALSE;
    const BYTE p = kPowerTable[i];

    RadioFrames& stored = Stored();
    Bytes& b87 = stored.frames[0x87];
    b87[31] = static_cast<BYTE>(p + 25);
    b87[32] = static_cast<BYTE>(p + 25);
    Reseal(b87);

    Bytes& b88 = stored.frames[0x88];
    // This byte falls by 2 * p while the two above rise by p, so the three keep the sum 0x73
    // modulo 256 at any power. The cast wraps negative values: p = 107 gives -149, stored as 0x6B.
    b88[25] = static_cast<BYTE>(0x41 - 2 * p);
    Reseal(b88);

    // Steps of 25 kHz above 403 MHz, cut towards zero. 430.0 MHz gives trunc(27000.1 * 0.04) =
    // 1080, so w = 8800 = 0x2260, stored twice with the high byte first.
    const int k = static_cast<int>(std::trunc(((frequency - 403.0) * 1000.0 + 0.1) * 0.04));
    const int w = 4 * k + 4480;
    Bytes& b8e = stored.frames[0x8E];
    b8e[22] = b8e[24] = static_cast<BYTE>((w >> 8) & 0xFF);
    b8e[23] = b8e[25] = static_cast<BYTE>(w & 0xFF);
    if (flag) {
        b8e[32] = 0x18;
        b8e[34] = 0x01;
    }
    Reseal(b8e);

    // h is the high byte of w less 0x11. The byte built from it cancels the change in the four
    // frequency bytes: at 430.0 MHz with flag clear they are 22 60 22 60, h is 17 and the result
    // is 0x71, a total of 0x75 modulo 256 as at other frequencies.
    const int h = ((4 * k + 128) >> 8) & 0xFF;
    Bytes& b8f = stored.frames[0x8F];
    b8f[16] = static_cast<BYTE>((-8 * k - 2 * h + (flag ? 0x47 : 0x53)) & 0xFF);
    Reseal(b8f);
    return TRUE;
}

// Reverses the +25 of vAdjustPowFre: byte 31 gives 6, found at i = 1, so 1.5 W. A byte that is not
// in the table ends the search at i = 55 and yields 28.5, just above the table's range.
double dMotPow2Value(BYTE b) {
    const BYTE wanted = static_cast<BYTE>(b - 25);
    int i = 0;
    while (i < 55 && kPowerTable[i] != wanted) ++i;
    return (5 * i + 10) * 0.1;
}

// The division is an integer one, so the two low bits of w are dropped: 8800 gives 1080 steps and
// 430.0.
double dMotFre2Value(int w) { return (w - 4480) / 4 * 0.025 + 403.0; }

void CTrimblePort::vAddOneCmd(BYTE code, const CString& text, int& reset) {
    // reset is the caller's own variable and is cleared here, so a run of calls with the same
    // variable empties the queue once, before the first command. Code and text are added together
    // to keep the two arrays in step.
    if (reset) {
        reset = 0;
        m_RadioCmds.RemoveAll();
        m_RadioTexts.RemoveAll();
    }
    m_RadioCmds.Add(code);
    m_RadioTexts.Add(text);
    m_nRadioCmdCount = static_cast<int>(m_RadioCmds.GetSize());
}

namespace {
void AddRange(CByteArray& codes, BYTE first, BYTE last) {
    // The counter is an int because a BYTE would wrap and never pass a last code of 0xFF.
    for (int c = first; c <= last; ++c) codes.Add(static_cast<BYTE>(c));
}
}  // namespace

void CTrimblePort::vBuildWriteGPSCmd() {
    m_RadioCmds.RemoveAll();
    m_RadioTexts.RemoveAll();
    m_RadioCmds.Add(0x20);
    AddRange(m_RadioCmds, 0x6E, 0x98);
    m_RadioCmds.Add(0x02);
    m_RadioCmds.Add(0x1F);
    m_nRadioCmdCount = static_cast<int>(m_RadioCmds.GetSize());
}

void CTrimblePort::vBuildWriteCmd() {
    m_RadioCmds.RemoveAll();
    m_RadioTexts.RemoveAll();
    m_RadioCmds.Add(0x46);
    AddRange(m_RadioCmds, 0x6E, 0x98);
    m_RadioCmds.Add(0x01);
    m_RadioCmds.Add(0x02);
    m_RadioCmds.Add(0x47);
    m_nRadioCmdCount = static_cast<int>(m_RadioCmds.GetSize());
}

void CTrimblePort::vBuildWriteFCmd() {
    m_RadioCmds.Add(0x5A);
    AddRange(m_RadioCmds, 0x6E, 0x98);
    m_RadioCmds.Add(0x01);
    m_RadioCmds.Add(0x02);
    m_RadioCmds.Add(0x5B);
    m_nRadioCmdCount = static_cast<int>(m_RadioCmds.GetSize());
}

void CTrimblePort::vBuildReadFCmd() {
    m_RadioCmds.RemoveAll();
    m_RadioTexts.RemoveAll();
    for (BYTE c : {0x5A, 0x6E, 0x01, 0x02, 0x5B}) m_RadioCmds.Add(c);
    m_nRadioCmdCount = static_cast<int>(m_RadioCmds.GetSize());
}

// Returns true when the caller should send the next queued code at once, false when it should
// stop. A code that no branch knows sends nothing and also returns false.
bool CTrimblePort::bSendRadioCode(BYTE code) {
    int length = 0;
    if (const BYTE* frame = pGetRadioFrame(code, m_nRadioVariant, &length)) {
        WriteToPort(frame, static_cast<DWORD>(length));
        return false;
    }
    if (IsShortRadioCommand(code)) {
        vSendCmdRadio(code, 1, 0, nullptr);
        return false;
    }
    switch (code) {
    case 0x1E: vSendTarvelString(GPS_NONE, "SI"); break;
    case 0x1F:
        vSendTarvelString(GPS_NONE, "ST,B0");
        // The count was already lowered by nSendCommandArray, so it means the codes still waiting.
        // As the last code of vBuildWriteGPSCmd, 0x1F finds 0 here and returns without the pause.
        if (m_nRadioCmdCount > 1) {
            Sleep(300);
            return true;
        }
        break;
    case 0x20:
        vSendTarvelString(GPS_NONE, "ST,B2");
        if (m_nRadioCmdCount > 1) {
            Sleep(800);
            return true;
        }
        break;
    case 0x21: vSendTarvelString(GPS_NONE, "RH"); break;
    case 0x22: {
        CString text;
        text.Format("RH,B%d,B%d,B%d", m_uRadioPar[0], m_uRadioPar[1], m_uRadioPar[2]);
        vSendTarvelString(GPS_NONE, text);
        break;
    }
    default: break;
    }
    return false;
}

// Returns the queue size before the last code taken, so 1 means the queue has just run out and 0
// that nothing was sent. After vBuildWriteGPSCmd queues 46 codes, the first call sends 0x20,
// pauses, sends 0x6E and returns 45.
int CTrimblePort::nSendCommandArray() {
    for (;;) {
        if (m_RadioCmds.GetSize() == 0) {
            m_nRadioCmdCount = 0;
            return 0;
        }
        const int before = static_cast<int>(m_RadioCmds.GetSize());
        const BYTE code = m_RadioCmds[0];
        m_RadioCmds.RemoveAt(0);
        m_nRadioCmdCount = static_cast<int>(m_RadioCmds.GetSize());
        // The mode switches are followed by the next code at once, after the radio's settling time.
        if (!bSendRadioCode(code)) return before;
    }
}

int CTrimblePort::nSendECommandArray(int wrap) { return nSendECommandArray(wrap, GPS_TRIMBLE); }

int CTrimblePort::nSendECommandArray(int wrap, GPSOEMTYPE type) {
    if (m_RadioCmds.GetSize() == 0) return 0;
    const int before = static_cast<int>(m_RadioCmds.GetSize());
    const BYTE code = m_RadioCmds[0];
    m_RadioCmds.RemoveAt(0);
    m_nRadioCmdCount = static_cast<int>(m_RadioCmds.GetSize());
    // The builders queue codes only; a code without a text goes with an empty one.
    CString text;
    if (m_RadioTexts.GetSize() > 0) {
        text = m_RadioTexts[0];
        m_RadioTexts.RemoveAt(0);
    }
    CString line;
    // The code goes out as a character behind a percent sign: 0x41 with text "X" becomes "%A X"
    // and a line end.
    line.Format("%%%c %s\r\n", static_cast<char>(code), text.GetString());
    if (wrap) vSendTarvelString(type, "VS,S" + line, 0);
    else vWriteToPort(line);
    return before;
}
