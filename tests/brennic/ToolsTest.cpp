// The tool windows' changes to a calibration and the density formulas.
#include <gtest/gtest.h>

#include <cmath>

#include "../calib/CalibSamples.h"
#include "brennic/core/CalibrationTools.h"
#include "brennic/core/DensityCalculator.h"
#include "platform/Errors.h"

namespace zid::brennic {
namespace {

using calib::TCalibration;
using calib::samples::FourTables;

// Dividing every X by 50 gives tables whose k scale is 50 times coarser; Y is left alone.
TCalibration CoarseTables() {
    TCalibration calibration = FourTables();
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 15; ++j)
            calibration.SetPoint(i, j, calibration.X(i, j) / 50, calibration.Y(i, j));
    return calibration;
}

TEST(ShiftTest, EachTableByItsOwnScaleOnlyTheChosenRowsAndTables) {
    struct Case {
        bool coarse;
        int first;
        int last;
        int stepPerRow;  // expected change of X in rows first..last of tables 1 and 3
    };
    // A k shift of 0.01 is 50 units at the normal scale and 1 unit at the coarse scale. The third
    // case has first after last, so nothing moves.
    const Case cases[] = {{false, 2, 4, 50}, {true, 2, 4, 1}, {false, 10, 5, 0}};
    for (const Case& c : cases) {
        TCalibration calibration = c.coarse ? CoarseTables() : FourTables();
        const TCalibration before = calibration;
        // Only tables 1 and 3 are chosen.
        ShiftCoefficients(calibration, {true, false, true, false}, c.first, c.last, 0.01);
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 15; ++j) {
                const bool shifted = (i == 1 || i == 3) && j >= c.first && j <= c.last;
                EXPECT_EQ(calibration.X(i, j) - before.X(i, j), shifted ? c.stepPerRow : 0) << i << "," << j;
                EXPECT_EQ(calibration.Y(i, j), before.Y(i, j));
            }
    }
}

TEST(ShiftTest, MoistureByHundredthsAndAShiftBelowZeroChangesNothing) {
    TCalibration calibration = FourTables();
    const TCalibration before = calibration;
    // 0.25 % is 25 hundredths added to every Y.
    ShiftMoisture(calibration, {true, true, true, true}, 1, 15, 0.25);
    EXPECT_EQ(calibration.Y(2, 7), before.Y(2, 7) + 25);
    const TCalibration shifted = calibration;
    // Row 1 holds moisture 0.25 %: a shift by −1 % would leave the range; nothing changes.
    EXPECT_THROW(ShiftMoisture(calibration, {true, true, true, true}, 1, 15, -1), platform::RangeError);
    // The failed shift leaves the whole set exactly as before.
    EXPECT_EQ(calibration.Set(), shifted.Set());
}

TEST(TransferTest, CoefficientsThroughATransferTableEachAtItsScale) {
    TCalibration transfer;
    // A single segment maps k 1 to 2 and k 2 to 4.
    ASSERT_TRUE(transfer.LoadFromText("R;;\n1;1.0000;2.0000\n2;2.0000;4.0000\n", 0));
    ASSERT_TRUE(transfer.IsTransfer());
    TCalibration calibration = FourTables();
    const TCalibration before = calibration;
    TransferCoefficients(calibration, transfer);
    // k2 = 2·k1 along the one segment, extended beyond its ends.
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 15; ++j) {
            EXPECT_EQ(calibration.X(i, j), 2 * before.X(i, j));
            EXPECT_EQ(calibration.Y(i, j), before.Y(i, j));
        }
    TCalibration plain = FourTables();
    // A calibration that is not a transfer table is refused as the transfer.
    EXPECT_THROW(TransferCoefficients(plain, calibration), std::invalid_argument);
}

TEST(MassVolumeTest, ThereAndBackWithinOneUnit) {
    TCalibration calibration = FourTables();
    const TCalibration before = calibration;
    // The arguments 850 and 1000 are the oil and water densities the message below refers to.
    MassToVolume(calibration, 850, 1000);
    EXPECT_LT(calibration.Y(1, 15), before.Y(1, 15)) << "oil lighter than water: less volume than mass";
    VolumeToMass(calibration, 850, 1000);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 15; ++j)
            EXPECT_NEAR(calibration.Y(i, j), before.Y(i, j), 1);
    // A zero density is refused with RangeError.
    EXPECT_THROW(MassToVolume(calibration, 0, 1000), platform::RangeError);
}

TEST(DensityTest, TheCalculatorsFigures) {
    // For a volume fraction φ, 1000φ + 870(1 − φ) = 900 gives φ = 30/130 = 23.08 %. The mass
    // fraction is 1000·φ/900 = 25.64 %.
    const TMixture m = MoistureOfMixture(1000, 870, 900);
    EXPECT_NEAR(m.MassMoisture, 25.64, 0.005);
    EXPECT_NEAR(m.VolumeMoisture, 23.08, 0.005);
    const TMixture byVolume = MixtureByVolume(1000, 870, 23.0769230769);
    EXPECT_NEAR(byVolume.Density, 900, 1e-6);
    EXPECT_NEAR(byVolume.MassMoisture, 25.641, 0.001);
    const TMixture byMass = MixtureByMass(1000, 870, byVolume.MassMoisture);
    EXPECT_NEAR(byMass.Density, 900, 1e-6);
    EXPECT_NEAR(byMass.VolumeMoisture, 23.077, 0.001);
    // Equal water and oil densities leave no difference to divide by, so the call throws.
    EXPECT_THROW(MoistureOfMixture(1000, 1000, 900), platform::RangeError);
    // Two equal densities at the ends cannot be interpolated between.
    EXPECT_THROW(InterpolateByDensity(1, 2, 800, 780, 780), platform::RangeError);
    // 850 lies halfway between 780 and 920, so the result lies halfway between 10 and 20.
    EXPECT_DOUBLE_EQ(InterpolateByDensity(10, 20, 850, 780, 920), 15);
    // By volume, half of 1000 plus half of 800 gives 900.
    EXPECT_DOUBLE_EQ(CalibrationMixtureDensity(false, 1000, 800, 50), 900);
    EXPECT_NEAR(CalibrationMixtureDensity(true, 1000, 800, 50), 1000.0 * 800 / (0.5 * 800 + 500), 1e-9);
}

}  // namespace
}  // namespace zid::brennic
