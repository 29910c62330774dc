// The angle texts of the coordinate pages and calculators: every form a field is shown in reads
// back as the same angle, with its sign, and every typed form gives the angle typed.
#include "AngleFields.h"
#include "DmsEdit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double Rad(double degrees) { return degrees * kPi / 180.0; }
constexpr double kTenMicroSeconds = Rad(1e-5 / 3600);

TEST(AngleFields, ShownFormsReadBackWithTheirSign) {
    for (double degrees : {-177.25, -87.0, -37.5125, -0.5, -1e-4, 0.0, 1e-4, 0.5, 37.5125, 87.0, 177.25}) {
        const double angle = Rad(degrees);
        EXPECT_NEAR(FieldTextToLatitude(LatitudeFieldText(angle)), angle, kTenMicroSeconds) << degrees;
        EXPECT_NEAR(FieldTextToLongitude(LongitudeFieldText(angle)), angle, kTenMicroSeconds) << degrees;
        EXPECT_NEAR(FieldTextToRadians(SignedDmsFieldText(angle)), angle, kTenMicroSeconds) << degrees;
        EXPECT_NEAR(FieldTextToLongitude(SignedDmsFieldText(angle)), angle, kTenMicroSeconds) << degrees;
    }
}

TEST(AngleFields, RecordTextsShowAndStoreBackTheSameAngle) {
    const struct {
        const char* record;
        double degrees;
    } cases[] = {{"-87:00:00.00000", -87}, {"-87", -87},         {"120", 120},        {"0", 0},
                 {"87W", -87},             {"37:30:00S", -37.5}, {"-0:30:00", -0.5}, {"117:30:00.00000", 117.5}};
    for (const auto& c : cases) {
        const CString shown = RecordAngleToFieldText(c.record);
        EXPECT_NEAR(FieldTextToLongitude(shown), Rad(c.degrees), kTenMicroSeconds) << c.record << " " << shown;
        EXPECT_NEAR(FieldTextToLongitude(FieldTextToColonForm(shown)), Rad(c.degrees), kTenMicroSeconds) << c.record;
    }
}

TEST(AngleFields, TypedFormsGiveTheAngleTyped) {
    const struct {
        const char* typed;
        double degrees;
    } cases[] = {
        {"-87", -87},     {"87W", -87},          {"87w", -87},      {"87E", 87},          {"-87.3015", -87.50416666666667},
        {"37:30S", -37.5}, {"-37:30:15.5", -37.50430555555556}, {"0.3N", 0.5}, {"273", 273},
        {"-0.0030", -0.0083333333333333}, {"12.5959999999", 13},
    };
    for (const auto& c : cases) {
        // As read while the field still holds the typed text, and once the field converted it.
        EXPECT_NEAR(FieldTextToLongitude(c.typed), Rad(c.degrees), kTenMicroSeconds) << c.typed;
        EXPECT_NEAR(FieldTextToRadians(CDmsEdit::ConvertTypedAngle(c.typed)), Rad(c.degrees), kTenMicroSeconds)
            << c.typed << " " << CDmsEdit::ConvertTypedAngle(c.typed);
    }
}

}  // namespace
