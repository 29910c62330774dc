/*
 * Zeroes the result and turns away non-finite coordinates before handing the rest to the
 * conversion object's XYZtoBLH.
 */
#include "EcefToGeodetic.h"

#include "Convert.h"

#include <cmath>

namespace gnss_detail {

bool XyzToBlh(const CConvert& convert, double X, double Y, double Z, BLH& out) {
    out = BLH();
    if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z)) return false;
    convert.XYZtoBLH(X, Y, Z, &out.B, &out.L, &out.H);
    return true;
}

}  // namespace gnss_detail
