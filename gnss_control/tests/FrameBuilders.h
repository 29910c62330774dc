// Builders of receiver frames for the tests, written from the framing rules.
#pragma once

#include "CheckSums.h"
#include "NOut.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace frames {

using Bytes = std::vector<BYTE>;

inline Bytes FromText(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline void Append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

// "$" + body + "*hh\r\n".
inline std::string Nmea(const std::string& body, bool lowerHex = false) {
    BYTE x = 0;
    for (char c : body) x ^= static_cast<BYTE>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, lowerHex ? "*%02x\r\n" : "*%02X\r\n", x);
    return "$" + body + tail;
}

// An OEM4 binary log: 28-byte header, body, CRC-32.
inline Bytes Oem4(WORD id, const Bytes& body, BYTE messageType = 0x02, WORD week = 1562, DWORD ms = 515222000) {
    Bytes f(28, 0);
    f[0] = 0xAA;
    f[1] = 0x44;
    f[2] = 0x12;
    f[3] = 28;
    std::memcpy(&f[4], &id, 2);
    f[6] = messageType;
    WORD len = static_cast<WORD>(body.size());
    std::memcpy(&f[8], &len, 2);
    std::memcpy(&f[14], &week, 2);
    std::memcpy(&f[16], &ms, 4);
    Append(f, body);
    DWORD crc = CCrc32::CalculateCRC32(f.data(), static_cast<int>(f.size()));
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<BYTE>(crc >> (8 * i)));
    return f;
}

// A Trimble packet: STX, status, type, length, data, checksum, ETX.
inline Bytes Trimble(BYTE type, const Bytes& data, BYTE status = 0) {
    Bytes f = {0x02, status, type, static_cast<BYTE>(data.size())};
    Append(f, data);
    f.push_back(CNOut::uCheckSum(f.data() + 1, static_cast<int>(f.size()) - 1));
    f.push_back(0x03);
    return f;
}

// A TSIP packet as sent: DLE, id, stuffed data, DLE, ETX.
inline Bytes TsipWire(BYTE id, const Bytes& data) {
    Bytes f = {0x10, id};
    for (BYTE b : data) {
        f.push_back(b);
        if (b == 0x10) f.push_back(0x10);
    }
    f.push_back(0x10);
    f.push_back(0x03);
    return f;
}

// The same packet as the recogniser keeps it (de-stuffed).
inline Bytes TsipFrame(BYTE id, const Bytes& data) {
    Bytes f = {0x10, id};
    Append(f, data);
    f.push_back(0x10);
    f.push_back(0x03);
    return f;
}

// A CMC frame: SOH, id, its complement, length, data, 16-bit sum low byte first.
inline Bytes Cmc(BYTE id, const Bytes& data) {
    Bytes f = {0x01, id, static_cast<BYTE>(255 - id), static_cast<BYTE>(data.size())};
    Append(f, data);
    unsigned sum = 0;
    for (BYTE b : f) sum += b;
    f.push_back(static_cast<BYTE>(sum & 0xFF));
    f.push_back(static_cast<BYTE>((sum >> 8) & 0xFF));
    return f;
}

template <class T>
void PutBig(Bytes& f, T v) {
    BYTE b[sizeof(T)];
    std::memcpy(b, &v, sizeof b);
    for (size_t i = sizeof b; i-- > 0;) f.push_back(b[i]);
}

template <class T>
void PutLittle(Bytes& f, T v) {
    BYTE b[sizeof(T)];
    std::memcpy(b, &v, sizeof b);
    for (BYTE x : b) f.push_back(x);
}

struct Frame {
    Frame(LOG_TYPE t, DWORD i, DWORD n, const BYTE* p) : type(t), id(i), size(n), bytes(p, p + n), terminated(bytes) {
        terminated.push_back(0);
    }
    // The frame as the decoders take it: text frames end with a NUL, as in the recogniser.
    const BYTE* Text() const { return terminated.data(); }
    const char* c_str() const { return reinterpret_cast<const char*>(terminated.data()); }

    LOG_TYPE type;
    DWORD id;
    DWORD size;
    Bytes bytes;  // exactly the frame's bytes

private:
    Bytes terminated;
};

// Every frame the recogniser yields after the bytes go in (in chunks of at most chunk bytes).
inline std::vector<Frame> ReadAll(CNOut& out, const Bytes& bytes, size_t chunk = 4096,
                                  bool keepNone = false) {
    std::vector<Frame> frames;
    size_t at = 0;
    do {
        size_t n = std::min(chunk, bytes.size() - at);
        if (n) out.Set(bytes.data() + at, static_cast<int>(n));
        at += n;
        while (out.Read() == CNOutUnknown::FRAME_READY) {
            if (out.Type() == LOG_NONE && !keepNone) continue;
            frames.emplace_back(out.Type(), out.Id(), out.Size(), out.Get());
        }
    } while (at < bytes.size());
    return frames;
}

}  // namespace frames
