/*
 * Reverses byte order and moves fixed-width numbers to and from arbitrary byte addresses. The
 * exported functions are thin instantiations of three templates: Reversed flips a value's bytes,
 * Read copies a field in and flips it on request, and WriteBigEndian flips a copy before storing
 * it. The type given to the template sets the field width, so changing it changes how many bytes
 * are touched.
 */
#include "ByteOrder.h"

#include <cstring>

namespace {
template <class T>
T Reversed(T value) {
    // Works on bytes because float and double have no shift operators. Swapping b[i] with its
    // mirror up to the middle turns 01 02 03 04 into 04 03 02 01.
    unsigned char b[sizeof(T)];
    std::memcpy(b, &value, sizeof b);
    for (size_t i = 0; i < sizeof b / 2; ++i) {
        unsigned char t = b[i];
        b[i] = b[sizeof b - 1 - i];
        b[sizeof b - 1 - i] = t;
    }
    std::memcpy(&value, b, sizeof b);
    return value;
}

template <class T>
T Read(const unsigned char* p, int bBigEndian) {
    T value;
    // memcpy lets p be unaligned, which dereferencing a T* would not.
    std::memcpy(&value, p, sizeof value);
    return bBigEndian ? Reversed(value) : value;
}

template <class T>
void WriteBigEndian(const void* value, unsigned char* out) {
    T v;
    std::memcpy(&v, value, sizeof v);
    v = Reversed(v);
    std::memcpy(out, &v, sizeof v);
}
}  // namespace

SHORT SwapBytes(SHORT value) { return Reversed(value); }
USHORT SwapBytes(USHORT value) { return Reversed(value); }
LONG SwapBytes(LONG value) { return Reversed(value); }
ULONG SwapBytes(ULONG value) { return Reversed(value); }
float SwapBytes(float value) { return Reversed(value); }
double SwapBytes(double value) { return Reversed(value); }

SHORT bGetShort(const unsigned char* p, int bBigEndian) { return Read<SHORT>(p, bBigEndian); }
LONG bGetLong(const unsigned char* p, int bBigEndian) { return Read<LONG>(p, bBigEndian); }
ULONG bGetULong(const unsigned char* p, int bBigEndian) { return Read<ULONG>(p, bBigEndian); }
float bGetSingle(const unsigned char* p, int bBigEndian) { return Read<float>(p, bBigEndian); }
double bGetDouble(const unsigned char* p, int bBigEndian) { return Read<double>(p, bBigEndian); }

// USHORT serves signed input too, since only the two-byte pattern is moved.
void bPutShort(const void* value, unsigned char* out) { WriteBigEndian<USHORT>(value, out); }
void bPutFloat(const float* value, unsigned char* out) { WriteBigEndian<float>(value, out); }
void bPutULong(const ULONG* value, unsigned char* out) { WriteBigEndian<ULONG>(value, out); }
void bPutDouble(const double* value, unsigned char* out) { WriteBigEndian<double>(value, out); }
