/*
 * Drives a TGenTwoMeter directly through HandleFrame with requests built by the MeterTestSupport.h
 * helpers and the meter2 builders, with no serial line in between. The fixture turns drift off so
 * values stay fixed. Its helpers turn answers into register words, or into an outcome: the
 * exception code, 0 for a normal answer and −1 for silence. The tests cover the measurement block,
 * the refusals of functions 3 and 16, the vendor table and spectrum functions, the commands of
 * register 165, link changes that hold from the commit on, moisture precision and shift, and
 * sweeps in simulated time.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "MeterTestSupport.h"
#include "link/ModbusResult.h"
#include "meter-sim/GenTwoMeter.h"
#include "meter2/Modbus2Frame.h"
#include "meter2/ModeFlags.h"
#include "meter2/ValueText.h"

namespace zid::metersim::test {
namespace {

namespace reg = meter2::reg;
using Bytes = std::vector<uint8_t>;

// Lets a meter2 builder fill a buffer of kRtuFrameSize bytes and keeps only the length it returns,
// giving a request ready for HandleFrame.
Bytes Frame(std::function<size_t(link::RtuFrame)> build) {
    std::array<uint8_t, link::kRtuFrameSize> buffer{};
    const size_t length = build(buffer);
    return Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length));
}

/// A second-generation meter at address 1 whose material stands still.
class GenTwoMeter : public ::testing::Test {
protected:
    GenTwoMeter() { meter_.SetDrift(false); }

    // Always reads at address 1. Any answer that is not function 3 with 2 × count data bytes gives
    // an empty vector; for count 2, that means exactly 9 bytes.
    std::vector<uint16_t> Read(uint16_t start, uint16_t count) {
        const Bytes answer = meter_.HandleFrame(ReadRequest(1, start, count));
        if (answer.size() != 5u + 2 * count || answer[1] != 3)
            return {};
        std::vector<uint16_t> values;
        for (size_t at = 3; at + 2 < answer.size(); at += 2)
            values.push_back(static_cast<uint16_t>(answer[at] << 8 | answer[at + 1]));
        return values;
    }
    uint16_t ReadOne(uint16_t index) {
        const std::vector<uint16_t> values = Read(index, 1);
        // 0xDEAD stands for a read that got no normal answer.
        return values.empty() ? 0xDEAD : values[0];
    }
    /// The exception code of the answer, 0 for a normal answer, -1 for none.
    int Outcome(const Bytes& request) {
        const Bytes answer = meter_.HandleFrame(request);
        if (answer.empty())
            return -1;
        // An exception answer has bit 0x80 set in its function byte and carries its code in byte
        // 2.
        return (answer[1] & 0x80) ? answer[2] : 0;
    }
    int Write(uint16_t start, std::vector<uint16_t> values) {
        return Outcome(WriteRequest(1, start, values));
    }
    int Command(uint16_t code, uint16_t arg1 = 0, uint16_t arg2 = 0) {
        // Writes the code and its two arguments to CommandCode as one request of three registers.
        return Write(reg::CommandCode, {code, arg1, arg2});
    }
    Bytes Chunk() {
        // Asks for the next spectrum chunk with the vendor spectrum request at address 1.
        return meter_.HandleFrame(Frame([](link::RtuFrame f) { return meter2::BuildSpectrumRequest(f, 1); }));
    }
    // The moisture register counts in 0.01 % unless the precision flag is set.
    double MoisturePercent() { return ReadOne(reg::Moisture) / 100.0; }

    TGenTwoMeter meter_;
};

TEST_F(GenTwoMeter, MeasurementBlockIsBelievable) {
    // The whole 44-register measurement block comes in one read.
    const std::vector<uint16_t> block = Read(reg::MeasurementBlock.first, reg::MeasurementBlock.count);
    ASSERT_EQ(block.size(), 44u);
    EXPECT_GE(meter2::VersionNumber(block[reg::FirmwareVersion]), meter2::kFirstVersion);
    EXPECT_EQ(meter2::VersionText(block[reg::FirmwareVersion]), "66.1");
    EXPECT_NEAR(block[reg::Moisture], 1250, 30);
    EXPECT_EQ(block[reg::ErrorCode], 0);
    EXPECT_EQ(block[reg::ActiveTable], 1);
    EXPECT_EQ(block[reg::TableCount], 2);
    EXPECT_EQ(block[reg::Temperature], 2930);
    // k = calibration frequency / averaged resonance, both as the pairs say.
    const double resonance =
        meter2::PairValue(block[reg::AvgResonanceFreq], block[reg::AvgResonanceFreq + 1]);
    // The coefficient pair is read as signed 32 bits. Divided by 100000, it must match 1e6 over
    // the averaged resonance to within 1e-5.
    const double k =
        static_cast<int32_t>(meter2::PairValue(block[reg::AvgCoefficient], block[reg::AvgCoefficient + 1]));
    EXPECT_NEAR(k / 1e5, 1e6 / resonance, 1e-5);
    // The deepest scan point lies at the resonance.
    const double minimumKHz = (8000 + block[reg::MinIndex]) * 100.0;
    EXPECT_NEAR(minimumKHz, resonance, 1000);
    EXPECT_EQ(block[reg::DigitalOutputState], 2)
        << "output 2 is on between 10 and 30 °C, output 1 above 15 %";
}

TEST_F(GenTwoMeter, FunctionsThreeAndSixteenRefuseWhatTheMeterCannotDo) {
    struct Case {
        Bytes request;
        int outcome;
    };
    const Case cases[] = {
        {ReadRequest(1, 900, 61), 0},  // up to the last register
        {ReadRequest(1, 901, 61), link::kIllegalDataAddress},
        {ReadRequest(1, 0, 0), 3},
        {ReadRequest(1, 0, 126), 3},
        {WriteRequest(1, reg::AverageCount, {16, 300, 4}), 0},
        {WriteRequest(1, reg::Moisture, {1}), link::kIllegalDataAddress},  // measured
        {WriteRequest(1, 40, {1, 2, 3, 4}), link::kIllegalDataAddress},
        {WriteRequest(1, reg::TableChecksum(3), {1}), link::kIllegalDataAddress},
        {WriteRequest(1, 960, {1, 2}), link::kIllegalDataAddress},
        {WriteRequest(1, reg::ActiveTable, {57}), 3},
        {WriteRequest(1, reg::ActiveTable, {0}), 3},
        {WriteRequest(1, reg::ActiveTable, {2}), 0},
        {WithCrc({1, 0x42, 0, 0, 0, 0}), 1},  // an unknown function
        {ReadRequest(2, 0, 1), -1},           // another meter's
        {WithCrc({1, 3, 0, 0, 0, 1, 5}), 3},  // a read of 9 bytes
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Outcome(cases[i].request), cases[i].outcome) << "case " << i;
    // The accepted three-register write at AverageCount set AverageCount and AllowedJump.
    EXPECT_EQ(ReadOne(reg::AverageCount), 16);
    EXPECT_EQ(ReadOne(reg::AllowedJump), 300);
    EXPECT_EQ(ReadOne(reg::ActiveTable), 2);
    EXPECT_EQ(ReadOne(reg::Moisture + 1), 0) << "a refused write changes nothing";
}

TEST_F(GenTwoMeter, TableWriteAndReadKeepTheChecksumRegister) {
    meter2::TTableImage image{};
    // The image bytes run 3, 4, 5 and on, wrapping past 255 because the type is uint8_t.
    std::iota(image.begin(), image.end(), uint8_t{3});
    // Writes the image to slot 5. The reply carries the slot in byte 3 and the image checksum in
    // bytes 4 and 5.
    const Bytes written = meter_.HandleFrame(
        Frame([&](link::RtuFrame f) { return meter2::BuildTableWriteRequest(f, 1, 5, image); }));
    ASSERT_EQ(meter2::CheckReply(0x41, 0, written.data(), written.size()).kind,
              meter2::TReplyCheck::Kind::Accept);
    EXPECT_EQ(written[3], 5);
    EXPECT_EQ(meter2::WordAt(&written[4]), meter2::TableChecksum(image));
    EXPECT_EQ(ReadOne(reg::TableChecksum(5)), meter2::TableChecksum(image));
    EXPECT_EQ(ReadOne(reg::TableCount), 5);

    const Bytes read =
        meter_.HandleFrame(Frame([](link::RtuFrame f) { return meter2::BuildTableReadRequest(f, 1, 5); }));
    ASSERT_EQ(meter2::CheckReply(0x44, 0, read.data(), read.size()).kind, meter2::TReplyCheck::Kind::Accept);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), read.begin() + 4));
    // Table 1 holds the factory calibration, its checksum as kept.
    const Bytes factory =
        meter_.HandleFrame(Frame([](link::RtuFrame f) { return meter2::BuildTableReadRequest(f, 1, 1); }));
    meter2::TTableImage first{};
    std::copy_n(factory.begin() + 4, first.size(), first.begin());
    EXPECT_EQ(meter2::TableChecksum(first), ReadOne(reg::TableChecksum(1)));
    // Slot 7 was never written, so it reads the empty checksum.
    EXPECT_EQ(ReadOne(reg::TableChecksum(7)), meter2::kEmptyTableChecksum);

    // Slot 57 for a read and slot 0 for a write are both refused with illegal data address.
    EXPECT_EQ(Outcome(Frame([](link::RtuFrame f) { return meter2::BuildTableReadRequest(f, 1, 57); })),
              link::kIllegalDataAddress);
    EXPECT_EQ(
        Outcome(Frame([&](link::RtuFrame f) { return meter2::BuildTableWriteRequest(f, 1, 0, image); })),
        link::kIllegalDataAddress);
}

TEST_F(GenTwoMeter, SpectrumChunksWalkTheScanRange) {
    // Commit applies the new scan range so the chunks follow it.
    ASSERT_EQ(Write(reg::ScanStartIndex, {4000, 100, 200}), 0);  // 800 MHz, 101 points of 200 kHz
    ASSERT_EQ(Command(meter2::cmd::Commit), 0);
    std::vector<std::pair<int, int>> chunks;
    // At most 41 points a chunk, so 101 points come as 41, 41 and 19, and the fourth request
    // starts over at index 0.
    for (int i = 0; i < 4; ++i) {
        const Bytes reply = Chunk();
        ASSERT_EQ(meter2::CheckReply(0x47, 0, reply.data(), reply.size()).kind,
                  meter2::TReplyCheck::Kind::Accept);
        const meter2::TChunkHeader header = meter2::ChunkHeader(reply.data());
        EXPECT_EQ(header.step, 200);
        chunks.emplace_back(header.firstIndex, header.count);
        for (int v = 0; v < header.count; ++v) {
            // Each point takes 6 bytes from byte 7 on, one word for each of the three channels,
            // and each word must equal SpectrumValue.
            for (int channel = 1; channel <= 3; ++channel)
                EXPECT_EQ(meter2::WordAt(&reply[7 + 6 * v + 2 * (channel - 1)]),
                          meter_.SpectrumValue(channel, header.firstIndex + v));
        }
    }
    EXPECT_EQ(chunks, (std::vector<std::pair<int, int>>{{0, 41}, {41, 41}, {82, 19}, {0, 41}}));
}

TEST_F(GenTwoMeter, CommandsOfRegister165) {
    // Unknown codes and bad link arguments are refused and change nothing.
    for (uint16_t code : {0, 4, 5, 6, 11, 0xFFFF})
        EXPECT_EQ(Command(code), 3) << code;
    // The first argument is the address and the second the baud index, so an address of 0 and a
    // baud index of 12 are refused.
    EXPECT_EQ(Command(meter2::cmd::SetLink, 0, 5), 3);
    EXPECT_EQ(Command(meter2::cmd::SetLink, 7, 12), 3);
    // A scan step of 0 is stored but refused by Commit. The step is then set back to 100 so later
    // commits succeed.
    ASSERT_EQ(Write(reg::ScanStep, {0}), 0);
    EXPECT_EQ(Command(meter2::cmd::Commit), 3) << "a scan step of 0";
    ASSERT_EQ(Write(reg::ScanStep, {100}), 0);

    // Backup, change, restore.
    ASSERT_EQ(Command(meter2::cmd::BackupSettings), 0);
    ASSERT_EQ(Write(reg::AverageCount, {99}), 0);
    ASSERT_EQ(Command(meter2::cmd::RestoreDefaults), 0);
    // After RestoreDefaults, AverageCount reads 8 and not the 99 written.
    EXPECT_EQ(ReadOne(reg::AverageCount), 8);

    // Dry calibration takes the material as dry: the moisture drops to about 0.
    ASSERT_EQ(Command(meter2::cmd::CalibrateDry), 0);
    // Dry calibration stores a non-zero correction, and moisture then reads within 0.3 % of 0.
    EXPECT_NE(ReadOne(reg::CalibrationCorrection), 0);
    EXPECT_NEAR(MoisturePercent(), 0, 0.3);

    // Empty calibration finds the empty resonator at 1000 MHz.
    ASSERT_EQ(Write(reg::CalibrationFreq, {0, 1}), 0);
    ASSERT_EQ(Command(meter2::cmd::CalibrateEmpty), 0);
    EXPECT_NEAR(meter2::PairValue(ReadOne(reg::CalibrationFreq), ReadOne(reg::CalibrationFreq + 1)), 1e6, 5);

    // Erase empties every slot.
    ASSERT_EQ(Command(meter2::cmd::EraseTables), 0);
    EXPECT_EQ(ReadOne(reg::TableCount), 0);
    EXPECT_EQ(ReadOne(reg::TableChecksum(1)), meter2::kEmptyTableChecksum);
    EXPECT_EQ(ReadOne(reg::CommandCode), 0) << "a command register reads 0 once done";
}

TEST_F(GenTwoMeter, NewLinkHoldsFromTheCommitOn) {
    // SetLink only stages address 9 and baud index 11; they take effect at the commit.
    ASSERT_EQ(Command(meter2::cmd::SetLink, 9, 11), 0);
    EXPECT_EQ(meter_.Address(), 1) << "not before the commit";
    // The commit's answer is 8 bytes sent from the old address 1, and only after it does the meter
    // switch.
    const Bytes commit = meter_.HandleFrame(WriteRequest(1, reg::CommandCode, {meter2::cmd::Commit, 0, 0}));
    ASSERT_EQ(commit.size(), 8u);
    EXPECT_EQ(commit[0], 1) << "the commit is answered on the old link";
    EXPECT_EQ(meter_.Address(), 9);
    EXPECT_EQ(meter_.BaudIndex(), 11);
    // Address 1 now gets no answer, while address 9 reads its own address from kAddressRegister.
    EXPECT_TRUE(meter_.HandleFrame(ReadRequest(1, 0, 1)).empty());
    EXPECT_EQ(meter_.HandleFrame(ReadRequest(9, TGenTwoMeter::kAddressRegister, 1)),
              WithCrc({9, 3, 2, 0, 9}));
}

TEST_F(GenTwoMeter, MoistureFollowsPrecisionShiftAndTheMaterial) {
    const double before = MoisturePercent();
    // With the precision flag set, moisture counts in 0.001 %, so the same material reads ten
    // times the number.
    ASSERT_EQ(Write(reg::ModeFlags, {meter2::mode::Precision.Set(0, 1)}), 0);
    EXPECT_NEAR(ReadOne(reg::Moisture) / 1000.0, before, 0.011);
    // −500 at 0.001 % lowers the reading by 0.5 %.
    ASSERT_EQ(Write(reg::MoistureShift(1), {static_cast<uint16_t>(-500)}), 0);  // -0.5 % at 0.001 %
    EXPECT_NEAR(ReadOne(reg::Moisture) / 1000.0, before - 0.5, 0.011);
    // Clears the precision flag and the shift before the material changes.
    ASSERT_EQ(Write(reg::ModeFlags, {0}), 0);
    ASSERT_EQ(Write(reg::MoistureShift(1), {0}), 0);

    meter_.SetMoisture(20);
    EXPECT_NEAR(MoisturePercent(), 20, 0.3);
    EXPECT_EQ(ReadOne(reg::DigitalOutputState) & 1, 1) << "output 1 is on above 15 %";
    // Back below the threshold but within the hysteresis of 0.5 %: it stays on.
    meter_.SetMoisture(14.8);
    EXPECT_EQ(ReadOne(reg::DigitalOutputState) & 1, 1);
    // 14 % is below 15 − 0.5, so output 1 turns off.
    meter_.SetMoisture(14);
    EXPECT_EQ(ReadOne(reg::DigitalOutputState) & 1, 0);
}

TEST_F(GenTwoMeter, ResonanceOutsideTheScanReportsAnErrorOrTheDefault) {
    // Commit puts the scan at 950 to 1000 MHz, which misses the resonance at 939, and ErrorCode
    // reads 1.
    ASSERT_EQ(Write(reg::ScanStartIndex, {9500, 500, 100}), 0);  // 950..1000 MHz, resonance at 939
    ASSERT_EQ(Command(meter2::cmd::Commit), 0);
    EXPECT_EQ(ReadOne(reg::ErrorCode), 1);
    ASSERT_EQ(Write(reg::DefaultMoisture, {777}), 0);
    // With the no-resonance flag set, the moisture register gives DefaultMoisture, here 777, in
    // place of a value.
    ASSERT_EQ(Write(reg::ModeFlags, {meter2::mode::NoResonanceAction.Set(0, 1)}), 0);
    EXPECT_EQ(ReadOne(reg::Moisture), 777);
}

TEST_F(GenTwoMeter, SweepsGoOnInSimulatedTime) {
    // Drift on, so sweeps change the values.
    meter_.SetDrift(true);
    const uint16_t before = ReadOne(reg::AvgCoefficient + 1);
    // Advances the simulated clock to 60000. Sweeps run in that time, so the coefficient's low
    // word changes and the averaged count reads 8.
    meter_.Advance(60000);
    EXPECT_EQ(meter_.Now(), 60000);
    EXPECT_NE(ReadOne(reg::AvgCoefficient + 1), before);
    EXPECT_EQ(ReadOne(reg::AveragedCount), 8);
}

}  // namespace
}  // namespace zid::metersim::test
