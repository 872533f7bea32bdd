// TGenOneMeter: the commands of register 21 and the calibrations.
#include <algorithm>
#include <cmath>

#include "meter-sim/CommandLimits.h"
#include "meter-sim/GenOneMeter.h"
#include "meter1/MeterCommands.h"

namespace zid::metersim {

namespace reg = meter1::reg;
using meter1::MeterCommand;

// Runs the command written to register 21.
void TGenOneMeter::ExecuteCommand(uint16_t code) {
    // A running calibration ignores commands; the calibration job sends its command again until
    // register 21 reads 0, so restarting it would never let it finish.
    if (runningCalibration_ != 0)
        return;
    // The job sends the command again whenever its last check found register 21 busy; that copy
    // can reach the meter just after the calibration ended, and must not start it over.
    if (finishedCalibration_ != 0 && code == finishedCalibration_ &&
        now_ - finishedAt_ < calibrationMilliseconds_)
        return;
    // The low byte selects the command and the high byte is its parameter.
    const auto kind = static_cast<uint8_t>(code & 0xFF);
    const auto parameter = static_cast<uint8_t>(code >> 8);
    if (kind == MeterCommand::SetBaud)
        return ChangeLine(parameter);
    if (kind == MeterCommand::SetAddress)
        return ChangeAddress(parameter);
    // Every command apart from line and address changes needs a zero parameter, otherwise it is
    // ignored.
    if (parameter != 0)
        return;
    switch (kind) {
        case MeterCommand::ScanRange:
            // Each value check reads the pending copy, and only on success does Apply take over
            // that register range.
            return ApplyIfAcceptable(ScanRangeAcceptable(registers_), reg::ScanStart, 3);
        case MeterCommand::CalibrationFreq:
            return ApplyIfAcceptable(CalibrationFreqAcceptable(registers_, firmware_.OldCoefficients()),
                                     reg::CalibrationFreq, 2);
        case MeterCommand::WriteTable1:
        case MeterCommand::WriteTable2:
        case MeterCommand::WriteTable3:
        case MeterCommand::WriteTable4:
            // Relies on the four table commands having consecutive codes, mapping them to tables
            // 1..4.
            return ApplyTable(kind - MeterCommand::WriteTable1 + 1);
        case MeterCommand::CurrentOutput:
            return ApplyIfAcceptable(CurrentOutputAcceptable(registers_), reg::CurrentMinMoisture, 2);
        case MeterCommand::SearchParameters:
            return ApplyIfAcceptable(SearchParametersAcceptable(registers_), reg::NonHorizontality, 8);
        case MeterCommand::HardwareConfig:
            return ApplyHardwareConfig();
        case MeterCommand::AddCalibration:
            return AddOrDeleteCalibration(true);
        case MeterCommand::DeleteCalibration:
            return AddOrDeleteCalibration(false);
        case MeterCommand::DryCalibration:
        case MeterCommand::EmptyCalibration:
            return StartCalibration(kind);
        default:
            return;  // the firmware ignores codes it does not know
    }
}

void TGenOneMeter::ApplyIfAcceptable(bool acceptable, int first, int count) {
    if (!acceptable)
        return;
    registers_.Apply(first, count);
    processor_.Publish();
}

void TGenOneMeter::ApplyTable(int table) {
    // Uses the low byte of the applied point count, clamped to 1..the table maximum.
    const int rows = std::clamp(registers_.Applied(reg::TablePointCount) & 0xFF, 1, reg::TableMaxPoints);
    if (!TableAcceptable(registers_, table, rows))
        return;
    // Applies the header plus two words per used row; rows beyond keep their old values.
    registers_.Apply(reg::TableStart(table), 2 * rows + 1);
    // All four tables are copied from the applied registers into the active calibration, so the
    // stored copy matches what the registers show.
    std::copy_n(registers_.AppliedData() + reg::TableStart(1), TCalibrationTables::kWords,
                calibrations_.Current().tables.begin());
    processor_.Publish();
}

void TGenOneMeter::ApplyHardwareConfig() {
    if (!HardwareConfigAcceptable(registers_))
        return;
    registers_.Apply(reg::TempAtAdcMin, 9);
    // A forced correction replaces the active calibration's own one.
    const uint16_t forced = registers_.Applied(reg::ForcedCorrection);
    if (forced != 0) {
        calibrations_.Current().correction = static_cast<int16_t>(forced);
        registers_.Set(reg::CorrectionCoefficient, forced);
    }
    processor_.Publish();
}

void TGenOneMeter::ChangeLine(uint8_t parameter) {
    // The low seven bits are the baud index and the top bit chooses one stop bit. The change waits
    // in newLine_ until the answer has been built.
    if ((parameter & 0x7F) <= meter1::kMaxMeterBaudIndex)
        newLine_ = parameter;
}

void TGenOneMeter::ChangeAddress(uint8_t address) {
    // Address 0 (broadcast) and addresses above 247 are ignored.
    if (address >= 1 && address <= 247)
        newAddress_ = address;
}

void TGenOneMeter::AddOrDeleteCalibration(bool add) {
    if (!firmware_.HasCalibrationList())
        return;
    if (!(add ? calibrations_.Add() : calibrations_.DeleteActive()))
        return;
    PublishCalibration();
    processor_.Publish();
}

void TGenOneMeter::SelectWrittenCalibration() {
    // Runs only after a write carrying the access code; an unchanged or unstored number does
    // nothing.
    const uint16_t written = registers_.Pending(reg::ActiveCalibration);
    if (!firmware_.HasCalibrationList() || written == registers_.Applied(reg::ActiveCalibration))
        return;
    if (!calibrations_.Select(written))
        return;
    PublishCalibration();
    processor_.Publish();
}

void TGenOneMeter::PublishCalibration() {
    // Copies the active calibration, list size and active number into the registers a master
    // reads.
    const TStoredCalibration& calibration = calibrations_.Current();
    for (int offset = 0; offset < TCalibrationTables::kWords; ++offset) {
        registers_.Set(reg::TableStart(1) + offset, calibration.tables[static_cast<size_t>(offset)]);
    }
    registers_.Set(reg::CalibrationCount, static_cast<uint16_t>(calibrations_.Count()));
    registers_.Set(reg::ActiveCalibration, static_cast<uint16_t>(calibrations_.Active()));
    registers_.Set(reg::CorrectionCoefficient, static_cast<uint16_t>(calibration.correction));
}

void TGenOneMeter::StartCalibration(uint16_t command) {
    // Register 21 keeps showing the command until FinishCalibration clears it, so a polling master
    // sees it busy.
    runningCalibration_ = command;
    calibrationEnd_ = now_ + calibrationMilliseconds_;
    registers_.Set(reg::CommandRegister, command);
}

void TGenOneMeter::FinishCalibration() {
    if (processor_.ResonanceFound() && runningCalibration_ == MeterCommand::EmptyCalibration) {
        // The resonator is taken as empty now: its resonance becomes the calibration frequency.
        registers_.Set(reg::CalibrationFreq, registers_.Applied(reg::ResonanceFreq));
    }
    if (processor_.ResonanceFound() && runningCalibration_ == MeterCommand::DryCalibration) {
        // The material is taken as dry: the correction moves k onto the calibration's 0 %.
        const double target = processor_.ActiveTables().CoefficientAt(processor_.MeasuredTemperature(), 0.0);
        const double correction =
            (target - processor_.UncorrectedCoefficient()) * firmware_.CorrectionScale();
        // Rounded and clamped to the signed 16-bit range of register 165.
        const auto code = static_cast<int16_t>(std::clamp<long>(std::lround(correction), -32768, 32767));
        calibrations_.Current().correction = code;
        registers_.Set(reg::CorrectionCoefficient, static_cast<uint16_t>(code));
    }
    registers_.Set(reg::CommandRegister, 0);
    // Remembered so that a late repeat of the same command within one calibration time is ignored.
    finishedCalibration_ = runningCalibration_;
    finishedAt_ = now_;
    runningCalibration_ = 0;
    processor_.Publish();
}

}  // namespace zid::metersim
