#pragma once
#include "meter2/ZidurivaComm2.h"
#include "platform/EventLoop.h"
#include "ziduriva/MeterSession.h"

namespace zid::cli {

/// A second-generation meter: TZidurivaComm2's queue runs from the start; the setup block (the
/// moisture precision) is read first, then a measurement block whenever one is asked for.
class TSession2 : public TMeterSession {
public:
    TSession2(const TMeterInfo& info, platform::EventLoop& loop);
    bool Open(const link::TPortSettings& settings, std::string& problem);

    void RequestMeasurement() override;
    uint64_t Measurements() const override { return setupRead_ ? measurements_ : 0; }
    TReading Current() const override;
    std::optional<std::string> LogRecord(const common::TLogParams& columns,
                                         const widgets::TLogStamp& stamp) const override;
    uint64_t Failures() const override { return failures_; }
    /// The setup block and the measurement block, each with its three tries.
    int MeasurementPatienceMs(int answerTimeMs) const override {
        return 2 * meter2::TZidurivaComm2::kTries * (answerTimeMs + meter2::TZidurivaComm2::kQueueInterval) +
               kSlackMs;
    }

    meter2::TZidurivaComm2& Comm() { return comm_; }
    /// Queues every register block a configuration holds and forgets which were read before.
    void ReadAllBlocks();
    /// Every block of ReadAllBlocks has been read since it was called.
    bool AllBlocksRead() const { return blocksRead_ == (1u << meter2::reg::ReadBlocks.size()) - 1; }

private:
    static constexpr int kSlackMs = 500;
    meter2::TZidurivaComm2 comm_;
    uint64_t measurements_ = 0;
    uint64_t failures_ = 0;
    bool setupRead_ = false;
    unsigned blocksRead_ = 0;  ///< bit i: meter2::reg::ReadBlocks[i]
};

}  // namespace zid::cli
