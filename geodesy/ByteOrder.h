// Moving 16-, 32- and 64-bit values between host (little-endian) memory and big-endian receiver
// fields. The readers take no length: the caller guarantees the bytes are there.
#pragma once

#include "PlatformCore.h"

SHORT SwapBytes(SHORT value);
USHORT SwapBytes(USHORT value);
LONG SwapBytes(LONG value);
ULONG SwapBytes(ULONG value);
float SwapBytes(float value);
double SwapBytes(double value);

// With bBigEndian nonzero the bytes are most significant first; with 0 they are taken as they stand.
SHORT bGetShort(const unsigned char* p, int bBigEndian);
LONG bGetLong(const unsigned char* p, int bBigEndian);
ULONG bGetULong(const unsigned char* p, int bBigEndian);
float bGetSingle(const unsigned char* p, int bBigEndian);
double bGetDouble(const unsigned char* p, int bBigEndian);

// Always big-endian.
void bPutShort(const void* value, unsigned char* out);
void bPutFloat(const float* value, unsigned char* out);
void bPutULong(const ULONG* value, unsigned char* out);
void bPutDouble(const double* value, unsigned char* out);
