// Puts the geodesy library's process-wide state back to its load-time values around a test.
#pragma once

#include "CurrentSystem.h"

#include <gtest/gtest.h>

namespace geodesy_test {

inline void ResetLibraryState() {
    DeleteSysPar();
    SetShiftPar(0.0, 0.0, 0.0);
    pSetNewDatum(nullptr);
    vSetWorkMode(0);
    vSetDir(0);
    vSetLang(0);
    vSetHerror(0.0);
    vSetTimeZone(8.0f);
}

class GeodesyStateTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLibraryState(); }
    void TearDown() override { ResetLibraryState(); }
};

constexpr double kPi = 3.14159265358979323846;
constexpr double Rad(double degrees) { return degrees * kPi / 180.0; }

}  // namespace geodesy_test
