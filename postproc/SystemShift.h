// System-error shifts: a whole positioning or depth record file rewritten in place with constant
// offsets added. The file is first renamed to its name followed by ".bak"; when that backup
// already exists nothing is changed. The backup is deleted afterwards unless it is to be kept.
#pragma once

#include "PlatformCore.h"

// Header copied; point lines of nine fields shifted (northing by dN, easting by dE, height by dH)
// unless both coordinates are angle texts; other lines dropped. FALSE when nothing was rewritten.
BOOL ShiftPositionFileInPlace(const CString& path, double dN, double dE, double dH, BOOL keepBackup);
// Every fix line shifted (latitude and longitude in hundredths of an arc-second, depth, height).
BOOL ShiftDepthFileInPlace(const CString& path, double dN, double dE, double dH, double dS, BOOL keepBackup);
