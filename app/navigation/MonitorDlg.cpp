/*
 * Shows the records arriving on one serial port in a short list. OnInitDialog decides the source:
 * a device the program already reads on that port, or a port opened by the dialog itself. In the
 * first case the timer copies the device's last record from a global; in the second OnSerialData
 * builds lines from raw bytes and the timer only reports silence. Both paths end in AddLine, and
 * m_bReceived, once set, stops the "no data" note.
 */
#include "MonitorDlg.h"

#include "AppUtilities.h"
#include "RealTimeState.h"
#include "ScreenNoteIds.h"
#include "SerialPort.h"
#include "resource.h"

#include <vector>

namespace {
constexpr UINT_PTR kTickTimer = 1;
constexpr int kMaxLines = 16;
constexpr size_t kLongestLine = 200;  // a binary stream without line ends is cut into lines

// The first marker is replaced before the second, so a "%2" inside the first value would be
// replaced as well. The port names passed here contain none.
CString Substitute(CString text, const CString& first, const CString& second = CString()) {
    text.Replace("%1", first);
    text.Replace("%2", second);
    return text;
}

// Control characters of a binary stream are shown as dots.
CString Printable(const std::string& bytes) {
    // Zero bytes become dots too, which matters because the CString is built from c_str() and
    // would end at the first one. The unsigned cast keeps bytes from 0x80 up unchanged; as signed
    // chars they would count as below 0x20.
    std::string shown = bytes;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = '.';
    return CString(shown.c_str());
}
}  // namespace

BEGIN_MESSAGE_MAP(CMonitorDlg, CDialog)
    ON_BN_CLICKED(IDC_MONITOR_START, &CMonitorDlg::OnStart)
    ON_BN_CLICKED(IDC_MONITOR_STOP, &CMonitorDlg::OnStop)
    ON_BN_CLICKED(IDC_MONITOR_COPY, &CMonitorDlg::OnCopy)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SERIAL_DATA_ARRIVED, &CMonitorDlg::OnSerialData)
END_MESSAGE_MAP()

CMonitorDlg::CMonitorDlg(CWnd* pParent) : CDialog(IDD_MONITOR, pParent) {}

// Defined here because the header only declares CSerialPort, and unique_ptr needs the complete
// type to delete it.
CMonitorDlg::~CMonitorDlg() = default;

CString CMonitorDlg::PortName() const {
    CString port;
    port.Format("COM%d", m_nPort);
    return port;
}

CString CMonitorDlg::DeviceNote() const {
    const UINT device = m_nDeviceKind == 1 ? IDS_PAGE_ECHO_SOUNDER
                        : m_nDeviceKind == 2 ? IDS_PAGE_ATTITUDE : IDS_PAGE_GPS_RECEIVER;
    return Substitute(LoadResString(IDS_MONITOR_DEVICE_PORT), PortName(), LoadResString(device));
}

BOOL CMonitorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const UINT id = m_nKind == 1 ? IDS_MONITOR_SOUNDER : m_nKind == 2 ? IDS_MONITOR_POSE : IDS_MONITOR_GPS;
    SetWindowText(LoadResString(id) + " :: " + PortName());

    m_nDeviceKind = -1;
    if (m_nPort > 0) {
        // The device of the monitor's kind first: a port shared by mistake shows its own records.
        const int kind = m_nKind >= 0 && m_nKind <= 2 ? m_nKind : 0;
        // With the receiver and the sounder both on port 3, a monitor of kind 1 shows the sounder.
        // Only if its own device is on another port does the search take the first match in the
        // order receiver, sounder, attitude sensor.
        if (m_arrDevicePorts[kind] == m_nPort) m_nDeviceKind = kind;
        for (int k = 0; k < 3 && m_nDeviceKind < 0; ++k)
            if (m_arrDevicePorts[k] == m_nPort) m_nDeviceKind = k;
    }
    if (m_nPort <= 0) {
        SetNote(LoadResString(IDS_MONITOR_NO_PORT));
    } else if (m_nDeviceKind >= 0) {
        SetNote(DeviceNote());
    } else {
        // A port the program does not hold is opened here, so that its own bytes are shown.
        m_pPort = std::make_unique<CSerialPort>();
        // Monitoring starts only if the port could be set up. If either step fails the object is
        // dropped, so a non-null m_pPort means a port that is open and being watched.
        if (m_pPort->InitPort(this, static_cast<UINT>(m_nPort), static_cast<UINT>(m_nBaud), 'N', 8, 1, EV_RXCHAR,
                              512) &&
            m_pPort->StartMonitoring()) {
            SetNote(Substitute(LoadResString(IDS_MONITOR_OWN_PORT), PortName()));
        } else {
            m_pPort.reset();
            SetNote(Substitute(LoadResString(IDS_MONITOR_CANNOT_OPEN), PortName()));
        }
    }
    return TRUE;
}

void CMonitorDlg::SetNote(const CString& note) {
    if (CWnd* item = GetDlgItem(IDC_MONITOR_NOTE)) item->SetWindowText(note);
}

void CMonitorDlg::AddLine(const CString& line) {
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_MONITOR_LIST));
    if (!list) return;
    // The count is tested before the new line is added, so the list grows to 17 lines; the next
    // call empties it and starts again with one.
    if (list->GetCount() > kMaxLines) list->ResetContent();
    list->AddString(line);
}

// Pressing start again merely restarts the interval, since SetTimer with the same id replaces the
// running timer.
void CMonitorDlg::OnStart() {
    m_bStarted = true;
    SetTimer(kTickTimer, 100, nullptr);
}

void CMonitorDlg::OnStop() {
    m_bStarted = false;
    KillTimer(kTickTimer);
}

// For a device of the program the last record is appended at every tick, changed or not: a device
// that sends once a second fills about ten equal lines.
void CMonitorDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kTickTimer) return;
    if (m_nDeviceKind < 0) {
        // The monitor's own port shows each line as it arrives; the tick only says when none has.
        if (m_pPort && !m_bReceived) SetNote(Substitute(LoadResString(IDS_MONITOR_NO_DATA), PortName()));
        return;
    }
    switch (m_nDeviceKind) {
    case 0: m_strLine = g_strLastGpsLine; break;
    case 1: m_strLine = g_strLastSounderLine; break;
    default: m_strLine = g_strLastPoseLine; break;
    }
    if (m_strLine.IsEmpty() && !m_bReceived) {
        SetNote(Substitute(LoadResString(IDS_MONITOR_NO_DATA), PortName()));
    } else if (!m_bReceived) {
        // Runs once, at the first record, and replaces a "no data" note with the device's name and
        // port.
        m_bReceived = true;
        SetNote(DeviceNote());
    }
    AddLine(m_strLine);
}

void CMonitorDlg::OnCopy() {
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_MONITOR_LIST));
    if (!list) return;
    const int count = list->GetSelCount();
    CString text;
    // A plain test for zero would not do: GetSelCount returns -1 for a single-selection list,
    // which must not become a vector size.
    if (count > 0) {
        std::vector<int> items(count);
        list->GetSelItems(count, items.data());
        for (int index : items) {
            CString line;
            list->GetText(index, line);
            text += line;
        }
    }
    if (CopyTextToClipboard(m_hWnd, text)) MessageBoxById(m_hWnd, IDS_COPIED_SELECTION, MB_ICONINFORMATION);
}

// The port was given this window in InitPort, so it is released while the window still exists,
// before the base class handles the message.
void CMonitorDlg::OnDestroy() {
    KillTimer(kTickTimer);
    m_pPort.reset();
    CDialog::OnDestroy();
}

// Only the bytes of the port the monitor opened itself are read; the program's own ports are
// drained by their owner.
LRESULT CMonitorDlg::OnSerialData(WPARAM, LPARAM lParam) {
    if (!m_pPort || static_cast<int>(lParam) != m_nPort) return 0;
    std::vector<BYTE> buffer(CSerialPort::kRingSize + 1);
    const int count = m_pPort->ReadBuffer(buffer.data());
    if (count <= 0) return 0;
    if (!m_bReceived) {
        m_bReceived = true;
        SetNote(Substitute(LoadResString(IDS_MONITOR_OWN_PORT), PortName()));
    }
    // m_strPartial lives on between messages, so a record split over two of them is joined again.
    // A line closes at a line feed or at the first byte after 200 stored ones; that byte is kept,
    // giving 201. Carriage returns at the end are removed.
    for (int i = 0; i < count; ++i) {
        const char c = static_cast<char>(buffer[static_cast<size_t>(i)]);
        if (c == '\n' || m_strPartial.size() >= kLongestLine) {
            if (c != '\n') m_strPartial.push_back(c);
            while (!m_strPartial.empty() && m_strPartial.back() == '\r') m_strPartial.pop_back();
            m_strLine = Printable(m_strPartial);
            m_strPartial.clear();
            // While stopped, the port is still drained and the last line remembered, but nothing
            // is added to the list.
            if (m_bStarted) AddLine(m_strLine);
        } else {
            m_strPartial.push_back(c);
        }
    }
    return 0;
}
