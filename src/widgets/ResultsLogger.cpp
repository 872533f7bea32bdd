#include "widgets/ResultsLogger.h"

#include <algorithm>
#include <exception>

#include "platform/Timer.h"
#include "widgets/ResultsLogFile.h"

namespace zid::widgets {

TResultsLogger::TResultsLogger(platform::TimerService& timers)
    : Clock(LocalTimeNow), timer_(timers.CreateTimer()) {
    timer_->SetInterval(kTickMs);
    timer_->SetOnTimer([this] { Tick(); });
    timer_->SetEnabled(true);
}

TResultsLogger::~TResultsLogger() = default;

void TResultsLogger::RestartStreak(TLoggerChannel channel) {
    FailingFlag(channel) = false;
}

bool TResultsLogger::Failing(TLoggerChannel channel) const {
    return channel == TLoggerChannel::Results ? recordFailing_ : saveFailing_;
}

bool& TResultsLogger::FailingFlag(TLoggerChannel channel) {
    return channel == TLoggerChannel::Results ? recordFailing_ : saveFailing_;
}

void TResultsLogger::WriteNow(const std::function<void()>& write) {
    // The user pressed OK just now: every failure of it deserves its box.
    recordFailing_ = false;
    Attempt(TLoggerChannel::Results, write);
    Deliver();
}

void TResultsLogger::Tick() {
    const TPlan plan = Plan ? Plan() : TPlan{};
    ++sinceRecord_;
    ++sinceSave_;
    ++relativeTime_;
    if (!plan.Logging) {
        // A recording switched off starts again at record 0 when it is switched on.
        relativeTime_ = 0;
        recordNumber_ = 0;
        sinceRecord_ = 0;
    }
    Blink(plan);
    // Each file is tried on its own: a full work directory does not stop the results log.
    AutoSaveStep(plan);
    RecordStep(plan);
    Deliver();
}

void TResultsLogger::Blink(const TPlan& plan) {
    const bool record = plan.Logging && !recordMarked_;
    const bool save = plan.AutoSave && !saveMarked_;
    if (record == recordMarked_ && save == saveMarked_)
        return;
    recordMarked_ = record;
    saveMarked_ = save;
    if (OnBlink)
        OnBlink(recordMarked_, saveMarked_);
}

bool TResultsLogger::IsReceiving() const {
    return Receiving && Receiving();
}

void TResultsLogger::AutoSaveStep(const TPlan& plan) {
    const int step = std::max(plan.SaveStep, kMinSaveStep);
    if (!plan.AutoSave || !IsReceiving() || sinceSave_ < step || !WriteAutoSave)
        return;
    if (Attempt(TLoggerChannel::AutoSave, [this] { WriteAutoSave(Clock()); }))
        sinceSave_ = 0;
}

void TResultsLogger::RecordStep(const TPlan& plan) {
    const int period = std::max(plan.Period, kMinPeriod);
    if (!plan.Logging || !IsReceiving() || sinceRecord_ < period || !WriteRecord)
        return;
    // A record that failed keeps its number and is tried again at the next tick.
    if (Attempt(TLoggerChannel::Results, [this] { WriteRecord(recordNumber_, relativeTime_, Clock()); })) {
        sinceRecord_ = 0;
        ++recordNumber_;
    }
}

bool TResultsLogger::Attempt(TLoggerChannel channel, const std::function<void()>& write) {
    bool& failing = FailingFlag(channel);
    try {
        write();
    } catch (const std::exception& error) {
        if (!failing)
            reports_.push_back({channel, true, error.what()});
        failing = true;
        return false;
    }
    if (failing)
        reports_.push_back({channel, false, {}});
    failing = false;
    return true;
}

void TResultsLogger::Deliver() {
    // Handlers may open modal boxes, which run further ticks: the list is taken first.
    const std::vector<TReport> reports = std::move(reports_);
    reports_.clear();
    for (const TReport& report : reports) {
        if (report.Failed && OnFailed)
            OnFailed(report.Channel, report.Reason);
        else if (!report.Failed && OnRecovered)
            OnRecovered(report.Channel);
    }
}

}  // namespace zid::widgets
