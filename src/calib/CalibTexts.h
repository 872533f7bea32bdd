#pragma once
#include <string>

namespace zid::calib {

/// The calibration library's own texts, which the message tables do not hold.
enum class TCalibText {
    NoTable,               ///< the text holds no table block
    BadHeader,             ///< a header line that starts with neither "F" nor "R"
    EmptyHeader,           ///< an empty line where a table header must stand
    MissingDelimiter,      ///< a line without the separators it needs
    PointOutOfRange,       ///< a point number outside 1..15
    MissingPoint,          ///< a block that leaves a point out
    ShortBlock,            ///< an F block that ends before point 15, a transfer block before point 2
    TemperatureDescends,   ///< an F table colder than the one before it
    TransferAlone,         ///< a transfer table shares its file with another block
    NotANumber,            ///< a value that does not convert
    NoConfiguration,       ///< no "Configuration" section or no "Version" key
    UnknownVersion,        ///< a version other than 1 and 2
    NoRegisters,           ///< no "Registers" section
    NoActiveTable,         ///< version 2: no checksum of the active table, or no block for it
    PointsDoNotDetermine,  ///< least squares: fewer distinct points than the model has unknowns
};

/// The text in a language (0 English, 1 Russian, 2 German, 3 Chinese; others read English).
const std::string& CalibText(TCalibText text, int language);

/// "line 7: " + the text, in the language: the prefix of every load message.
std::string LineText(int line, TCalibText text, int language);

}  // namespace zid::calib
