/*
 * Runs a GPS receiver behind an ActiveX control: it opens the ports, brings the receiver to the
 * wanted speed and logs, and turns its frames into position and satellite events for the host.
 * bSetGPSType comes first, creating the ports, one decoder for the receiver family and the timers.
 * Arriving data then runs from OnDataArrived through OnFrame to that decoder, and on to OnPosition
 * or a satellite method, which fill the control's fields and fire. The poll timer works the other
 * way, probing until m_bIdentified is set; the data timer clears that flag when frames stop, so
 * probing starts again.
 */
#include "KestromOcxCtrl.h"

#include "AntType.h"
#include "ByteOrder.h"
#include "CMCFormat.h"
#include "CurrentSystem.h"
#include "KestromOcx.h"
#include "KestromOcxIds.h"
#include "KestromOcxRes.h"
#include "NOEM4Format.h"
#include "Sentence.h"
#include "TSIPFormat.h"
#include "TextUtils.h"
#include "TrimbleFormat.h"
#include "TrimblePort.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Gives the class the run-time creation that the factory below uses through RUNTIME_CLASS.
IMPLEMENT_DYNCREATE(CKestromOcxCtrl, COleControl)

// The class factory under the class id shared with the host.
const GUID CKestromOcxCtrl::guid = CLSID_KestromOcx;
CKestromOcxCtrl::CKestromOcxCtrlFactory CKestromOcxCtrl::factory(CKestromOcxCtrl::guid, RUNTIME_CLASS(CKestromOcxCtrl),
                                                                 FALSE, kKestromOcxProgId);

namespace {
// Activate when visible, set client site first, inside-out, cannot link inside, recompose on resize.
constexpr DWORD kKestromOcxOleMisc = 0x20191;
constexpr UINT IDS_KESTROMOCX = 1;
// The same number as the string above does no harm: resources are looked up by type and number
// together.
constexpr UINT IDB_KESTROMOCX = 1;
constexpr UINT IDS_OPEN_PORT_FAILED = 201;
constexpr UINT IDS_NOTICE = 202;
constexpr UINT IDS_BT_SEND_FAILED = 203;
constexpr UINT IDS_BT_RECEIVE_FAILED = 204;

// Counters of the whole library, shared by every control.
BYTE g_uPollTick = 5;
// Number of the next probing step, passed to SwitchCommBreak. It wraps at a limit that depends on
// the receiver type, see OnPollTick.
BYTE g_uSwitchStep = 0;
// Full probing rounds of type 5 without success; the fourth one reopens the ports.
BYTE g_uReopenCount = 0;
// Chooses which of two requests OnTsipTick sends next.
BYTE g_bTsipToggle = 1;

// These three types share CTrimbleFormat, so packet 110 can move the control from one to another
// without a new decoder.
bool IsTrimbleType(int type) { return type == 0 || type == 7 || type == 8; }

// Texts of the library's string table, in its one language.
const char* LibraryText(UINT id) {
    // An unknown id gives an empty text and not null, so the result can go straight to MessageBox.
    switch (id) {
    case IDS_OPEN_PORT_FAILED: return "打开端口失败！";
    case IDS_NOTICE: return "提示";
    case IDS_BT_SEND_FAILED: return "蓝牙发送端口打开失败";
    case IDS_BT_RECEIVE_FAILED: return "蓝牙接收端口打开失败";
    default: return "";
    }
}

// Some component differs by at least (GENOUT) or by more than (REFSTATION) a millimetre.
bool DiffersAtLeast(const XYZ& a, double x, double y, double z) {
    return std::abs(a.X - x) >= 0.001 || std::abs(a.Y - y) >= 0.001 || std::abs(a.Z - z) >= 0.001;
}
bool DiffersMore(const XYZ& a, double x, double y, double z) {
    return std::abs(a.X - x) > 0.001 || std::abs(a.Y - y) > 0.001 || std::abs(a.Z - z) > 0.001;
}

// Low byte first: the bytes 0x34 0x12 give 0x1234.
WORD LittleWord(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
}  // namespace

// Reached through UpdateRegistryAll, with TRUE from DllRegisterServer and FALSE from
// DllUnregisterServer.
BOOL CKestromOcxCtrl::CKestromOcxCtrlFactory::UpdateRegistry(BOOL bRegister) {
    if (bRegister)
        return AfxOleRegisterControlClass(AfxGetInstanceHandle(), m_clsid, m_lpszProgID, "KestromOcx Control",
                                          IDB_KESTROMOCX, afxRegApartmentThreading, kKestromOcxOleMisc, _tlid,
                                          _wVerMajor, _wVerMinor);
    return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
}

// The two private messages bring port data and the receiver set-up to the window's own thread,
// where the timers run too.
BEGIN_MESSAGE_MAP(CKestromOcxCtrl, COleControl)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_PORT_DATA_ARRIVED, &CKestromOcxCtrl::OnDataArrived)
    ON_MESSAGE(WM_OEM4_SETUP, &CKestromOcxCtrl::OnOem4Setup)
END_MESSAGE_MAP()

BEGIN_EVENT_MAP(CKestromOcxCtrl, COleControl)
    EVENT_CUSTOM_ID("OnUpdate", eventidOnUpdate, FireOnUpdate, VTS_NONE)
    EVENT_CUSTOM_ID("OnUpdateSat", eventidOnUpdateSat, FireOnUpdateSat, VTS_NONE)
END_EVENT_MAP()

static CString ModuleFolder() {
    char path[1024] = {};
    // A null module means the running program, so the folder is that of the host's executable and
    // not that of this library. The ini files are therefore looked for beside the host.
    GetModuleFileName(nullptr, path, sizeof path);
    CString text(path);
    // Whichever slash comes last ends the folder: C:\App\Host.exe gives C:\App, without a trailing
    // slash, which is why callers add one. With no slash both searches give -1 and the text is
    // returned whole.
    int cut = std::max(text.ReverseFind('\\'), text.ReverseFind('/'));
    return cut < 0 ? text : text.Left(cut);
}

CKestromOcxCtrl::CKestromOcxCtrl() {
    InitializeIIDs(&IID_DKestromOcx, &IID_DKestromOcxEvents);
    m_RefPt.vInit();
    m_RefPt.bComShiftPar();
    m_Picture.Load(IDR_FACE_IMAGE);
    // WGS-84 geodetic with a plain transverse Mercator until a datum method installs another.
    SetSystem(6378137.0, 1.0 / 298.257223563, 6378137.0, 0.0, 0.0, 0.0, 500000.0, 1.0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
              0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 0, 0);
    m_strModuleDir = ModuleFolder();
}

CKestromOcxCtrl::~CKestromOcxCtrl() {
    // Does nothing more if OnDestroy has already run, because vClosePort leaves its pointers null.
    vClosePort();
    DeleteSysPar();
}

void CKestromOcxCtrl::OnDraw(CDC* pdc, const CRect& rcBounds, const CRect& /*rcInvalid*/) {
    pdc->FillSolidRect(rcBounds, TranslateColor(AmbientBackColor()));
    if (!m_Picture.IsLoaded()) return;
    // The clip region set next must not reach the container's later drawing, so the state is saved
    // here and restored after rendering.
    const int saved = pdc->SaveDC();
    pdc->IntersectClipRect(rcBounds);
    // The picture keeps its own size at the top left corner; a smaller control cuts it off instead
    // of scaling it.
    m_Picture.Render(pdc, CRect(rcBounds.TopLeft(), m_Picture.GetImageSize(pdc)));
    pdc->RestoreDC(saved);
}

void CKestromOcxCtrl::DoPropExchange(CPropExchange* pPX) {
    // The major number goes in the high word, so 1.0 is stored as 0x00010000. The version is
    // exchanged first, ahead of the stock properties that belong to it.
    ExchangeVersion(pPX, MAKELONG(_wVerMinor, _wVerMajor));
    COleControl::DoPropExchange(pPX);
}

void CKestromOcxCtrl::OnResetState() { COleControl::OnResetState(); }

HRESULT CKestromOcxCtrl::GetClassID(LPCLSID pclsid) {
    if (!pclsid) return E_POINTER;
    *pclsid = guid;
    return S_OK;
}

UINT CKestromOcxCtrl::GetUserTypeNameID() { return IDS_KESTROMOCX; }

// The same flags as those written to the registry, so a container gets one answer from either
// source.
DWORD CKestromOcxCtrl::GetMiscStatus() { return kKestromOcxOleMisc; }

void CKestromOcxCtrl::OnDestroy() {
    COleControl::OnDestroy();
    // The ports were opened with this control as their target, so they are closed when its window
    // goes.
    vClosePort();
}

// ------------------------------------------------------------------ receiver set-up

void CKestromOcxCtrl::vInitial() {
    // Loads the settings saved by the datum, shift and antenna setters; the folder must be known
    // before the two reads.
    m_strModuleDir = ModuleFolder();
    m_Datum.bGetFromFileOcx(m_strModuleDir + "\\DatumOcx.ini");
    g_Antenna.bGetFromFileOcx(m_strModuleDir + "\\AntennaOcx.ini");
}

// Closes what is open, settles the receiver type, then creates decoder, ports and timers. Returns
// TRUE only when there is a port to receive from. The host and vReOpenPort both come through here.
BOOL CKestromOcxCtrl::bSetGPSType(short nTxPort, short nRxPort, short nGPSType) {
    // A new connection starts as unidentified, which makes OnPollTick probe the receiver.
    m_bDataAlive = 0;
    m_bIdentified = 0;
    KillTimer(TIMER_POLL);
    // Also frees the old decoder, so at most one decoder pointer is set after the switch below.
    // OnPosition relies on that.
    vClosePort();

    m_nGPSType = nGPSType;
    int rxPort = nRxPort;
    // For the remaining types the receive port number can override the type: 12 selects 6, 0
    // selects 1, and bit 0x80 selects 5 with the port in the low seven bits. So 133 (0x85) means
    // type 5 on port 5.
    if (!IsTrimbleType(nGPSType) && nGPSType != 3) {
        if (nRxPort == 12) {
            m_nGPSType = 6;
        } else if (nRxPort == 0) {
            m_nGPSType = 1;
        } else if (nRxPort & 0x80) {
            m_nGPSType = 5;
            rxPort = nRxPort & 0x7F;
        }
    }

    switch (m_nGPSType) {
    case 0:
    case 7:
    case 8: m_pTrimble = new CTrimbleFormat; break;
    case 1: m_pOEM4 = new CNOEM4Format; break;
    case 2: m_pCMC = new CCMCFormat; break;
    case 3: m_pTSIP = new CTSIPFormat; break;
    case 5:
    case 6: m_pZVOEM4 = new CZVOEM4Format; break;
    default: break;
    }

    const UINT txPort = nTxPort == 0 ? 1 : static_cast<UINT>(nTxPort);
    m_pPort = new CTrimblePort;
    // All types but 5 use one port in both directions, so m_pRxPort points to the same object as
    // m_pPort.
    if (m_nGPSType != 5) {
        if (!m_pPort->bOpenPort(this, txPort, 9600)) {
            delete m_pPort;
            m_pPort = nullptr;
            ::MessageBox(m_hWnd, LibraryText(IDS_OPEN_PORT_FAILED), LibraryText(IDS_NOTICE), MB_OK | MB_ICONSTOP);
        } else {
            m_pRxPort = m_pPort;
        }
    } else {
        // Type 5 sends and receives at 38400, on two ports if the numbers differ. If only the
        // receive port fails, the send port stays open but the method returns FALSE.
        if (!m_pPort->bOpenPort(this, txPort, 38400)) {
            ::MessageBox(m_hWnd, LibraryText(IDS_BT_SEND_FAILED), LibraryText(IDS_NOTICE), MB_OK | MB_ICONSTOP);
            delete m_pPort;
            m_pPort = nullptr;
        } else if (static_cast<UINT>(rxPort) != txPort) {
            m_pRxPort = new CTrimblePort;
            if (!m_pRxPort->bOpenPort(this, static_cast<UINT>(rxPort), 38400)) {
                ::MessageBox(m_hWnd, LibraryText(IDS_BT_RECEIVE_FAILED), LibraryText(IDS_NOTICE),
                             MB_OK | MB_ICONSTOP);
                delete m_pRxPort;
                m_pRxPort = nullptr;
            }
        } else {
            m_pRxPort = m_pPort;
        }
    }

    // The first tick comes after one second; OnZVTick then goes over to ten.
    if (m_pZVOEM4) SetTimer(TIMER_ZV, 1000, nullptr);
    // Started even when no port could be opened; the tick checks m_pPort before it sends.
    SetTimer(TIMER_POLL, 250, nullptr);

    if (!m_pRxPort) return FALSE;
    // The numbers are kept for vReOpenPort. After a failure the earlier ones stay.
    m_nRxPort = static_cast<int>(m_pRxPort->nGetPortNr());
    m_nTxPort = m_pPort ? static_cast<int>(m_pPort->nGetPortNr()) : m_nRxPort;
    return TRUE;
}

void CKestromOcxCtrl::vReOpenPort() {
    // Passes the plain receive port without bit 0x80; a type 5 connection on port 5 stays type 5,
    // as no override matches.
    bSetGPSType(static_cast<short>(m_nTxPort), static_cast<short>(m_nRxPort), static_cast<short>(m_nGPSType));
}

void CKestromOcxCtrl::vClosePort() {
    // Both pointers often name one object, which must be deleted only once. All pointers are
    // nulled because the handlers test them to learn what exists.
    if (m_pRxPort && m_pRxPort != m_pPort) delete m_pRxPort;
    m_pRxPort = nullptr;
    delete m_pPort;
    m_pPort = nullptr;
    delete m_pTrimble;
    m_pTrimble = nullptr;
    delete m_pOEM4;
    m_pOEM4 = nullptr;
    delete m_pZVOEM4;
    m_pZVOEM4 = nullptr;
    delete m_pCMC;
    m_pCMC = nullptr;
    delete m_pTSIP;
    m_pTSIP = nullptr;
}

void CKestromOcxCtrl::vRestartDataTimer(BOOL bStart) {
    KillTimer(TIMER_DATA);
    // Each frame pushes the deadline back. Types 5 and 6 get 9 seconds of silence before the
    // receiver counts as lost, the others 2.5.
    if (bStart) SetTimer(TIMER_DATA, (m_nGPSType == 5 || m_nGPSType == 6) ? 9000 : 2500, nullptr);
}

// ------------------------------------------------------------------ timers

void CKestromOcxCtrl::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    case TIMER_POLL: OnPollTick(); break;
    // No frame came in time. Clearing the flags stops the regular polling and makes OnPollTick
    // probe from then on; the version must also be seen again.
    case TIMER_DATA:
        m_bDataAlive = 0;
        m_bIdentified = 0;
        m_bVersionSeen = 0;
        KillTimer(TIMER_DATA);
        break;
    case TIMER_TSIP: OnTsipTick(); break;
    case TIMER_ZV: OnZVTick(); break;
    default: break;
    }
    COleControl::OnTimer(nIDEvent);
}

void CKestromOcxCtrl::OnPollTick() {
    // Stopped here and started again at the end, so the 250 ms count from the end of the work.
    KillTimer(TIMER_POLL);
    // The counter starts at 5, so the first tick acts at once; after that every third does, about
    // every 750 ms.
    if (++g_uPollTick >= 3) {
        g_uPollTick = 0;
        if (m_pPort && m_bDataAlive && m_bIdentified && IsTrimbleType(m_nGPSType)) {
            // Phases 1 and 2 alternate between receiver status and satellite data. Phase 0 sends
            // nothing: packet 110 sets it and packet 75 starts the alternation at 1.
            if (m_uPollPhase == 1) m_pPort->vGetStat1();
            else if (m_uPollPhase == 2) m_pPort->vGetSVData(0, 0);
            if (m_uPollPhase) m_uPollPhase = m_uPollPhase == 1 ? 2 : 1;
        }
        if (m_pPort && !m_bIdentified) {
            // The receiver has already told its version, so the first four probing steps are
            // skipped and the request is sent again.
            if ((m_nGPSType == 5 || m_nGPSType == 6) && m_bVersionSeen && g_uSwitchStep < 4) {
                g_uSwitchStep = 4;
                m_pPort->vSendTarvelString(eType(), "RG,B201");
            }
            if (m_nGPSType != 2) m_pPort->SwitchCommBreak(eType(), g_uSwitchStep);
            ++g_uSwitchStep;
            // With this port address the version is asked for again after step 10 instead of going
            // on to the limit of 12.
            if (m_pOEM4 && m_pOEM4->m_Header.uPortAddress == 0x40 && g_uSwitchStep > 10) {
                m_bVersionSeen = 0;
                g_uSwitchStep = 0;
            }
            if (m_nGPSType == 5 || m_nGPSType == 6) {
                // A full round has 20 steps, about 15 seconds. Only type 5 counts rounds, and
                // after the fourth it reopens both ports and starts afresh.
                if (g_uSwitchStep >= 20) {
                    g_uSwitchStep = 0;
                    if (m_nGPSType == 5 && ++g_uReopenCount > 3) {
                        g_uReopenCount = 0;
                        vReOpenPort();
                    }
                }
            } else if (m_nGPSType == 1) {
                if (g_uSwitchStep >= 12) g_uSwitchStep = 0;
            } else if (m_nGPSType == 2) {
                // Called after the increment, so this probe sees steps 1 to 6, while
                // SwitchCommBreak counts from 0.
                m_pPort->SwitchCommBreakHP(eType(), g_uSwitchStep);
                if (g_uSwitchStep >= 6) g_uSwitchStep = 0;
            } else if (g_uSwitchStep >= 15) {
                g_uSwitchStep = 0;
            }
        }
    }
    SetTimer(TIMER_POLL, 250, nullptr);
}

void CKestromOcxCtrl::OnTsipTick() {
    // TIMER_TSIP is not stopped when the receiver type changes, so a tick can come when this
    // decoder is gone.
    if (!m_pTSIP || !m_pPort) return;
    // In TSIP 0x10 opens a packet and 0x10 0x03 closes it; the bytes between are the request. The
    // two requests take turns.
    static const BYTE kRequest24[] = {0x10, 0x24, 0x10, 0x03};
    static const BYTE kRequest8E20[] = {0x10, 0x8E, 0x20, 0x10, 0x03};
    if (g_bTsipToggle == 1) m_pPort->WriteToPort(kRequest24, sizeof kRequest24, 50);
    else m_pPort->WriteToPort(kRequest8E20, sizeof kRequest8E20, 50);
    g_bTsipToggle = g_bTsipToggle ? 0 : 1;
}

void CKestromOcxCtrl::OnZVTick() {
    KillTimer(TIMER_ZV);
    if (m_pZVOEM4 && m_pPort) m_pPort->vSendTarvelString(eType(), "RG,B201");
    SetTimer(TIMER_ZV, 10000, nullptr);
}

// ------------------------------------------------------------------ the data path

LRESULT CKestromOcxCtrl::OnDataArrived(WPARAM, LPARAM) {
    if (!m_pRxPort) return -1;
    if (!m_pRxPort->bIsValid()) return 0;
    for (;;) {
        // A frame's handler may reopen the ports: read through the current receive port each time.
        CTrimblePort* port = m_pRxPort;
        if (!port) break;
        // The lock covers only Read. Handling the frame can sleep or reopen the ports, and must
        // not hold it meanwhile.
        port->vLock();
        const CNOutUnknown::RETURN r = port->m_NOut.Read();
        port->vUnlock();
        if (r != CNOutUnknown::FRAME_READY) break;
        OnFrame(port->m_NOut.Id(), port->m_NOut.Type());
    }
    return 0;
}

// Returns 1 for a handled frame, 0 for one that is ignored and -1 when the decoder for its kind
// does not exist.
int CKestromOcxCtrl::OnFrame(DWORD dwId, LOG_TYPE eType) {
    if (!m_pRxPort || !m_pRxPort->bIsValid()) return 0;
    if (eType < 4 || eType > 20) return 0;
    CNOut& out = m_pRxPort->m_NOut;
    const BYTE* frame = out.Get();
    const DWORD size = out.Size();

    switch (eType) {
    case LOG_OEM4_BINARY:
        if (!m_pOEM4) return -1;
        vRestartDataTimer();
        OnOem4Log(&out);
        return 1;
    case LOG_NMEA:
        // Satellite sentences go straight to the table, without restarting the data timer; other
        // sentences leave the switch and count as a sign of life.
        if (dwId == 31) {
            OnGpgsv(reinterpret_cast<const char*>(frame));
            return 1;
        }
        break;
    case LOG_TRIMBLE: {
        if (!m_pTrimble) return -1;
        vRestartDataTimer();
        m_bDataAlive = 1;
        const BYTE type = size > 2 ? frame[2] : 0;
        if (type == 75) m_uEleMask = m_pTrimble->uGetEleMask();
        OnTrimblePacket(type);
        return 1;
    }
    case LOG_CMC:
        if (!m_pCMC) return -1;
        vRestartDataTimer();
        m_bDataAlive = 1;
        switch (dwId) {
        case 20:
            m_pCMC->vProcress20Dat(frame);
            OnPosition();
            break;
        case 33: OnCmcSatellites(frame, size); break;
        case 45:
            m_bIdentified = 1;
            // The id needs bytes 73 to 76. If these are letters or digits and the frame reaches
            // byte 85, 13 characters are taken as text. Otherwise the four bytes are a number, low
            // byte first, shown in hex: 78 56 34 12 becomes 12345678.
            if (size >= 77) {
                m_pCMC->m_strId.Empty();
                bool printable = true;
                for (int i = 73; i <= 76; ++i) printable = printable && std::isalnum(frame[i]);
                if (printable && size >= 86) {
                    m_pCMC->m_strId += CString(reinterpret_cast<const char*>(frame + 73), 13);
                } else {
                    const DWORD value = static_cast<DWORD>(frame[73] | (frame[74] << 8) | (frame[75] << 16) |
                                                           (static_cast<DWORD>(frame[76]) << 24));
                    m_pCMC->m_strId.Format("%8X", value);
                }
            }
            break;
        case 49:
            // The factor is pi / 18000, turning hundredths of a degree into radians: 1000 gives
            // about 0.1745, which is 10 degrees.
            if (size >= 25) m_pCMC->m_fEleMask = static_cast<float>(LittleWord(frame + 23) * 0.00017453292519943296);
            break;
        default: break;
        }
        return 1;
    case LOG_ZV_FRAME:
        if (!m_pZVOEM4) return -1;
        vRestartDataTimer();
        // This frame wraps other frames, with its payload from byte 6 and the length in byte 5. In
        // a frame of 30 bytes a length of 40 is cut to 24.
        if (dwId == 128) {
            // The payload length is the frame's own: never read behind what was delivered.
            const int n = size > 6 ? std::min<int>(frame[5], static_cast<int>(size) - 6) : 0;
            if (n > 0) m_pZVOEM4->m_NOut.Set(frame + 6, n);
            OnZVFrames();
        } else if (dwId == 129) {
            // Stops the silence timer until the next frame starts it again.
            KillTimer(TIMER_DATA);
        }
        return 1;
    case LOG_TSIP: {
        if (!m_pTSIP) return -1;
        vRestartDataTimer();
        m_pTSIP->vProcessTSIPData(frame, static_cast<int>(size));
        const BYTE id = size > 1 ? frame[1] : 0;
        if (id == 0x84) {
            OnPosition();
        } else if (id == 0x5C && size >= 22) {
            OnTsipSatellite(frame);
        } else if (id == 0xBB && size >= 11) {
            // Radians to whole degrees, the fraction dropped. The value takes bytes 7 to 10, hence
            // the size check of 11.
            m_uEleMask = static_cast<BYTE>(static_cast<int>(bGetSingle(frame + 7, 1) * 57.29577951308232));
        }
        // This report identifies the receiver and triggers its set-up. The pauses keep the
        // commands apart, and the timer then starts the alternating requests of OnTsipTick.
        if (size > 2 && frame[1] == 0x8F && frame[2] == 0x7B && m_pPort) {
            m_bIdentified = 1;
            m_bDataAlive = 1;
            TSIPPKT pkt {};
            CTSIPFormat::cmd_0x35s(&pkt, 30, 0, 0, 0);
            m_pPort->vSendTSIPCmd(&pkt);
            Sleep(100);
            CTSIPFormat::cmd_0x6B00(&pkt);
            m_pPort->vSendTSIPCmd(&pkt);
            Sleep(100);
            static const BYTE kMask[] = {0x10, 0xBB, 0x00, 0x10, 0x03};
            m_pPort->WriteToPort(kMask, sizeof kMask);
            SetTimer(TIMER_TSIP, 1000, nullptr);
        }
        return 1;
    }
    default: break;
    }
    // Every other frame of the receiver still shows that data flows.
    vRestartDataTimer();
    m_bDataAlive = 1;
    return 1;
}

void CKestromOcxCtrl::OnZVFrames() {
    if (!m_pZVOEM4) return;
    CNOut& inner = m_pZVOEM4->m_NOut;
    // One payload can complete several inner frames, so reading goes on until none is ready. Only
    // logs and satellite sentences are used.
    while (m_pZVOEM4 && inner.Read() == CNOutUnknown::FRAME_READY) {
        if (inner.Type() == LOG_OEM4_BINARY) OnOem4Log(&inner);
        else if (inner.Type() == LOG_NMEA && inner.Id() == 31) OnGpgsv(reinterpret_cast<const char*>(inner.Get()));
    }
}

void CKestromOcxCtrl::OnTrimblePacket(BYTE uType) {
    if (!m_pTrimble || uType < 7 || uType > 110) return;
    const CNOut& out = m_pRxPort->m_NOut;
    const BYTE* frame = out.Get();
    const int frameSize = static_cast<int>(out.Size());
    // Four bytes stand before the data and two behind it, hence the 6 below. A frame of 20 bytes
    // with a declared length of 50 gives 14.
    const BYTE* data = frame + 4;
    // The declared length, bounded by what the recogniser delivered.
    const int length = std::max(0, std::min<int>(frame[3], frameSize - 6));

    switch (uType) {
    case 7: m_pTrimble->m_Serial.bParse(reinterpret_cast<const char*>(data), length); break;
    case 9: m_pTrimble->vProcessRecstat1(data, length); break;
    case 64: {
        // Positions are ignored until packet 75 has identified the receiver.
        if (!m_bIdentified) break;
        m_pTrimble->vProcessGenout(data, static_cast<UINT>(length + 6));
        const XYZ& base = m_pTrimble->m_BasePos;
        // A base position at the origin means that there is no station, so a station kept from
        // before is dropped and the position is still reported.
        const bool zero = std::abs(base.X) <= 0.001 && std::abs(base.Y) <= 0.001 && std::abs(base.Z) <= 0.001;
        if (zero) {
            if (!m_RefPt.m_strIndex.IsEmpty()) {
                m_RefPt.vInit();
                m_RefPt.bComShiftPar();
            }
        } else if (DiffersAtLeast(m_RefPt.m_Ecef, base.X, base.Y, base.Z)) {
            // The station is reset before the new values go in, and the shift is computed last
            // because it needs the new position. The break leaves out the position event for this
            // packet; the next one reports it.
            m_RefPt.vInit();
            m_RefPt.m_strIndex = "Trim";
            m_RefPt.m_Ecef = base;
            m_RefPt.bComShiftPar();
            break;
        }
        OnPosition();
        break;
    }
    case 75: {
        m_pTrimble->vProcessRetopt(data, length);
        m_bIdentified = 1;
        // The port text counts from 1, the command from 0.
        const int port = atoi(m_pTrimble->m_BreakRet.m_strPort[0]);
        if (m_pPort) m_pPort->vOutputGSOFInfo(port - 1, GPS_TRIMBLE_5700);
        m_uPollPhase = 1;
        break;
    }
    case 85:
        // Only these three leading values are passed on, and the decoder starts behind the first
        // two bytes.
        if (length > 2 && (data[0] == 0 || data[0] == 4 || data[0] == 5))
            m_pTrimble->vProcessRetsvdata(data + 2, length - 2);
        break;
    case 110: {
        m_uPollPhase = 0;
        CTrimBreakRet& ret = m_pTrimble->m_BreakRet;
        ret.bParse(reinterpret_cast<const char*>(data), length);
        // Refines the type by model name; the decoder stays, since all three are Trimble types.
        if (ret.m_strModel == "5700" || ret.m_strModel == "SPS770") m_nGPSType = 7;
        else if (ret.m_strModel == "5800") m_nGPSType = 8;
        else m_nGPSType = 0;
        if (!m_pPort) break;
        const CString baud = ret.m_strPort[2];
        const int port = atoi(ret.m_strPort[0]);
        // A receiver already set to 38400 needs only the local port changed. If it reports another
        // speed than the local port has, the local port first goes to that speed, so that the
        // command raising the receiver to 38400 can be understood.
        if (baud == "38400") {
            m_bDataAlive = 1;
            m_pPort->bChangeBaudrate(38400);
        } else if (m_pRxPort && baud != m_pRxPort->strGetBaud()) {
            m_pPort->bChangeBaudrate(static_cast<UINT>(atoi(baud)));
            m_pPort->vSetPortBaud(port - 1, 38400, eType());
        }
        Sleep(100);
        m_pPort->vGetSerial();
        break;
    }
    default: break;
    }
}

void CKestromOcxCtrl::OnOem4Log(CNOutUnknown* pOut) {
    m_bDataAlive = 1;
    // Logs come directly for type 1 and unwrapped by OnZVFrames for 5 and 6. Any other type has no
    // decoder here, so each case checks for null.
    CNOEM4Format* decoder = m_nGPSType == 1 ? m_pOEM4 : (m_nGPSType == 5 || m_nGPSType == 6) ? m_pZVOEM4 : nullptr;
    const BYTE* frame = pOut->Get();
    switch (pOut->Id()) {
    case 37:
        m_bIdentified = 1;
        if (decoder) {
            decoder->vProcessVerData(frame);
            if (m_nGPSType == 1 && decoder->m_Header.uPortAddress == 0x40 && m_pPort)
                m_pPort->vSendTarvelString(GPS_NONE, "ST,B0");
        }
        m_bVersionSeen = 1;
        // The receiver logs only once the set-up has been sent: the wait for its logs starts there,
        // however late a busy host lets the set-up run.
        if (m_nGPSType == 1) KillTimer(TIMER_DATA);
        // Posted and not called, because the set-up sleeps several times and would hold up the
        // frames still waiting.
        PostMessage(WM_OEM4_SETUP, 0, 0);
        break;
    case 42:
        // A position log identifies the receiver only after its version has been seen. Without
        // either flag the position is dropped, as after a timeout.
        if (m_bVersionSeen) m_bIdentified = 1;
        if (!m_bIdentified) break;
        if (decoder) decoder->vProcessBestposb(frame);
        OnPosition();
        break;
    case 174:
        if (!decoder) break;
        decoder->vProcessPsrDOPb(frame);
        // The decoder's cut-off angle, with the fraction dropped.
        m_uEleMask = static_cast<BYTE>(static_cast<int>(decoder->m_Dop.fCutoff));
        break;
    case 175: {
        if (!decoder) break;
        // A log too short for the record leaves it as it is: start from the station we have.
        REFSTATIONB_DATA station {};
        station.dX = m_RefPt.m_Ecef.X;
        station.dY = m_RefPt.m_Ecef.Y;
        station.dZ = m_RefPt.m_Ecef.Z;
        decoder->vProcessRefStationb(frame, &station);
        // Logs that repeat the known station change nothing; only a move of more than a millimetre
        // replaces it.
        if (DiffersMore(m_RefPt.m_Ecef, station.dX, station.dY, station.dZ)) {
            m_RefPt.vInit();
            m_RefPt.m_Ecef = XYZ(station.dX, station.dY, station.dZ);
            m_RefPt.bComShiftPar();
            m_RefPt.m_uBroadcastType = static_cast<BYTE>(station.dwStationType);
            // One byte longer than the id and zeroed, so the text ends properly even when the id
            // fills its whole field.
            char id[sizeof station.szStationId + 1] = {};
            std::memcpy(id, station.szStationId, sizeof station.szStationId);
            m_RefPt.m_strIndex = id;
        }
        break;
    }
    default: break;
    }
}

LRESULT CKestromOcxCtrl::OnOem4Setup(WPARAM, LPARAM) {
    // The message was posted, so the type or the port may have changed before it arrives.
    if (m_nGPSType != 1 || !m_pPort) return 0;
    // Order matters: the receiver is told to change speed while both sides still use the old one,
    // then the local port follows, and only then are the logs requested. Logs requested earlier
    // would go out at a speed the receiver no longer uses.
    m_pPort->vWriteToPort("com thisport 38400\r\n");
    Sleep(100);
    m_pPort->vSendTarvelString(GPS_NONE, "SB,B247");
    Sleep(100);
    m_pPort->bChangeBaudrate(38400);
    Sleep(100);
    for (const char* line : {"log bestposb ontime 1\r\n", "log psrdopb onchanged\r\n", "log gpgsv ontime 1\r\n",
                             "log rangecmpb ontime 1\r\n", "log refstationb onchanged\r\n",
                             "log refstationb ontime 10 3\r\n", "POSTIMEOUT 10\r\n"})
        m_pPort->vWriteToPort(line);
    // The version log stopped this timer for type 1, so the wait for the first log starts now.
    vRestartDataTimer();
    return 0;
}

void CKestromOcxCtrl::OnPosition() {
    // At most one decoder exists, so the first one found is the source of the position mode.
    if (m_pTrimble) {
        m_uPosMode = m_pTrimble->m_PosTime.uFlags2;
    } else if (m_pOEM4 || m_pZVOEM4) {
        const CNOEM4Format* decoder = m_pOEM4 ? m_pOEM4 : m_pZVOEM4;
        const DWORD type = decoder->m_BestPos.dwPositionType;
        m_uPosMode = static_cast<BYTE>(type);
        m_uDifAge = static_cast<BYTE>(static_cast<int>(decoder->m_BestPos.fDifferentialAge));
        // Type 0 drops the station, so its data does not outlive the solution.
        if (type == 0 && !m_RefPt.m_strIndex.IsEmpty()) {
            m_RefPt.vInit();
            m_RefPt.bComShiftPar();
        }
        switch (type) {
        // These position types mark the port as set up for a rover. The mark is not taken back
        // here when the type changes.
        case 17:
        case 32:
        case 33:
        case 34:
        case 48:
        case 49:
        case 50:
            if (m_pPort) m_pPort->m_bRoverSet = 1;
            break;
        default: break;
        }
    } else if (m_pTSIP) {
        m_uPosMode = m_pTSIP->m_u8F20;
    } else if (m_pCMC) {
        m_uPosMode = m_pCMC->m_uNavMode;
    }
    // The flag holds back only this event; the satellite event is fired without it.
    if (m_bFireEvents) FireOnUpdate();
}

// ------------------------------------------------------------------ the satellite table

void CKestromOcxCtrl::OnCmcSatellites(const BYTE* frame, DWORD size) {
    // The count's four bits allow 15: the table holds 12, and a short frame holds fewer.
    const int inFrame = size > 5 ? static_cast<int>((size - 5) / 5) : 0;
    // The smallest of the three wins: a count of 14 in a frame of 50 bytes gives 9, since (50 - 5)
    // / 5 = 9 records fit.
    m_nSats = static_cast<short>(std::min({frame[4] & 15, 12, inFrame}));
    for (int i = 0; i < m_nSats; ++i) {
        const BYTE* p = frame + 5 + 5 * i;
        // Five bits hold 0 to 31, so the numbers run from 1 to 32. The azimuth below keeps nine
        // bits, enough for 360 degrees.
        m_Sats[i].uPrn = static_cast<BYTE>((p[0] & 31) + 1);
        m_Sats[i].uElevation = p[1];
        m_Sats[i].wAzimuth = static_cast<WORD>(LittleWord(p + 2) & 0x1FF);
        m_Sats[i].uSnr = p[4];
    }
    FireOnUpdateSat();
}

void CKestromOcxCtrl::OnGpgsv(const char* sentence) {
    CSentence s(sentence);
    const int total = s.Integer(1);
    const int number = s.Integer(2);
    // The table holds 12 satellites, whatever the receiver has in view.
    m_nSats = static_cast<short>(std::clamp(s.Integer(3), 0, 12));
    if (number >= 1) {
        for (int k = 0; k < 4; ++k) {
            // Each sentence carries up to four satellites: in sentence 2 the second one (k = 1)
            // goes to index 5 and starts at field 8.
            const int index = 4 * (number - 1) + k;
            if (index > 11) break;
            const int field = 4 + 4 * k;
            // The last sentence may hold fewer than four satellites; an empty number leaves the
            // table entry alone.
            if (s.Field(field).IsEmpty()) continue;
            SAT_RECORD& rec = m_Sats[index];
            const BYTE prn = static_cast<BYTE>(s.Integer(field));
            const BYTE elevation = static_cast<BYTE>(s.Integer(field + 1));
            const WORD azimuth = static_cast<WORD>(s.Integer(field + 2));
            const BYTE snr = static_cast<BYTE>(s.Integer(field + 3));
            if (rec.uPrn != prn) rec.uPrn = prn;
            if (rec.uElevation != elevation) rec.uElevation = elevation;
            if (rec.wAzimuth != azimuth) rec.wAzimuth = azimuth;
            if (rec.uSnr != snr) rec.uSnr = snr;
        }
    }
    // The host is told only at the last sentence of a group, when all of them have been entered.
    if (number == total) FireOnUpdateSat();
}

void CKestromOcxCtrl::OnTsipSatellite(const BYTE* frame) {
    const signed char slot = static_cast<signed char>(frame[3]);
    // Slot numbers rise within a cycle, so a lower one begins the next. For the slots 0, 1, 3 and
    // then 0, the second 0 publishes three satellites. A cycle is therefore reported by the first
    // report of the one after it.
    if (slot < m_cTsipLastSlot) {
        m_nSats = m_uTsipSatIndex;
        m_uTsipSatIndex = 0;
        FireOnUpdateSat();
    }
    // Remembered before the table-full check, so the end of the cycle is noticed even when reports
    // are being skipped.
    m_cTsipLastSlot = slot;
    if (m_uTsipSatIndex >= 12) return;  // reports beyond the table's size in one cycle
    BYTE prn = frame[2];
    // The two top bits tell the kinds of satellite apart: number 5 becomes 0x45 for kind 1 and
    // 0x85 for kind 2.
    if (frame[4] == 1) prn |= 0x40;
    else if (frame[4] == 2) prn |= 0x80;
    const float level = bGetSingle(frame + 6, 1);
    const float elevation = bGetSingle(frame + 14, 1);
    // The last value read; it ends at byte 21, which is why OnFrame asks for 22 bytes.
    const float azimuth = bGetSingle(frame + 18, 1);
    SAT_RECORD& rec = m_Sats[m_uTsipSatIndex];
    rec.uPrn = prn;
    rec.uElevation = static_cast<BYTE>(static_cast<int>(elevation * 57.29577951308232));
    rec.wAzimuth = static_cast<WORD>(static_cast<int>(azimuth * 57.29577951308232));
    // Converts the signal level to a logarithmic scale: 1 gives 27 and 10 gives 47. Zero and
    // negative levels have no logarithm and are stored as 0.
    rec.uSnr = level > 0 ? static_cast<BYTE>(static_cast<int>(20 * std::log10(level) + 27)) : 0;
    ++m_uTsipSatIndex;
}
