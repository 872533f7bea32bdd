#include "calib/ConfigImage2.h"

#include "platform/Convert.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"

namespace zid::calib {

TConfigImage2 ReadConfigImage2(const std::string& fileName, int language) {
    const std::string text = platform::DecodeText(platform::ReadFileBytes(fileName));
    const platform::IniFile ini = platform::IniFile::FromText(fileName, text);
    TConfigImage2 image;
    for (const char* section : {"Registers", "MoistureShifts", "Corrections", "Densities"}) {
        for (const auto& [key, value] : ini.ReadSectionValues(section)) {
            const int index = platform::StrToInt(key);
            const int number = platform::StrToInt(value);
            if (index < 0 || index >= TConfigImage2::kRegisters)
                throw platform::RangeError("Register " + key + " is not one of 0..1023");
            if (number < 0 || number > 0xFFFF)
                throw platform::RangeError("Register " + key + " value " + value + " is not one of 0..65535");
            image.Registers[static_cast<size_t>(index)] = static_cast<uint16_t>(number);
            if (std::string_view(section) == "Registers")
                ++image.RegisterKeys;
        }
    }
    image.Tables = ReadCollection(text, language);
    return image;
}

}  // namespace zid::calib
