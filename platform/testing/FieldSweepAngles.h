// The main program's angle texts for the field sweep (FieldSweep.h): an angle field's text read in
// degrees as the program reads it.
#pragma once

#include "AngleEntry.h"
#include "FieldSweep.h"

namespace testing_support::sweep_detail {

inline const bool kProgramAnglesRead = [] {
    AngleReader() = [](const std::string& text, FieldKind kind, double& degrees) {
        const AngleKind angle = kind == FieldKind::Latitude    ? AngleKind::Latitude
                                : kind == FieldKind::Longitude ? AngleKind::Longitude
                                                               : AngleKind::Turn;
        return ReadAngleDegrees(text.c_str(), angle, degrees);
    };
    return true;
}();

}  // namespace testing_support::sweep_detail
