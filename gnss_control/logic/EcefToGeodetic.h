// Earth-centred to geodetic coordinates for positions that come from the wire.
#pragma once

#include "CoordTypes.h"

class CConvert;

namespace gnss_detail {
// The conversion object's earth-centred to geodetic conversion for a position from the wire:
// non-finite input gives (0, 0, 0) and false.
bool XyzToBlh(const CConvert& convert, double X, double Y, double Z, BLH& out);
}  // namespace gnss_detail
