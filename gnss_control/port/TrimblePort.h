// CTrimblePort: the control's receiver port and the builder of every command sent to a receiver:
// Trimble data-collector packets and application files, TSIP framing, the maker's "$$" and 0x40
// commands, OEM4, CMC and Thales text and packet framing, the communication-break switching, the
// radio-modem programming queue and the rover and base set-up sequences.
//
// Every command ends in the port's write queue. The set-up sequences and the switching steps
// sleep on the caller's thread and wait for the queue to drain, as the receivers need.
#pragma once

#include "BaseConfig.h"
#include "CoordTypes.h"
#include "GpsOemType.h"
#include "MySerialPort.h"

class CRoverConfig;
struct TSIPPKT;

class CTrimblePort : public CMySerialPort {
public:
    // A "$$" frame: 256 bytes at most before its checksum, then the checksum and CR LF.
    static constexpr int MAX_TARVEL_FRAME = 259;
    static constexpr int MAX_TARVEL_PAYLOAD = 250;

    CTrimblePort();
    ~CTrimblePort() override;

    // 'N', 8, 1, EV_RXCHAR | EV_CTS, then the monitor thread; TRUE only when both succeed.
    BOOL bOpenPort(CWnd* owner, UINT port, UINT baud);

    // ---- Trimble packets: STX, status 0, type, length, data, 8-bit sum, ETX
    void vSendCommand(BYTE type, const BYTE* data, BYTE n, int pause = 0);
    static bool bCheckSum(const BYTE* frame, int size);
    void vGetSerial();
    void vGetStat1();
    void vGetOpt();
    void vGetSVData(BYTE a, BYTE b);
    void vGetRaw(BYTE a, BYTE b);
    void vGetBreakInfo();
    void vResetTBGPS();
    void vGetAFDir();
    void vGetAppFile(short n);
    void vCloseTGPS();
    void vActAppFile(short n);  // sends nothing
    void vReadTCurFre(BYTE ch);
    void vReadTOneFre(BYTE ch);
    void vReadTMode();
    void vStartWTFreq();
    void vEndWTFreq();
    void vWriteTMode(BYTE mode);
    void vWriteTChannel(BYTE ch);

    // ---- Application files (packet type 0x64)
    static BYTE uBaudCode(int baud);       // a rate in bits per second
    static BYTE uBaudIndexCode(int index);  // an index 0 to 9
    void vSetPortBaud(int port, int baud, GPSOEMTYPE type);
    void vUnlogallPort(int port, GPSOEMTYPE type);
    void vOutputGSOFInfo(int port, GPSOEMTYPE type);
    void vSetMask(BYTE elevationMask, BYTE pdopMask, GPSOEMTYPE type);
    void vSetRoverStation(CRoverConfig* cfg, GPSOEMTYPE type);
    void vSetRoverStationTrimble(CRoverConfig* cfg, GPSOEMTYPE type);
    void vSetBaseStation(CBaseConfig* cfg, BLH position, CString name, GPSOEMTYPE type);
    void vSetBaseStationTrimble(CBaseConfig* cfg, BLH position, CString name, GPSOEMTYPE type);

    // ---- TSIP: DLE, id, data with DLE doubled, DLE, ETX
    void vSendTSIPCmd(const TSIPPKT* pkt, int pause = 0);

    // ---- The maker's commands and text framings
    static BYTE uTargetByte(GPSOEMTYPE type);
    // out holds MAX_TARVEL_FRAME bytes.
    static void vAdjustTarvelCmd(GPSOEMTYPE type, const CString& text, BYTE* out, DWORD& length);
    // length: payload bytes in, frame bytes out.
    static void vAdjustTarvelCmd(GPSOEMTYPE type, const CString& letters, const BYTE* data, BYTE* out, int& length);
    void vSendTarvelString(GPSOEMTYPE type, const CString& text, int pause = 0);
    void vSendTarvelRMCmd(GPSOEMTYPE type, BYTE value, int pause = 0);
    void vSendTarvelRKCmd(GPSOEMTYPE type, BYTE value, int pause = 0);
    BOOL bSendTarvelRZCmd(GPSOEMTYPE type, const CString& text, int pause = 0, int group = 0);
    void vSendNOEM4Cmd(const CString& text, GPSOEMTYPE type, int pause = 0);
    void vSendNOEM4Cmd(const CString& text, GPSOEMTYPE type, CRoverConfig* options, int waitMs);
    void vSendNOEM4Cmd(const CStringArray& lines, GPSOEMTYPE type, CRoverConfig* options);
    void vSendHexString(int com, const CString& bytes, int pause = 0);
    void vWriteToPortNMEA(const CString& text);
    void vSendCMCCMD(BYTE id, int output, BYTE n, const char* data, int pause, GPSOEMTYPE type);
    void vSendOwnCmd(BYTE cmd, UINT address, UINT n, const BYTE* data);
    void vFindNearGPS(UINT address);
    void vMaskIntCmd(UINT address, int noData, BYTE a, BYTE b);
    void vSendCmdRadio(BYTE cmd, int withXor, UINT n, const BYTE* data);
    void vSendLandCmd(const CString& text, GPSOEMTYPE type);
    void vSendGGAMsg(const CString& text, GPSOEMTYPE type);
    void vSendBTVVStr(const CString& text);
    void vSendVDCmd(const BYTE* data, int n, GPSOEMTYPE type);
    static CString strGetNum(const BYTE* bcd);

    // ---- Communication-break switching
    void SwitchCommBreak(GPSOEMTYPE type, BYTE step);
    void SwitchCommBreakHP(GPSOEMTYPE type, BYTE step);

    // ---- Radio-modem programming queue
    void vAddOneCmd(BYTE code, const CString& text, int& reset);
    void vBuildWriteGPSCmd();
    void vBuildWriteCmd();
    void vBuildWriteFCmd();
    void vBuildReadFCmd();
    int nSendCommandArray();
    int nSendECommandArray(int wrap);
    int nSendECommandArray(int wrap, GPSOEMTYPE type);

    // ---- Set-up sequences
    void vSetRoverStationNovatel(CRoverConfig* options, GPSOEMTYPE type);
    void vSetRoverStationNovatel();
    void vSetBaseStationNovatel(GPSOEMTYPE type, CBaseConfig* options, BLH position);
    void vSetBaseStationNovatel1(GPSOEMTYPE type, CBaseConfig* options);
    void vSetRoverStationCMC(BYTE mode);
    void vSetBaseStationCMC(BLH position);
    void vInitThales(char port);
    void vChangeThalesBaud(char port, int oldIndex, int newIndex, int changeOwnBaud);
    static int nBaudOfIndex(int index);  // 0 for an index outside 0 to 9

    // State (in this order)
    CByteArray m_RadioCmds;         // queued radio command codes
    CStringArray m_RadioTexts;      // queued command texts, beside the codes
    int m_nRadioCmdCount = 0;       // the number of queued codes
    int m_bRLLetter = 0;            // 1: the maker's "RK" command goes as "RL"
    int m_bBaseSet = 0;             // set by the OEM4 base set-up with a fixed position
    int m_nRadioVariant = 2;        // 2: configuration block 0x86 variant A, else B
    int m_bRoverSet = 0;            // set by the OEM4 rover set-up, cleared by the base output set-up
    GPSOEMTYPE m_nStoredType = GPS_TRIMBLE;
    CRoverConfig* m_pRoverConfig = nullptr;  // the caller's, kept alive by the caller
    DWORD m_dwGroupId = 0x10000;    // the next group of a multi-packet transfer
    BYTE m_uBaudToggle = 1;         // which of two rates switching tried last
    BYTE m_uRadioPar[3] = {0, 0, 0};  // the "RH,B%d,B%d,B%d" command's bytes; set by the host

private:
    void vSendApp(BYTE* data, int n, int pause = 0);
    void vSendCmdRadioFrame(BYTE code);
    void vSendPieces(const CString& text, GPSOEMTYPE type, const char* prefix, int fullPause);
    bool bSendRadioCode(BYTE code);
    void vBaudToggle();
    void vBreakFor(int ms);
};

// Rewrites the transmit power (watts, 1.0 to 28.0) and frequency (megahertz) inside the stored
// radio configuration image. A power outside the radio's table is refused: FALSE, nothing changed.
BOOL vAdjustPowFre(double power, double frequency, int flag);
double dMotPow2Value(BYTE b);
double dMotFre2Value(int w);
// The stored radio frame of a code (0x86: the variant's block); null for a code without one.
const BYTE* pGetRadioFrame(BYTE code, int variant, int* length);
