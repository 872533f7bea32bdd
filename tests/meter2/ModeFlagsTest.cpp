/*
 * Checks the bit fields packed into the 16-bit mode word. Setting a field replaces only its own
 * bits and reading returns the value. The two-bit wave-processing field maps its codes to list
 * items, and the two dialogs' masks split the word between them without overlap.
 */
#include <gtest/gtest.h>

#include "meter2/ModeFlags.h"

namespace zid::meter2::mode {
namespace {

TEST(ModeFlags, EachSetterChangesOnlyItsField) {
    struct Case {
        TField field;
        int value;
        uint16_t fromZero;
    };
    const Case cases[] = {
        {TempInterpolation, 1, 0x0001}, {DensityRepresentation, 1, 0x0002},
        {TemperatureSource, 3, 0x000C}, {TemperatureSource, 2, 0x0008},
        {DensitySource, 3, 0x0030},     {DensitySource, 1, 0x0010},
        {Inversion, 1, 0x0200},         {CalibrationRepresentation, 1, 0x0100},
        {NoResonanceAction, 1, 0x0400}, {SynthesizerStep, 1, 0x2000},
        {Precision, 1, 0x8000},
    };
    for (const Case& c : cases) {
        // Starting from zero, Set leaves the value shifted to the field's position. For example,
        // TemperatureSource occupies bits 2–3, so setting it to 2 gives 2<<2 = 0x0008.
        EXPECT_EQ(c.field.Set(0, c.value), c.fromZero);
        // From all ones, clearing the field clears exactly its bits.
        EXPECT_EQ(c.field.Set(0xFFFF, 0), static_cast<uint16_t>(~c.field.Mask()));
        // 0x5A5A mixes set and clear bits around every field, so these two checks catch a setter
        // that disturbs a neighbouring bit or reads the wrong bits.
        EXPECT_EQ(c.field.Get(c.field.Set(0x5A5A, c.value)), c.value);
        EXPECT_EQ(c.field.Set(0x5A5A, c.value) & ~c.field.Mask(), 0x5A5A & ~c.field.Mask());
    }
    // A value wider than its field keeps to the field.
    EXPECT_EQ(TemperatureSource.Set(0, 7), 0x000C);
}

TEST(ModeFlags, WaveProcessingItemsAndTheirBits) {
    struct Case {
        uint16_t bits;  // bits 6..7
        int item;
    };
    // Codes 0 and 2 both read as item 0, code 3 as item 1 and code 1 as item 2. The 0x8001 bits
    // outside 6–7 must not change the result.
    const Case cases[] = {{0, 0}, {2, 0}, {3, 1}, {1, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(WaveProcessing(static_cast<uint16_t>(c.bits << 6 | 0x8001)), c.item) << c.bits;
    // Item 0 writes code 0, item 1 writes code 3 and item 2 writes code 1, leaving the other bits
    // alone. So 0x00FF becomes 0x003F.
    EXPECT_EQ(SetWaveProcessing(0x00FF, 0), 0x003F);
    EXPECT_EQ(SetWaveProcessing(0x0000, 1), 0x00C0);
    EXPECT_EQ(SetWaveProcessing(0x00C0, 2), 0x0040);
    EXPECT_EQ(SetWaveProcessing(0x0080, 2), 0x0040);
}

TEST(ModeFlags, TheTwoDialogsOwnDisjointBits) {
    EXPECT_EQ(kSetupDialogBits & kDensityDialogBits, 0);
    const uint16_t setup = TempInterpolation.Mask() | TemperatureSource.Mask() | WaveProcessingBits.Mask() |
                           Inversion.Mask() | NoResonanceAction.Mask() | SynthesizerStep.Mask() |
                           Precision.Mask();
    const uint16_t density =
        DensityRepresentation.Mask() | DensitySource.Mask() | CalibrationRepresentation.Mask();
    EXPECT_EQ(kSetupDialogBits, setup);
    EXPECT_EQ(kDensityDialogBits, density);
    EXPECT_EQ(MoisturePrecision(0x8000), 1);
    EXPECT_EQ(MoisturePrecision(0x7FFF), 0);
}

}  // namespace
}  // namespace zid::meter2::mode
