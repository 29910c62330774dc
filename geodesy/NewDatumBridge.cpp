// The value types' calls into the new-style coordinate system. The system class arrives with
// its own header; until then new-style mode falls back to the built-in chain.
#include "CurrentSystem.h"

#if __has_include("DatumNew.h")
#include "DatumNew.h"
#define GEODESY_HAVE_DATUM_NEW 1
#endif

namespace geodesy_detail {

#ifdef GEODESY_HAVE_DATUM_NEW

bool NewDatumXYZ2BLH(CDatumNew& d, const XYZ& in, BLH& out) {
    d.XYZ2BLH(in.X, in.Y, in.Z, out.B, out.L, out.H);
    return true;
}

bool NewDatumBLH2XYZ(CDatumNew& d, const BLH& in, XYZ& out) {
    d.BLH2XYZ(in.B, in.L, in.H, out.X, out.Y, out.Z);
    return true;
}

bool NewDatumBLH2XYH(CDatumNew& d, const BLH& in, XYH& out) {
    d.BLH2XYH(in.B, in.L, in.H, out.x, out.y, out.h);
    return true;
}

bool NewDatumXYH2BLH(CDatumNew& d, const XYH& in, BLH& out) {
    d.XYH2BLH(in.x, in.y, in.h, out.B, out.L, out.H);
    return true;
}

bool NewDatumSevenPar(CDatumNew& d, SYSTEM_PARAMETERS& out) {
    out = d.GetSystemParameters(1);
    return true;
}

#else

bool NewDatumXYZ2BLH(CDatumNew&, const XYZ&, BLH&) { return false; }
bool NewDatumBLH2XYZ(CDatumNew&, const BLH&, XYZ&) { return false; }
bool NewDatumBLH2XYH(CDatumNew&, const BLH&, XYH&) { return false; }
bool NewDatumXYH2BLH(CDatumNew&, const XYH&, BLH&) { return false; }
bool NewDatumSevenPar(CDatumNew&, SYSTEM_PARAMETERS&) { return false; }

#endif

}  // namespace geodesy_detail
