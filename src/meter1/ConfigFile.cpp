#include "meter1/ConfigFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unordered_map>

#include "platform/Convert.h"
#include "platform/Errors.h"

namespace zid::meter1 {
namespace {

using KeyValues = std::vector<std::pair<std::string, std::string>>;
using ValuesByName = std::unordered_map<std::string, const std::string*>;

/// Values by lower-case key name; the first of duplicate keys wins, as in the ini lookups.
ValuesByName IndexByName(const KeyValues& keys) {
    ValuesByName index;
    for (const auto& [key, value] : keys) {
        std::string name = key;
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        index.emplace(std::move(name), &value);
    }
    return index;
}

/// The number after a key's first character ("R12" gives 12); throws ConvertError.
int KeyNumber(const std::string& key) {
    return platform::StrToInt(key.substr(std::min<size_t>(1, key.size())));
}

/// A register value as a file may hold it: 0..65535, or a signed register written negative.
uint16_t RegisterValueOf(int value) {
    if (value < -32768 || value > 65535)
        return 0;
    return static_cast<uint16_t>(value);
}

uint16_t CurveValue(const std::string& text) {
    const int value = platform::StrToInt(text);
    if (value < 0 || value > 65535)
        throw platform::ConvertError("'" + platform::Trim(text) + "' is not a valid spectrum value");
    return static_cast<uint16_t>(value);
}

/// "a,b,c" into the three curve values of `point`; throws ConvertError.
void ParseSpectrumValue(const std::string& text, TSpectrumPoint& point) {
    const size_t first = text.find(',');
    const size_t second = first == std::string::npos ? std::string::npos : text.find(',', first + 1);
    if (second == std::string::npos)
        throw platform::ConvertError("'" + text + "' is not a valid spectrum value");
    point.Falling = CurveValue(text.substr(0, first));
    point.Reflected = CurveValue(text.substr(first + 1, second - first - 1));
    point.Attenuation = CurveValue(text.substr(second + 1));
}

bool AllPresent(const std::vector<bool>& present, int first, int last) {
    return std::all_of(present.begin() + first, present.begin() + last + 1, [](bool p) { return p; });
}

}  // namespace

bool IsConfigFile(const platform::IniFile& ini) {
    return ini.SectionExists(kConfigSection) && ini.ValueExists(kConfigSection, "Version");
}

bool TConfigRegisters::HoldsConfigurationJobRegisters() const {
    return AllPresent(Present, reg::CalibrationFreq, reg::CurrentMaxMoisture) &&
           AllPresent(Present, reg::TableStart(1), reg::RejectLimit);
}

std::string SpectrumValueText(const TSpectrumPoint& point) {
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d,%d ", point.Falling, point.Reflected, point.Attenuation);
    return text;
}

void WriteConfiguration(platform::IniFile& ini, const std::string& appVersion, RegisterSpan registers,
                        const TSpectrumImage& spectrum) {
    ini.WriteInteger(kConfigSection, "Version", 1);
    ini.WriteString(kConfigSection, "AppVersion", appVersion);
    KeyValues registerKeys;
    for (int index = 0; index < reg::kRegisterCount; ++index)
        registerKeys.emplace_back("R" + std::to_string(index), std::to_string(RegisterAt(registers, index)));
    ini.WriteSectionValues(kRegistersSection, registerKeys);
    // Keyed by slot: a slot's code equals its index wherever the meter or a file filled it.
    KeyValues imageKeys;
    for (int code = 0; code < spectrum.Size(); ++code)
        if (spectrum[code].HasValue())
            imageKeys.emplace_back("F" + std::to_string(code), SpectrumValueText(spectrum[code]));
    ini.WriteSectionValues(kImageSection, imageKeys);
}

TConfigRegisters ReadConfigRegisters(const platform::IniFile& ini) {
    TConfigRegisters result;
    // Each key names its register, so a file whose keys are out of order or have gaps still
    // puts every value where it belongs.
    for (const std::string& key : ini.ReadSection(kRegistersSection)) {
        const int index = KeyNumber(key);
        if (index < 0 || index >= reg::kRegisterCount)
            continue;
        result.Values[index] =
            RegisterValueOf(ini.ReadInteger(kRegistersSection, "R" + std::to_string(index), 0));
        result.Present[index] = true;
        ++result.KeyCount;
    }
    return result;
}

int ReadConfigSpectrum(const platform::IniFile& ini, TSpectrumImage& spectrum) {
    spectrum.Clear();
    const KeyValues keys = ini.ReadSectionValues(kImageSection);
    const ValuesByName values = IndexByName(keys);
    for (const auto& [key, unused] : keys) {
        const int code = KeyNumber(key);
        if (!TSpectrumImage::Contains(code))
            continue;
        // The value of "F" + code, as the key's number names it ("F09000" reads "F9000").
        const auto value = values.find("f" + std::to_string(code));
        TSpectrumPoint point;
        point.Code = static_cast<uint16_t>(code);
        ParseSpectrumValue(value == values.end() ? std::string() : *value->second, point);
        spectrum[code] = point;
    }
    return static_cast<int>(keys.size());
}

}  // namespace zid::meter1
