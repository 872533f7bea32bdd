#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "meter-sim/CalibrationStore.h"
#include "meter-sim/GenOneOptions.h"
#include "meter-sim/MeterPhysics.h"
#include "meter-sim/RegisterFile.h"
#include "meter-sim/SignalProcessor.h"
#include "meter-sim/SimulatedMeter.h"

namespace zid::metersim {

/// A first-generation meter as its master sees it on the line: 234 holding registers behind
/// MODBUS RTU functions 3 and 16, the commands of register 21, the calibrations, the spectrum
/// window of registers 167..213 and the fast stream. Pure model: bytes in, bytes out, and
/// simulated time only through Advance, so tests run it in virtual time and the meter-sim tool
/// serves it on a line.
class TGenOneMeter : public TSimulatedMeter {
public:
    /// Throws platform::RangeError when an option is out of range.
    explicit TGenOneMeter(const TGenOneOptions& options = {});

    /// One complete request, CRC included (bytes that arrive in pieces go through TFrameSplitter
    /// first). Returns the answer, or nothing when a meter keeps silent: another address, a
    /// broadcast (address 0; writes are still carried out), a bad CRC. A new address or baud rate
    /// commanded by the request holds from the next request on.
    std::vector<uint8_t> HandleFrame(const uint8_t* frame, size_t length) override;
    using TSimulatedMeter::HandleFrame;

    /// Moves simulated time on: sweeps (every measurementMilliseconds), drift, the end of a
    /// running calibration and the packets of the fast stream (paced by the meter's baud rate).
    void Advance(int milliseconds) override;
    /// The fast-stream bytes produced so far, in order; the meter forgets them.
    std::vector<uint8_t> TakeStreamBytes() override;

    /// Register as a read returns it.
    uint16_t Register(int index) const { return registers_.Applied(index); }
    /// Register as a master last wrote it (or as the meter last set it).
    uint16_t WrittenRegister(int index) const { return registers_.Pending(index); }
    /// Forces register 0..233 (std::out_of_range beyond), as a test needs it; measured registers
    /// are computed again at the next sweep.
    void SetRegister(int index, uint16_t value);

    uint8_t Address() const override {
        return static_cast<uint8_t>(registers_.Applied(meter1::reg::MeterAddress));
    }
    uint8_t BaudIndex() const override { return baudIndex_; }
    bool OneStopBit() const override { return oneStopBit_; }
    int64_t Now() const { return now_; }  ///< simulated milliseconds since construction

    double Moisture() const { return physics_.Moisture(); }        ///< true moisture of the material, %
    double Temperature() const { return physics_.Temperature(); }  ///< true temperature, kelvin
    double Coefficient() const { return physics_.Coefficient(); }  ///< true k of the material
    double ResonanceMHz() const { return physics_.ResonanceMHz(); }
    /// The material jumps to a new moisture or temperature (and drifts around it); the meter
    /// measures again at once with a fresh average.
    void SetMoisture(double percent);
    void SetTemperature(double kelvin);
    /// Off: moisture and temperature stay where they are (noise on the sweep remains).
    void SetDrift(bool enabled) { physics_.SetDrift(enabled); }

    /// Channel 1..3 of the current sweep at a frequency code, as the spectrum window and the
    /// stream deliver it.
    uint16_t SpectrumValue(int channel, int code) const { return processor_.Sweep().Value(channel, code); }
    bool Streaming() const { return streaming_; }
    /// The dry or empty calibration running, or 0.
    uint16_t RunningCalibration() const { return runningCalibration_; }

private:
    void InitialiseRegisters(const TGenOneOptions& options);
    std::vector<uint8_t> Dispatch(const uint8_t* frame, size_t length);
    std::vector<uint8_t> ReadRegisters(const uint8_t* frame, size_t length);
    std::vector<uint8_t> WriteRegisters(const uint8_t* frame, size_t length);
    void AfterWrite(int start, int count);
    void ExecuteCommand(uint16_t code);
    void ApplyIfAcceptable(bool acceptable, int first, int count);
    void ApplyTable(int table);
    void ApplyHardwareConfig();
    void ChangeLine(uint8_t parameter);
    void ChangeAddress(uint8_t address);
    void AddOrDeleteCalibration(bool add);
    void SelectWrittenCalibration();
    void PublishCalibration();
    void StartCalibration(uint16_t command);
    void FinishCalibration();
    void RequestSpectrum(uint16_t channel);
    void PrepareSpectrumChunk();
    void StartStream();
    void SendStreamPacket();
    /// A packet is there once all its bytes have crossed the line.
    double PacketMilliseconds() const;
    void ApplyLineChange();
    void RunEventsUntil(int64_t end);

    TFirmware firmware_;
    int calibrationMilliseconds_;
    int measurementMilliseconds_;
    TRegisterFile registers_;
    TMeterPhysics physics_;
    TSignalProcessor processor_;
    TCalibrationStore calibrations_;
    uint8_t baudIndex_;
    bool oneStopBit_;
    std::optional<uint8_t> newAddress_;
    std::optional<uint8_t> newLine_;

    int64_t now_ = 0;
    int64_t nextMeasurement_ = 0;
    uint16_t runningCalibration_ = 0;
    int64_t calibrationEnd_ = 0;
    uint16_t finishedCalibration_ = 0;  ///< the calibration that ended last, at finishedAt_
    int64_t finishedAt_ = 0;
    bool spectrumRequested_ = false;
    bool streaming_ = false;
    int streamCode_ = 0;
    double nextPacketAt_ = 0;
    std::vector<uint8_t> streamBytes_;
};

}  // namespace zid::metersim
