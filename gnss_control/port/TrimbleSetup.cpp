// Rover and base set-up sequences of the OEM4 family and the maker's OEM4-based receivers, the
// CMC set-ups and the Thales initialisation.
#include "TrimblePort.h"

#include "CurrentSystem.h"
#include "RoverConfig.h"
#include "WaitCursor.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// Cuts the fraction instead of rounding: 10.9 becomes 10.
BYTE Whole(float v) { return static_cast<BYTE>(static_cast<int>(v)); }

// The format bits of the maker's "RM" command.
BYTE FormatBits(BYTE format) {
    // The results use the top three bits only, leaving the low five for the elevation mask that
    // vSetRoverStationNovatel combines with them.
    switch (format) {
    case 3: return 0x20;
    case 4: return 0x40;
    case 6:
    case 7: return 0x60;
    default: return 0x80;
    }
}

}  // namespace

// Sets up the rover link. The OEM4 type goes through the whole wake-up and ends in the overload
// without arguments; other types finish with the "RM" command and return early. The port keeps the
// options pointer itself, not a copy, so the object must outlive later use of that overload.
void CTrimblePort::vSetRoverStationNovatel(CRoverConfig* options, GPSOEMTYPE type) {
    if (!options) return;
    // Held as a local so that the cursor is restored on each of the return paths below.
    CPortWaitCursor cursor;
    m_bRoverSet = 1;
    m_pRoverConfig = options;
    m_nStoredType = type;

    if (type != GPS_OWNOEM4_BT) {
        vSendTarvelString(type, "SC,B247");
        bWaitWriteBufferEmpty();
        vWriteToPort("com com2 38400\r\n");
        bWaitWriteBufferEmpty();
        if (options->bGetDifSource()) {
            vSendTarvelString(type, "SB,B247");
            bWaitWriteBufferEmpty();
            vSendTarvelString(type, "RC,B1");
            bWaitWriteBufferEmpty();
        }
    }

    if (type != GPS_OEM4) {
        // The mask must fit in five bits beside the format bits, so anything above 30 degrees is
        // replaced by 13. Format 3 with a mask of 13 gives 0x20 | 0x0D = 0x2D.
        const BYTE mask = options->m_fElevMask > 30.0f ? 13 : Whole(options->m_fElevMask);
        vSendTarvelRMCmd(type, static_cast<BYTE>(FormatBits(options->m_uDifFormat) | mask), 2000);
        Sleep(3000);
        if (type == GPS_OWNOEM4) vSendTarvelString(type, "SC,B247", 10);
        return;
    }

    // The OEM4 receiver is woken at 9600 baud by two breaks and moved to 38400.
    bChangeBaudrate(9600);
    Sleep(50);
    vBreakFor(260);
    Sleep(1500);
    vBreakFor(260);
    Sleep(100);
    vWriteToPort("com thisport 38400\r\n", 20);
    // The port may change its own rate only after the command has left at 9600; otherwise the rest
    // of it would go out at the wrong speed. If the buffer does not drain, the set-up stops here.
    if (!bWaitWriteBufferEmpty()) return;

    bChangeBaudrate(38400);
    Sleep(100);
    vWriteToPort("log bestposb ontime 1\r\n", 100);
    bWaitWriteBufferEmpty();
    for (const char* line : {"log psrdopb onchanged\r\n", "log gpgsv ontime 1\r\n", "log rangecmpb ontime 1\r\n",
                             "log refstationb onchanged\r\n", "log refstationb ontime 10 3\r\n", "POSTIMEOUT 10\r\n"})
        vWriteToPort(line);
    bWaitWriteBufferEmpty();
    if (options->bViaVRS()) {
        vSendTarvelString(GPS_OEM4, "SC,B247");
        vWriteToPort("unlogall com2\r\n");
        vWriteToPort("com com2 38400\r\n");
    }
    vWriteToPort("log com2 bestposb ontime 5\r\n");
    bWaitWriteBufferEmpty();
    vSetRoverStationNovatel();
}

// Sends the tracking and correction settings from the options and type stored by the other
// overload; without stored options it does nothing.
void CTrimblePort::vSetRoverStationNovatel() {
    CRoverConfig* options = m_pRoverConfig;
    if (!options) return;
    const GPSOEMTYPE type = m_nStoredType;
    CString text;
    const int mask = Whole(options->m_fElevMask);
    text.Format("ecutoff %d\r\n", mask);
    vSendNOEM4Cmd(text, type, 50);
    text.Format("rtkelevmask user %d\r\n", mask);
    vSendNOEM4Cmd(text, type, 50);
    vSendNOEM4Cmd("fix none\r\n", type, 20);
    vSendNOEM4Cmd("DGPSTIMEOUT 10\r\n", type, 20);

    const CString& index = options->m_strIndex;
    // The option counts ports from 0, the receiver's commands from 1.
    const int com = options->uGetCom() + 1;
    // A null source means an unknown format and sends no correction commands. A null mode (formats
    // 0, 1 and 2) sets the correction sources but leaves the interface mode of the port alone.
    // Format 5 on port index 1 gives "interfacemode com2 rtcmnocr novatel".
    const char* source = nullptr;
    const char* mode = nullptr;
    switch (options->m_uDifFormat) {
    case 0: source = "cmr"; break;
    case 3: source = "cmr"; mode = "cmr"; break;
    case 1: source = "rtcm"; break;
    case 4: source = "rtcm"; mode = "rtcm"; break;
    case 5: source = "rtcm"; mode = "rtcmnocr"; break;
    case 2: source = "rtca"; break;
    case 6: source = "rtca"; mode = "rtca"; break;
    case 7: source = "RTCMV3"; mode = "RTCMV3"; break;
    default: break;
    }
    if (source) {
        text.Format("rtksource %s %s\r\n", source, index.GetString());
        vSendNOEM4Cmd(text, type, 50);
        text.Format("psrdiffsource %s %s\r\n", source, index.GetString());
        vSendNOEM4Cmd(text, type, 50);
        if (mode) {
            text.Format("interfacemode com%d %s novatel\r\n", com, mode);
            vSendNOEM4Cmd(text, type, 50);
        }
    }

    // Starts at -1 so that com2 is set only if vGetRadioType really reports type 0.
    int radio = -1;
    int vrs = 0;
    options->vGetRadioType(radio, vrs);
    if (radio == 0) vSendNOEM4Cmd("com com2 38400\r\n", type, 0);
}

// Fixes the base position; the correction logs are set separately by vSetBaseStationNovatel1.
// Latitude and longitude come in radians and go out in degrees with eight decimals: 0.5 is sent as
// 28.64788976. The height is passed on unscaled.
void CTrimblePort::vSetBaseStationNovatel(GPSOEMTYPE type, CBaseConfig* options, BLH position) {
    if (!options) return;
    CString text;
    text.Format("ecutoff %d\r\n", options->m_uEleMask);
    vSendNOEM4Cmd(text, type, 200);
    text.Format("rtkelevmask user %d\r\n", options->m_uEleMask);
    vSendNOEM4Cmd(text, type, 200);
    text.Format("fix position %.8lf %.8lf %.3lf\r\n", position.B * kDegreesPerRadian, position.L * kDegreesPerRadian,
                position.H);
    vSendNOEM4Cmd(text, type, 0);
    m_bBaseSet = 1;
}

// Makes the receiver send corrections on the chosen port: old logs off, then station id and
// messages for the format, then the port's baud rate, and last the question whether to save.
void CTrimblePort::vSetBaseStationNovatel1(GPSOEMTYPE type, CBaseConfig* options) {
    if (!options) return;
    const int p = options->m_uOutPort;
    const int n = p + 1;
    const int r = options->m_uRate;
    // A station id that does not start with a number becomes 0 here. The RTCA formats use the text
    // itself instead.
    const int id = std::atoi(options->m_strStationId);
    CString text;
    // text is captured by reference, so each call sends whatever was formatted last; the line must
    // be filled before send.
    auto send = [&](int pause) { vSendNOEM4Cmd(text, type, pause); };

    // Must come before the new logs, since it would remove them as well.
    text.Format("unlogall com%d\r\n", n);
    send(100);
    m_bRoverSet = 0;
    if (p != 0) {
        text.Format("log com%d bestposb ontime 5\r\n", n);
        send(100);
    }

    const int format = options->m_uDifFormat;
    switch (format) {
    case 0:
    case 3:
    case 6:
        // On com1 formats 3 and 6 also switch the interface mode; format 0 sends the same id and
        // observation logs without touching it. The RTCM and RTCA cases below follow the same
        // pattern with 4 and 5.
        if (p == 0 && (format == 3 || format == 6)) {
            text = "interfacemode com1 novatel cmr\r\n";
            send(200);
        }
        text.Format("dgpstxid cmr %d\r\n", id);
        send(200);
        text.Format("log com%d cmrobsb ontime %d\r\n", n, r);
        send(200);
        text.Format(format == 6 ? "log com%d cmrplusb ontime 10\r\n" : "log com%d cmrrefb ontime 10\r\n", n);
        send(200);
        // The second number is an offset: the description comes every 10 seconds, shifted by 5, so
        // it does not fall together with the reference message above.
        text.Format("log com%d cmrdescb ontime 10 5\r\n", n);
        send(200);
        break;
    case 1:
    case 4:
        if (p == 0 && format == 4) {
            text = "interfacemode com1 novatel rtcm\r\n";
            send(200);
        }
        text.Format("dgpstxid rtcm %d\r\n", id);
        send(200);
        text.Format("log com%d rtcm3b ontime 10\r\n", n);
        send(200);
        text.Format("log com%d rtcm1819b ontime %d\r\n", n, r);
        send(200);
        break;
    case 2:
    case 5:
        if (p == 0 && format == 5) {
            text = "interfacemode com1 novatel rtca\r\n";
            send(200);
        }
        // The id is padded on the left to four characters, so "12" is sent as "  12" inside the
        // quotes; a longer one is not cut.
        text.Format("dgpstxid rtca \"%4s\"\r\n", options->m_strStationId.GetString());
        send(200);
        text.Format("log com%d rtcaobsb ontime %d\r\n", n, r);
        send(200);
        text.Format("log com%d rtcarefb ontime 10\r\n", n);
        send(200);
        text.Format("log com%d rtca1b ontime 10 3\r\n", n);
        send(200);
        break;
    case 7:
        if (p == 0) {
            text = "interfacemode com1 novatel rtcmv3\r\n";
            send(200);
        }
        text.Format("dgpstxid rtcmv3 %d\r\n", id);
        send(200);
        text.Format("log com%d rtcm1004b ontime %d\r\n", n, r);
        send(200);
        text.Format("log com%d rtcm1005b ontime 10\r\n", n);
        send(200);
        break;
    // Unlike the other formats this one sets the interface mode on any port, and its message runs
    // at a fixed 1 second, not at the configured rate.
    case 8:
        text.Format("interfacemode com%d novatel rtcm\r\n", n);
        send(200);
        text.Format("dgpstxid rtcm %d\r\n", id);
        send(200);
        text.Format("log com%d rtcm1 ontime 1\r\n", n);
        send(200);
        break;
    default: break;
    }

    const int rate = nBaudOfIndex(options->m_uBaud);
    // A baud index without a rate falls back to 9600.
    text.Format("com com%d %d\r\n", n, rate ? rate : 9600);
    send(0);

    if (type == GPS_OWNOEM4_BT || type == GPS_OWNOEM4) vSendTarvelString(GPS_NONE, "ST,B1");

    const bool chinese = nGetLang() == 0;
    // Blocks until the user answers. The settings are already active in the receiver by now; the
    // answer only decides whether they are also stored.
    const int answer = ::MessageBox(nullptr, chinese ? "要保存基准站设置吗？" : "Do you want to save base station config?",
                                    chinese ? "设置基站" : "Set base", MB_OKCANCEL);
    if (answer == IDOK) {
        vSendNOEM4Cmd("saveconfig\r\n", type, 0);
        vSendTarvelString(GPS_NONE, "SJ,B40,B1");
    }
}

void CTrimblePort::vSetRoverStationCMC(BYTE mode) {
    const char clear[] = {0x00, 0x00};
    vSendCMCCMD(0x5B, 0, 2, clear, 50, GPS_CMC);
    char name[32] = {};
    std::memcpy(name, "UGPS-R00", 8);
    vSendCMCCMD(0x50, 0, 32, name, 50, GPS_CMC);
    char setup[21] = {};
    // Mode 1 differs from the others only in the top bit of the first byte; other modes send the
    // same 21 bytes as the base set-up.
    setup[0] = static_cast<char>(mode == 1 ? 0x0F : 0x8F);
    setup[1] = 0x1E;
    setup[3] = 0x20;
    setup[12] = 0x03;
    vSendCMCCMD(0x53, 0, 21, setup, 50, GPS_CMC);
}

void CTrimblePort::vSetBaseStationCMC(BLH position) {
    const char clear[] = {0x00, 0x00};
    vSendCMCCMD(0x5B, 0, 2, clear, 50, GPS_CMC);
    char base[32] = {};
    std::memcpy(base, "UGPS-B", 6);
    base[6] = static_cast<char>(0xEB);
    base[7] = 0x17;
    // The layout is height, latitude, longitude from offset 8, eight bytes apiece in the machine's
    // own byte order and without conversion, so angles stay in the unit of the caller.
    std::memcpy(base + 8, &position.H, 8);
    std::memcpy(base + 16, &position.B, 8);
    std::memcpy(base + 24, &position.L, 8);
    vSendCMCCMD(0x50, 0, 32, base, 50, GPS_CMC);
    // Sent after the position block: the same command that was cleared at the start is now set,
    // which the rover set-up never does.
    const char set[] = {0x01, 0x01};
    vSendCMCCMD(0x5B, 0, 2, set, 50, GPS_CMC);
    char setup[21] = {};
    setup[0] = static_cast<char>(0x8F);
    setup[1] = 0x1E;
    setup[3] = 0x20;
    setup[12] = 0x03;
    vSendCMCCMD(0x53, 0, 21, setup, 50, GPS_CMC);
}

void CTrimblePort::vInitThales(char port) {
    // The outputs of ports A to D are switched off first; done after the second loop, this would
    // silence the messages just turned on for the chosen port.
    for (const char* line : {"$PASHS,ANR,OFF", "$PASHS,NME,ALL,A,OFF", "$PASHS,NME,ALL,B,OFF", "$PASHS,NME,ALL,C,OFF",
                             "$PASHS,NME,ALL,D,OFF", "$PASHS,NME,TAG,V30", "$PASHS,HGT,ELG", "$PASHS,SEM,OFF"})
        vWriteThalesCmd(line, 10);
    CString text;
    for (const char* format : {"$PASHS,NME,GGA,%c,ON,1", "$PASHS,NME,GSA,%c,ON,2", "$PASHS,NME,GST,%c,ON,2",
                               "$PASHS,NME,SAT,%c,ON,2", "$PASHS,NME,ZDA,%c,ON,1"}) {
        text.Format(format, port);
        vWriteThalesCmd(text, 50);
    }
}

// The command goes out at the old rate, has 300 ms to take effect, and only then does the port
// follow; in another order the two ends would not understand each other. The receiver gets the
// index, not the rate. With changeOwnBaud at 0 the port keeps its speed, and an index without a
// known rate leaves it unchanged too.
void CTrimblePort::vChangeThalesBaud(char port, int oldIndex, int newIndex, int changeOwnBaud) {
    if (oldIndex == newIndex) return;
    if (changeOwnBaud && nBaudOfIndex(oldIndex)) bChangeBaudrate(static_cast<UINT>(nBaudOfIndex(oldIndex)));
    CString text;
    text.Format("$PASHS,SPD,%c,%d", port, newIndex);
    vWriteThalesCmd(text);
    bWaitWriteBufferEmpty();
    Sleep(300);
    if (changeOwnBaud && nBaudOfIndex(newIndex)) bChangeBaudrate(static_cast<UINT>(nBaudOfIndex(newIndex)));
}
