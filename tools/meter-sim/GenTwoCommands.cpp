// The second-generation meter's commands (register 165) and its table store.
#include <algorithm>
#include <cmath>

#include "meter-sim/FactoryTables.h"
#include "meter-sim/GenTwoMeter.h"
#include "meter-sim/SlaveFrames.h"
#include "meter2/ValueText.h"

namespace zid::metersim {

namespace reg = meter2::reg;

namespace {

/// The empty resonator's resonance in kHz, as the empty calibration finds it.
constexpr double kEmptyResonanceKHz = TMeterPhysics::kEmptyFrequencyMHz * 1000;

// The fixed-extent span needs the word array to hold exactly kTableImageWords words.
meter2::TTableImage ImageOfTables(const TCalibrationTables::Words& words) {
    return meter2::ImageOfWords(
        std::span<const uint16_t, meter2::kTableImageWords>(words.data(), words.size()));
}

}  // namespace

// Goes through StoreTable, so the checksum registers and the table count follow the factory
// tables. It does not call Publish, so the moisture registers keep their values until the next
// publish.
void TGenTwoMeter::LoadFactoryTables() {
    for (int number = 1; number <= kFactoryCalibrations; ++number)
        StoreTable(number, ImageOfTables(FactoryTableWords(number, false)));
}

// Publish runs right after the store, so the moisture registers reflect the new table at once
// instead of waiting for the next sweep.
void TGenTwoMeter::SetTable(int table, const meter2::TTableImage& image) {
    StoreTable(table, image);
    Publish();
}

void TGenTwoMeter::StoreTable(int table, const meter2::TTableImage& image) {
    // at() throws std::out_of_range for a table number outside 1..tables_.size().
    tables_.at(static_cast<size_t>(table - 1)) = image;
    registers_[static_cast<size_t>(reg::TableChecksum(table))] = meter2::TableChecksum(image);
    // The count only grows. Storing table 3 while the count is 5 leaves it at 5, and storing table
    // 7 raises it to 7 even if table 6 was never stored.
    registers_[reg::TableCount] =
        std::max<uint16_t>(registers_[reg::TableCount], static_cast<uint16_t>(table));
}

// Does not publish, so the measured registers keep their old moisture until the next sweep or
// Publish.
void TGenTwoMeter::EraseTables() {
    for (int table = 1; table <= kTables; ++table) {
        tables_[static_cast<size_t>(table - 1)] = {};
        registers_[static_cast<size_t>(reg::TableChecksum(table))] = meter2::kEmptyTableChecksum;
    }
    registers_[reg::TableCount] = 0;
}

// Returns 0 on success or a MODBUS exception code. An unknown code gives kIllegalDataValue. arg1
// and arg2 are read only by SetLink.
uint8_t TGenTwoMeter::ExecuteCommand(uint16_t code, uint16_t arg1, uint16_t arg2) {
    switch (code) {
        case meter2::cmd::Commit:
            return Commit();
        case meter2::cmd::CalibrateEmpty:
            CalibrateEmpty();
            return 0;
        case meter2::cmd::EraseTables:
            EraseTables();
            return 0;
        case meter2::cmd::BackupSettings:
            std::copy_n(registers_.begin() + reg::SetupBlock.first, backup_.size(), backup_.begin());
            return 0;
        case meter2::cmd::RestoreDefaults: {
            // The link stays as it is: a restore must not cut the master off.
            const uint16_t address = registers_[kAddressRegister];
            std::copy(backup_.begin(), backup_.end(), registers_.begin() + reg::SetupBlock.first);
            registers_[kAddressRegister] = address;
            return 0;
        }
        case meter2::cmd::CalibrateDry:
            CalibrateDry();
            return 0;
        case meter2::cmd::SetLink:
            // Taken over by the next commit, after its answer went out on the old link.
            newLinkAddress_ = static_cast<uint8_t>(arg1);
            newLinkBaud_ = static_cast<uint8_t>(arg2);
            return 0;
        default:
            return kIllegalDataValue;
    }
}

uint8_t TGenTwoMeter::Commit() {
    // The scan settings are taken from the registers only here. Clearing the samples restarts the
    // average, so the first Measure after a commit publishes a single sample.
    scan_ = {registers_[reg::ScanStartIndex], registers_[reg::ScanStepCount], registers_[reg::ScanStep]};
    chunkIndex_ = 0;
    samples_.clear();
    Measure();
    if (newLinkAddress_)
        newAddress_ = newLinkAddress_;
    if (newLinkBaud_)
        newBaudIndex_ = newLinkBaud_;
    // Cleared so that a later commit does not apply the same link change a second time.
    newLinkAddress_.reset();
    newLinkBaud_.reset();
    return 0;
}

void TGenTwoMeter::CalibrateEmpty() {
    // One Gaussian draw of noise is added before rounding. The kHz value is stored as a 32-bit
    // pair across two registers.
    const auto kiloHertz = static_cast<uint32_t>(std::lround(kEmptyResonanceKHz + physics_.Gaussian()));
    registers_[reg::CalibrationFreq] = meter2::PairHigh(kiloHertz);
    registers_[reg::CalibrationFreq + 1] = meter2::PairLow(kiloHertz);
}

void TGenTwoMeter::CalibrateDry() {
    // The material in the resonator is taken as dry: the correction brings k to the active
    // table's k at 0 %.
    const int table = registers_[reg::ActiveTable];
    const double dryK = TableCoefficient(table, 0);
    const double measured =
        Coefficient() - static_cast<int16_t>(registers_[reg::CalibrationCorrection]) / 1e5;
    // The current correction is first taken back out of Coefficient(), so repeating the
    // calibration does not stack corrections. For example, with dryK 1.20000 and a measured value
    // of 1.19950, the correction is 50. The result is clamped to the int16 range and stored as
    // two's complement.
    const long correction = std::lround((dryK - measured) * 1e5);
    registers_[reg::CalibrationCorrection] =
        static_cast<uint16_t>(std::clamp<long>(correction, -32768, 32767));
}

}  // namespace zid::metersim
