/*
 * Chooses the protocol session for a meter's generation and waits for fresh measurements on the
 * event loop.
 */
#include "ziduriva/MeterSession.h"

#include "ziduriva/Session1.h"
#include "ziduriva/Session2.h"

namespace zid::cli {

std::unique_ptr<TMeterSession> TMeterSession::Open(const TMeterInfo& info,
                                                   const link::TPortSettings& settings,
                                                   platform::EventLoop& timers, std::string& problem) {
    // Generation 2 gets TSession2, and any other value, 0 included, gets TSession1.
    if (info.Generation == 2) {
        auto session = std::make_unique<TSession2>(info, timers);
        if (!session->Open(settings, problem))
            return nullptr;
        return session;
    }
    auto session = std::make_unique<TSession1>(info, timers);
    if (!session->Open(settings, problem))
        return nullptr;
    return session;
}

bool AwaitMeasurement(TMeterSession& session, platform::EventLoop& timers, uint64_t after, int milliseconds,
                      const std::function<bool()>& stop) {
    session.RequestMeasurement();
    timers.RunUntil([&] { return session.Measurements() > after || (stop && stop()); }, milliseconds);
    // The count is checked again after the wait, so a stop or a time-out returns false. An empty
    // stop is never called.
    return session.Measurements() > after;
}

}  // namespace zid::cli
