#pragma once
#include <string>

namespace zid::tables1 {

enum class TTableFileError { None, MissingPrefix, MissingDelimiter, NumberingError };

/// Outcome of reading a table file. Format errors come back here, to be shown in a warning box
/// with an OK button; numbers that do not convert throw instead (platform::ConvertError).
struct TTableFileResult {
    TTableFileError Error = TTableFileError::None;
    std::string Message;  ///< "Table format error." + " " + the reason; empty without error
    int TablesRead = 0;   ///< complete blocks taken into the set, tables 1.. in order

    bool Ok() const { return Error == TTableFileError::None; }
};

}  // namespace zid::tables1
