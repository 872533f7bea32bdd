#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "common/StationSettings.h"
#include "meter1/MeterData.h"

/// The station's results log (a "*.csv" text appended to, never truncated) and the names of the
/// files that logging and spectrum autosave write. Separators, date and time come from the
/// current locale formats, so a log opens in the user's spreadsheet as it always did.
namespace zid::korvel {

/// What a record needs besides the meter image.
struct TLogStamp {
    int Number = 0;        ///< record number, from 0
    int RelativeTime = 0;  ///< seconds since logging was switched on
    std::tm Now{};         ///< local time of the record
};

/// The titles of the selected columns, each followed by the list separator ("N;Date;...;W;").
std::string LogHeaderLine(const common::TLogParams& params);

/// The selected values of one record, each followed by the list separator. Nothing for a firmware
/// version (bits 0..9 of register 3) outside 1..100: before the meter has answered, register 3 is 0
/// and there is nothing to record.
std::optional<std::string> LogRecordLine(const common::TLogParams& params, meter1::RegisterSpan image,
                                         const TLogStamp& stamp);

/// The log file: `directory` + separator + `fileName` + ".csv"; an empty directory is the current one.
std::string LogFilePath(const std::string& directory, const std::string& fileName);

/// The autosave file: `workDir` + "Conf_" + date and time (separators made "_") + ".cfg".
std::string AutoSaveFilePath(const std::string& workDir, const std::tm& now);

/// The name the log dialog's browse button proposes: "Results_" + the short date, separators "_".
std::string ResultsFileProposal(const std::tm& now);

/// Appends `lines`, each ending with CR LF, to `path` (created when missing) in one write. A write
/// that fails half way is cut back, so the log never holds half a line. Throws platform::FileError.
void AppendLogLines(const std::string& path, const std::vector<std::string>& lines);

/// The local time now.
std::tm LocalTimeNow();

}  // namespace zid::korvel
