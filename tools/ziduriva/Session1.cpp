/*
 * Turns TZidurivaComm's per-block callbacks into the counters and bit masks this session reports,
 * and reads its values straight from the comm's meter image. A measurement counts only when a
 * configuration block follows a measurement block with no error between them.
 */
#include "ziduriva/Session1.h"

#include "korvel/ResultsLog.h"
#include "link/ComPort.h"

namespace zid::cli {

TSession1::TSession1(const TMeterInfo& info, platform::EventLoop& loop)
    : TMeterSession(info), comm_(link::DefaultSerialDevices(), loop, &loop) {
    comm_.OnMeasurement = [this] {
        measured_ = true;
        blocksRead_ |= 1;
    };
    comm_.OnScanBlock = [this] { blocksRead_ |= 2; };
    comm_.OnAlgorithmBlock = [this] { blocksRead_ |= 4; };
    // The configuration block closes a round. A measurement block seen earlier in that round adds
    // one measurement, and the flag is cleared either way, so the next round must bring its own
    // measurement block.
    comm_.OnConfigurationBlock = [this] {
        blocksRead_ |= 8;
        if (measured_)
            ++measurements_;
        measured_ = false;
    };
    // Table numbers 1..4 map to bits 0..3, so all four read gives 0xF.
    comm_.OnTable = [this](int table) { tablesRead_ |= 1u << (table - 1); };
    comm_.OnError = [this](uint8_t, uint8_t) {
        ++failures_;
        measured_ = false;  // a measurement block and a configuration block of one round
    };
}

bool TSession1::Open(const link::TPortSettings& settings, std::string& problem) {
    comm_.SetSettings(settings);
    if (!comm_.IsOpen()) {
        problem = comm_.LastOpenError();
        return false;
    }
    comm_.RestartCycle();
    return true;
}

TReading TSession1::Current() const {
    return ReadingOf1(comm_.MeterImage);
}

std::optional<std::string> TSession1::LogRecord(const common::TLogParams& columns,
                                                const widgets::TLogStamp& stamp) const {
    return korvel::LogRecordLine(columns, comm_.MeterImage, stamp);
}

}  // namespace zid::cli
