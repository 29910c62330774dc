/*
 * Turns the ship's position and the target into the panel's text lines and into pixel positions
 * for the compass marks. Grid X runs north and Y east, the reverse of the screen's axes, which
 * decides the argument order and the signs throughout. The target, colour, size and unit are
 * globals shared with the panel, while the drawing functions work on their arguments alone.
 */
#include "NavInfoText.h"

#include "PlaneGeometry.h"
#include "RealTimeState.h"

#include <cmath>

double g_dNavTargetX = 0.0, g_dNavTargetY = 0.0;
COLORREF g_nNavFontColor = RGB(0, 255, 0);
int g_nNavFontSize = 20;
int g_nNavDistUnit = 0;

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}

CString FormatNavDistance(double metres, bool english) {
    CString text;
    // Exactly 1000 m still reads in metres, as "1000.000".
    if (metres > 1000.0)
        text.Format(english ? "%.3f km" : "%.3f 千米", metres / 1000.0);
    else
        text.Format(english ? "%.3f m" : "%.3f 米", metres);
    return text;
}

std::array<NavTextLine, 4> NavTextLines(double posX, double posY, double targetX, double targetY, double heading,
                                        int distUnit, bool english) {
    std::array<NavTextLine, 4> lines;
    // The label tells which way to go and the value is the unsigned difference. Equal coordinates
    // read as west, or south below, with a distance of 0.
    lines[0].label = posY < targetY ? "向东：" : "向西：";
    lines[0].value = FormatNavDistance(std::fabs(posY - targetY), english);
    lines[1].label = posX < targetX ? "向北：" : "向南：";
    lines[1].value = FormatNavDistance(std::fabs(posX - targetX), english);
    lines[2].label = "距离：";
    const double distance = Distance(posX, posY, targetX, targetY);
    // Nautical miles of 1852 m apply to the total distance alone; the two component lines keep
    // metres or kilometres.
    if (distUnit == 1)
        lines[2].value.Format(english ? "%.3f nmi" : "%.3f 海里", distance / 1852.0);
    else
        lines[2].value = FormatNavDistance(distance, english);
    lines[3].label = "方位：";
    lines[3].value.Format("%.2f", heading);
    return lines;
}

double NavPanelHeading() { return g_bSensorHeading ? g_dSensorHeading : g_dHeading; }

void NavBearingMark(double posX, double posY, double targetX, double targetY, int cx, int cy, int r1, int r2,
                    POINT& inner, POINT& outer) {
    // East and north exchanged: the angle counts counter-clockwise from east.
    const double theta = Azimuth(posY, posX, targetY, targetX) * kDegToRad;
    // Screen y grows downward, so the sine part is subtracted to put north at the top.
    inner = {cx + static_cast<int>(r1 * std::cos(theta)), cy - static_cast<int>(r1 * std::sin(theta))};
    outer = {cx + static_cast<int>(r2 * std::cos(theta)), cy - static_cast<int>(r2 * std::sin(theta))};
}

std::array<POINT, 3> NavShipArrow(int cx, int cy, double heading) {
    // The heading counts clockwise from north, so sine drives x and cosine drives y. At 90 degrees
    // the tip lies 55 pixels right of the centre and the base corners 5 pixels above and below it.
    const double h = heading * kDegToRad;
    const int sx = static_cast<int>(5 * std::cos(h)), sy = static_cast<int>(5 * std::sin(h));
    return {POINT{cx + static_cast<int>(55 * std::sin(h)), cy - static_cast<int>(55 * std::cos(h))},
            POINT{cx + sx, cy + sy}, POINT{cx - sx, cy - sy}};
}
