#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/StationSettings.h"
#include "link/PortSettings.h"
#include "platform/EventLoop.h"
#include "widgets/ResultsLogFile.h"
#include "ziduriva/MeterInfo.h"
#include "ziduriva/Reading.h"

namespace zid::cli {

/// A meter's protocol object of the right generation, polling on the tool's event loop.
class TMeterSession {
public:
    virtual ~TMeterSession() = default;

    /// The session for `info`'s generation on an opened port; nothing when the port does not open
    /// (`problem` then says why).
    static std::unique_ptr<TMeterSession> Open(const TMeterInfo& info, const link::TPortSettings& settings,
                                               platform::EventLoop& timers, std::string& problem);

    const TMeterInfo& Info() const { return info_; }

    /// Asks for a fresh measurement (the first generation's cycle asks by itself).
    virtual void RequestMeasurement() = 0;
    /// Complete measurements taken so far: a larger count means a fresher reading.
    virtual uint64_t Measurements() const = 0;
    virtual TReading Current() const = 0;
    /// The record of the results log for the current values, or nothing while they are unknown.
    virtual std::optional<std::string> LogRecord(const common::TLogParams& columns,
                                                 const widgets::TLogStamp& stamp) const = 0;
    /// How long a fresh measurement may take at an answer time of `answerTimeMs` when the meter
    /// answers: the longest wait before a missing one counts as a gap.
    virtual int MeasurementPatienceMs(int answerTimeMs) const = 0;
    /// Link failures since the session began.
    virtual uint64_t Failures() const = 0;

protected:
    explicit TMeterSession(TMeterInfo info) : info_(std::move(info)) {}

private:
    TMeterInfo info_;
};

/// Runs `timers` until `session` has a measurement newer than `after`, or the time is out.
bool AwaitMeasurement(TMeterSession& session, platform::EventLoop& timers, uint64_t after, int milliseconds,
                      const std::function<bool()>& stop);

}  // namespace zid::cli
