// Program-wide state of the echo-sounder program beside the application object: the engine, the
// two serial ports, the modeless windows and the settings kept in "Sounder.ini".
#pragma once

#include "PlatformCore.h"
#include "SerialPort.h"
#include "XSound.h"

#include <mutex>

class CSET;
class CSetMeasure;
class CSetPlus;
class CSee;

// The engine; every window reads and writes its fields.
XSound& TheSound();

extern CSerialPort* g_pSounderPort;  // null while closed
extern CSerialPort* g_pOutPort;      // depth output; null while closed
// The processing thread writes to both ports while the user-interface thread may close them:
// a port is used, set and deleted only under this lock.
std::mutex& PortLock();
// Closes the port (deleting it stops its monitor thread) and clears the pointer.
void ClosePort(CSerialPort*& port);
// Writes to the port when it is open.
void WritePort(CSerialPort* const& port, const void* bytes, int count);
extern CSET* g_pSetDlg;
extern CSetMeasure* g_pMeasureDlg;
extern CSetPlus* g_pPlusDlg;
extern CSee* g_pSeeDlg;

extern int g_nLanguage;    // 0 Chinese, 1 English (takes effect at the next start)
extern int g_nComNumIdx;   // depth-output port list index (COM1 = 0)
extern int g_nComBaudIdx;  // depth-output baud list index
extern int g_nDepType;     // depth-output format 0, 1, 2
extern BOOL g_bDepthDemo;  // depth-output demonstration

// The depth-output port list: COM1 to COM4.
constexpr int kOutPortCount = 4;
// The baud rates of the depth-output list, by index.
constexpr UINT kOutBauds[] = {4800, 9600, 19200, 38400, 43000, 56000, 57600, 115200};
constexpr int kOutBaudCount = sizeof kOutBauds / sizeof kOutBauds[0];

// The path of "Sounder.ini" in the program folder.
CString SounderIniPath();
// The printer of the echogram (ini [Other] Printer; the ESC/P printer's queue by default). A
// name "file:PATH" appends the raw jobs to that file.
CString EchogramPrinterName();
// The folder proposed for recordings (ini [Other] DataFolder; "Sounder用户数据" in the home folder
// by default), with a trailing slash.
CString RecordingFolder();

// A text of the program from the resource module in use (the English set in English mode).
CString SounderText(UINT nID);

// Message boxes of the program (caption: the application's name).
int SounderMessageBox(const char* text, UINT type = 0);  // MB_OK
int SounderMessageBox(UINT nIDText, UINT type = 0);
