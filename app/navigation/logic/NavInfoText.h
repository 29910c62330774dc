// What the navigation information panel writes and where its compass marks go: the four text
// lines toward the target and the points of the bearing mark and the ship arrow.
#pragma once

#include "PlatformCore.h"

#include <array>

// Grid X (north) and Y (east) of the navigation target, metres.
extern double g_dNavTargetX, g_dNavTargetY;
// The panel's text colour, height in pixels (also its x offset) and distance unit (0 metres and
// kilometres, 1 nautical miles for the total distance).
extern COLORREF g_nNavFontColor;
extern int g_nNavFontSize;
extern int g_nNavDistUnit;

struct NavTextLine {
    CString label;
    CString value;
};

// "%.3f 千米" above 1000 m, else "%.3f 米"; in English "km" and "m".
CString FormatNavDistance(double metres, bool english);

// Lines 0-3: east/west, north/south, distance, heading. The labels are the same in both
// languages; the units follow the language.
std::array<NavTextLine, 4> NavTextLines(double posX, double posY, double targetX, double targetY, double heading,
                                        int distUnit, bool english);

// The heading the panel shows: the sensor's when it is in use.
double NavPanelHeading();

// The bearing mark's two ends on the north-up rose, for radii r1 and r2 around (cx, cy).
void NavBearingMark(double posX, double posY, double targetX, double targetY, int cx, int cy, int r1, int r2,
                    POINT& inner, POINT& outer);

// Tip and the two base corners of the ship arrow for a heading in degrees.
std::array<POINT, 3> NavShipArrow(int cx, int cy, double heading);
