#include "tables1/TableFile.h"

#include <cctype>

#include "platform/LocaleFormats.h"
#include "platform/TextFile.h"
#include "tables1/TableFileReader.h"

namespace zid::tables1 {
namespace {

constexpr const char* kLineEnd = "\r\n";

void AppendTable(std::string& text, const TCalibrationTable& table, char separator) {
    text += 'F';
    text += separator;
    text += std::to_string(table.Temperature);
    text += separator;
    text += kLineEnd;
    for (int row = 1; row <= TCalibrationTable::RowCount; ++row) {
        text += std::to_string(row);
        text += separator;
        text += table.KText(row);
        text += separator;
        text += table.MoistureText(row);
        text += kLineEnd;
    }
}

}  // namespace

/// The locale's list separator, unless it could stand inside a number or a line (a locale giving
/// "," for both lists and decimals would write a file no reader can split): then the separator
/// that goes with the decimal separator.
char TableFileSeparator() {
    const platform::LocaleFormats& locale = platform::CurrentLocale();
    const char separator = locale.listSeparator;
    const bool unusable = separator == '\0' || separator == '\r' || separator == '\n' || separator == '-' ||
                          separator == '+' || separator == locale.decimalSeparator ||
                          std::isdigit(static_cast<unsigned char>(separator));
    return unusable ? platform::ListSeparatorFor(locale.decimalSeparator) : separator;
}

std::string TableFileText(const TCalibrationSet& set) {
    const char separator = TableFileSeparator();
    std::string text;
    for (int n = 1; n <= TCalibrationSet::TableCount; ++n)
        AppendTable(text, set.Table(n), separator);
    return text;
}

void WriteTableFile(const std::string& path, const TCalibrationSet& set) {
    platform::WriteFileAtomically(path, TableFileText(set));
}

TTableFileResult ReadTableText(std::string_view text, TCalibrationSet& set, int language) {
    return TTableFileReader(text, set, language).Read();
}

TTableFileResult ReadTableFile(const std::string& path, TCalibrationSet& set, int language) {
    return ReadTableText(platform::DecodeText(platform::ReadFileBytes(path)), set, language);
}

}  // namespace zid::tables1
