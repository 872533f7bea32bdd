/*
 * Reads a configuration file of version 2 or higher into a TConfigImage2. Values from four
 * sections go into one register array, with presence bits, keyed by the register number in each
 * key. The same text then gives the table collection through ReadCollection. A bad key or value
 * throws, and the message names its line, found by scanning the text again with LineOf.
 */
#include "calib/ConfigImage2.h"

#include <string_view>

#include "platform/Convert.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"

namespace zid::calib {
namespace {

/// The number of the line that gives `key` in `section` (1 for the first line), 0 when none
/// does: the ini engine keeps no line numbers, and a user who must mend the file needs one.
int LineOf(std::string_view text, const std::string& section, const std::string& key) {
    // Section names and keys are compared with SameName, and keys are trimmed before the "=".
    const std::vector<std::string> lines = platform::SplitLines(text);
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = platform::Trim(lines[i]);
        if (!line.empty() && line.front() == '[') {
            const size_t close = line.find(']');
            // A section line without "]" ends the current section without starting one.
            inSection = close != std::string::npos && platform::SameName(line.substr(1, close - 1), section);
            continue;
        }
        const size_t equals = line.find('=');
        if (inSection && equals != std::string::npos &&
            platform::SameName(platform::Trim(line.substr(0, equals)), key))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

/// The key's value, or the error naming its line (looked up only then: a stored spectrum makes
/// the file long).
struct TKeyReader {
    std::string_view text;
    const char* section;

    std::string Where(const std::string& key) const {
        return "line " + std::to_string(LineOf(text, section, key)) + ": ";
    }
    int Number(const std::string& key, const std::string& value) const {
        try {
            return platform::StrToInt(value);
        } catch (const platform::ConvertError& error) {
            // The conversion error's text is kept behind the line prefix.
            throw platform::ConvertError(Where(key) + error.what());
        }
    }
};

}  // namespace

bool TConfigImage2::Holds(int first, int last) const {
    // An empty range (first > last) holds trivially and returns true.
    for (int index = first; index <= last; ++index)
        if (index < 0 || index >= kRegisters || !Present[static_cast<size_t>(index)])
            return false;
    return true;
}

TConfigImage2 ReadConfigImage2(const std::string& fileName, int language) {
    const std::string text = platform::DecodeText(platform::ReadFileBytes(fileName));
    const platform::IniFile ini = platform::IniFile::FromText(fileName, text);
    TConfigImage2 image;
    image.Version = ini.ReadInteger("Configuration", "Version", 0);
    // A missing Version reads as 0, so such a file gives an image with no registers and no tables.
    if (image.Version < 2)
        return image;
    // All four sections write the same array, so a number given in two sections keeps the value of
    // the later section in this list.
    for (const char* section : {"Registers", "MoistureShifts", "Corrections", "Densities"}) {
        const TKeyReader reader{text, section};
        for (const auto& [key, value] : ini.ReadSectionValues(section)) {
            // The key itself is the register number, so "[Registers] 33=2" sets register 33 to 2.
            const int index = reader.Number(key, key);
            const int number = reader.Number(key, value);
            if (index < 0 || index >= TConfigImage2::kRegisters)
                throw platform::RangeError(reader.Where(key) + "register " + key + " is not one of 0..1023");
            // Values must fit 16 bits before the cast.
            if (number < 0 || number > 0xFFFF)
                throw platform::RangeError(reader.Where(key) + "register " + key + " value " + value +
                                           " is not one of 0..65535");
            image.Registers[static_cast<size_t>(index)] = static_cast<uint16_t>(number);
            image.Present.set(static_cast<size_t>(index));
            // Only keys of "Registers" are counted; the other sections fill registers without
            // adding to RegisterKeys.
            if (std::string_view(section) == "Registers")
                ++image.RegisterKeys;
        }
    }
    // The collection is read from the same decoded text, with its messages in the given language.
    image.Tables = ReadCollection(text, language);
    return image;
}

}  // namespace zid::calib
