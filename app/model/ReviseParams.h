// The project's measurement corrections: antenna offset and height, depth datum, last compass
// value, fixed grid shift with its reference point, and the positioning delay.
#pragma once

#include "PlatformCore.h"

// Twelve doubles in this memory order (other code copies the block whole, 96 bytes); two slots
// are unused.
struct ReviseParams {
    double dAntennaDx = 0.0;      // measuring point from the antenna, across the boat, + starboard, m
    double dAntennaDy = 0.0;      // along the boat, + towards the bow, m
    double dAntennaHeight = 0.0;  // antenna above the water, m
    double dDepthDatum = 0.0;     // depth datum plane, m
    double dCompass = 0.0;        // heading last used, degrees
    double dFixedDx = 0.0;        // added to every grid X (north), m
    double dFixedDy = 0.0;        // added to every grid Y (east), m
    double dUnused1 = 0.0;
    double dRefX0 = 0.0;          // known point of the fixed shift, grid X, m
    double dRefY0 = 0.0;          // grid Y, m
    double dUnused2 = 0.0;
    double dDelay = 0.0;          // positioning output delay, s (stored only)
};
static_assert(sizeof(ReviseParams) == 96, "the correction record is twelve doubles");

extern ReviseParams g_ReviseParams;
