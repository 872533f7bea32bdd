/*
 * Binds the suite's results logger engine to the station's settings record and meter protocol
 * object. The constructor fills the engine's hooks. The plan is built from `cfg_.Logging` on every
 * call, so changes made in the dialogs take effect without telling the engine. "Receiving" needs
 * both receive mode and an open port. Records and autosaves are written by this class's private
 * methods. The switch setters write the settings record, then restart that channel's failure
 * streak.
 */
#include "korvel/StationLogger.h"

#include "common/StationSettings.h"
#include "korvel/ResultsLog.h"
#include "meter1/ZidurivaComm.h"
#include "platform/Paths.h"

namespace zid::korvel {

TStationLogger::TStationLogger(platform::TimerService& timers, meter1::TZidurivaComm& comm,
                               common::TNdxCfg& cfg)
    : Clock(LocalTimeNow), comm_(comm), cfg_(cfg), engine_(timers) {
    // Period, switches and save step are copied out of the settings record each time the engine
    // asks, never cached.
    engine_.Plan = [this] {
        const common::TLogParams& log = cfg_.Logging;
        return widgets::TResultsLogger::TPlan{log.Enable, log.Period, log.AutoSave, log.SaveStep};
    };
    engine_.Receiving = [this] { return Receiving(); };
    engine_.Clock = [this] { return Clock(); };
    engine_.WriteRecord = [this](int number, int relativeTime, const std::tm& now) {
        WriteRecord(number, relativeTime, now);
    };
    engine_.WriteAutoSave = [this](const std::tm& now) { WriteAutoSaveFile(now); };
    // The public hooks are looked up at every event, so they may be set after construction; an
    // empty one is skipped.
    engine_.OnBlink = [this](bool record, bool save) {
        if (OnBlink)
            OnBlink(record, save);
    };
    engine_.OnFailed = [this](TLoggerChannel channel, const std::string& reason) {
        if (OnFailed)
            OnFailed(channel, reason);
    };
    engine_.OnRecovered = [this](TLoggerChannel channel) {
        if (OnRecovered)
            OnRecovered(channel);
    };
}

TStationLogger::~TStationLogger() = default;

void TStationLogger::SetLogging(bool on) {
    cfg_.Logging.Enable = on;
    // The switch is stored before the streak restarts, so the next failure of this channel is
    // reported again.
    engine_.RestartStreak(TLoggerChannel::Results);
}

void TStationLogger::SetAutoSave(bool on) {
    cfg_.Logging.AutoSave = on;
    engine_.RestartStreak(TLoggerChannel::AutoSave);
}

bool TStationLogger::Logging() const {
    return cfg_.Logging.Enable;
}

bool TStationLogger::AutoSave() const {
    return cfg_.Logging.AutoSave;
}

void TStationLogger::WriteHeader() {
    // Writing through WriteNow lets a failed header write reach OnFailed like a failed tick.
    engine_.WriteNow([this] { AppendLogLines(LogFile(), {LogHeaderLine(cfg_.Logging)}); });
}

bool TStationLogger::Receiving() const {
    return cfg_.ReceiveMode && comm_.IsOpen();
}

void TStationLogger::WriteAutoSaveFile(const std::tm& now) {
    // The file name comes from the working directory and the tick's time. The graph section is
    // added only after the protocol object has written the file.
    const std::string fileName = AutoSaveFilePath(cfg_.WorkDir, now);
    comm_.SaveConfigFile(kAppVersion, fileName);
    if (SaveGraph)
        SaveGraph(fileName);
}

void TStationLogger::WriteRecord(int number, int relativeTime, const std::tm& now) {
    const std::optional<std::string> line =
        LogRecordLine(cfg_.Logging, comm_.MeterImage, {number, relativeTime, now});
    if (!line)
        return;  // no meter version yet: the number still advances
    const std::string fileName = LogFile();
    // A missing log file, new or deleted, gets the header line written before its first record.
    if (platform::FileExists(fileName))
        AppendLogLines(fileName, {*line});
    else
        AppendLogLines(fileName, {LogHeaderLine(cfg_.Logging), *line});
}

std::string TStationLogger::LogFile() const {
    return LogFilePath(cfg_.AutoRecordDir, cfg_.Logging.FileName);
}

}  // namespace zid::korvel
