/*
 * Simulates a first-generation meter as a MODBUS slave. HandleFrame checks a request's CRC and
 * address and serves reads from the applied registers. Writes are stored as pending values and
 * trigger reactions to the spectrum, command and access registers. Advance moves simulated time
 * through measurement sweeps, calibration ends and stream packets. A line or address change waits
 * until the answer is built, so the master receives it at the old settings. Stream packets collect
 * until TakeStreamBytes takes them.
 */
#include "meter-sim/GenOneMeter.h"

#include <algorithm>
#include <cmath>

#include "link/ModbusCrc.h"
#include "link/PortSettings.h"
#include "meter-sim/FactoryTables.h"
#include "meter-sim/SlaveFrames.h"
#include "meter1/MeterCommands.h"

namespace zid::metersim {

namespace reg = meter1::reg;

namespace {

/// Stream bytes nobody takes are dropped beyond this, as a real line would lose them.
constexpr size_t kMaxStreamBytes = 1 << 20;

std::vector<TStoredCalibration> FactoryCalibrations(const TFirmware& firmware) {
    // Firmware without a calibration list holds only factory calibration 1.
    const int count = firmware.HasCalibrationList() ? kFactoryCalibrations : 1;
    std::vector<TStoredCalibration> calibrations;
    for (int number = 1; number <= count; ++number) {
        calibrations.push_back({FactoryTableWords(number, firmware.OldCoefficients()), 0});
    }
    return calibrations;
}

// Lets options.Validate() run inside the initializer list, before firmware_ is taken from the
// options.
const TGenOneOptions& Validated(const TGenOneOptions& options) {
    options.Validate();
    return options;
}

}  // namespace

TGenOneMeter::TGenOneMeter(const TGenOneOptions& options)
    : firmware_(Validated(options).firmware),
      calibrationMilliseconds_(options.calibrationMilliseconds),
      measurementMilliseconds_(options.measurementMilliseconds),
      physics_(options.moisturePercent, options.temperatureKelvin, options.seed),
      processor_(registers_, physics_, firmware_),
      calibrations_(FactoryCalibrations(options.firmware)),
      baudIndex_(options.baudIndex),
      oneStopBit_(options.oneStopBit) {
    // Registers are filled before the first measurement reads them; the next sweep is due one
    // measurement period later.
    InitialiseRegisters(options);
    processor_.Measure();
    nextMeasurement_ = measurementMilliseconds_;
}

void TGenOneMeter::InitialiseRegisters(const TGenOneOptions& options) {
    // 100 or 5000, the code for k = 1 in this firmware's scale.
    const auto kScale = static_cast<uint16_t>(firmware_.CoefficientScale());
    registers_.Set(reg::FirmwareVersion, firmware_.Word());
    registers_.Set(reg::TablePointCount, reg::TableMaxPoints);
    registers_.Set(reg::CalibrationFreq, 10000);  // 1000.0 MHz, the empty resonator
    registers_.Set(reg::MinCoefficient, kScale);  // k = 1
    registers_.Set(reg::ScanStart, 8500);
    registers_.Set(reg::ScanEnd, 10500);
    registers_.Set(reg::ScanStep, 1);
    registers_.Set(reg::CurrentMinMoisture, 0);
    registers_.Set(reg::CurrentMaxMoisture, 3000);
    registers_.Set(reg::MeterAddress, options.address);
    const uint16_t search[] = {10, 200, 20, 1, 0, 8, 50, 100};  // registers 155..162
    for (int offset = 0; offset < 8; ++offset)
        registers_.Set(reg::NonHorizontality + offset, search[offset]);
    // Puts the active factory calibration's tables, count, number and correction into the
    // registers.
    PublishCalibration();
    registers_.Set(reg::TempAtAdcMin, 273);
    registers_.Set(reg::TempAdcMin, 8000);
    registers_.Set(reg::TempAtAdcMax, 373);
    registers_.Set(reg::TempAdcMax, 48000);
    registers_.Set(reg::HardwareFlags,
                   reg::HwSynthesizerAd9910 | reg::HwMeasuringAdcAds8328 | (1 << reg::HwTemperatureAdcShift));
    registers_.Set(reg::ModulationCode, 100);
    registers_.Set(reg::NormalizationConst, 1000);
    registers_.Set(reg::SerialNumber, options.serialNumber);
}

std::vector<uint8_t> TGenOneMeter::HandleFrame(const uint8_t* frame, size_t length) {
    // Short frames and frames with a bad CRC get no answer at all.
    if (frame == nullptr || length < 4 || !link::CheckCrc(frame, length - 2))
        return {};
    // A broadcast is executed like any request, but its answer is discarded below.
    const bool broadcast = frame[0] == 0;
    if (!broadcast && frame[0] != Address())
        return {};
    // A spectrum chunk asked for by the previous frame is filled in before this request is served.
    PrepareSpectrumChunk();
    // length - 2 leaves out the CRC.
    std::vector<uint8_t> answer = Dispatch(frame, length - 2);
    ApplyLineChange();
    if (broadcast)
        return {};
    return answer;
}

std::vector<uint8_t> TGenOneMeter::Dispatch(const uint8_t* frame, size_t length) {
    switch (frame[1]) {
        case 3:
            return ReadRegisters(frame, length);
        case 16:
            return WriteRegisters(frame, length);
        default:
            return ExceptionAnswer(Address(), frame[1], kIllegalFunction);
    }
}

std::vector<uint8_t> TGenOneMeter::ReadRegisters(const uint8_t* frame, size_t length) {
    // A read body is exactly address, function, start and count: 6 bytes.
    if (length != 6)
        return ExceptionAnswer(Address(), 3, kIllegalDataValue);
    const uint16_t start = BigEndianWord(frame + 2);
    const uint16_t count = BigEndianWord(frame + 4);
    if (count == 0 || count > kMaxReadCount)
        return ExceptionAnswer(Address(), 3, kIllegalDataValue);
    // The sum is computed in int, so a high start cannot wrap past the limit.
    if (start + count > TRegisterFile::kCount)
        return ExceptionAnswer(Address(), 3, kIllegalDataAddress);
    return ReadAnswer(Address(), registers_.AppliedData() + start, count);
}

std::vector<uint8_t> TGenOneMeter::WriteRegisters(const uint8_t* frame, size_t length) {
    if (length < 7)
        return ExceptionAnswer(Address(), 16, kIllegalDataValue);
    const uint16_t start = BigEndianWord(frame + 2);
    const uint16_t count = BigEndianWord(frame + 4);
    const uint8_t bytes = frame[6];
    // The byte count must equal twice the register count, and the body must end right after the
    // values: two registers need 4 bytes and a body of 11.
    if (count == 0 || count > kMaxWriteCount || bytes != 2 * count || length != 7u + bytes) {
        return ExceptionAnswer(Address(), 16, kIllegalDataValue);
    }
    if (start + count > TRegisterFile::kCount)
        return ExceptionAnswer(Address(), 16, kIllegalDataAddress);
    const uint8_t* values = frame + 7;
    // A spectrum channel above 3 rejects the whole write before any register changes.
    if (start <= reg::SpectrumChannel && reg::SpectrumChannel < start + count &&
        BigEndianWord(values + 2 * (reg::SpectrumChannel - start)) > 3) {
        return ExceptionAnswer(Address(), 16, kIllegalDataValue);
    }
    for (int offset = 0; offset < count; ++offset)
        registers_.Write(start + offset, BigEndianWord(values + 2 * offset));
    AfterWrite(start, count);
    return WriteAnswer(Address(), start, count);
}

void TGenOneMeter::AfterWrite(int start, int count) {
    const auto covers = [start, count](int index) { return index >= start && index < start + count; };
    // The spectrum start takes effect at once, without a command.
    if (covers(reg::SpectrumStart))
        registers_.Set(reg::SpectrumStart, registers_.Pending(reg::SpectrumStart));
    if (covers(reg::SpectrumChannel))
        RequestSpectrum(registers_.Pending(reg::SpectrumChannel));
    const bool accessCode =
        covers(reg::AccessRegister) && registers_.Pending(reg::AccessRegister) == meter1::kAccessCode;
    const bool command = covers(reg::CommandRegister);
    const uint16_t code = registers_.Pending(reg::CommandRegister);
    // The stream command is never passed on to ExecuteCommand.
    if (command && code == meter1::MeterCommand::StartStream) {
        // The stream starts only with the access code in the same write.
        if (accessCode)
            StartStream();
        return;
    }
    // When one write carries both, the command runs before the calibration number is selected.
    if (command)
        ExecuteCommand(code);
    if (accessCode)
        SelectWrittenCalibration();
}

void TGenOneMeter::ApplyLineChange() {
    // Applied after Dispatch, so the answer still carries the old address.
    if (newAddress_)
        registers_.Set(reg::MeterAddress, *newAddress_);
    if (newLine_) {
        baudIndex_ = *newLine_ & 0x7F;
        oneStopBit_ = (*newLine_ & meter1::kBaudOneStopBit) != 0;
    }
    newAddress_.reset();
    newLine_.reset();
}

void TGenOneMeter::Advance(int milliseconds) {
    if (milliseconds <= 0)
        return;
    // A requested chunk is filled in before time moves on.
    PrepareSpectrumChunk();
    RunEventsUntil(now_ + milliseconds);
}

void TGenOneMeter::RunEventsUntil(int64_t end) {
    // Each pass picks the earliest due event. A calibration end or stream packet wins only when
    // strictly earlier, so a sweep due at the same time goes first.
    enum class Event { Sweep, CalibrationDone, StreamPacket };
    for (;;) {
        int64_t next = nextMeasurement_;
        Event event = Event::Sweep;
        if (runningCalibration_ != 0 && calibrationEnd_ < next) {
            next = calibrationEnd_;
            event = Event::CalibrationDone;
        }
        // Packet times accumulate as fractional milliseconds and are rounded up to the integer
        // clock.
        const auto packetDue = static_cast<int64_t>(std::ceil(nextPacketAt_));
        if (streaming_ && packetDue < next) {
            next = packetDue;
            event = Event::StreamPacket;
        }
        // Events due after end wait for a later Advance.
        if (next > end)
            break;
        now_ = next;
        if (event == Event::Sweep) {
            physics_.Step(measurementMilliseconds_);
            processor_.Measure();
            nextMeasurement_ += measurementMilliseconds_;
        } else if (event == Event::CalibrationDone) {
            FinishCalibration();
        } else {
            SendStreamPacket();
        }
    }
    // The clock lands on end even when no event fell on it.
    now_ = end;
}

void TGenOneMeter::RequestSpectrum(uint16_t channel) {
    registers_.Set(reg::SpectrumChannel, channel);
    // Channel 0 cancels a pending request.
    spectrumRequested_ = channel != 0;
}

void TGenOneMeter::PrepareSpectrumChunk() {
    // The chunk is ready for any request after the one that asked for it.
    if (!spectrumRequested_)
        return;
    spectrumRequested_ = false;
    const uint16_t channel = registers_.Applied(reg::SpectrumChannel);
    const int start = registers_.Applied(reg::SpectrumStart);
    // A zero step is treated as 1.
    const int step = std::max<int>(registers_.Applied(reg::ScanStep), 1);
    for (int point = 0; point < reg::SpectrumChunk; ++point) {
        registers_.Set(reg::SpectrumValues + point, SpectrumValue(channel, start + point * step));
    }
    // 80 + channel (81..83) cannot be confused with the 1..3 a master may write.
    registers_.Set(reg::SpectrumChannel, static_cast<uint16_t>(80 + channel));
}

void TGenOneMeter::StartStream() {
    streaming_ = true;
    streamCode_ = registers_.Applied(reg::ScanStart);
    // The first packet is due one packet time after the command.
    nextPacketAt_ = static_cast<double>(now_) + PacketMilliseconds();
}

double TGenOneMeter::PacketMilliseconds() const {
    // The meter sends packets back to back at its line speed: start bit, 8 data bits, stop bits.
    const double bitsPerByte = oneStopBit_ ? 10 : 11;
    // At 9600 baud with two stop bits, each packet byte takes 11 × 1000 / 9600 ≈ 1.15 ms.
    return meter1::kStreamPacketLength * bitsPerByte * 1000.0 / link::BaudRates[baudIndex_];
}

void TGenOneMeter::SendStreamPacket() {
    const auto code = static_cast<uint16_t>(streamCode_);
    const TStreamBytes packet =
        StreamPacket(code, SpectrumValue(1, code), SpectrumValue(2, code), SpectrumValue(3, code));
    // A packet that would push the held bytes past 1 MiB is dropped whole.
    if (streamBytes_.size() + packet.size() <= kMaxStreamBytes) {
        streamBytes_.insert(streamBytes_.end(), packet.begin(), packet.end());
    }
    nextPacketAt_ += PacketMilliseconds();
    streamCode_ += std::max<int>(registers_.Applied(reg::ScanStep), 1);
    // The stream ends after the code passes the scan end; 8500..10500 with step 1 sends 2001
    // packets.
    if (streamCode_ > registers_.Applied(reg::ScanEnd))
        streaming_ = false;
}

std::vector<uint8_t> TGenOneMeter::TakeStreamBytes() {
    std::vector<uint8_t> bytes;
    // swap hands over the bytes and leaves the meter's buffer empty.
    bytes.swap(streamBytes_);
    return bytes;
}

// Writes an applied value directly and mirrors table words and register 165 into the active
// calibration.
void TGenOneMeter::SetRegister(int index, uint16_t value) {
    registers_.Set(index, value);
    const int tablesStart = reg::TableStart(1);
    if (index >= tablesStart && index < tablesStart + TCalibrationTables::kWords) {
        calibrations_.Current().tables[static_cast<size_t>(index - tablesStart)] = value;
    }
    if (index == reg::CorrectionCoefficient)
        calibrations_.Current().correction = static_cast<int16_t>(value);
    processor_.Publish();
}

void TGenOneMeter::SetMoisture(double percent) {
    physics_.SetMoisture(percent);
    // Clearing the average lets the next measurement show the new moisture at once.
    processor_.ClearAverage();
    processor_.Measure();
}

void TGenOneMeter::SetTemperature(double kelvin) {
    physics_.SetTemperature(kelvin);
    // Clearing the average lets the next measurement show the new temperature at once.
    processor_.ClearAverage();
    processor_.Measure();
}

}  // namespace zid::metersim
