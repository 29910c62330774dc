/*
 * Maps values to pixel offsets on a scale of three linear segments that give small values more
 * room, and picks label texts and colours to match. Pointers use real arithmetic and alarm marks
 * integer arithmetic, but both share the same division counts, so a change to one segment has to
 * be made in both functions and in the labels.
 */
#include "LeewayScale.h"

#include <cmath>

int LeewayScaleOffset(double a, int range, int unit) {
    if (range <= 0 || !(a > 0.0)) return 0;
    const double m = range;
    // With range 200, a value of 2 lands on 20 units, 20 on 20 + 18 * 100 / 200 = 29 units, and
    // 200 on 29 + 180 * 10 / 200 = 38 units, so the segments join.
    if (a <= m / 100.0) return static_cast<int>(a * 2000.0 * unit / m);
    if (a <= m / 10.0) return 20 * unit + static_cast<int>((a - range / 100) * 100.0 * unit / m);
    if (a <= m) return 29 * unit + static_cast<int>((a - range / 10) * 10.0 * unit / m);
    return 38 * unit;
}

int LeewayAlarmOffset(double alarm, int range, int unit) {
    if (range <= 0 || !(alarm > 0.0)) return 0;
    // Alarm texts come from the settings file; keep a huge one from overflowing the cast.
    const long long a = alarm >= 2147483647.0 ? 2147483647LL : static_cast<long long>(alarm);
    if (a <= 0) return 0;
    // The products are formed in 64 bits before the division, since alarm and range can both be
    // large. With range 50 the bound m / 100 is 0, so an alarm of 1 already falls in the second
    // segment, at 22 units.
    const long long m = range, u = unit;
    if (a <= m / 100) return static_cast<int>(a * 2000 * u / m);
    if (a <= m / 10) return static_cast<int>(20 * u + (a - m / 100) * 100 * u / m);
    if (a <= m) return static_cast<int>(29 * u + (a - m / 10) * 10 * u / m);
    return static_cast<int>(38 * u);
}

int LeewayPointerOffset(double value, int range, int unit) {
    if (value > 0.0) return LeewayScaleOffset(value, range, unit);
    if (value < 0.0) return -LeewayScaleOffset(-value, range, unit);
    return 0;
}

COLORREF LeewayDeviationColor(double value, double alarm, COLORREF left, COLORREF right) {
    if (value == 0.0) return RGB(0, 0, 0);
    if (std::fabs(value) >= alarm) return RGB(255, 0, 0);
    return value > 0.0 ? right : left;
}

CString LeewayScaleLabel(int range, int index) {
    if (index == 0) return "0";
    // Entry 0 only fills the place of the index handled above. Index -2 with range 200 gives
    // "-20.0".
    static const double kDivisor[] = {1.0, 100.0, 10.0, 1.0};
    const int magnitude = index < 0 ? -index : index;
    if (magnitude > 3) return "";
    CString text;
    text.Format("%.1f", (index < 0 ? -1.0 : 1.0) * range / kDivisor[magnitude]);
    return text;
}
