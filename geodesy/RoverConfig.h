// CRoverConfig: the rover options the receiver command builder sends: station selection, masks,
// differential formats, port settings, option bits and a flags byte.
#pragma once

#include "PlatformCore.h"

class CStdioFileEx;

class CRoverConfig : public CObject {
    DECLARE_SERIAL(CRoverConfig)

public:
    CRoverConfig();
    CRoverConfig(const CRoverConfig&) = default;
    CRoverConfig& operator=(const CRoverConfig&) = default;
    void vInit();

    // Flags byte: bits 0-4 COM port of the maker's receiver, 5 PDA GPRS, 6 VRS, 7 differential source.
    BYTE uGetCom() const { return static_cast<BYTE>(m_uFlags & 0x1F); }
    void vSetNCom(BYTE n) { m_uFlags = static_cast<BYTE>((m_uFlags & 0xE0) + n); }
    BOOL bGetDifSource() const { return Bit(m_uFlags, 7); }
    void vSetDifSource(BOOL on) { SetBit(m_uFlags, 7, on); }
    BOOL bViaVRS() const { return Bit(m_uFlags, 6); }
    void vSetVRS(BOOL on) { SetBit(m_uFlags, 6, on); }
    BOOL bPDAGPRS() const { return Bit(m_uFlags, 5); }
    void vSetPDAGPRS(BOOL on) { SetBit(m_uFlags, 5, on); }
    void vSetRadioType(int type, int vrs);
    void vGetRadioType(int& type, int& vrs) const;

    bool bCheckIndex() const { return m_bCheckIndex != 0; }
    void vSetCheckIndex(CString text);

    BOOL bThalesVRS() const { return Bit(m_uOptionBits, 0); }
    void vSetThalesVRS(BOOL on) { SetBit(m_uOptionBits, 0, on); }
    BOOL bThalesBeepOff() const { return Bit(m_uOptionBits, 1); }
    void vSetThalesBeepOff(BOOL on) { SetBit(m_uOptionBits, 1, on); }
    BOOL bThalesFastCPD() const { return Bit(m_uOptionBits, 2); }
    void vSetThalesFastCPD(BOOL on) { SetBit(m_uOptionBits, 2, on); }

    void vWriteFile(CStdioFileEx& file) const;
    BOOL bReadFile(CStdioFileEx& file);
    void Serialize(CArchive& ar) override;

    BYTE m_uDifFormat;          // the maker's and the OEM4 receivers' differential format
    BYTE m_uTrimbleDifFormat;
    CString m_strIndex;         // "ANY" accepts any base
    int m_bCheckIndex;
    float m_fElevMask;          // degrees
    int m_nReserved;
    float m_fPDOPMask;
    BYTE m_uTrimblePort;
    int m_nBaud;                // index 0 to 9 of a baud rate
    BYTE m_uParity;
    BYTE m_uOptionBits;
    BYTE m_uOption[8];
    BYTE m_uFlags;

private:
    static BOOL Bit(BYTE v, int bit) { return (v >> bit) & 1; }
    static void SetBit(BYTE& v, int bit, BOOL on) {
        v = on ? static_cast<BYTE>(v | (1u << bit)) : static_cast<BYTE>(v & ~(1u << bit));
    }
};
