/*
 * Implements the Win32 serial calls on termios devices. CreateFile turns a COM name into a device
 * path, opens a CommPort and returns a kernel handle for it. Calls that work on a port look it up
 * through Port, leave the work to a CommPort method, and turn its error code into a BOOL and the
 * last error through Result; GetOverlappedResult uses the OVERLAPPED alone. BuildCommDCB parses
 * mode texts without touching a device. ApplyLineSettings and DcbFromDevice translate between a
 * DCB and the line state of an open descriptor.
 */
#include "SerialPort.h"

#include "Module.h"
#include "Profile.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using platform::serial::CommPort;

namespace {

// termios names a speed by a code such as B9600 instead of the number, so the table is searched in
// both directions.
struct SpeedEntry {
    DWORD rate;
    speed_t speed;
};
const SpeedEntry kSpeeds[] = {
    {50, B50}, {75, B75}, {110, B110}, {134, B134}, {150, B150}, {200, B200}, {300, B300},
    {600, B600}, {1200, B1200}, {1800, B1800}, {2400, B2400}, {4800, B4800}, {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
    {460800, B460800}, {500000, B500000}, {576000, B576000}, {921600, B921600},
    {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000}, {2000000, B2000000},
    {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

// Leaves speed unset when the rate has no code; the caller must then choose one.
bool StandardSpeed(DWORD rate, speed_t& speed) {
    for (const SpeedEntry& e : kSpeeds)
        if (e.rate == rate) {
            speed = e.speed;
            return true;
        }
    return false;
}

// A code outside the table is reported as 9600.
DWORD RateOf(speed_t speed) {
    for (const SpeedEntry& e : kSpeeds)
        if (e.speed == speed) return e.rate;
    return CBR_9600;
}

bool ValidDcb(const DCB& d) {
    // ByteSize must be limited here, as ApplyLineSettings uses ByteSize - 5 as an index into four
    // sizes.
    if (d.BaudRate == 0 || d.ByteSize < 5 || d.ByteSize > 8 || d.Parity > SPACEPARITY || d.StopBits > TWOSTOPBITS)
        return false;
    // One and a half stop bits go only with 5 data bits, two only with more. termios has a single
    // flag for both, and DcbFromDevice tells them apart by the data size.
    if (d.StopBits == ONE5STOPBITS && d.ByteSize != 5) return false;
    if (d.StopBits == TWOSTOPBITS && d.ByteSize == 5) return false;
    // Equal characters matter only when software flow control is on in at least one direction.
    if ((d.fOutX || d.fInX) && d.XonChar == d.XoffChar) return false;
    return true;
}

// TIOCMBIS and TIOCMBIC change only the bits given, so DTR and RTS can be set one after the other.
void SetModemLine(int fd, int line, bool on) {
    // Devices without modem lines refuse this; the setting then has no line to act on.
    ::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line);
}

// The number n of "COMn", "COMn:" or "\\.\COMn" (any case); 0 for another name. `device` tells
// whether the name was in the device namespace.
int ComNumber(const char* name, bool& device) {
    std::string s = name;
    device = s.rfind("\\\\.\\", 0) == 0;
    if (device) s = s.substr(4);
    if (!s.empty() && s.back() == ':') s.pop_back();
    // The lengths of "COM1" to "COM9999". "COM10:" has lost its colon by now and gives 1 * 10 + 0
    // = 10.
    if (s.size() < 4 || s.size() > 7) return 0;
    if (std::toupper(static_cast<unsigned char>(s[0])) != 'C' ||
        std::toupper(static_cast<unsigned char>(s[1])) != 'O' ||
        std::toupper(static_cast<unsigned char>(s[2])) != 'M')
        return 0;
    int n = 0;
    for (size_t i = 3; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return 0;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

// The shared_ptr keeps the port alive for the length of the call, even if its handle is closed
// meanwhile. On null the last error is already set, so callers just return FALSE.
std::shared_ptr<CommPort> Port(HANDLE handle) {
    auto port = platform::kernel::LookupAs<CommPort>(handle);
    if (!port) SetLastError(ERROR_INVALID_HANDLE);
    return port;
}

// Success leaves the last error as it was.
BOOL Result(DWORD error) {
    if (error == ERROR_SUCCESS) return TRUE;
    SetLastError(error);
    return FALSE;
}

std::string Lower(std::string s) {
    // The cast is needed because tolower is undefined for negative values other than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ParseNumber(const std::string& s, DWORD& value) {
    // Nine digits at most: 999999999 fits a DWORD, so the sum below cannot overflow.
    if (s.empty() || s.size() > 9) return false;
    value = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + static_cast<DWORD>(c - '0');
    }
    return true;
}

bool ParseParity(const std::string& s, BYTE& parity) {
    if (s.size() != 1) return false;
    switch (std::tolower(static_cast<unsigned char>(s[0]))) {
    case 'n': parity = NOPARITY; return true;
    case 'o': parity = ODDPARITY; return true;
    case 'e': parity = EVENPARITY; return true;
    case 'm': parity = MARKPARITY; return true;
    case 's': parity = SPACEPARITY; return true;
    default: return false;
    }
}

bool ParseStop(const std::string& s, BYTE& stop) {
    if (s == "1") stop = ONESTOPBIT;
    else if (s == "1.5") stop = ONE5STOPBITS;
    else if (s == "2") stop = TWOSTOPBITS;
    else return false;
    return true;
}

// Matches lower case only; ParseNewForm lowers each item first.
bool ParseOnOff(const std::string& s, bool& on) {
    if (s == "on") on = true;
    else if (s == "off") on = false;
    else return false;
    return true;
}

// Reads items such as "baud=9600 parity=n data=8 stop=1" in any order. Blanks separate items, so
// none may stand beside the '='. A repeated key takes its last value. A failure can leave d half
// changed, which is why BuildCommDCB passes a copy.
bool ParseNewForm(const std::string& text, DCB& d) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size()) break;
        size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        std::string item = Lower(text.substr(i, end - i));
        i = end;
        size_t eq = item.find('=');
        if (eq == std::string::npos) return false;
        std::string key = item.substr(0, eq), value = item.substr(eq + 1);
        bool on = false;
        DWORD n = 0;
        if (key == "baud") {
            if (!ParseNumber(value, n) || n == 0) return false;
            d.BaudRate = n;
        } else if (key == "parity") {
            BYTE p;
            if (!ParseParity(value, p)) return false;
            d.Parity = p;
            // Parity checking on input follows the choice of a parity; ApplyLineSettings turns it
            // into INPCK.
            d.fParity = p != NOPARITY;
        } else if (key == "data") {
            if (!ParseNumber(value, n) || n < 5 || n > 8) return false;
            d.ByteSize = static_cast<BYTE>(n);
        } else if (key == "stop") {
            BYTE s;
            if (!ParseStop(value, s)) return false;
            d.StopBits = s;
        } else if (key == "xon") {
            if (!ParseOnOff(value, on)) return false;
            // One switch for both directions.
            d.fOutX = d.fInX = on;
        } else if (key == "odsr") {
            if (!ParseOnOff(value, on)) return false;
            d.fOutxDsrFlow = on;
        } else if (key == "octs") {
            if (!ParseOnOff(value, on)) return false;
            d.fOutxCtsFlow = on;
        } else if (key == "idsr") {
            if (!ParseOnOff(value, on)) return false;
            d.fDsrSensitivity = on;
        } else if (key == "dtr") {
            if (value == "hs") d.fDtrControl = DTR_CONTROL_HANDSHAKE;
            else if (ParseOnOff(value, on)) d.fDtrControl = on ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
            else return false;
        } else if (key == "rts") {
            if (value == "hs") d.fRtsControl = RTS_CONTROL_HANDSHAKE;
            else if (value == "tg") d.fRtsControl = RTS_CONTROL_TOGGLE;
            else if (ParseOnOff(value, on)) d.fRtsControl = on ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
            else return false;
        } else if (key == "to") {
            if (!ParseOnOff(value, on)) return false;  // a time-out setting, not part of the DCB
        } else {
            return false;
        }
    }
    return true;
}

// Reads the positional form, rate, parity, data bits, stop bits and flow control, as in
// "COM1:96,n,8,1". Fields after the rate may be empty or absent and then leave d as it is.
bool ParseShortForm(std::string text, DCB& d) {
    // An optional leading "COMn:" names the port and is skipped.
    size_t colon = text.find(':');
    if (colon != std::string::npos) text = text.substr(colon + 1);
    std::vector<std::string> fields;
    std::string field;
    for (char c : text) {
        if (c == ',') {
            fields.push_back(field);
            field.clear();
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            field += c;
        }
    }
    // The last field has no comma behind it. A blank text also gets one empty field here, which
    // the next test refuses.
    fields.push_back(field);
    for (auto& f : fields) f = Lower(f);
    if (fields.empty() || fields.size() > 5 || fields[0].empty()) return false;
    DWORD baud;
    if (!ParseNumber(fields[0], baud) || baud == 0) return false;
    // Short rates: 96 means 9600 and 19 means 19200, while other numbers are taken as they are. No
    // result equals an abbreviation, so the loop can run on after a match.
    static const DWORD kShort[][2] = {{11, 110}, {15, 150}, {30, 300}, {60, 600}, {12, 1200},
                                      {24, 2400}, {48, 4800}, {96, 9600}, {19, 19200}};
    for (const auto& s : kShort)
        if (baud == s[0]) baud = s[1];
    d.BaudRate = baud;
    if (fields.size() > 1 && !fields[1].empty()) {
        BYTE p;
        if (!ParseParity(fields[1], p)) return false;
        d.Parity = p;
        d.fParity = p != NOPARITY;
    }
    if (fields.size() > 2 && !fields[2].empty()) {
        DWORD n;
        if (!ParseNumber(fields[2], n) || n < 5 || n > 8) return false;
        d.ByteSize = static_cast<BYTE>(n);
    }
    if (fields.size() > 3 && !fields[3].empty()) {
        BYTE s;
        if (!ParseStop(fields[3], s)) return false;
        d.StopBits = s;
    }
    if (fields.size() > 4 && !fields[4].empty()) {
        // "x" is software flow control both ways, "p" is hardware handshaking on CTS, DSR, DTR and
        // RTS.
        if (fields[4] == "x") {
            d.fOutX = d.fInX = 1;
        } else if (fields[4] == "p") {
            d.fOutxCtsFlow = d.fOutxDsrFlow = 1;
            d.fDtrControl = DTR_CONTROL_HANDSHAKE;
            d.fRtsControl = RTS_CONTROL_HANDSHAKE;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

// ---- Line settings on termios ----

DWORD platform::serial::ApplyLineSettings(int fd, const DCB& d) {
    if (!ValidDcb(d)) return ERROR_INVALID_PARAMETER;
    termios t{};
    // The device's present state is the base. cfmakeraw then turns off echo, line editing and
    // character translation, which would alter binary data.
    if (::tcgetattr(fd, &t) != 0) return ErrorFromErrno(errno);
    ::cfmakeraw(&t);
    // Cleared first, since the code below only adds bits and would otherwise keep those of an
    // earlier setting.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // CLOCAL ignores the carrier line, so a cable without one works, and CREAD turns the receiver
    // on.
    t.c_cflag |= CLOCAL | CREAD;
    static const tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    // ValidDcb has limited the index to 0 to 3: 8 data bits give 3, which is CS8.
    t.c_cflag |= kSizes[d.ByteSize - 5];
    switch (d.Parity) {
    case ODDPARITY: t.c_cflag |= PARENB | PARODD; break;
    case EVENPARITY: t.c_cflag |= PARENB; break;
    // CMSPAR makes the parity bit constant: with PARODD it is 1 (mark), without it 0 (space).
    case MARKPARITY: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case SPACEPARITY: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (d.fParity && d.Parity != NOPARITY) t.c_iflag |= INPCK;
    if (d.StopBits != ONESTOPBIT) t.c_cflag |= CSTOPB;
    // CRTSCTS covers both directions, so asking for the CTS or the RTS side turns on both.
    if (d.fOutxCtsFlow || d.fRtsControl == RTS_CONTROL_HANDSHAKE) t.c_cflag |= CRTSCTS;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // IXON pauses our output when the other end sends the stop character; IXOFF sends that
    // character when our input fills up.
    if (d.fOutX) t.c_iflag |= IXON;
    if (d.fInX) t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = static_cast<cc_t>(d.XonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(d.XoffChar);
    // A blocking read returns as soon as one byte is there, and no timer runs.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    speed_t speed;
    bool standard = StandardSpeed(d.BaudRate, speed);
    if (!standard) speed = B38400;  // replaced by the custom rate below
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) return ErrorFromErrno(errno);
    // Must follow tcsetattr, which would set 38400 again. If the custom rate is refused, the other
    // settings are already in force.
    if (!standard && !SetCustomBaud(fd, d.BaudRate)) return ERROR_INVALID_PARAMETER;
    // Only DISABLE drops the line; the handshake and toggle modes raise it too.
    SetModemLine(fd, TIOCM_DTR, d.fDtrControl != DTR_CONTROL_DISABLE);
    SetModemLine(fd, TIOCM_RTS, d.fRtsControl != RTS_CONTROL_DISABLE);
    return ERROR_SUCCESS;
}

void platform::serial::DcbFromDevice(int fd, DCB& d) {
    // Defaults come first (9600 baud, 8 data bits, no parity, one stop bit) and stay if tcgetattr
    // fails, as it does on a descriptor that is not a terminal.
    d = DCB{};
    d.DCBlength = sizeof(DCB);
    d.BaudRate = CBR_9600;
    d.fBinary = 1;
    d.fDtrControl = DTR_CONTROL_ENABLE;
    d.fRtsControl = RTS_CONTROL_ENABLE;
    d.XonLim = 2048;
    d.XoffLim = 512;
    d.ByteSize = 8;
    d.XonChar = 0x11;
    d.XoffChar = 0x13;
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return;
    d.BaudRate = RateOf(::cfgetospeed(&t));
    switch (t.c_cflag & CSIZE) {
    case CS5: d.ByteSize = 5; break;
    case CS6: d.ByteSize = 6; break;
    case CS7: d.ByteSize = 7; break;
    default: d.ByteSize = 8; break;
    }
    if (t.c_cflag & PARENB) {
        bool odd = (t.c_cflag & PARODD) != 0;
        // The inverse of the parity switch in ApplyLineSettings: PARODD tells mark from space when
        // CMSPAR is set, and odd from even when it is not.
        if (t.c_cflag & CMSPAR) d.Parity = odd ? MARKPARITY : SPACEPARITY;
        else d.Parity = odd ? ODDPARITY : EVENPARITY;
    }
    if (t.c_cflag & CSTOPB) d.StopBits = d.ByteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS;
    // Flow control starts off whatever the device had: a terminal's XON/XOFF would swallow
    // binary data.
}

// ---- Device names ----

CString platform::ComDevicePath(int port) {
    // Port numbers start at 1. An entry such as COM3=/dev/ttyUSB0 under "Serial Devices" in
    // Platform.ini wins; without one COM3 becomes /dev/ttyS2.
    if (port < 1) return CString();
    char key[16];
    std::snprintf(key, sizeof key, "COM%d", port);
    char buffer[1024] = {};
    CString ini = ProgramDir() + "Platform.ini";
    GetPrivateProfileString("Serial Devices", key, "", buffer, sizeof buffer, ini);
    CString path(buffer);
    // Trimmed before the test, so an entry of blanks counts as none.
    path.Trim();
    if (!path.IsEmpty()) return path;
    return CString("/dev/ttyS" + std::to_string(port - 1));
}

// Opens serial ports and nothing else, and ignores the unnamed parameters. Callers must compare
// the result with INVALID_HANDLE_VALUE, not with null.
HANDLE CreateFile(LPCSTR name, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    bool device = false;
    int n = ComNumber(name, device);
    if (n < 1) {
        // A name in the device namespace that is no COM port counts as a missing device, while a
        // plain file name is refused as unsupported.
        SetLastError(device ? ERROR_FILE_NOT_FOUND : ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    DWORD error = ERROR_SUCCESS;
    auto port = CommPort::Open(platform::ComDevicePath(n).str(), error);
    if (!port) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    return platform::kernel::Insert(port);
}

// ---- The API on the port object ----

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, DWORD* read, LPOVERLAPPED overlapped) {
    // Zeroed first, so a bad handle or buffer leaves a count of 0.
    if (read) *read = 0;
    auto port = Port(file);
    if (!port) return FALSE;
    // A null buffer is accepted for zero bytes.
    if (!buffer && toRead) return Result(ERROR_INVALID_PARAMETER);
    return Result(port->Read(buffer, toRead, read, overlapped));
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, DWORD* written, LPOVERLAPPED overlapped) {
    if (written) *written = 0;
    auto port = Port(file);
    if (!port) return FALSE;
    if (!buffer && toWrite) return Result(ERROR_INVALID_PARAMETER);
    return Result(port->Write(buffer, toWrite, written, overlapped));
}

BOOL GetOverlappedResult(HANDLE, LPOVERLAPPED ov, DWORD* transferred, BOOL wait) {
    if (!ov) return Result(ERROR_INVALID_PARAMETER);
    std::unique_lock<std::mutex> lock(platform::kernel::WaitLock());
    // Internal is STATUS_PENDING until the operation ends and then holds its error code. The
    // acquire load keeps the read of InternalHigh below from moving ahead of it.
    auto done = [ov] { return __atomic_load_n(&ov->Internal, __ATOMIC_ACQUIRE) != STATUS_PENDING; };
    if (!done()) {
        if (!wait) return Result(ERROR_IO_INCOMPLETE);
        // Sleeping releases the lock. The predicate is tested again after each wake-up, since a
        // wake-up need not concern this operation.
        platform::kernel::WaitCondition().wait(lock, done);
    }
    if (transferred) *transferred = static_cast<DWORD>(ov->InternalHigh);
    // A failed operation gives FALSE here, though its byte count has already been stored.
    return Result(static_cast<DWORD>(ov->Internal));
}

BOOL CancelIo(HANDLE file) {
    auto port = Port(file);
    return port ? Result(port->Cancel()) : FALSE;
}

BOOL BuildCommDCB(LPCSTR definition, LPDCB dcb) {
    if (!definition || !dcb) return Result(ERROR_INVALID_PARAMETER);
    // Works on a copy, so a bad text leaves the caller's DCB untouched. Rate, parity, data and
    // stop bits that the text does not name keep their old values, but flow control is reset
    // below.
    DCB d = *dcb;
    d.fBinary = 1;
    d.fOutX = d.fInX = 0;
    d.fOutxCtsFlow = d.fOutxDsrFlow = 0;
    d.fDsrSensitivity = 0;
    d.fDtrControl = DTR_CONTROL_ENABLE;
    d.fRtsControl = RTS_CONTROL_ENABLE;
    std::string text = definition;
    // An '=' anywhere selects the keyword form, as the positional form has none.
    bool ok = text.find('=') != std::string::npos ? ParseNewForm(text, d) : ParseShortForm(text, d);
    if (!ok) return Result(ERROR_INVALID_PARAMETER);
    *dcb = d;
    return TRUE;
}

BOOL GetCommState(HANDLE file, LPDCB dcb) {
    auto port = Port(file);
    if (!port) return FALSE;
    // The handle is checked before the pointer, so ERROR_INVALID_HANDLE wins if both are wrong.
    if (!dcb) return Result(ERROR_INVALID_PARAMETER);
    return Result(port->GetState(dcb));
}

BOOL SetCommState(HANDLE file, LPDCB dcb) {
    auto port = Port(file);
    if (!port) return FALSE;
    if (!dcb) return Result(ERROR_INVALID_PARAMETER);
    return Result(port->SetState(dcb));
}

BOOL GetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts) {
    auto port = Port(file);
    if (!port) return FALSE;
    if (!timeouts) return Result(ERROR_INVALID_PARAMETER);
    return Result(port->GetTimeouts(timeouts));
}

BOOL SetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts) {
    auto port = Port(file);
    if (!port) return FALSE;
    if (!timeouts) return Result(ERROR_INVALID_PARAMETER);
    return Result(port->SetTimeouts(timeouts));
}

// Only the input queue size is passed on; the output size is ignored.
BOOL SetupComm(HANDLE file, DWORD inQueue, DWORD) {
    auto port = Port(file);
    return port ? Result(port->Setup(inQueue)) : FALSE;
}

BOOL SetCommMask(HANDLE file, DWORD mask) {
    auto port = Port(file);
    return port ? Result(port->SetMask(mask)) : FALSE;
}

BOOL GetCommMask(HANDLE file, DWORD* mask) {
    auto port = Port(file);
    if (!port) return FALSE;
    if (!mask) return Result(ERROR_INVALID_PARAMETER);
    return Result(port->GetMask(mask));
}

BOOL WaitCommEvent(HANDLE file, DWORD* eventMask, LPOVERLAPPED overlapped) {
    auto port = Port(file);
    if (!port) return FALSE;
    // The mask pointer is required even when an OVERLAPPED is given.
    if (!eventMask) return Result(ERROR_INVALID_PARAMETER);
    return Result(port->WaitEvent(eventMask, overlapped));
}

// Null is not refused here for either pointer; the port receives both as given.
BOOL ClearCommError(HANDLE file, DWORD* errors, LPCOMSTAT status) {
    auto port = Port(file);
    return port ? Result(port->ClearError(errors, status)) : FALSE;
}

BOOL PurgeComm(HANDLE file, DWORD flags) {
    auto port = Port(file);
    return port ? Result(port->Purge(flags)) : FALSE;
}

// Break on and off are functions of EscapeCommFunction, which also checks the handle.
BOOL SetCommBreak(HANDLE file) { return EscapeCommFunction(file, SETBREAK); }

BOOL ClearCommBreak(HANDLE file) { return EscapeCommFunction(file, CLRBREAK); }

BOOL EscapeCommFunction(HANDLE file, DWORD function) {
    auto port = Port(file);
    return port ? Result(port->Escape(function)) : FALSE;
}

BOOL GetCommModemStatus(HANDLE file, DWORD* modemStatus) {
    auto port = Port(file);
    if (!port) return FALSE;
    if (!modemStatus) return Result(ERROR_INVALID_PARAMETER);
    return Result(port->ModemStatus(modemStatus));
}
