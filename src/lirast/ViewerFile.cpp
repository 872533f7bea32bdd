/*
 * Turns a configuration file of version 1 or 2 into a TViewerFile holding the register image, the
 * spectrum points and the moisture graph. ReadViewerFile checks the version, then runs the
 * register reader for that version, the spectrum reader and the graph reader in that order, all
 * filling one fresh record. A ConvertError from any step ends the load with Error set and keeps
 * what was read before it.
 */
#include "lirast/ViewerFile.h"

#include "meter2/ModeFlags.h"
#include "meter2/RegisterMap.h"
#include "platform/Convert.h"
#include "platform/Errors.h"
#include "widgets/GraphSection.h"

namespace zid::lirast {

namespace {

// Version 2 registers are keyed by bare index across these sections; a later section overwrites an
// index an earlier one set.
const char* const kV2RegisterSections[] = {"Registers", "Corrections", "Densities", "MoistureShifts",
                                           "Tables"};

// Only indices 0..1024 come from the file; the kPrecisionFlag slot is derived, never read.
bool InImage(int index) {
    return index >= 0 && index < kPrecisionFlag;
}

void ReadVersion1Registers(const platform::IniFile& ini, TViewerFile& file) {
    for (const auto& [key, value] : ini.ReadSectionValues("Registers")) {
        // A key that does not start with R or r is skipped, but a non-numeric rest such as "Rx"
        // throws and ends the load.
        if (key.size() < 2 || (key[0] != 'R' && key[0] != 'r'))
            continue;
        const int index = platform::StrToInt(key.substr(1));
        if (InImage(index))
            file.Registers[static_cast<size_t>(index)] = static_cast<uint16_t>(platform::StrToInt(value));
    }
}

void ReadVersion2Registers(const platform::IniFile& ini, TViewerFile& file) {
    for (const char* section : kV2RegisterSections)
        for (const auto& [key, value] : ini.ReadSectionValues(section)) {
            // A value that does not convert is taken as -1 and stored as 65535.
            const int index = platform::StrToInt(key);
            if (InImage(index))
                file.Registers[static_cast<size_t>(index)] =
                    static_cast<uint16_t>(platform::StrToIntDef(value, -1));
        }
    // Derived after every section is read, so it follows the final mode-flags value; a version 1
    // file leaves it 0.
    file.Registers[kPrecisionFlag] =
        static_cast<uint16_t>(meter2::mode::MoisturePrecision(file.Registers[meter2::reg::ModeFlags]));
}

/// "a,b,c" (blanks around the numbers allowed): falling, reflected, attenuation.
TViewerPoint ParsePoint(double mhz, const std::string& value) {
    const size_t first = value.find(',');
    const size_t second = first == std::string::npos ? first : value.find(',', first + 1);
    if (second == std::string::npos)
        throw platform::ConvertError("'" + value + "' is not three values");
    return {mhz, platform::StrToInt(value.substr(0, first)),
            platform::StrToInt(value.substr(first + 1, second - first - 1)),
            platform::StrToInt(value.substr(second + 1))};
}

void ReadSpectrum(const platform::IniFile& ini, TViewerFile& file) {
    const bool version1 = file.Version == TViewerFile::Format::Version1;
    for (const auto& [key, value] : ini.ReadSectionValues("Image")) {
        // Version 1 keys carry a letter and a 0.1 MHz code ("F9000" gives 900.0 MHz); version 2
        // keys are bare kHz ("906000" gives 906.0 MHz).
        const std::string number = version1 && !key.empty() ? key.substr(1) : key;
        const double mhz = platform::StrToInt(number) / (version1 ? 10.0 : 1000.0);
        file.Spectrum.push_back(ParsePoint(mhz, value));
    }
}

void ReadGraph(const platform::IniFile& ini, TViewerFile& file) {
    widgets::ReadGraphSection(ini, file.Graph);
    if (file.Precise())
        for (widgets::TGraphPoint& point : file.Graph)
            point.Moisture /= 10;  // the section holds thousandths instead of hundredths
}

}  // namespace

TViewerFile ReadViewerFile(const platform::IniFile& ini) {
    TViewerFile file;
    if (!ini.SectionExists("Configuration") || !ini.SectionExists("Registers"))
        return file;
    const int version = ini.ReadInteger("Configuration", "Version", 0);
    if (version != 1 && version != 2)
        return file;
    file.Version = version == 1 ? TViewerFile::Format::Version1 : TViewerFile::Format::Version2;
    try {
        if (version == 1)
            ReadVersion1Registers(ini, file);
        else
            ReadVersion2Registers(ini, file);
        ReadSpectrum(ini, file);
        // Must follow the register read, since the graph's moisture scaling depends on the
        // precision flag set there.
        ReadGraph(ini, file);
    } catch (const platform::ConvertError& error) {
        file.Error = error.what();
    }
    return file;
}

}  // namespace zid::lirast
