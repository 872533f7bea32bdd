#pragma once
#include <ctime>
#include <string>
#include <vector>

/// The results log every meter program writes (a "*.csv" text appended to, never truncated): its
/// columns, header and record lines, and the names of the files logging and autosave write.
/// Separators, date and time come from the current locale formats, so a log opens in the user's
/// spreadsheet as it always did.
namespace zid::widgets {

/// The columns a record holds, in their order in the log line.
struct TLogColumns {
    bool Number = false;
    bool Date = false;
    bool Time = false;
    bool RelativeTime = false;
    bool Temperature = false;
    bool Freq = false;
    bool Koef = false;
    bool Moisture = false;
};

/// What a record needs besides the meter's values.
struct TLogStamp {
    int Number = 0;        ///< record number, from 0
    int RelativeTime = 0;  ///< seconds since logging was switched on
    std::tm Now{};         ///< local time of the record
};

/// The meter's values of one record as the program's firmware encodes them.
struct TLogValues {
    std::string Temperature;
    std::string Freq;
    std::string Koef;
    std::string Moisture;
    std::vector<std::string> Extra;  ///< untitled columns after the selected ones
};

/// The titles of the selected columns, each followed by the list separator ("N;Date;...;W;").
std::string LogHeaderLine(const TLogColumns& columns);
/// The selected values, then the extra ones, each followed by the list separator.
std::string LogRecordLine(const TLogColumns& columns, const TLogStamp& stamp, const TLogValues& values);

/// The log file: `directory` + separator + `fileName` + ".csv"; an empty directory is the current one.
std::string LogFilePath(const std::string& directory, const std::string& fileName);

/// "Results_" + `dateTime` with " ", ".", ",", "\", "/" and ":" made "_".
std::string ResultsFileProposal(const std::string& dateTime);

/// Appends `lines`, each ending with CR LF, to `path` (created when missing) in one write. A write
/// that fails half way is cut back, so the log never holds half a line. Throws platform::FileError.
void AppendLogLines(const std::string& path, const std::vector<std::string>& lines);

/// The local time now.
std::tm LocalTimeNow();

}  // namespace zid::widgets
