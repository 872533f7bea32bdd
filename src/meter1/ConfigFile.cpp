#include "meter1/ConfigFile.h"

#include "platform/LocaleFormats.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "platform/Convert.h"
#include "platform/Errors.h"

namespace zid::meter1 {
namespace {

using KeyValues = std::vector<std::pair<std::string, std::string>>;

/// The number `key` names when it is written as the writer writes it, `letter` (either case) and
/// the decimal number without sign, blanks or leading zeros ("F9000"); else -1. Only such a key
/// is found by a lookup of `letter` + std::to_string(number), the name the readers ask for.
int CanonicalNumber(const std::string& key, char letter, int limit) {
    if (key.size() < 2 || key.size() > 6 || (key[0] | 0x20) != letter || (key[1] == '0' && key.size() > 2))
        return -1;
    int number = 0;
    for (size_t i = 1; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9')
            return -1;
        number = number * 10 + (key[i] - '0');
    }
    return number < limit ? number : -1;
}

/// The value of each number's key by number; the first of duplicate keys wins, as in the ini
/// lookups by name. Null where no key names the number.
std::vector<const std::string*> IndexByNumber(const KeyValues& keys, char letter, int limit) {
    std::vector<const std::string*> index(static_cast<size_t>(limit), nullptr);
    for (const auto& [key, value] : keys) {
        const int number = CanonicalNumber(key, letter, limit);
        if (number >= 0 && !index[static_cast<size_t>(number)])
            index[static_cast<size_t>(number)] = &value;
    }
    return index;
}

/// std::isspace with the printable ASCII letters, never blanks in any locale, decided inline.
bool IsBlank(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte <= 0x20 || byte >= 0x7F) && std::isspace(byte);
}

/// platform::StrToInt's reading (blanks around, an optional '+') over a view, without the copies
/// that cost more than the number on a 12000-point spectrum; false where StrToInt would throw.
bool ReadInt(std::string_view text, int& value) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

/// The number after a key's first character ("R12" gives 12); throws ConvertError.
int KeyNumber(const std::string& key) {
    const std::string_view digits = std::string_view(key).substr(std::min<size_t>(1, key.size()));
    int number = 0;
    return ReadInt(digits, number) ? number : platform::StrToInt(std::string(digits));
}

/// A key of the register and image sections: "R12", "F9000".
std::string KeyName(char letter, int number) {
    std::string name(1, letter);
    name += std::to_string(number);
    return name;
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

/// A curve value; a text that does not read takes CurveValue's way to its error.
uint16_t CurveValue(std::string_view text) {
    int value = 0;
    if (ReadInt(text, value) && value >= 0 && value <= 65535)
        return static_cast<uint16_t>(value);
    return CurveValue(std::string(text));
}

/// "a,b,c" into the three curve values of `point`; throws ConvertError.
void ParseSpectrumValue(const std::string& text, TSpectrumPoint& point) {
    const size_t first = static_cast<size_t>(std::find(text.begin(), text.end(), ',') - text.begin());
    const size_t second =
        first == text.size()
            ? first
            : static_cast<size_t>(std::find(text.begin() + first + 1, text.end(), ',') - text.begin());
    if (second == text.size())
        throw platform::ConvertError("'" + text + "' is not a valid spectrum value");
    const std::string_view view(text);
    point.Falling = CurveValue(view.substr(0, first));
    point.Reflected = CurveValue(view.substr(first + 1, second - first - 1));
    point.Attenuation = CurveValue(view.substr(second + 1));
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
        registerKeys.emplace_back(KeyName('R', index), std::to_string(RegisterAt(registers, index)));
    ini.WriteSectionValues(kRegistersSection, registerKeys);
    // Keyed by slot: a slot's code equals its index wherever the meter or a file filled it.
    KeyValues imageKeys;
    for (int code = 0; code < spectrum.Size(); ++code)
        if (spectrum[code].HasValue())
            imageKeys.emplace_back(KeyName('F', code), SpectrumValueText(spectrum[code]));
    ini.WriteSectionValues(kImageSection, imageKeys);
}

TConfigRegisters ReadConfigRegisters(const platform::IniFile& ini) {
    TConfigRegisters result;
    // Each key names its register, so a file whose keys are out of order or have gaps still
    // puts every value where it belongs.
    // A key reads the value of "R" + its number ("R007" the value of "R7", 0 when there is none).
    const KeyValues keys = ini.ReadSectionValues(kRegistersSection);
    const std::vector<const std::string*> values = IndexByNumber(keys, 'r', reg::kRegisterCount);
    for (const auto& [key, unused] : keys) {
        const int index = KeyNumber(key);
        if (index < 0 || index >= reg::kRegisterCount)
            continue;
        const std::string* value = values[static_cast<size_t>(index)];
        result.Values[index] = RegisterValueOf(value ? platform::IniInteger(*value, 0) : 0);
        result.Present[index] = true;
        ++result.KeyCount;
    }
    return result;
}

int ReadConfigSpectrum(const platform::IniFile& ini, TSpectrumImage& spectrum) {
    spectrum.Clear();
    const KeyValues keys = ini.ReadSectionValues(kImageSection);
    const std::vector<const std::string*> values = IndexByNumber(keys, 'f', kSpectrumPoints);
    for (const auto& [key, unused] : keys) {
        const int code = KeyNumber(key);
        if (!TSpectrumImage::Contains(code))
            continue;
        // The value of "F" + code, as the key's number names it ("F09000" reads "F9000").
        const std::string* value = values[static_cast<size_t>(code)];
        TSpectrumPoint point;
        point.Code = static_cast<uint16_t>(code);
        ParseSpectrumValue(value ? *value : std::string(), point);
        spectrum[code] = point;
    }
    return static_cast<int>(keys.size());
}

std::string DefaultConfigName(const std::tm& now) {
    std::string name = "Conf_" + platform::FormatShortDate(now) + " " + platform::FormatLongTime(now);
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return std::string_view(" .,\\/:").find(c) != std::string_view::npos; }, '_');
    return name;
}

}  // namespace zid::meter1
