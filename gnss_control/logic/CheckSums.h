// Check routines of the receiver frames: CRC-32 of OEM4 logs, the NMEA XOR, CRC-8 of the maker's
// long frames, and the FCS-16 and one's-complement helpers.
#pragma once

#include "PlatformCore.h"

enum TESTXOR_RETURN {
    TESTXOR_OK = 0,
    TESTXOR_MISMATCH = 1,
    TESTXOR_NO_STAR = 2,
    TESTXOR_NO_DOLLAR = 3,
    TESTXOR_NO_AA = 4,
};

class CNCString;

class CCrc32 {
public:
    // Reflected polynomial 0xEDB88320, initial value 0, no final inversion; 0 for n < 1.
    static DWORD CalculateCRC32(const BYTE* data, int n);
    // A binary log: byte 0 is 0xAA and the CRC over all n bytes (its trailing CRC included) is 0.
    static BOOL Test(const BYTE* frame, int n);
    // An ASCII log "#...*hhhhhhhh": the CRC of the text between '#' and the last '*' equals the value.
    static BOOL Test(const char* line);
};

class CnTestXor {
public:
    static BYTE Checksum(const BYTE* data, int n);
    // Appends "*%X\r\n" (two digits) with the XOR of the characters from the second on.
    static void Checksum(CNCString* text);
    static TESTXOR_RETURN Test(const BYTE* line);
    static TESTXOR_RETURN Test(const BYTE* frame, int n);
};

// TRUE when text is a "$" sentence with a correct XOR checksum after its last '*'.
BOOL bISNMEAString(CString text);

// One step of the CRC-8 x^8 + x^7 + x^2 + 1, data most significant bit first.
BYTE GetCRC8(BYTE crc, BYTE data);
// The CRC-8 of a message: all bytes and one closing zero byte, from 0.
BYTE CalcCRC8(const BYTE* data, int n);

WORD pppfcs16(const BYTE* data, int n);
// Appends the complemented FCS at data[n], data[n + 1] (data must hold n + 2 bytes); TRUE when the
// FCS over n + 2 bytes is the good value 0xF0B8.
BOOL tryfcs16(BYTE* data, int n);
WORD cchecksum(const void* data, int n);
WORD cchecksum(const void* data1, int n1, const void* data2, int n2);
