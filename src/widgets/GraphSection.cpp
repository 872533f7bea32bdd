/*
 * Saves graph points as section values G0, G1 and so on, each holding milliseconds and hundredths
 * of a percent, and reads them back in the order the entries stand in the section.
 */
#include "widgets/GraphSection.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/Convert.h"

namespace zid::widgets {
namespace {

constexpr double kMillisecondsPerSecond = 1000.0;
constexpr double kCodesPerPercent = 100.0;

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string KeyName(long long number) {
    return "G" + std::to_string(number);
}

// For example, 15.0 s at 12.34 % is written as "15000,1234", with both parts rounded to the
// nearest integer.
std::string PointText(const TGraphPoint& point) {
    return std::to_string(std::lround(point.Seconds * kMillisecondsPerSecond)) + "," +
           std::to_string(std::lround(point.Moisture * kCodesPerPercent));
}

/// "125,1234" as a point; anything but two integers around the first comma throws ConvertError.
TGraphPoint ParsePoint(const std::string& value) {
    const size_t comma = value.find(',');
    // Without a comma the time part is empty, and the whole value is read as the moisture.
    const std::string time = comma == std::string::npos ? std::string() : value.substr(0, comma);
    const std::string moisture = comma == std::string::npos ? value : value.substr(comma + 1);
    const int milliseconds = platform::StrToInt(time);
    const int code = platform::StrToInt(moisture);
    return {milliseconds / kMillisecondsPerSecond, code / kCodesPerPercent};
}

}  // namespace

void WriteGraphSection(platform::IniFile& ini, const std::vector<TGraphPoint>& points) {
    std::vector<std::pair<std::string, std::string>> values;
    values.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        values.emplace_back(KeyName(static_cast<long long>(i)), PointText(points[i]));
    ini.WriteSectionValues(kGraphSection, values);
}

void ReadGraphSection(const platform::IniFile& ini, std::vector<TGraphPoint>& points) {
    const std::vector<std::pair<std::string, std::string>> entries = ini.ReadSectionValues(kGraphSection);
    // A key's number names the key whose value is read ("G07" reads "G7"), as the profile
    // functions would look it up: by name, case-insensitively, the first of equal names.
    std::unordered_map<std::string, const std::string*> byName;
    // try_emplace keeps the first value among keys that differ only in case. byName points into
    // entries, which stays unchanged while byName is used.
    for (const auto& [key, value] : entries)
        byName.try_emplace(Lower(key), &value);
    for (const auto& entry : entries) {
        // The part of the key after its first character is read as the number; an empty key gives
        // an empty number text.
        const int number = platform::StrToInt(entry.first.substr(std::min<size_t>(1, entry.first.size())));
        const auto found = byName.find(Lower(KeyName(number)));
        // A number that names no key reads an empty value, and the points follow the order of the
        // entries, not their numbers.
        points.push_back(ParsePoint(found == byName.end() ? std::string() : *found->second));
    }
}

}  // namespace zid::widgets
