/*
 * Keeps a second-generation meter's request queue fed and turns each finished register read into
 * block bits and counters, by matching the read's start register against the known block starts.
 * Open queues the setup block before the first measurement block. Measurements reports zero until
 * a setup read has arrived, so no reading is counted before its precision is known.
 */
#include "ziduriva/Session2.h"

#include "denvola/ManagerLog.h"
#include "link/ComPort.h"
#include "meter2/ModeFlags.h"
#include "meter2/ValueText.h"

namespace zid::cli {

TSession2::TSession2(const TMeterInfo& info, platform::EventLoop& loop)
    : TMeterSession(info), comm_(link::DefaultSerialDevices(), loop, &loop) {
    // Blocks are told apart only by their first register, so a start that matches none of
    // ReadBlocks sets no bit. A start equal to MeasurementBlock's also counts one measurement.
    comm_.OnRegistersRead = [this](uint16_t start, uint16_t) {
        for (size_t i = 0; i < meter2::reg::ReadBlocks.size(); ++i)
            if (start == meter2::reg::ReadBlocks[i].first)
                blocksRead_ |= 1u << i;
        if (start == meter2::reg::MeasurementBlock.first)
            ++measurements_;
        if (start == meter2::reg::SetupBlock.first)
            setupRead_ = true;
    };
    comm_.OnError = [this](uint8_t, uint8_t) { ++failures_; };
}

bool TSession2::Open(const link::TPortSettings& settings, std::string& problem) {
    comm_.SetSettings(settings);
    if (!comm_.IsOpen()) {
        problem = comm_.LastOpenError();
        return false;
    }
    // Setup is queued ahead of the measurement block, so the precision can arrive first.
    comm_.Start();
    comm_.ReadSetup();
    comm_.ReadMeasurements();
    return true;
}

void TSession2::RequestMeasurement() {
    // A meter that stopped answering must not pile up requests: each waits its three tries.
    if (comm_.QueueCount() > 2)
        return;
    // Setup is asked for again with each request until one read of it has succeeded.
    if (!setupRead_)
        comm_.ReadSetup();
    comm_.ReadMeasurements();
}

void TSession2::ReadAllBlocks() {
    // Bits are cleared before the reads are queued, so AllBlocksRead reports only this round's
    // replies.
    blocksRead_ = 0;
    comm_.ReadMeasurements();
    comm_.ReadSetup();
    comm_.ReadTableCorrections();
    comm_.ReadMoistureShifts();
    comm_.ReadTableChecksums();
}

TReading TSession2::Current() const {
    return ReadingOf2(comm_.RegisterImage);
}

std::optional<std::string> TSession2::LogRecord(const common::TLogParams& columns,
                                                const widgets::TLogStamp& stamp) const {
    const auto& image = comm_.RegisterImage;
    // While the firmware version register decodes to 0, there is no record to log.
    if (meter2::VersionNumber(image[meter2::reg::FirmwareVersion]) == 0)
        return std::nullopt;
    // The manager's record in the station's columns: the two programs' logs read alike.
    denvola::TAutoSaveParams params;
    params.Number = columns.Number;
    params.Date = columns.Date;
    params.Time = columns.Time;
    params.RelativeTime = columns.RelativeTime;
    params.Temperature = columns.Temperature;
    params.Freq = columns.Freq;
    params.Koef = columns.Koef;
    params.Moisture = columns.Moisture;
    return denvola::ManagerLogRecord(params, image,
                                     meter2::mode::MoisturePrecision(image[meter2::reg::ModeFlags]), stamp);
}

}  // namespace zid::cli
