// CBase64: Base64 of RFC 4648 (standard alphabet, "=" padding, no line breaks).
#pragma once

#include "PlatformCore.h"

class CBase64 {
public:
    CBase64() = default;
    CBase64(const CBase64&) = default;
    CBase64& operator=(const CBase64&) = default;
    virtual ~CBase64() = default;

    // out must hold strlen(text) + 1 bytes; all of them are zeroed. Returns the bytes decoded, 0 when
    // the text holds a character outside the alphabet (line breaks and blanks included).
    virtual int Decode(const char* text, char* out);
    virtual CString Encode(const char* data, int length);

protected:
    unsigned int read_bits(int count, int* got, int& position);
    void write_bits(unsigned int value, int count, char* out, int& written);

    static const CString m_sBase64Alphabet;
    static const int m_nMask[9];

    int m_nInputSize = 0;
    int m_nBitsRemaining = 0;
    unsigned int m_lBitStorage = 0;
    const char* m_szInput = nullptr;
};
