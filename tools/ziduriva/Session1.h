#pragma once
#include "meter1/ZidurivaComm.h"
#include "platform/EventLoop.h"
#include "ziduriva/MeterSession.h"

namespace zid::cli {

/// A first-generation meter: TZidurivaComm's exchange cycle runs from the start. A measurement is
/// complete when the configuration block (kHz pairs, 0.1 K) follows a measurement block.
class TSession1 : public TMeterSession {
public:
    TSession1(const TMeterInfo& info, platform::EventLoop& loop);
    bool Open(const link::TPortSettings& settings, std::string& problem);

    void RequestMeasurement() override {}
    uint64_t Measurements() const override { return measurements_; }
    TReading Current() const override;
    std::optional<std::string> LogRecord(const common::TLogParams& columns,
                                         const widgets::TLogStamp& stamp) const override;
    uint64_t Failures() const override { return failures_; }
    /// Two rounds of the exchange cycle: one begun when asked, one to carry a whole measurement.
    int MeasurementPatienceMs(int answerTimeMs) const override {
        return 2 * meter1::TZidurivaComm::kCycleSteps * answerTimeMs + kSlackMs;
    }

    meter1::TZidurivaComm& Comm() { return comm_; }
    /// Calibration tables read so far, one bit per table 1..4.
    unsigned TablesRead() const { return tablesRead_; }
    /// Every block of the cycle has been read at least once since `Reset`.
    bool AllBlocksRead() const { return blocksRead_ == kAllBlocks && tablesRead_ == 0xF; }
    void ResetBlocks() {
        blocksRead_ = 0;
        tablesRead_ = 0;
    }

private:
    static constexpr unsigned kAllBlocks = 0xF;
    static constexpr int kSlackMs = 500;
    meter1::TZidurivaComm comm_;
    uint64_t measurements_ = 0;
    uint64_t failures_ = 0;
    bool measured_ = false;
    unsigned blocksRead_ = 0;
    unsigned tablesRead_ = 0;
};

}  // namespace zid::cli
