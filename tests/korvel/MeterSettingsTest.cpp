// The numbers behind the meter settings and connection windows.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "korvel/ConnectionSettings.h"
#include "korvel/MeterSettings.h"
#include "meter1/RegisterMap.h"
#include "platform/Errors.h"
#include "platform/LocaleFormats.h"

namespace zid::korvel {
namespace {

namespace reg = meter1::reg;

TEST(MeterSettings, TypedNumbersBecomeRegisterCodesOrAClearError) {
    EXPECT_EQ(ScaledRegister(905.3, 10, "905.3"), 9053);
    EXPECT_EQ(ScaledRegister(40.75, 100, "40.75"), 4075);
    EXPECT_EQ(ScaledRegister(1.2, 5000, "1.2"), 6000);
    EXPECT_EQ(ScaledRegister(6553.5, 10, "6553.5"), 65535);
    // Outside a register the value would wrap around into a different, valid-looking code.
    for (double megahertz : {-5.0, -0.06, 6553.6, 1e12}) {
        try {
            ScaledRegister(megahertz, 10, "x");
            ADD_FAILURE() << megahertz << " was taken";
        } catch (const platform::RangeError& error) {
            EXPECT_STREQ(error.what(), "'x' is out of range");
        }
    }
    EXPECT_THROW(ScaledRegister(std::nan(""), 10, "nan"), platform::RangeError);

    EXPECT_EQ(UnsignedRegister(" 65535 "), 65535);
    EXPECT_EQ(UnsignedRegister("0"), 0);
    EXPECT_THROW(UnsignedRegister("65536"), platform::RangeError);
    EXPECT_THROW(UnsignedRegister("-1"), platform::RangeError);
    EXPECT_THROW(UnsignedRegister("12a"), platform::ConvertError);
    EXPECT_THROW(UnsignedRegister(""), platform::ConvertError);
    EXPECT_EQ(SignedRegister("-5"), 0xFFFB);
    EXPECT_EQ(SignedRegister("32767"), 0x7FFF);
    EXPECT_EQ(SignedRegister("-32768"), 0x8000);
    EXPECT_THROW(SignedRegister("32768"), platform::RangeError);
}

TEST(MeterSettings, MinimumCoefficientFollowsTheFirmwaresScale) {
    struct Case {
        uint16_t firmware, code;
        double scale;
        const char* text;
    };
    // 0x0C2B is version 43 with sub-version 2: it reads like version 43.
    const Case cases[] = {{0, 6000, 5000, "0.0000"},  {1, 150, 100, "1.5000"},
                          {8, 150, 100, "1.5000"},    {9, 6000, 5000, "1.2000"},
                          {43, 5000, 5000, "1.0000"}, {0x0C2B, 6000, 5000, "1.2000"},
                          {100, 5000, 5000, "1.0000"}};
    for (const Case& c : cases) {
        std::vector<uint16_t> image(reg::kRegisterCount);
        image[reg::FirmwareVersion] = c.firmware;
        image[reg::MinCoefficient] = c.code;
        EXPECT_EQ(MinCoefficientScale(image), c.scale) << c.firmware;
        EXPECT_EQ(MinCoefficientText(image), c.text) << c.firmware;
    }
}

TEST(MeterSettings, HardwareFlagsAndChoicesRoundTrip) {
    struct Case {
        THardwareChoice choice;
        uint16_t flags;
    };
    const Case cases[] = {
        {{}, 0x0000},
        {{1, true, 0, 0, 0, 0, false}, 0x0003},
        {{0, false, 1, 0, 0, 0, false}, 0x0004},
        {{0, false, 0, 3, 0, 0, false}, 0x0030},
        {{0, false, 0, 2, 1, 0, false}, 0x00E0},  // reflected wave: bits 6 and 7
        {{0, false, 0, 0, 2, 0, false}, 0x0040},  // falling wave: bit 6 alone
        {{0, false, 0, 0, 0, 1, true}, 0x0300},
        {{1, true, 1, 1, 1, 1, true}, 0x03D7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HardwareFlagsOf(c.choice), c.flags) << std::hex << c.flags;
        EXPECT_EQ(HardwareChoiceOf(c.flags), c.choice) << std::hex << c.flags;
    }
    // The ADF4351 has no extremely low range, whatever the box said.
    EXPECT_EQ(HardwareFlagsOf({0, true, 0, 0, 0, 0, false}), 0);
    // Bits without a choice (3, 10..15) are not written back.
    EXPECT_EQ(HardwareFlagsOf(HardwareChoiceOf(0xFC08)), 0);
    // Bit 7 without bit 6 is attenuation.
    EXPECT_EQ(HardwareChoiceOf(0x0080).Signal, 0);
}

TEST(MeterSettings, ModulationReadOut) {
    EXPECT_EQ(ModulationText(0, 0), "off");
    EXPECT_EQ(ModulationText(1, 0), "345600 Hz");
    EXPECT_EQ(ModulationText(2, 0), "230400 Hz");
    EXPECT_EQ(ModulationText(6, 0), "98743 Hz");   // 98742.86 rounded
    EXPECT_EQ(ModulationText(254, 0), "2711 Hz");  // 2710.59
    EXPECT_EQ(ModulationText(255, 0), "permanently on");
    EXPECT_EQ(ModulationText(0, 1), "выкл.");
}

TEST(ConnectionSettings, ProposedAnswerTimesByRate) {
    // The spectrum window's exchange (107 bytes of 11 bits) plus 20 ms, up to 10 ms: even 300
    // baud gets a time its answers fit in.
    const std::array<int, 12> proposed = {3950, 1990, 1010, 520, 270, 150, 110, 90, 60, 50, 50, 40};
    for (int index = 0; index < 12; ++index)
        EXPECT_EQ(ProposedTimeOut(index, 1000), proposed[static_cast<size_t>(index)]) << index;
    EXPECT_EQ(ProposedTimeOut(12, 70), 70);
    EXPECT_EQ(ProposedTimeOut(-1, 70), 70);
}

TEST(ConnectionSettings, StopBitsOfListsRecordAndMeterCommand) {
    EXPECT_EQ(MeterBaudCode(5, true), 0x85);
    EXPECT_EQ(MeterBaudCode(11, false), 11);
    EXPECT_EQ(BaudListItem(11), 11);
    EXPECT_EQ(BaudListItem(12), -1);  // 128000 baud and above are not offered
    EXPECT_EQ(StopBitItem(0), 0);
    EXPECT_EQ(StopBitItem(2), 1);
    EXPECT_EQ(StopBitItem(1), -1);  // one and a half: not offered
    EXPECT_EQ(StopBitsOfItem(0), 0);
    EXPECT_EQ(StopBitsOfItem(1), 2);
    std::vector<uint16_t> image(reg::kRegisterCount);
    for (auto [firmware, changeable] : {std::pair{0, true}, std::pair{1, false}, std::pair{20, false},
                                        std::pair{33, false}, std::pair{34, true}, std::pair{0x0C2B, true}}) {
        image[reg::FirmwareVersion] = static_cast<uint16_t>(firmware);
        EXPECT_EQ(StopBitsChangeable(image), changeable) << firmware;
    }
}

}  // namespace
}  // namespace zid::korvel
