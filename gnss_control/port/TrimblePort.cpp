// The port's own state, opening, Trimble data-collector packets, application files and TSIP.
#include "TrimblePort.h"

#include "RoverConfig.h"
#include "TSIPFormat.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// The first seven bytes of an application-file packet.
Bytes AppHeader(GPSOEMTYPE type, BYTE byte6) {
    // The same test, type 0 or not, picks the record sizes in the builders below, so this byte and
    // those sizes must change together.
    return {0x00, 0x00, 0x00, 0x03, static_cast<BYTE>(type != 0 ? 0x08 : 0x06), 0x01, byte6};
}

// Takes the length byte from the body itself, so the two cannot disagree as long as the body has
// at most 255 bytes.
void AddRecord(Bytes& to, BYTE recordType, const Bytes& body) {
    to.push_back(recordType);
    to.push_back(static_cast<BYTE>(body.size()));
    to.insert(to.end(), body.begin(), body.end());
}

// Record 1 (general controls): 6 bytes for the newer receivers, 8 for the older ones.
Bytes MaskBody(BYTE elevationMask, BYTE pdopMask, GPSOEMTYPE type) {
    // Bytes not set below stay zero in both sizes.
    Bytes body(type != 0 ? 6 : 8, 0x00);
    body[0] = elevationMask;
    body[1] = 0x01;
    body[2] = pdopMask;
    return body;
}

void AppendBigEndian(Bytes& to, double v) {
    BYTE raw[8];
    std::memcpy(raw, &v, 8);
    // Reverses the bytes as they lie in memory, which gives big-endian output on a little-endian
    // processor: 1.0 goes as 3F F0 and six zero bytes.
    for (int i = 7; i >= 0; --i) to.push_back(raw[i]);
}

// Whole part of a mask, as a byte.
BYTE Whole(float v) { return static_cast<BYTE>(static_cast<int>(v)); }

}  // namespace

CTrimblePort::CTrimblePort() {
    m_RadioCmds.RemoveAll();
    m_RadioCmds.FreeExtra();
    m_RadioTexts.RemoveAll();
    m_RadioTexts.FreeExtra();
}

CTrimblePort::~CTrimblePort() {
    vClosePort();  // the monitor thread ends before any part of the port goes
    m_RadioCmds.RemoveAll();
    m_RadioCmds.FreeExtra();
    m_RadioTexts.RemoveAll();
    m_RadioTexts.FreeExtra();
}

BOOL CTrimblePort::bOpenPort(CWnd* owner, UINT port, UINT baud) {
    // The monitor thread is started only on a port that has been set up.
    if (!InitPort(owner, port, baud, 'N', 8, 1, EV_RXCHAR | EV_CTS, 2048)) return FALSE;
    return StartMonitoring();
}

// Frames one packet. A nonzero n needs valid data, as there is no null test; requests without data
// pass null and 0. vGetSerial, for example, sends 02 00 06 00 06 03.
void CTrimblePort::vSendCommand(BYTE type, const BYTE* data, BYTE n, int pause) {
    Bytes frame = {0x02, 0x00, type, n};
    if (n > 0) frame.insert(frame.end(), data, data + n);
    // Covers status, type, length and data but not the leading 0x02, so it must be computed before
    // the closing 0x03 is appended.
    frame.push_back(CNOut::uCheckSum(frame.data() + 1, static_cast<int>(frame.size()) - 1));
    frame.push_back(0x03);
    WriteToPort(frame.data(), static_cast<DWORD>(frame.size()), pause);
}

bool CTrimblePort::bCheckSum(const BYTE* frame, int size) {
    if (!frame || size < 4) return false;
    // size is the whole frame, and the three bytes left out are the first, the sum and the last.
    // With six bytes, bytes 1 to 3 are summed and compared with byte 4. The start, end and length
    // bytes are not checked here.
    return CNOut::uCheckSum(frame + 1, size - 3) == frame[size - 2];
}

void CTrimblePort::vGetSerial() { vSendCommand(0x06, nullptr, 0); }
void CTrimblePort::vGetStat1() { vSendCommand(0x08, nullptr, 0); }
void CTrimblePort::vGetOpt() { vSendCommand(0x4A, nullptr, 0); }

void CTrimblePort::vGetSVData(BYTE a, BYTE b) {
    const BYTE data[] = {a, b, 0x00};
    vSendCommand(0x54, data, 3);
}

void CTrimblePort::vGetRaw(BYTE a, BYTE b) {
    const BYTE data[] = {a, b, 0x00};
    vSendCommand(0x56, data, 3);
}

void CTrimblePort::vGetBreakInfo() {
    const BYTE data[] = {0x02, 0x02, 0x05, 0x00, 0x01, 0x00};
    vSendCommand(0x49, data, 6);
}

void CTrimblePort::vResetTBGPS() {
    const BYTE data[] = {0xFF, 0x03, 'R', 'E', 'S', 'E', 'T'};
    vSendCommand(0x58, data, 7);
}

void CTrimblePort::vGetAFDir() { vSendCommand(0x66, nullptr, 0); }

void CTrimblePort::vGetAppFile(short n) {
    // High byte first, unlike the station number in the rover's record 0x10: 300 goes as 01 2C.
    const BYTE data[] = {static_cast<BYTE>((n / 256) & 0xFF), static_cast<BYTE>((n % 256) & 0xFF)};
    vSendCommand(0x65, data, 2);
}

void CTrimblePort::vCloseTGPS() {
    const BYTE data[] = {0x00};
    vSendCommand(0x5A, data, 1);
}

void CTrimblePort::vActAppFile(short) {}

// Sends two packets in a fixed order: 0x84 with the top bit of the channel set, so channel 3 goes
// as 83, then the 0x77 request after a pause of 100.
void CTrimblePort::vReadTCurFre(BYTE ch) {
    const BYTE first[] = {0x84, static_cast<BYTE>(ch | 0x80)};
    vSendCommand(0x84, first, 2, 100);
    const BYTE second[] = {0x0D};
    vSendCommand(0x77, second, 1);
}

void CTrimblePort::vReadTOneFre(BYTE ch) {
    const BYTE data[] = {0x0F, ch};
    vSendCommand(0x77, data, 2);
}

void CTrimblePort::vReadTMode() {
    const BYTE data[] = {0x26};
    vSendCommand(0x77, data, 1);
}

void CTrimblePort::vStartWTFreq() {
    const BYTE data[] = {0x24};
    vSendCommand(0x77, data, 1);
}

void CTrimblePort::vEndWTFreq() {
    const BYTE data[] = {0x25};
    vSendCommand(0x77, data, 1);
}

void CTrimblePort::vWriteTMode(BYTE mode) {
    const BYTE data[] = {0x27, mode};
    vSendCommand(0x77, data, 2);
}

void CTrimblePort::vWriteTChannel(BYTE ch) {
    const BYTE data[] = {0x0E, ch};
    vSendCommand(0x77, data, 2);
}

// The codes do not rise with the rate, so they cannot be compared or computed. An unlisted rate
// gives 0, which vSetPortBaud passes on in its record.
BYTE CTrimblePort::uBaudCode(int baud) {
    switch (baud) {
    case 300: return 8;
    case 600: return 9;
    case 1200: return 10;
    case 2400: return 1;
    case 4800: return 2;
    case 9600: return 3;
    case 19200: return 4;
    case 38400: return 5;
    case 57600: return 6;
    case 115200: return 7;
    default: return 0;
    }
}

BYTE CTrimblePort::uBaudIndexCode(int index) {
    // Must stay in step with uBaudCode and the table in nBaudOfIndex: index 5 is 9600 there, and
    // both functions give code 3 for it.
    static const BYTE kCodes[] = {8, 9, 10, 1, 2, 3, 4, 5, 6, 7};
    return index >= 0 && index <= 9 ? kCodes[index] : 0;
}

// The length is narrowed to a byte, so an application file may not exceed 255 bytes. The longest
// built here, a base set-up with a second output message, has 82; check this sum when adding
// records.
void CTrimblePort::vSendApp(BYTE* data, int n, int pause) { vSendCommand(0x64, data, static_cast<BYTE>(n), pause); }

void CTrimblePort::vSetPortBaud(int port, int baud, GPSOEMTYPE type) {
    Bytes data = AppHeader(type, 0x00);
    // baud is a rate here, whereas the rover and base set-ups hold an index and use
    // uBaudIndexCode. Port 1 at 9600 gives the body 01 03 00 00, with two more zero bytes when
    // type is not 0.
    Bytes body = {static_cast<BYTE>(port), uBaudCode(baud), 0x00, 0x00};
    if (type != 0) body.insert(body.end(), {0x00, 0x00});
    AddRecord(data, 2, body);
    vSendApp(data.data(), static_cast<int>(data.size()));
}

void CTrimblePort::vUnlogallPort(int port, GPSOEMTYPE type) {
    Bytes data = AppHeader(type, 0x00);
    // Carries 0xFF where the other record 7 bodies have a message kind, and the port second. It is
    // padded to the record 7 size of the type, 4 or 8 bytes.
    Bytes body = {0xFF, static_cast<BYTE>(port), 0x00, 0x00};
    if (type != 0) body.insert(body.end(), {0x00, 0x00, 0x00, 0x00});
    AddRecord(data, 7, body);
    vSendApp(data.data(), static_cast<int>(data.size()));
}

void CTrimblePort::vOutputGSOFInfo(int port, GPSOEMTYPE type) {
    Bytes data = AppHeader(type, 0x01);
    // Puts six records of 8 data bytes behind one header, 67 bytes in all, so the whole selection
    // goes out in a single packet. The record size does not depend on type here.
    for (BYTE gsof : {1, 3, 6, 9, 12, 14})
        AddRecord(data, 7, {0x0A, static_cast<BYTE>(port), 0x03, 0x00, gsof, 0x00, 0x00, 0x00});
    vSendApp(data.data(), static_cast<int>(data.size()));
}

void CTrimblePort::vSetMask(BYTE elevationMask, BYTE pdopMask, GPSOEMTYPE type) {
    Bytes data = AppHeader(type, 0x00);
    AddRecord(data, 1, MaskBody(elevationMask, pdopMask, type));
    vSendApp(data.data(), static_cast<int>(data.size()));
}

// Chooses the set-up by receiver family and sends nothing for other types. GPS_CMC is not handled
// here, although vSetBaseStation does handle it; its rover set-up is a separate method.
void CTrimblePort::vSetRoverStation(CRoverConfig* cfg, GPSOEMTYPE type) {
    switch (type) {
    case GPS_TRIMBLE:
    case GPS_TRIMBLE_5700:
    case GPS_TRIMBLE_5800: vSetRoverStationTrimble(cfg, type); break;
    case GPS_OEM4:
    case GPS_OWNOEM4_BT:
    case GPS_OWNOEM4: vSetRoverStationNovatel(cfg, type); break;
    default: break;
    }
}

void CTrimblePort::vSetRoverStationTrimble(CRoverConfig* cfg, GPSOEMTYPE type) {
    if (!cfg) return;
    Bytes data = AppHeader(type, 0x00);
    // The masks are floating-point in the configuration and lose their fraction here: 10.9 goes as
    // 10.
    AddRecord(data, 1, MaskBody(Whole(cfg->m_fElevMask), Whole(cfg->m_fPDOPMask), type));
    Bytes port = {cfg->m_uTrimblePort, uBaudIndexCode(cfg->m_nBaud), cfg->m_uParity, 0x00};
    if (type != 0) port.insert(port.end(), {0x00, 0x00});
    AddRecord(data, 2, port);
    CString index = cfg->m_strIndex;
    // The match is exact, so "any" in lower case goes to atoi and becomes station 0, like other
    // text without a leading number.
    const bool any = index == "ANY";
    const int station = any ? 0xFFFF : std::atoi(index);
    if (cfg->m_uTrimbleDifFormat != 0) {
        AddRecord(data, 0x19, {static_cast<BYTE>(any ? 255 : station & 0xFF), 0x00, 0x00});
    } else {
        // The station goes low byte first: 300 is 2C 01, and "ANY" is FF FF.
        AddRecord(data, 0x10,
                  {0x00, 0x03, 0x0D, 0x40, static_cast<BYTE>(station & 0xFF), static_cast<BYTE>((station >> 8) & 0xFF)});
    }
    vSendApp(data.data(), static_cast<int>(data.size()));
}

// The name reaches the Trimble set-up only, and a CMC receiver gets nothing but the position. cfg
// is passed on untested, and the null test for Trimble is in the method called.
void CTrimblePort::vSetBaseStation(CBaseConfig* cfg, BLH position, CString name, GPSOEMTYPE type) {
    switch (type) {
    case GPS_TRIMBLE:
    case GPS_TRIMBLE_5700:
    case GPS_TRIMBLE_5800: vSetBaseStationTrimble(cfg, position, name, type); break;
    case GPS_OEM4:
    case GPS_OWNOEM4_BT:
    case GPS_OWNOEM4: vSetBaseStationNovatel(type, cfg, position); break;
    case GPS_CMC: vSetBaseStationCMC(position); break;
    default: break;
    }
}

// Builds one file with masks, port, reference position and output message, in that order, so the
// receiver gets the whole base set-up in one packet. A null configuration sends nothing.
void CTrimblePort::vSetBaseStationTrimble(CBaseConfig* cfg, BLH position, CString name, GPSOEMTYPE type) {
    if (!cfg) return;
    const bool d = type != 0;
    Bytes data = AppHeader(type, 0x01);
    AddRecord(data, 1, MaskBody(cfg->m_uEleMask, cfg->m_uPDOPMask, type));

    Bytes port = {cfg->m_uTrimbleOutPort, uBaudIndexCode(cfg->m_uBaud), cfg->m_uParity, cfg->m_uFlowControl};
    if (d) port.insert(port.end(), {0x00, 0x00});
    AddRecord(data, 2, port);

    Bytes reference = {0x00, 0x00};
    // The name field is exactly eight characters: shorter names are padded with spaces and longer
    // ones cut, which keeps the position behind it at a fixed offset.
    for (int i = 0; i < 8; ++i) reference.push_back(i < name.GetLength() ? static_cast<BYTE>(name[i]) : ' ');
    // The three values go out in the order B, L, H without a change of unit.
    AppendBigEndian(reference, position.B);
    AppendBigEndian(reference, position.L);
    AppendBigEndian(reference, position.H);
    const int id = std::atoi(cfg->m_strStationId);
    // The station number is stored twice, as ten bits over two bytes and again as its low five
    // bits. Station 1000 (0x3E8) gives 03 E8 and then 08.
    reference.push_back(static_cast<BYTE>((id & 0x3FF) >> 8));
    reference.push_back(static_cast<BYTE>(id & 0xFF));
    reference.push_back(static_cast<BYTE>(id & 0x1F));
    AddRecord(data, 3, reference);

    // Record 7 (output message). Every record carries as many bytes as its length byte says, so
    // that the receiver reads the records after it where they are.
    const BYTE length = d ? 8 : 5;
    const BYTE out = cfg->m_uTrimbleOutPort;
    // For formats 0 to 2 a second output is folded into the flag byte, turning 1, 9 and 17 into 3,
    // 11 and 19. Formats 3 and 4 use a further record instead.
    const BYTE second = cfg->m_bSecondOutput ? 2 : 0;
    Bytes body;
    switch (cfg->m_uTrimbleDifFormat) {
    case 0:
    case 1:
    case 2: {
        static const BYTE kFlags[] = {1, 9, 17};
        body = {0x03, out, 0x03, 0x00, static_cast<BYTE>(kFlags[cfg->m_uTrimbleDifFormat] + second)};
        break;
    }
    case 3:
    case 4: body = {0x02, out, 0x03, 0x00, static_cast<BYTE>(cfg->m_uTrimbleDifFormat == 3 ? 0x02 : 0x00)}; break;
    default: break;
    }
    // The bodies above have five bytes, so this pads and does not cut. A format without a case
    // leaves the body empty, and the record then consists of zeros.
    body.resize(length, 0x00);
    AddRecord(data, 7, body);
    // Follows the first record 7 and repeats its port, with 0x03 as its first byte, and is padded
    // to the same length.
    if ((cfg->m_uTrimbleDifFormat == 3 || cfg->m_uTrimbleDifFormat == 4) && cfg->m_bSecondOutput) {
        Bytes next = {0x03, out, 0x03, 0x00, 0x02};
        next.resize(length, 0x00);
        AddRecord(data, 7, next);
    }
    vSendApp(data.data(), static_cast<int>(data.size()));
}

void CTrimblePort::vSendTSIPCmd(const TSIPPKT* pkt, int pause) {
    if (!pkt) return;
    Bytes frame = {0x10, pkt->code};
    // Limits the count to the packet's buffer, so a larger cnt does not read past its end.
    const int n = pkt->cnt <= sizeof pkt->buf ? pkt->cnt : static_cast<int>(sizeof pkt->buf);
    for (int i = 0; i < n; ++i) {
        frame.push_back(pkt->buf[i]);
        // Doubling keeps a data byte 0x10 from looking like the end mark: data 10 03 goes as 10 10
        // 03, while a single 10 before 03 closes the packet. The id byte is not doubled.
        if (pkt->buf[i] == 0x10) frame.push_back(0x10);
    }
    frame.push_back(0x10);
    frame.push_back(0x03);
    WriteToPort(frame.data(), static_cast<DWORD>(frame.size()), pause);
}

int CTrimblePort::nBaudOfIndex(int index) {
    // In the same index order as the codes in uBaudIndexCode; a rate added to one table must be
    // added to the other.
    static const int kRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    return index >= 0 && index <= 9 ? kRates[index] : 0;
}
