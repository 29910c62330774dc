// Earth-centred to geodetic coordinates for positions that come from the wire.
#pragma once

#include "CoordTypes.h"

class CConvert;

namespace gnss_detail {
// The conversion object's earth-centred to geodetic iteration (its ellipsoid, its formulas) with a
// bound on the passes: near the polar axis the unbounded iteration never settles, and a receiver
// position must not hang the decoder. Non-finite input gives (0, 0, 0) and false.
bool XyzToBlh(const CConvert& convert, double X, double Y, double Z, BLH& out);
}  // namespace gnss_detail
