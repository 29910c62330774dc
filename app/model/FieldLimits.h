// The values the program's coordinate, height and distance fields take, by what they mean.
#pragma once

// Grid north within a meridian's length of the equator either way (m).
constexpr double kGridNorthLimit = 20000000.0;
// Grid east up to the zone-prefixed eastings of 3-degree zones (zone 120: 120 500 000 m).
constexpr double kGridEastLimit = 130000000.0;
// Heights from below the lowest shore to above the highest lakes (m).
constexpr double kHeightLowest = -1000.0;
constexpr double kHeightHighest = 10000.0;
// A distance on the grid: no longer than a meridian (m).
constexpr double kDistanceLimit = 20000000.0;
// A datum shift: translations within ten kilometres, its scale within 1000 ppm.
constexpr double kDatumShiftLimit = 10000.0;
constexpr double kDatumScaleLimitPpm = 1000.0;
// The scale factor of a projection or of a plane transform.
constexpr double kScaleFactorLowest = 0.5;
constexpr double kScaleFactorHighest = 1.5;
// A height fit: slopes within 1 % (ppm), its constant within a kilometre (m).
constexpr double kHeightSlopeLimitPpm = 10000.0;
constexpr double kHeightOffsetLimit = 1000.0;
