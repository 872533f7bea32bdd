#include "korvel/StationLogger.h"

#include <algorithm>
#include <exception>

#include "common/StationSettings.h"
#include "korvel/ResultsLog.h"
#include "meter1/ZidurivaComm.h"
#include "platform/Paths.h"
#include "platform/Timer.h"

namespace zid::korvel {

TStationLogger::TStationLogger(platform::TimerService& timers, meter1::TZidurivaComm& comm,
                               common::TNdxCfg& cfg)
    : Clock(LocalTimeNow), comm_(comm), cfg_(cfg), timer_(timers.CreateTimer()) {
    timer_->SetInterval(kTickMs);
    timer_->SetOnTimer([this] { Tick(); });
    timer_->SetEnabled(true);
}

TStationLogger::~TStationLogger() = default;

void TStationLogger::SetLogging(bool on) {
    cfg_.Logging.Enable = on;
    recordFailing_ = false;
}

void TStationLogger::SetAutoSave(bool on) {
    cfg_.Logging.AutoSave = on;
    saveFailing_ = false;
}

bool TStationLogger::Logging() const {
    return cfg_.Logging.Enable;
}

bool TStationLogger::AutoSave() const {
    return cfg_.Logging.AutoSave;
}

bool TStationLogger::Failing(TLoggerChannel channel) const {
    return channel == TLoggerChannel::Results ? recordFailing_ : saveFailing_;
}

bool& TStationLogger::FailingFlag(TLoggerChannel channel) {
    return channel == TLoggerChannel::Results ? recordFailing_ : saveFailing_;
}

void TStationLogger::WriteHeader() {
    // The user pressed OK just now: every failure of it deserves its box.
    recordFailing_ = false;
    Attempt(TLoggerChannel::Results, [this] { AppendLogLines(LogFile(), {LogHeaderLine(cfg_.Logging)}); });
    Deliver();
}

void TStationLogger::Tick() {
    ++sinceRecord_;
    ++sinceSave_;
    ++relativeTime_;
    if (!cfg_.Logging.Enable) {
        // A recording switched off starts again at record 0 when it is switched on.
        relativeTime_ = 0;
        recordNumber_ = 0;
        sinceRecord_ = 0;
    }
    Blink();
    // Each file is tried on its own: a full work directory does not stop the results log.
    AutoSaveStep();
    RecordStep();
    Deliver();
}

void TStationLogger::Blink() {
    const bool record = cfg_.Logging.Enable && !recordMarked_;
    const bool save = cfg_.Logging.AutoSave && !saveMarked_;
    if (record == recordMarked_ && save == saveMarked_)
        return;
    recordMarked_ = record;
    saveMarked_ = save;
    if (OnBlink)
        OnBlink(recordMarked_, saveMarked_);
}

bool TStationLogger::Receiving() const {
    return cfg_.ReceiveMode && comm_.IsOpen();
}

void TStationLogger::AutoSaveStep() {
    const int step = std::max(cfg_.Logging.SaveStep, kMinSaveStep);
    if (!cfg_.Logging.AutoSave || !Receiving() || sinceSave_ < step)
        return;
    if (Attempt(TLoggerChannel::AutoSave, [this] { WriteAutoSaveFile(); }))
        sinceSave_ = 0;
}

void TStationLogger::RecordStep() {
    const int period = std::max(cfg_.Logging.Period, kMinPeriod);
    if (!cfg_.Logging.Enable || !Receiving() || sinceRecord_ < period)
        return;
    // A record that failed keeps its number and is tried again at the next tick.
    if (Attempt(TLoggerChannel::Results, [this] { WriteRecord(); })) {
        sinceRecord_ = 0;
        ++recordNumber_;
    }
}

bool TStationLogger::Attempt(TLoggerChannel channel, const std::function<void()>& write) {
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

void TStationLogger::WriteAutoSaveFile() {
    const std::string fileName = AutoSaveFilePath(cfg_.WorkDir, Clock());
    comm_.SaveConfigFile(kAppVersion, fileName);
    if (SaveGraph)
        SaveGraph(fileName);
}

void TStationLogger::WriteRecord() {
    const std::optional<std::string> line =
        LogRecordLine(cfg_.Logging, comm_.MeterImage, {recordNumber_, relativeTime_, Clock()});
    if (!line)
        return;  // no meter version yet: the number still advances
    const std::string fileName = LogFile();
    if (platform::FileExists(fileName))
        AppendLogLines(fileName, {*line});
    else
        AppendLogLines(fileName, {LogHeaderLine(cfg_.Logging), *line});
}

std::string TStationLogger::LogFile() const {
    return LogFilePath(cfg_.AutoRecordDir, cfg_.Logging.FileName);
}

void TStationLogger::Deliver() {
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

}  // namespace zid::korvel
