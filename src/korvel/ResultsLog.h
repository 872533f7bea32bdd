#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "common/StationSettings.h"
#include "meter1/MeterData.h"
#include "widgets/ResultsLogFile.h"

/// The station's results log: the first generation's values in the suite's log columns, and the
/// names of the files that logging and spectrum autosave write.
namespace zid::korvel {

using widgets::TLogStamp;

/// The titles of the selected columns, each followed by the list separator ("N;Date;...;W;").
std::string LogHeaderLine(const common::TLogParams& params);

/// The selected values of one record, each followed by the list separator. Nothing for a firmware
/// version (bits 0..9 of register 3) outside 1..100: before the meter has answered, register 3 is 0
/// and there is nothing to record.
std::optional<std::string> LogRecordLine(const common::TLogParams& params, meter1::RegisterSpan image,
                                         const TLogStamp& stamp);

using widgets::AppendLogLines;
using widgets::LocalTimeNow;
using widgets::LogFilePath;

/// The autosave file: `workDir` + "Conf_" + date and time (separators made "_") + ".cfg".
std::string AutoSaveFilePath(const std::string& workDir, const std::tm& now);

/// The name the log dialog's browse button proposes: "Results_" + the short date, separators "_".
std::string ResultsFileProposal(const std::tm& now);

}  // namespace zid::korvel
