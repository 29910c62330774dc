/*
 * Holds the engine, the port and window pointers and the settings, with the helpers that guard or
 * read them. Port closing and writing go through one lock, and the ini readers supply a default
 * when a key is absent.
 */
#include "SounderGlobals.h"

#include "PlatformUi.h"

#include <cstdlib>

XSound& TheSound() {
    // Made on first use and never destroyed before the windows that use it.
    static XSound* sound = new XSound;
    return *sound;
}

CSerialPort* g_pSounderPort = nullptr;
CSerialPort* g_pOutPort = nullptr;
CSET* g_pSetDlg = nullptr;
CSetMeasure* g_pMeasureDlg = nullptr;
CSetPlus* g_pPlusDlg = nullptr;
CSee* g_pSeeDlg = nullptr;

std::mutex& PortLock() {
    static std::mutex lock;
    return lock;
}

// The lock is not recursive, so the caller must not hold it already. The pointer is cleared under
// the same lock, so WritePort finds either a live port or null.
void ClosePort(CSerialPort*& port) {
    std::lock_guard<std::mutex> lock(PortLock());
    delete port;
    port = nullptr;
}

// The pointer comes by reference so that it is read only once the lock is held; a copy made by the
// caller could name a port deleted in the meantime.
void WritePort(CSerialPort* const& port, const void* bytes, int count) {
    std::lock_guard<std::mutex> lock(PortLock());
    if (port) port->WriteToPort(bytes, count);
}

int g_nLanguage = 0;
int g_nComNumIdx = 0;
int g_nComBaudIdx = 0;
int g_nDepType = 0;
BOOL g_bDepthDemo = FALSE;

CString SounderIniPath() { return platform::ProgramDir() + "Sounder.ini"; }

CString EchogramPrinterName() {
    char buf[260] = {};
    GetPrivateProfileString("Other", "Printer", "EPSON LQ-300K+II ESC/P2", buf, sizeof buf, SounderIniPath());
    return buf;
}

CString RecordingFolder() {
    char buf[260] = {};
    GetPrivateProfileString("Other", "DataFolder", "", buf, sizeof buf, SounderIniPath());
    CString folder = buf;
    if (folder.IsEmpty()) {
        const char* home = std::getenv("HOME");
        folder = CString(home && *home ? home : ".") + "/Sounder用户数据/";
    }
    if (folder.Right(1) != "/" && folder.Right(1) != "\\") folder += "/";
    return folder;
}

CString SounderText(UINT nID) {
    CString text;
    text.LoadString(nID);
    return text;
}

int SounderMessageBox(const char* text, UINT type) { return AfxMessageBox(text, type); }

int SounderMessageBox(UINT nIDText, UINT type) { return AfxMessageBox(SounderText(nIDText), type); }
