// The maker's "$$" commands, their carriage through an OEM4 receiver's second port, OEM4 text
// commands, NMEA-checksummed text, CMC packets, the maker's 0x40 commands and chunked transfers.
#include "TrimblePort.h"

#include "RoverConfig.h"
#include "WaitCursor.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

constexpr int kFrameBodyLimit = 256;  // the frame stops growing here, before its checksum
constexpr int kTextLimit = 1023;

// Finishes a "$$" frame whose first n bytes are written: length byte, XOR of bytes 2 on, CR LF.
int Close(BYTE* out, int n) {
    // Goes in before the checksum loop because the XOR covers it; callers leave out[5] unset. For
    // "RM,B1" to target 0x19 the body ends at n = 7, so the length byte is 1, the XOR of 52 4D 19
    // 01 01 is 06, and the frame is 24 24 52 4D 19 01 01 06 0D 0A. A body of 256 bytes gives
    // length 250 and a 259-byte frame, exactly MAX_TARVEL_FRAME.
    out[5] = static_cast<BYTE>(n - 6);
    BYTE x = 0;
    for (int i = 2; i < n; ++i) x ^= out[i];
    out[n++] = x;
    out[n++] = '\r';
    out[n++] = '\n';
    return n;
}

// Has no target, length or checksum, so it must not go through Close. It is returned with a length
// of 5 and sent like a normal frame.
int Empty(BYTE* out) {
    out[0] = '$';
    out[1] = '$';
    out[2] = 0x00;
    out[3] = '\r';
    out[4] = '\n';
    return 5;
}

// Builds a frame around binary payload, which is copied as it is. More than 250 bytes are cut
// without notice; a null payload or a count of zero or less gives a frame with length byte 0.
int Frame(char l0, char l1, BYTE target, const BYTE* payload, int n, BYTE* out) {
    out[0] = '$';
    out[1] = '$';
    out[2] = static_cast<BYTE>(l0);
    out[3] = static_cast<BYTE>(l1);
    out[4] = target;
    if (n > CTrimblePort::MAX_TARVEL_PAYLOAD) n = CTrimblePort::MAX_TARVEL_PAYLOAD;
    if (n > 0 && payload) std::memcpy(out + 6, payload, static_cast<size_t>(n));
    else n = 0;
    return Close(out, 6 + n);
}

bool IsSeparator(char c) { return c == ',' || c == ' '; }

// A decimal number at text[i] (an optional sign, then digits); i moves past it.
long long Number(const char* text, int limit, int& i) {
    // Without digits the result is 0, and a sign is still consumed.
    bool negative = false;
    if (i < limit && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long v = 0;
    while (i < limit && std::isdigit(static_cast<unsigned char>(text[i]))) {
        // Once the value is this large, further digits are skipped but still consumed, so the sum
        // cannot overflow and the caller resumes behind the whole number.
        if (v < 0x7FFFFFFFFFLL) v = v * 10 + (text[i] - '0');
        ++i;
    }
    return negative ? -v : v;
}

// The target byte of the VD transfer, whose own table also maps 9 and 12 to 0x18.
BYTE VdTarget(GPSOEMTYPE type) {
    // Tested first because uTargetByte would return 0x1B and 0x38 for these two types.
    if (type == GPS_TYPE9 || type == GPS_OWNCMC2) return 0x18;
    return CTrimblePort::uTargetByte(type);
}

}  // namespace

// Types without a case of their own fall to 0x18, GPS_OWNOEM4 among them. vSendCMCCMD relies on
// this when it picks GPS_OWNOEM4 or GPS_OWNOEM4_BT merely to get 0x18 or 0x38.
BYTE CTrimblePort::uTargetByte(GPSOEMTYPE type) {
    switch (type) {
    case GPS_TRIMBLE: return 0x19;
    case GPS_OEM4: return 0x48;
    case GPS_TSIP: return 0x49;
    case GPS_OWN40: return 0x39;
    case GPS_OWNOEM4_BT: return 0x38;
    case GPS_TYPE9: return 0x1B;
    case GPS_THALES: return 0x3B;
    case GPS_OWNCMC2: return 0x38;
    default: return 0x18;
    }
}

// Turns text into a frame in one pass. The first two letters are the command; after that, a letter
// directly behind a comma or space starts an item: B, W or L with a number of 1, 2 or 4 bytes, or
// S with the rest of the text. "RM,W258,B7" gives the payload 02 01 07.
void CTrimblePort::vAdjustTarvelCmd(GPSOEMTYPE type, const CString& text, BYTE* out, DWORD& length) {
    const char* s = text;
    const int limit = text.GetLength() < kTextLimit ? text.GetLength() : kTextLimit;
    char letters[2] = {0, 0};
    int found = 0;
    int i = 0;
    while (i < limit && found < 2) {
        // Other characters before and between the command letters are skipped, and the letters
        // keep their case, unlike the item letters below.
        if (std::isalpha(static_cast<unsigned char>(s[i]))) letters[found++] = s[i];
        ++i;
    }
    // Without two command letters there is no command: the empty frame.
    if (found < 2) {
        length = static_cast<DWORD>(Empty(out));
        return;
    }
    out[0] = '$';
    out[1] = '$';
    out[2] = static_cast<BYTE>(letters[0]);
    out[3] = static_cast<BYTE>(letters[1]);
    out[4] = uTargetByte(type);
    int n = 6;
    auto put = [&](BYTE b) {
        // Bytes past the limit are dropped, which keeps three bytes of the caller's buffer free
        // for the checksum, CR and LF.
        if (n < kFrameBodyLimit) out[n++] = b;
    };
    // Starts false, so an item needs a separator after the command letters: "RM,B1" has a payload
    // byte, "RMB1" has none.
    bool afterSeparator = false;
    while (i < limit && n < kFrameBodyLimit) {
        const char c = s[i];
        if (IsSeparator(c)) {
            afterSeparator = true;
            ++i;
            continue;
        }
        // Skips stray characters, such as the digits behind an unknown item letter, until the next
        // separator.
        if (!afterSeparator || !std::isalpha(static_cast<unsigned char>(c))) {
            afterSeparator = false;
            ++i;
            continue;
        }
        afterSeparator = false;
        const char item = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ++i;
        // Takes the remainder unparsed, so commas, spaces and line ends inside a receiver command
        // survive. Nothing can follow an S item for the same reason.
        if (item == 'S') {
            while (i < limit) put(static_cast<BYTE>(s[i++]));
            break;
        }
        if (item != 'B' && item != 'W' && item != 'L') continue;
        // The number must touch its letter: in "B 5" the parse stops at the space, a 0 byte is
        // stored and the 5 is skipped.
        const long long v = Number(s, limit, i);
        const int bytes = item == 'B' ? 1 : item == 'W' ? 2 : 4;
        // Low byte first, cut to the item's width. W258 gives 02 01, and a negative value goes as
        // two's complement, so W-2 gives FE FF.
        for (int k = 0; k < bytes; ++k) put(static_cast<BYTE>((static_cast<unsigned long long>(v) >> (8 * k)) & 0xFF));
    }
    length = static_cast<DWORD>(Close(out, n));
}

void CTrimblePort::vAdjustTarvelCmd(GPSOEMTYPE type, const CString& letters, const BYTE* data, BYTE* out,
                                    int& length) {
    // length is overwritten here too, so the caller sends the five bytes of the empty frame and
    // not its payload count.
    if (letters.GetLength() < 2) {
        length = Empty(out);
        return;
    }
    length = Frame(letters[0], letters[1], uTargetByte(type), data, length, out);
}

void CTrimblePort::vSendTarvelString(GPSOEMTYPE type, const CString& text, int pause) {
    // A pause of 0 therefore means 50, not none. Callers that want the shortest gap pass 1, as the
    // vSendNOEM4Cmd overloads do.
    if (pause <= 0) pause = 50;
    BYTE frame[MAX_TARVEL_FRAME];
    DWORD n = 0;
    vAdjustTarvelCmd(type, text, frame, n);
    if (type == GPS_OEM4 || type == GPS_CMC || type == GPS_TSIP) {
        // Carried through the receiver's second port as an OEM4 pass-through log.
        CString line;
        // The count is in bytes, not hex digits: the ten header bytes written here and the four
        // zero bytes at the end make the 14 added to n. A 10-byte frame is announced as 24, and
        // its own length appears in the header as 0A.
        line.Format("SENDHEX COM2 %u AA44120A00000000%02X00", static_cast<unsigned>(n + 14), static_cast<unsigned>(n));
        for (DWORD k = 0; k < n; ++k) line.AppendFormat("%02X", frame[k]);
        line += "00000000\r\n";
        vWriteToPort(line, pause);
    } else {
        WriteToPort(frame, n, pause);
    }
}

void CTrimblePort::vSendTarvelRMCmd(GPSOEMTYPE type, BYTE value, int pause) {
    CString text;
    text.Format("RM,B%d", value);
    vSendTarvelString(type, text, pause);
}

void CTrimblePort::vSendTarvelRKCmd(GPSOEMTYPE type, BYTE value, int pause) {
    CString text;
    // Only the value 1 selects "RL"; the rest of the command is the same.
    text.Format(m_bRLLetter == 1 ? "RL,B%d" : "RK,B%d", value);
    vSendTarvelString(type, text, pause);
}

// The group is ignored, and TRUE says only that the text was handed on, not that a receiver took
// it.
BOOL CTrimblePort::bSendTarvelRZCmd(GPSOEMTYPE type, const CString& text, int pause, int /*group*/) {
    vSendTarvelString(type, text, pause);
    return TRUE;
}

// Sends raw text to an OEM4 and wraps it as an S item for the two maker's types, so its spaces and
// line end arrive unchanged. Other types get nothing.
void CTrimblePort::vSendNOEM4Cmd(const CString& text, GPSOEMTYPE type, int pause) {
    if (type == GPS_OEM4) vWriteToPort(text, pause);
    else if (type == GPS_OWNOEM4_BT || type == GPS_OWNOEM4) bSendTarvelRZCmd(type, "RZ,S" + text, pause);
}

namespace {
// Null means no interface mode is to be sent for this format; both callers test for it.
const char* InterfaceModeThisPort(BYTE format) {
    switch (format) {
    case 3: return "interfacemode thisport cmr novatel\r\n";
    case 4: return "interfacemode thisport rtcm novatel\r\n";
    case 5: return "interfacemode thisport rtca novatel\r\n";
    default: return nullptr;
    }
}
}  // namespace

// Unlike the overload with a pause, this one restores a rover's output after the command and can
// then block the caller. The OEM4 path and unsupported types return early, so waitMs has no effect
// on them.
void CTrimblePort::vSendNOEM4Cmd(const CString& text, GPSOEMTYPE type, CRoverConfig* options, int waitMs) {
    if (type == GPS_OEM4) {
        vWriteToPort(text);
        return;
    }
    if (type != GPS_OWNOEM4_BT && type != GPS_OWNOEM4) return;
    if (!m_bRoverSet) {
        bSendTarvelRZCmd(type, "RZ,S" + text, 1);
    } else {
        // A rover's logs and interface mode are set again behind every command.
        CPortWaitCursor cursor;
        // Goes out ahead of the command and the logs; the list overload keeps the same order.
        vSendTarvelRKCmd(type, 0);
        bSendTarvelRZCmd(type, "RZ,S" + text, 1);
        bSendTarvelRZCmd(type, "RZ,Slog bestposb ontime 1\r\n", 1);
        bSendTarvelRZCmd(type, "RZ,Slog psrdopb onchanged\r\n", 1);
        bSendTarvelRZCmd(type, "RZ,Slog psrdopb onchanged\r\n", 1);
        // The caller's options win over the stored configuration. If both are null, the interface
        // mode is left alone.
        CRoverConfig* cfg = options ? options : m_pRoverConfig;
        if (const char* mode = cfg ? InterfaceModeThisPort(cfg->m_uDifFormat) : nullptr)
            bSendTarvelRZCmd(type, CString("RZ,S\r\n") + mode, 1);
    }
    if (waitMs > 0) Sleep(static_cast<DWORD>(waitMs));
}

// Sends a batch with one RK command in front and one restoring block behind, instead of repeating
// them for each line as single calls would. An empty list returns first, so it restores nothing
// either.
void CTrimblePort::vSendNOEM4Cmd(const CStringArray& lines, GPSOEMTYPE type, CRoverConfig* options) {
    if (lines.GetSize() == 0) return;
    if (type == GPS_OEM4) {
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) vWriteToPort(lines[i]);
        return;
    }
    if (type != GPS_OWNOEM4_BT && type != GPS_OWNOEM4) return;
    if (!m_bRoverSet) {
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) bSendTarvelRZCmd(type, "RZ,S" + lines[i], 1);
        return;
    }
    CPortWaitCursor cursor;
    vSendTarvelRKCmd(type, 0);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) bSendTarvelRZCmd(type, "RZ,S" + lines[i], 1);
    for (const char* line : {"RZ,Slog bestposb ontime 1\r\n", "RZ,Slog psrdopb onchanged\r\n",
                             "RZ,Slog gpgsv ontime 2\r\n", "RZ,Slog refstationb onchanged\r\n",
                             "RZ,Slog refstationb ontime 10 3\r\n"})
        bSendTarvelRZCmd(type, line, 1);
    CRoverConfig* cfg = options ? options : m_pRoverConfig;
    if (const char* mode = cfg ? InterfaceModeThisPort(cfg->m_uDifFormat) : nullptr)
        bSendTarvelRZCmd(type, CString("RZ,S") + mode, 1);
}

void CTrimblePort::vSendHexString(int com, const CString& bytes, int pause) {
    CString line;
    line.Format("SENDHEX COM%d %d ", com, bytes.GetLength());
    // The BYTE cast stops sign extension; without it a char such as 0xE9 could print as FFFFFFE9
    // and break the announced count. "AB" for port 2 becomes "SENDHEX COM2 2 4142".
    for (int i = 0; i < bytes.GetLength(); ++i) line.AppendFormat("%02X", static_cast<BYTE>(bytes[i]));
    line += "\r\n";
    vWriteToPort(line, pause);
}

void CTrimblePort::vWriteToPortNMEA(const CString& text) {
    BYTE x = 0;
    // Starts at 1 to leave out the leading '$', so the text must have that character and no '*' of
    // its own. "$AB" gives 41 XOR 42 = 03 and goes out as "$AB*03".
    for (int i = 1; i < text.GetLength(); ++i) x ^= static_cast<BYTE>(text[i]);
    CString line = text;
    line.AppendFormat("*%02X\r\n", x);
    vWriteToPort(line, 50);
}

void CTrimblePort::vSendCMCCMD(BYTE id, int output, BYTE n, const char* data, int pause, GPSOEMTYPE type) {
    if (n > 0 && !data) return;
    // The top bit of the id carries the output switch, so whatever the caller has in that bit is
    // replaced.
    const BYTE idByte = output ? static_cast<BYTE>(id | 0x80) : static_cast<BYTE>(id & 0x7F);
    Bytes packet = {0x01, idByte, static_cast<BYTE>(~idByte), n};
    for (int i = 0; i < n; ++i) packet.push_back(static_cast<BYTE>(data[i]));
    // Sums the whole packet so far, header included, and appends it low byte first. Id 0x33 with
    // output set and no data gives 01 B3 4C 00, whose sum 0x0100 is appended as 00 01.
    WORD sum = 0;
    for (BYTE b : packet) sum = static_cast<WORD>(sum + b);
    packet.push_back(static_cast<BYTE>(sum & 0xFF));
    packet.push_back(static_cast<BYTE>(sum >> 8));
    if (type == GPS_CMC) {
        WriteToPort(packet.data(), static_cast<DWORD>(packet.size()), pause);
    } else if (type == GPS_OWNCMC || type == GPS_OWNCMC2) {
        BYTE frame[MAX_TARVEL_FRAME];
        // Goes in as the packet size and comes back as the frame size, which is what must be
        // written.
        int length = static_cast<int>(packet.size());
        vAdjustTarvelCmd(type == GPS_OWNCMC ? GPS_OWNOEM4 : GPS_OWNOEM4_BT, "RZ", packet.data(), frame, length);
        WriteToPort(frame, static_cast<DWORD>(length), pause);
    }
}

// Frames a 0x40 command; only the low 16 bits of the address are sent. For command 0x97, address 5
// and no data the bytes are 40 97 68 02 00 05 00, then the XOR B8, the CRC, CR and LF.
void CTrimblePort::vSendOwnCmd(BYTE cmd, UINT address, UINT n, const BYTE* data) {
    if (n > 0 && !data) return;
    if (n > 0xFFFD) return;  // the length field counts the address too
    const UINT length = n + 2;
    Bytes frame = {0x40, cmd, static_cast<BYTE>(~cmd), static_cast<BYTE>(length & 0xFF),
                   static_cast<BYTE>(length >> 8), static_cast<BYTE>(address & 0xFF),
                   static_cast<BYTE>((address >> 8) & 0xFF)};
    if (n > 0) frame.insert(frame.end(), data, data + n);
    BYTE x = 0;
    for (BYTE b : frame) x ^= b;
    frame.push_back(x);
    // Computed after the XOR byte is appended, so it covers that byte as well; swapping the two
    // steps changes the result.
    frame.push_back(CalcCRC8(frame.data(), static_cast<int>(frame.size())));
    frame.push_back('\r');
    frame.push_back('\n');
    WriteToPort(frame.data(), static_cast<DWORD>(frame.size()));
}

void CTrimblePort::vFindNearGPS(UINT address) { vSendOwnCmd(0x97, address, 0, nullptr); }

void CTrimblePort::vMaskIntCmd(UINT address, int noData, BYTE a, BYTE b) {
    if (noData) {
        vSendOwnCmd(0x98, address, 0, nullptr);
    } else {
        // b goes before a, the reverse of the parameter order.
        const BYTE data[] = {b, a};
        vSendOwnCmd(0x98, address, 2, data);
    }
}

void CTrimblePort::vSendCmdRadio(BYTE cmd, int withXor, UINT n, const BYTE* data) {
    CSerialWrite packet(cmd, withXor, n, data);
    WriteToPort(&packet);
}

// Cuts the text into pieces of 55 characters, each a complete command with its own prefix: 120
// characters go as 55, 55 and 10. The prefix must end in an S item so that commas in the text are
// kept. Empty text sends nothing.
void CTrimblePort::vSendPieces(const CString& text, GPSOEMTYPE type, const char* prefix, int fullPause) {
    const int length = text.GetLength();
    for (int at = 0; at < length; at += 55) {
        const bool last = at + 55 >= length;
        // The 0 for the last piece becomes 50 in vSendTarvelString, so the final pause is the
        // default one and not zero.
        vSendTarvelString(type, prefix + text.Mid(at, 55), last ? 0 : fullPause);
    }
}

void CTrimblePort::vSendLandCmd(const CString& text, GPSOEMTYPE type) { vSendPieces(text, type, "VL,S", 100); }

void CTrimblePort::vSendGGAMsg(const CString& text, GPSOEMTYPE type) { vSendPieces(text, type, "VF,S", 10); }

void CTrimblePort::vSendBTVVStr(const CString& text) {
    const int length = text.GetLength();
    for (int at = 0; at < length; at += 7) {
        // Marks the final piece with "VVB", the others with "VVA": 16 characters go as two VVA
        // pieces of 7 and a VVB piece of 2. Text of exactly 7 is a single VVB.
        const bool last = at + 7 >= length;
        vWriteToPort((last ? "VVB" : "VVA") + text.Mid(at, 7), last ? 0 : 20);
    }
}

void CTrimblePort::vSendVDCmd(const BYTE* data, int n, GPSOEMTYPE type) {
    if (n <= 0 || !data) return;
    // One id is shared by all pieces of a transfer. From its initial 0x10000 the first transfer
    // gets 0x10001; on wrapping to 0 it is put back to 0x10000, so ids below that do not occur
    // here.
    ++m_dwGroupId;
    if (m_dwGroupId < 0x10000) m_dwGroupId = 0x10000;
    const BYTE target = VdTarget(type);
    for (int at = 0; at < n; at += 55) {
        const int piece = n - at < 55 ? n - at : 55;
        BYTE frame[MAX_TARVEL_FRAME];
        const int length = Frame('V', 'D', target, data + at, piece, frame);
        WriteToPort(frame, static_cast<DWORD>(length), 50, m_dwGroupId);
    }
}

CString CTrimblePort::strGetNum(const BYTE* bcd) {
    CString s;
    if (!bcd) return s;
    for (int digit = 0; digit < 11; ++digit) {
        // The low half of a byte is the earlier digit: 31 08 reads "1380". Eleven digits use six
        // bytes, and the high half of the sixth is ignored. A half above 9 prints as two
        // characters, so the result can be longer than 11.
        const BYTE b = bcd[digit / 2];
        s.AppendFormat("%d", digit % 2 == 0 ? (b & 0x0F) : (b >> 4));
    }
    return s;
}
