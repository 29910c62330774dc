// The angle texts of the coordinate pages and calculators: every form a field is shown in reads
// back as the same angle, with its sign, and every typed form gives the angle typed.
#include "AngleFields.h"
#include "DmsEdit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double Rad(double degrees) { return degrees * kPi / 180.0; }
// 1e-5 seconds of arc in radians, about 4.8e-11. Field texts show five decimals of a second, so
// rounding moves an angle by at most half of this.
constexpr double kTenMicroSeconds = Rad(1e-5 / 3600);

TEST(AngleFields, ShownFormsReadBackWithTheirSign) {
    // -0.5 and -1e-4 have 0 whole degrees, so their sign would be lost if it were carried by the
    // degree number alone. 37.5125 is 37°30′45″, which fills minutes and seconds.
    for (double degrees : {-177.25, -87.0, -37.5125, -0.5, -1e-4, 0.0, 1e-4, 0.5, 37.5125, 87.0, 177.25}) {
        const double angle = Rad(degrees);
        EXPECT_NEAR(FieldTextToLatitude(LatitudeFieldText(angle)), angle, kTenMicroSeconds) << degrees;
        EXPECT_NEAR(FieldTextToLongitude(LongitudeFieldText(angle)), angle, kTenMicroSeconds) << degrees;
        EXPECT_NEAR(FieldTextToRadians(SignedDmsFieldText(angle)), angle, kTenMicroSeconds) << degrees;
        // The signed form has no hemisphere letter, so the longitude reader must take the sign
        // from the minus.
        EXPECT_NEAR(FieldTextToLongitude(SignedDmsFieldText(angle)), angle, kTenMicroSeconds) << degrees;
    }
}

TEST(AngleFields, RecordTextsShowAndStoreBackTheSameAngle) {
    // Records come in colon form, as plain degrees or with a hemisphere letter in place of the
    // sign. "-0:30:00" checks that a minus before zero degrees survives, giving -0.5.
    const struct {
        const char* record;
        double degrees;
    } cases[] = {{"-87:00:00.00000", -87}, {"-87", -87},         {"120", 120},        {"0", 0},
                 {"87W", -87},             {"37:30:00S", -37.5}, {"-0:30:00", -0.5}, {"117:30:00.00000", 117.5}};
    for (const auto& c : cases) {
        const CString shown = RecordAngleToFieldText(c.record);
        EXPECT_NEAR(FieldTextToLongitude(shown), Rad(c.degrees), kTenMicroSeconds) << c.record << " " << shown;
        // The second trip goes through the colon form, so a loss in either conversion shows up
        // here.
        EXPECT_NEAR(FieldTextToLongitude(FieldTextToColonForm(shown)), Rad(c.degrees), kTenMicroSeconds) << c.record;
    }
}

TEST(AngleFields, TypedFormsGiveTheAngleTyped) {
    // Digits after the point are packed minutes and seconds, not a decimal fraction: "-87.3015" is
    // 87°30′15″ west, "0.3N" is 30 minutes and "-0.0030" is 30 seconds. "12.5959999999" is
    // 12°59′59.999999″, within the tolerance of 13. "273" stays 273 and is not wrapped to -87.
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

namespace {

// The check of an angle text agrees with the angle the program stores for it, in every form a
// field shows or takes, and reads nothing into a text that is no angle.
TEST(AngleFields, TheCheckReadsEveryFormAsTheStoredAngleAndNothingElse) {
    for (double degrees : {-179.999, -90.0, -37.5125, -1e-4, 0.0, 0.5, 37.5125, 90.0, 179.999}) {
        const double angle = Rad(degrees);
        const struct {
            CString text;
            AngleKind kind;
            double stored;
        } shown[] = {
            {LatitudeFieldText(angle / 2), AngleKind::Latitude, FieldTextToLatitude(LatitudeFieldText(angle / 2))},
            {LongitudeFieldText(angle), AngleKind::Longitude, FieldTextToLongitude(LongitudeFieldText(angle))},
            {SignedDmsFieldText(angle), AngleKind::Turn, FieldTextToRadians(SignedDmsFieldText(angle))},
            {FieldTextToColonForm(SignedDmsFieldText(angle)), AngleKind::Longitude,
             FieldTextToLongitude(SignedDmsFieldText(angle))},
        };
        for (const auto& s : shown) {
            // A value no case can produce, so a check that returns true without setting the result
            // fails the comparison.
            double read = 1e9;
            ASSERT_TRUE(ReadAngleDegrees(s.text, s.kind, read)) << s.text;
            EXPECT_NEAR(Rad(read), s.stored, kTenMicroSeconds) << s.text;
        }
    }
    // "12.7530" has 75 minutes, which carry over: 12 + 75/60 + 30/3600 is 13°15′30″. ".5" is 50
    // minutes, because the first digit after the point counts tens of minutes. Spaces around the
    // text and a small hemisphere letter are accepted.
    const struct {
        const char* typed;
        AngleKind kind;
        double degrees;
    } typed[] = {
        {"-87.3015", AngleKind::Longitude, -(87 + 30 / 60.0 + 15 / 3600.0)},
        {" 37:30s ", AngleKind::Latitude, -37.5},
        {"177W", AngleKind::Longitude, -177},
        {"12.7530", AngleKind::Turn, 13 + 15 / 60.0 + 30 / 3600.0},
        {".5", AngleKind::Turn, 50 / 60.0},
        {"-37:30:15.5", AngleKind::Latitude, -(37 + 30 / 60.0 + 15.5 / 3600.0)},
        {"0", AngleKind::Latitude, 0},
    };
    for (const auto& t : typed) {
        double read = 1e9;
        ASSERT_TRUE(ReadAngleDegrees(t.typed, t.kind, read)) << t.typed;
        EXPECT_NEAR(read, t.degrees, 1e-9) << t.typed;
        EXPECT_NEAR(Rad(read), FieldTextToRadians(t.typed), kTenMicroSeconds) << t.typed;
    }
    // Blank texts, stray characters, a fourth colon part and an exponent are refused, and so is a
    // hemisphere letter of the other axis: E for a latitude, N for a longitude or a turn.
    const struct {
        const char* text;
        AngleKind kind;
    } refused[] = {
        {"", AngleKind::Latitude},       {"  ", AngleKind::Turn},           {"abc", AngleKind::Longitude},
        {"12x", AngleKind::Longitude},   {"1.2.3", AngleKind::Turn},        {"30E", AngleKind::Latitude},
        {"30N", AngleKind::Longitude},   {"30N", AngleKind::Turn},          {"12:", AngleKind::Turn},
        {"1:2:3:4", AngleKind::Turn},    {"--5", AngleKind::Turn},          {"5°", AngleKind::Turn},
        {"1e5", AngleKind::Turn},        {"12°30′x″", AngleKind::Turn},     {"-", AngleKind::Latitude},
    };
    for (const auto& r : refused) {
        double read = 7;
        EXPECT_FALSE(ReadAngleDegrees(r.text, r.kind, read)) << r.text;
        // A refused text leaves the caller's variable as it was.
        EXPECT_EQ(read, 7) << r.text;
    }
}

}  // namespace
