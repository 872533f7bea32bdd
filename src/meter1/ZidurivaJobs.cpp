#include <algorithm>
#include <iterator>

#include "common/SuiteTexts.h"
#include "meter1/MeterCommands.h"
#include "meter1/MeterData.h"
#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"

namespace zid::meter1 {
namespace {

/// How a check state decides that the meter took the command.
enum class Check : uint8_t {
    Registers,        ///< meter image equals target image over the checked registers
    CommandFinished,  ///< the meter has set register 21 back to 0
    None,             ///< done once the wait is over
};
/// When a check state reports its progress.
enum class Report : uint8_t { BeforeCheck, AfterMatch };

/// Register count of a table command: the header and the points in use (2N + 1).
constexpr int kTableWords = -1;

/// One write-and-verify stage: the send state records the command with target registers
/// [first, first + count) and waits for `waitStep` (1, 3, 4: that cycle step's read; 12..15: the
/// read of table 1..4); the check state that follows compares [checkFirst, checkFirst + checkCount).
struct JobStage {
    uint16_t command;
    int first, count;
    uint8_t waitStep;
    uint8_t sentProgress;
    common::SuiteText sentMessage;
    Check check;
    int checkFirst, checkCount;
    uint8_t checkedProgress;
    Report report;
    common::SuiteText doneMessage;
};

enum class Stage : uint8_t {
    ScanRange,
    CalibrationFreq,
    CurrentOutput,
    Algorithm,
    Table1,
    Table2,
    Table3,
    Table4,
    DryCalibration,
    EmptyCalibration,
    AddCalibration,
    DeleteCalibration,
    SelectCalibration,
    Hardware,
};

using Text = common::SuiteText;
constexpr Report kBefore = Report::BeforeCheck;
constexpr Report kAfter = Report::AfterMatch;

// clang-format off
/// Indexed by Stage. Registers: 24 scan range, 22 calibration frequency, 27 current output,
/// 155 search parameters, 31/62/93/124 tables, 164 active calibration, 214 hardware.
constexpr JobStage kStages[] = {
    // command                        data                          wait sent  sent message
    //                                check                                   checked report  done message
    {MeterCommand::ScanRange,         reg::ScanStart, 3,              1,  0, Text::JobScanRangeSent,
                                      Check::Registers, reg::ScanStart, 3,               5, kBefore, Text::JobScanRangeDone},
    {MeterCommand::CalibrationFreq,   reg::CalibrationFreq, 2,        3, 10, Text::JobCalibrationFreqSent,
                                      Check::Registers, reg::CalibrationFreq, 2,        15, kBefore, Text::JobCalibrationFreqDone},
    {MeterCommand::CurrentOutput,     reg::CurrentMinMoisture, 2,     3, 18, Text::JobCurrentOutputSent,
                                      Check::Registers, reg::CurrentMinMoisture, 2,     22, kBefore, Text::JobCurrentOutputDone},
    // The check leaves out register 162, the reject limit.
    {MeterCommand::SearchParameters,  reg::NonHorizontality, 8,       4, 30, Text::JobAlgorithmSent,
                                      Check::Registers, reg::NonHorizontality, 7,       35, kBefore, Text::JobAlgorithmDone},
    {MeterCommand::WriteTable1,       reg::TableStart(1), kTableWords, 12, 48, Text::JobTable1Sent,
                                      Check::Registers, reg::TableStart(1), kTableWords, 54, kAfter, Text::JobTable1Done},
    {MeterCommand::WriteTable2,       reg::TableStart(2), kTableWords, 13, 62, Text::JobTable2Sent,
                                      Check::Registers, reg::TableStart(2), kTableWords, 70, kAfter, Text::JobTable2Done},
    {MeterCommand::WriteTable3,       reg::TableStart(3), kTableWords, 14, 78, Text::JobTable3Sent,
                                      Check::Registers, reg::TableStart(3), kTableWords, 86, kAfter, Text::JobTable3Done},
    {MeterCommand::WriteTable4,       reg::TableStart(4), kTableWords, 15, 92, Text::JobTable4Sent,
                                      Check::Registers, reg::TableStart(4), kTableWords, 100, kAfter, Text::JobTable4Done},
    {MeterCommand::DryCalibration,    0, 0,                           1, 50, Text::JobDryCalibrationSent,
                                      Check::CommandFinished, 0, 0,                    100, kAfter, Text::JobDryCalibrationDone},
    {MeterCommand::EmptyCalibration,  0, 0,                           1, 50, Text::JobEmptyCalibrationSent,
                                      Check::CommandFinished, 0, 0,                    100, kAfter, Text::JobEmptyCalibrationDone},
    {MeterCommand::AddCalibration,    0, 0,                           4, 50, Text::JobAddCalibrationSent,
                                      Check::None, 0, 0,                               100, kAfter, Text::JobAddCalibrationDone},
    {MeterCommand::DeleteCalibration, 0, 0,                           4, 50, Text::JobDeleteCalibrationSent,
                                      Check::None, 0, 0,                               100, kAfter, Text::JobDeleteCalibrationDone},
    {MeterCommand::SelectCalibration, reg::ActiveCalibration, 1,      4, 50, Text::JobSelectCalibrationSent,
                                      Check::Registers, reg::ActiveCalibration, 1,     100, kAfter, Text::JobSelectCalibrationDone},
    // Waits for step 4 although registers 214.. come in step 10: an early check sends it again.
    {MeterCommand::HardwareConfig,    reg::TempAtAdcMin, 9,           4, 50, Text::JobHardwareSent,
                                      Check::Registers, reg::TempAtAdcMin, 1,          100, kAfter, Text::JobHardwareDone},
};
static_assert(std::size(kStages) == static_cast<size_t>(Stage::Hardware) + 1, "one stage per Stage value");

/// The states of the job machine: `send` records the stage's command, `send` + 1 checks it, and a
/// match moves on to `match` (0 ends the job). States 1..16 chain the eight settings of a whole
/// configuration; 101..124 write one of them each.
struct JobEntry {
    uint8_t send;
    Stage stage;
    uint8_t match;
};

constexpr JobEntry kJobs[] = {
    // The whole configuration (job 1); job 9 enters it at the first table.
    {1, Stage::ScanRange, 3},   {3, Stage::CalibrationFreq, 5}, {5, Stage::CurrentOutput, 7}, {7, Stage::Algorithm, 9},
    {9, Stage::Table1, 11},     {11, Stage::Table2, 13},        {13, Stage::Table3, 15},      {15, Stage::Table4, 0},
    // Calibration commands.
    {17, Stage::DryCalibration, 0},  {19, Stage::EmptyCalibration, 0},  {21, Stage::AddCalibration, 0},
    {23, Stage::DeleteCalibration, 0}, {25, Stage::SelectCalibration, 0}, {27, Stage::Hardware, 0},
    // One setting each, from the settings dialogs.
    {101, Stage::ScanRange, 0}, {105, Stage::CalibrationFreq, 0}, {108, Stage::CurrentOutput, 0}, {111, Stage::Algorithm, 0},
    {114, Stage::Table1, 0},    {117, Stage::Table2, 0},          {120, Stage::Table3, 0},        {123, Stage::Table4, 0},
};
// clang-format on

constexpr uint8_t kLastJobState = 124;

/// How often a stage sends its command, or how many ticks a job waits for a silent meter,
/// before it ends with a message.
constexpr int kJobAttempts = TZidurivaComm::kJobAttempts;

const JobStage& StageOf(int stage) {
    return kStages[stage];
}

const JobEntry* EntryFor(uint8_t state) {
    const auto* entry = std::find_if(std::begin(kJobs), std::end(kJobs), [state](const JobEntry& job) {
        return state == job.send || state == job.send + 1;
    });
    return entry == std::end(kJobs) ? nullptr : entry;
}

/// Where step 1 writes a command's data, or -1 when it only reads.
int DataStartOf(uint8_t kind) {
    switch (kind) {
        case MeterCommand::ScanRange:
            return reg::ScanStart;
        case MeterCommand::CalibrationFreq:
            return reg::CalibrationFreq;
        case MeterCommand::WriteTable1:
        case MeterCommand::WriteTable2:
        case MeterCommand::WriteTable3:
        case MeterCommand::WriteTable4:
            return reg::TableStart(kind - MeterCommand::WriteTable1 + 1);
        case MeterCommand::CurrentOutput:
            return reg::CurrentMinMoisture;
        case MeterCommand::SearchParameters:
            return reg::NonHorizontality;
        case MeterCommand::SelectCalibration:
            return reg::ActiveCalibration;
        case MeterCommand::HardwareConfig:
            return reg::TempAtAdcMin;
        default:
            return -1;
    }
}

}  // namespace

// ---- Commands ----

void TZidurivaComm::Record(uint8_t kind, std::vector<uint16_t> params) {
    TPendingCommand command;
    command.kind = kind;
    command.params = std::move(params);
    command.dataStart = DataStartOf(kind);
    command.serial = nextSerial_++;
    command.codeRegister = reg::CommandRegister;
    command.codeValue = kind;
    if (kind == MeterCommand::SetBaud || kind == MeterCommand::SetAddress)
        command.codeValue = static_cast<uint16_t>(command.params.at(0) << 8 | kind);
    if (kind == MeterCommand::SelectCalibration) {
        // The meter takes a selection when the access code follows register 164, not a code.
        command.codeRegister = reg::AccessRegister;
        command.codeValue = kAccessCode;
    }
    command_ = std::move(command);
}

void TZidurivaComm::SetScanRange(uint16_t start, uint16_t end, uint16_t step) {
    Record(MeterCommand::ScanRange, {start, end, step});
}
void TZidurivaComm::SetCalibrationFreq(uint16_t frequencyCode, uint16_t minCoefficientCode) {
    Record(MeterCommand::CalibrationFreq, {frequencyCode, minCoefficientCode});
}
void TZidurivaComm::SetCurrentOutput(uint16_t minMoisture, uint16_t maxMoisture) {
    Record(MeterCommand::CurrentOutput, {minMoisture, maxMoisture});
}
void TZidurivaComm::SetAlgorithm(const std::array<uint16_t, 8>& values) {
    Record(MeterCommand::SearchParameters, {values.begin(), values.end()});
}
void TZidurivaComm::SetConfiguration(const std::array<uint16_t, 9>& values) {
    Record(MeterCommand::HardwareConfig, {values.begin(), values.end()});
}
void TZidurivaComm::WriteTable(int table, std::span<const uint16_t> values) {
    if (table < 1 || table > 4)
        return;
    const size_t words = std::min<size_t>(values.size(), reg::TableWords);
    Record(static_cast<uint8_t>(MeterCommand::WriteTable1 + table - 1),
           {values.begin(), values.begin() + words});
}
void TZidurivaComm::SetMeterAddress(uint8_t address) {
    Record(MeterCommand::SetAddress, {address});
}
void TZidurivaComm::SetMeterBaud(uint8_t code) {
    Record(MeterCommand::SetBaud, {code});
}
void TZidurivaComm::AddCalibration() {
    Record(MeterCommand::AddCalibration, {});
}
void TZidurivaComm::DryCalibration() {
    Record(MeterCommand::DryCalibration, {});
}
void TZidurivaComm::DeleteCalibration() {
    Record(MeterCommand::DeleteCalibration, {});
}
void TZidurivaComm::SelectCalibration(uint16_t number) {
    Record(MeterCommand::SelectCalibration, {number});
}
void TZidurivaComm::EmptyCalibration() {
    Record(MeterCommand::EmptyCalibration, {});
}

// ---- Job machine ----

JobRefusal TZidurivaComm::JobStartRefusal() const {
    // A job on a closed port would wait unseen and write to the meter whenever a port opens.
    if (!IsOpen())
        return JobRefusal::PortClosed;
    if (jobState_ != 0)
        return JobRefusal::JobRunning;
    return JobRefusal::None;
}

JobRefusal TZidurivaComm::StartJob(uint8_t job) {
    if (const JobRefusal refusal = JobStartRefusal(); refusal != JobRefusal::None)
        return refusal;
    jobState_ = job;
    attempts_ = 0;
    return JobRefusal::None;
}

bool TZidurivaComm::AbortJob() {
    const bool onLine = CarriesPendingCommand() && (cycleStep_ == 1 || cycleStep_ == 2);
    jobState_ = 0;
    waitStep_ = 0;
    attempts_ = 0;
    // Forgotten, so that the aborted values never reach the meter once the link comes back.
    command_ = TPendingCommand{};
    return onLine;
}

void TZidurivaComm::SetJobState(uint8_t state) {
    if (state == 0) {
        AbortJob();
        return;
    }
    jobState_ = state;
    attempts_ = 0;
}

void TZidurivaComm::JobTick() {
    if (jobState_ == 0 || jobState_ > kLastJobState)
        return;
    if (!linkOk_) {
        // The meter stays silent: the job ends rather than wait unseen for ever.
        if (++silentTicks_ >= kJobAttempts)
            EndJob(common::SuiteText::JobNoAnswer);
        return;
    }
    silentTicks_ = 0;
    if (command_.kind != 0)
        return;
    const JobEntry* entry = EntryFor(jobState_);
    if (!entry)
        return;  // a state no job uses stays until a window writes another
    const int stage = static_cast<int>(entry->stage);
    if (jobState_ == entry->send) {
        SendStage(stage, static_cast<uint8_t>(entry->send + 1));
    } else {
        CheckStage(stage, entry->send, entry->match);
    }
}

void TZidurivaComm::EndJob(common::SuiteText reason) {
    jobState_ = 0;
    waitStep_ = 0;
    attempts_ = 0;
    silentTicks_ = 0;
    command_ = TPendingCommand{};
    const std::string& text = common::SuiteMessage(reason, language_);
    Message(text);
    if (OnJobFailed)
        OnJobFailed(text);
}

int TZidurivaComm::StageCount(int count) const {
    return count == kTableWords ? 2 * tablePoints_ + 1 : count;
}

std::vector<uint16_t> TZidurivaComm::TargetRange(int first, int count) const {
    const auto begin = TargetImage.begin() + first;
    return std::vector<uint16_t>(begin, begin + StageCount(count));
}

void TZidurivaComm::SendStage(int stageIndex, uint8_t checkState) {
    const JobStage& stage = StageOf(stageIndex);
    Record(static_cast<uint8_t>(stage.command), TargetRange(stage.first, stage.count));
    waitStep_ = stage.waitStep;
    jobState_ = checkState;
    Message(common::SuiteMessage(stage.sentMessage, language_));
    Progress(stage.sentProgress);
}

void TZidurivaComm::CheckStage(int stageIndex, uint8_t sendState, uint8_t matchState) {
    if (waitStep_ != 0)
        return;
    const JobStage& stage = StageOf(stageIndex);
    const uint8_t checkState = jobState_;
    if (stage.report == Report::BeforeCheck) {
        Progress(stage.checkedProgress);
        if (jobState_ != checkState)
            return;  // aborted from the progress window
    }
    if (!StageMatches(stageIndex)) {
        // The command goes again at the next tick, a bounded number of times.
        if (++attempts_ >= kJobAttempts) {
            EndJob(common::SuiteText::JobNotAccepted);
            return;
        }
        jobState_ = sendState;
        Message(common::FormatText(common::SuiteMessage(common::SuiteText::JobRepeating, language_),
                                   {std::to_string(attempts_ + 1), std::to_string(kJobAttempts)}));
        return;
    }
    attempts_ = 0;
    jobState_ = matchState;
    Message(common::SuiteMessage(stage.doneMessage, language_));
    if (stage.report == Report::AfterMatch)
        Progress(stage.checkedProgress);
    // A single-setting job ends at its first match; so does the last stage of a chain.
    const bool reportedEnd = stage.report == Report::AfterMatch && stage.checkedProgress == 100;
    if (matchState == 0 && !reportedEnd)
        Progress(100);
}

bool TZidurivaComm::StageMatches(int stageIndex) const {
    const JobStage& stage = StageOf(stageIndex);
    switch (stage.check) {
        case Check::Registers: {
            const auto first = static_cast<size_t>(stage.checkFirst);
            const auto last = first + static_cast<size_t>(StageCount(stage.checkCount));
            return std::equal(MeterImage.begin() + first, MeterImage.begin() + last,
                              TargetImage.begin() + first);
        }
        case Check::CommandFinished:
            return MeterImage[reg::CommandRegister] == 0;
        case Check::None:
            return true;
    }
    return false;
}

void TZidurivaComm::Message(const std::string& text) const {
    if (OnMessage)
        OnMessage(text);
}

void TZidurivaComm::Progress(int percent) const {
    if (OnProgress)
        OnProgress(percent);
}

std::string JobRefusalText(JobRefusal refusal, int language) {
    switch (refusal) {
        case JobRefusal::PortClosed:
            return common::SuiteMessage(common::SuiteText::JobPortClosed, language);
        case JobRefusal::JobRunning:
            return common::SuiteMessage(common::SuiteText::JobAlreadyRunning, language);
        case JobRefusal::None:
            break;
    }
    return {};
}

std::string AbortText(bool commandOnLine, int language) {
    return common::SuiteMessage(
        commandOnLine ? common::SuiteText::JobAbortedOnLine : common::SuiteText::JobAborted, language);
}

}  // namespace zid::meter1
