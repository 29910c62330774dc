/*
 * Holds the rover options and moves them between memory, a labelled report and an archive. Port
 * number, radio link and VRS choice share the single byte m_uFlags, so the radio type methods work
 * by masking bits. The report leaves out m_nReserved, m_uOptionBits and m_uOption, which only the
 * archive carries. Both readers start from a copy of the object and assign it at the end.
 */
#include "RoverConfig.h"

#include "RecordText.h"
#include "StdioFileEx.h"

using namespace record_text;

// Serialize derives the number of stored option bytes from this schema number. Raising it without
// extending the range test there would send new archives to the defaults branch.
IMPLEMENT_SERIAL(CRoverConfig, CObject, VERSIONABLE_SCHEMA | 4)

namespace {
// Shared by vInit and by the loading of archives that hold no option bytes, so a change here
// affects both.
const BYTE kDefaultOptions[8] = {'D', 6, 1, 2, 2, 0, 0, 0};
}

CRoverConfig::CRoverConfig() { vInit(); }

void CRoverConfig::vInit() {
    m_uDifFormat = 3;
    m_uTrimbleDifFormat = 2;
    m_strIndex = "ANY";
    m_bCheckIndex = 0;
    m_fElevMask = 13.0f;
    m_nReserved = 1;
    m_fPDOPMask = 6.0f;
    m_uTrimblePort = 2;
    m_nBaud = 5;
    m_uParity = 0;
    m_uOptionBits = 4;
    for (int i = 0; i < 8; ++i) m_uOption[i] = kDefaultOptions[i];
    m_uFlags = 1;
}

void CRoverConfig::vSetRadioType(int type, int vrs) {
    // Keeps the port in bits 0-4 and clears the three link bits. Flags 0xE3 with type 1 and VRS
    // become 0x03, then 0x83, then 0xC3; type 0 also sets the port to 1.
    m_uFlags &= 0x1F;
    if (type == 0)
        vSetNCom(1);
    else if (type == 1)
        vSetDifSource(TRUE);
    else if (type == 2)
        vSetPDAGPRS(TRUE);
    if (vrs) vSetVRS(TRUE);
}

void CRoverConfig::vGetRadioType(int& type, int& vrs) const {
    vrs = bViaVRS();
    const BOOL source = bGetDifSource(), gprs = bPDAGPRS();
    // With both bits set, no branch applies and type keeps the caller's value, so the caller
    // should initialise it. vSetRadioType does not produce that state, but the single setters can.
    if (!source && !gprs)
        type = 0;
    else if (source && !gprs)
        type = 1;
    else if (!source && gprs)
        type = 2;
}

void CRoverConfig::vSetCheckIndex(CString text) {
    text.MakeUpper();
    // Case does not matter, but the whole text must match: "true" gives 1, while "1" or "yes"
    // gives 0.
    m_bCheckIndex = text == "TRUE" ? 1 : 0;
}

// ------------------------------------------------------------------------ labelled report

void CRoverConfig::vWriteFile(CStdioFileEx& file) const {
    LabelWriter w(file);
    w.Label("Rover option", "流动站选项");
    w.Label("Rover option version:", "流动站选项版本:");
    w.Value("%d", 1);
    w.Label("Is limit base station:", "是否限定基准站:");
    w.Value("%d", m_bCheckIndex);
    w.Label("Elevation mask:", "高度角限制(度):");
    w.Value("%.1f", m_fElevMask);
    w.Label("PDOP mask:", "PDOP限制:");
    w.Value("%.1f", m_fPDOPMask);
    w.Label("Use station index:", "使用测站索引:");
    w.Text(m_strIndex);
    w.Label("Tarvel GPS broadcast type:", "Quelm GPS差分格式:");
    w.Value("%d", m_uDifFormat);
    w.Label("Trimble GPS broadcast type:", "Trimble GPS差分格式:");
    w.Value("%d", m_uTrimbleDifFormat);
    w.Label("Baud rate:", "波特率:");
    w.Value("%d", m_nBaud);
    w.Label("Parity:", "奇偶校验:");
    w.Value("%d", m_uParity);
    w.Label("tarvel GPS port:", "tarvel GPS端口:");
    // Writes the whole flags byte, not just the port: port 1 with VRS on is 0x41 and appears as
    // 65. bReadFile restores the link bits from this same line.
    w.Value("%d", m_uFlags);
    w.Label("Trimble GPS port:", "Trimble GPS端口:");
    w.Value("%d", m_uTrimblePort);
}

BOOL CRoverConfig::bReadFile(CStdioFileEx& file) {
    LabelReader r(file);
    // Starting from the present values keeps the fields that the report does not carry.
    CRoverConfig c(*this);
    // The reader's first failure sticks, so the reads can simply follow one another.
    r.Skip();  // title
    r.Version();
    r.Skip();
    r.Int(c.m_bCheckIndex);
    r.Skip();
    r.Float(c.m_fElevMask);
    r.Skip();
    r.Float(c.m_fPDOPMask);
    r.Skip();
    r.Text(c.m_strIndex);
    r.Skip();
    r.Byte(c.m_uDifFormat);
    r.Skip();
    r.Byte(c.m_uTrimbleDifFormat);
    r.Skip();
    r.Int(c.m_nBaud);
    r.Skip();
    r.Byte(c.m_uParity);
    r.Skip();
    r.Byte(c.m_uFlags);
    r.Skip();
    r.Byte(c.m_uTrimblePort);
    if (!r.ok()) return FALSE;
    *this = c;
    return TRUE;
}

// ------------------------------------------------------------------------------- archive

void CRoverConfig::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strIndex << m_bCheckIndex << m_uDifFormat << m_uTrimbleDifFormat << m_fElevMask
           << m_fPDOPMask << m_nReserved << m_nBaud << m_uParity << m_uFlags << m_uTrimblePort
           << m_uOptionBits;
        for (BYTE b : m_uOption) ar << b;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    CRoverConfig c(*this);  // a short archive throws before anything is changed
    ar >> c.m_strIndex >> c.m_bCheckIndex >> c.m_uDifFormat >> c.m_uTrimbleDifFormat >> c.m_fElevMask >>
        c.m_fPDOPMask >> c.m_nReserved >> c.m_nBaud >> c.m_uParity >> c.m_uFlags >> c.m_uTrimblePort;
    if (schema >= 2 && schema <= 4) {
        // Schema 2 stored 6 option bytes, schema 3 stored 7 and schema 4 stores 8. The loop sets
        // the bytes an older archive lacks to zero.
        const int count = static_cast<int>(schema) + 4;  // option bytes stored by that schema
        ar >> c.m_uOptionBits;
        for (int i = 0; i < 8; ++i) {
            c.m_uOption[i] = 0;
            if (i < count) ar >> c.m_uOption[i];
        }
    } else {
        c.m_uOptionBits = 0;
        for (int i = 0; i < 8; ++i) c.m_uOption[i] = kDefaultOptions[i];
    }
    *this = c;
}
