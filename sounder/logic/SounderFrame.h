// The sounder's echo frame on the serial line (one per ping) and the ten-byte command that sets
// its range, phase shift and gain.
#pragma once

#include "Types.h"

struct SounderFrame {
    static constexpr BYTE kStart = 0x0A;
    static constexpr BYTE kEnd = 0xCA;
    static constexpr int kMaxBytes = 500;    // stored from the start byte to the end byte
    static constexpr int kTrailerBytes = 3;  // after the end byte; the third is the mark key
    static constexpr int kMaxRun = 2047;     // eleven bits of run length
    static constexpr int kMaxLevel = 7;

    static constexpr bool IsSamplePair(BYTE b) { return b >= 0x40 && b <= 0x7F; }
    static constexpr bool IsRunCode(BYTE b) { return b >= 0x80 && b <= 0xBF; }
    static constexpr BYTE PairByte(int first, int second) {
        return static_cast<BYTE>(0x40 | ((first & 7) << 3) | (second & 7));
    }
    static constexpr BYTE RunCode(int level, int length) {
        return static_cast<BYTE>(0x80 | ((level & 7) << 3) | ((length >> 8) & 7));
    }
    static constexpr BYTE RunLow(int length) { return static_cast<BYTE>(length & 0xFF); }

    BYTE bytes[kMaxBytes] = {};
    DWORD length = 0;
};

// The command written to the sounder port.
struct SounderCommand {
    static constexpr int kBytes = 10;
    static constexpr BYTE kRangeBase = 0x20;

    // Range index 0-4 and shift 0-2 share byte 0 as range * 3 + shift.
    static void Build(BYTE out[kBytes], int range, int shift, int gain, BYTE control) {
        out[0] = static_cast<BYTE>(kRangeBase | (range * 3 + shift));
        out[1] = 0x42;
        out[2] = 0x60;
        out[3] = 0x00;
        out[4] = 0x10;
        out[5] = control;
        out[6] = 0xA0;
        out[7] = static_cast<BYTE>(static_cast<signed char>(gain));
        out[8] = 0xE5;
        out[9] = 0x00;
    }
};
