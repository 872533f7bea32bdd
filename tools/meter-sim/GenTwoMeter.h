#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "meter-sim/CalibrationTables.h"
#include "meter-sim/GenTwoOptions.h"
#include "meter-sim/MeterPhysics.h"
#include "meter-sim/ResonatorSweep.h"
#include "meter-sim/SimulatedMeter.h"
#include "meter2/RegisterMap.h"
#include "meter2/TableImage.h"

namespace zid::metersim {

/// A second-generation meter as its master sees it on the line: 961 holding registers behind
/// MODBUS RTU functions 3 and 16, the commands of register 165, 56 calibration table slots behind
/// the vendor functions 0x41 (write) and 0x44 (read), and the sweep spectrum handed out in chunks
/// of at most 41 points by 0x47. The resonator physics is the first generation's; this meter
/// sweeps in kHz steps and computes moisture from its active table pair. Pure model: bytes in,
/// bytes out, simulated time only through Advance.
class TGenTwoMeter : public TSimulatedMeter {
public:
    static constexpr int kRegisterCount = meter2::reg::kRegisterCount;
    static constexpr int kTables = meter2::reg::kMaxTables;

    /// Throws platform::RangeError when an option is out of range.
    explicit TGenTwoMeter(const TGenTwoOptions& options = {});

    std::vector<uint8_t> HandleFrame(const uint8_t* frame, size_t length) override;
    using TSimulatedMeter::HandleFrame;
    /// Sweeps every measurementMilliseconds; the material drifts.
    void Advance(int milliseconds) override;

    uint8_t Address() const override { return static_cast<uint8_t>(registers_[kAddressRegister]); }
    uint8_t BaudIndex() const override { return baudIndex_; }
    bool OneStopBit() const override { return true; }
    int64_t Now() const { return now_; }

    uint16_t Register(int index) const { return registers_.at(static_cast<size_t>(index)); }
    /// Forces a register (std::out_of_range beyond 960) as a test needs it; measured registers
    /// are computed again at once and at every sweep. A scan range set here holds at once.
    void SetRegister(int index, uint16_t value);
    /// Table slot 1..56 (std::out_of_range otherwise).
    const meter2::TTableImage& Table(int table) const { return tables_.at(static_cast<size_t>(table - 1)); }
    /// Stores a table as a table write would (std::out_of_range beyond 1..56): its checksum, and
    /// the table count when it grows.
    void SetTable(int table, const meter2::TTableImage& image);

    /// The scan range the sweep uses (the registers take effect with the commit command).
    struct TScan {
        uint32_t startIndex;
        uint32_t stepCount;
        uint32_t stepKHz;
        uint32_t BottomKHz() const { return startIndex * stepKHz; }
        uint32_t Points() const { return stepCount + 1; }
    };
    const TScan& Scan() const { return scan_; }
    /// Channel 1..3 of the current sweep at scan point `index`.
    uint16_t SpectrumValue(int channel, uint32_t index) const;

    double Moisture() const { return physics_.Moisture(); }        ///< true moisture of the material, %
    double Temperature() const { return physics_.Temperature(); }  ///< true temperature, kelvin
    void SetMoisture(double percent);
    void SetTemperature(double kelvin);
    void SetDrift(bool enabled) { physics_.SetDrift(enabled); }

    /// Register 258 holds the meter's address (the viewer shows it).
    static constexpr int kAddressRegister = 258;
    /// Register 257 holds its serial number.
    static constexpr int kSerialRegister = 257;

private:
    struct TSample {
        double kiloHertz;
        uint16_t level;
    };

    void InitialiseRegisters(const TGenTwoOptions& options);
    void LoadFactoryTables();
    std::vector<uint8_t> Dispatch(const uint8_t* frame, size_t length);
    std::vector<uint8_t> ReadRegisters(const uint8_t* frame, size_t length);
    std::vector<uint8_t> WriteRegisters(const uint8_t* frame, size_t length);
    std::vector<uint8_t> WriteTable(const uint8_t* frame, size_t length);
    std::vector<uint8_t> ReadTable(const uint8_t* frame, size_t length);
    std::vector<uint8_t> SpectrumChunk(const uint8_t* frame, size_t length);
    /// 0 when the values may be written, else the exception code.
    uint8_t CheckWrite(int start, int count, const uint8_t* values) const;
    /// 0 when the command ran, else the exception code.
    uint8_t ExecuteCommand(uint16_t code, uint16_t arg1, uint16_t arg2);
    uint8_t Commit();
    void CalibrateEmpty();
    void CalibrateDry();
    void EraseTables();
    void StoreTable(int table, const meter2::TTableImage& image);
    void ApplyLineChange();

    void Measure();
    void Publish();
    void PublishInputs();
    void PublishSweep();
    void PublishMoisture();
    void PublishDigitalOutputs();
    double MeasuredKelvin() const;
    double Coefficient() const;
    TCalibrationTables TablesOf(int table) const;
    double TableMoisture(int table, double k) const;
    double TableCoefficient(int table, double moisture) const;
    uint16_t MoistureCode(double percent) const;
    uint16_t InputValue(int input, uint16_t adc) const;
    bool DigitalOutputOn(int output, bool wasOn) const;

    std::array<uint16_t, kRegisterCount> registers_{};
    std::array<meter2::TTableImage, kTables> tables_{};
    std::array<uint16_t, meter2::reg::SetupBlock.count> backup_{};
    TMeterPhysics physics_;
    TResonatorSweep sweep_;
    TScan scan_{};
    std::deque<TSample> samples_;
    double resonanceKHz_ = 0;
    bool found_ = false;
    int temperatureX10_ = 0;  ///< of the material, on the meter's own converter
    uint16_t minLevel_ = 0, maxLevel_ = 0, resonanceLevel_ = 0;
    uint32_t minIndex_ = 0, maxIndex_ = 0;
    uint32_t chunkIndex_ = 0;
    uint8_t baudIndex_;
    std::optional<uint8_t> newLinkAddress_;  ///< commanded, waiting for the commit
    std::optional<uint8_t> newLinkBaud_;
    std::optional<uint8_t> newAddress_;  ///< committed, taken after the answer
    std::optional<uint8_t> newBaudIndex_;
    int measurementMilliseconds_;
    int64_t now_ = 0;
    int64_t nextMeasurement_ = 0;
};

}  // namespace zid::metersim
