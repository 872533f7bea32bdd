/*
 * Converts a meter's register image into a TReading and prints it in three formats. ReadingOf1 and
 * ReadingOf2 scale each generation's raw registers into percent, degrees Celsius, the coefficient
 * and megahertz, each with its own decimal count. The table and CSV use the locale's separators,
 * while JSON keeps '.' so its numbers stay valid JSON.
 */
#include "ziduriva/Reading.h"

#include <cstdio>

#include "meter1/MeterData.h"
#include "meter1/RegisterMap.h"
#include "meter2/ModeFlags.h"
#include "meter2/RegisterMap.h"
#include "meter2/ValueText.h"
#include "platform/LocaleFormats.h"

namespace zid::cli {
namespace {

// Raw temperatures are in kelvin, and subtracting this gives degrees Celsius.
constexpr double kKelvinOffset = 273;
constexpr int kPreciseFirmware = 35;  ///< from here the first generation has kHz pairs and 0.1 K

/// `value` with `decimals` decimals and a '.' separator.
std::string Number(double value, int decimals) {
    char text[64];
    // The value is rounded to the requested decimals, so 12.3456 with 2 decimals gives "12.35".
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

/// As Number, with the current locale's decimal separator.
std::string LocaleNumber(double value, int decimals) {
    std::string text = Number(value, decimals);
    // The '.' written by Number is replaced, so "12.35" becomes "12,35" under a comma locale.
    for (char& c : text)
        if (c == '.')
            c = platform::CurrentLocale().decimalSeparator;
    return text;
}

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // A backslash goes before each quote and each backslash, and every other character passes
        // unchanged.
        if (c == '"' || c == '\\')
            quoted.push_back('\\');
        quoted.push_back(c);
    }
    return quoted + "\"";
}

}  // namespace

TReading ReadingOf1(std::span<const uint16_t> image) {
    namespace reg = meter1::reg;
    TReading r;
    // Firmware 35 and higher reports temperature in tenths of a kelvin and frequency as a kHz
    // register pair.
    const bool precise = meter1::FirmwareVersionNumber(image) >= kPreciseFirmware;
    // Moisture is in hundredths of a percent, so 1234 gives 12.34. Its decimal count keeps
    // TReading's default for this generation.
    r.Moisture = meter1::RegisterAt(image, reg::Moisture) / 100.0;
    r.Coefficient = meter1::CoefficientValue(image);
    r.CoefficientDecimals = precise ? 5 : 4;
    if (precise) {
        // For example, 2931 gives 293.1 - 273 = 20.1 °C.
        r.Temperature = meter1::RegisterAt(image, reg::TemperatureX10) / 10.0 - kKelvinOffset;
        r.TemperatureDecimals = 1;
        // The kHz pair divided by 1000 gives MHz, shown with three decimals.
        r.Frequency = meter1::RegisterPair(image, reg::AvgResonanceFreqKHz) / 1000.0;
        r.FrequencyDecimals = 3;
    } else {
        r.Temperature = meter1::TemperatureValue(image) - kKelvinOffset;
        // Older firmware reports frequency in tenths, so 1234 gives 123.4 with the default decimal
        // counts.
        r.Frequency = meter1::RegisterAt(image, reg::AvgResonanceFreq) / 10.0;
    }
    r.State = meter1::RegisterAt(image, reg::ErrorCode);
    return r;
}

TReading ReadingOf2(std::span<const uint16_t> image) {
    namespace reg = meter2::reg;
    const auto at = [&](int index) {
        // Indices past the image read as 0, so a short image yields zero values instead of a read
        // beyond its end.
        return index < static_cast<int>(image.size()) ? image[index] : uint16_t{0};
    };
    TReading r;
    const int precision = meter2::mode::MoisturePrecision(at(reg::ModeFlags));
    // Precision 1 means thousandths, so 12345 gives 12.345 with three decimals. Otherwise the
    // value is in hundredths, and 1234 gives 12.34.
    r.Moisture = at(reg::Moisture) / (precision == 1 ? 1000.0 : 100.0);
    r.MoistureDecimals = precision == 1 ? 3 : 2;
    // The register is promoted to int before the subtraction, so 2700 gives -3.0 °C and 2931 gives
    // 20.1 °C.
    r.Temperature = (at(reg::Temperature) - 2730) / 10.0;
    r.TemperatureDecimals = 1;
    // Casting the pair to int32_t keeps a negative coefficient's sign before it is scaled by
    // 100000.
    r.Coefficient =
        static_cast<int32_t>(meter2::PairValue(at(reg::AvgCoefficient), at(reg::AvgCoefficient + 1))) /
        100000.0;
    r.CoefficientDecimals = 5;
    // The frequency pair is in kHz, so dividing by 1000 gives MHz.
    r.Frequency =
        static_cast<int32_t>(meter2::PairValue(at(reg::AvgResonanceFreq), at(reg::AvgResonanceFreq + 1))) /
        1000.0;
    r.FrequencyDecimals = 3;
    r.State = at(reg::ErrorCode);
    return r;
}

std::string ReadingTable(const TMeterInfo& meter, const TReading& r) {
    const auto line = [](const char* name, const std::string& value) {
        std::string text = name;
        // Each name is padded to 13 characters so the values line up in one column.
        text.resize(13, ' ');
        return text + value + "\n";
    };
    return line("meter", "generation " + std::to_string(meter.Generation) + ", firmware " + meter.Firmware +
                             ", serial number " + std::to_string(meter.SerialNumber)) +
           line("moisture", LocaleNumber(r.Moisture, r.MoistureDecimals) + " %") +
           line("temperature", LocaleNumber(r.Temperature, r.TemperatureDecimals) + " °C") +
           line("k", LocaleNumber(r.Coefficient, r.CoefficientDecimals)) +
           line("frequency", LocaleNumber(r.Frequency, r.FrequencyDecimals) + " MHz") +
           line("state", r.State == 0 ? "measuring" : "error " + std::to_string(r.State));
}

std::string ReadingJson(const TMeterInfo& meter, const TReading& r) {
    // Only JSON carries the port; the table and CSV leave it out.
    return "{\"port\":" + JsonString(meter.Port) + ",\"generation\":" + std::to_string(meter.Generation) +
           ",\"firmware\":" + JsonString(meter.Firmware) +
           ",\"serial\":" + std::to_string(meter.SerialNumber) +
           ",\"moisture\":" + Number(r.Moisture, r.MoistureDecimals) +
           ",\"temperature\":" + Number(r.Temperature, r.TemperatureDecimals) +
           ",\"k\":" + Number(r.Coefficient, r.CoefficientDecimals) +
           ",\"frequency\":" + Number(r.Frequency, r.FrequencyDecimals) +
           ",\"state\":" + std::to_string(r.State) + "}\n";
}

std::string ReadingCsv(const TMeterInfo& meter, const TReading& r) {
    // The header row and the value row both use the locale's list separator.
    const std::string s(1, platform::CurrentLocale().listSeparator);
    return "generation" + s + "firmware" + s + "serial" + s + "moisture" + s + "temperature" + s + "k" + s +
           "frequency" + s + "state\n" + std::to_string(meter.Generation) + s + meter.Firmware + s +
           std::to_string(meter.SerialNumber) + s + LocaleNumber(r.Moisture, r.MoistureDecimals) + s +
           LocaleNumber(r.Temperature, r.TemperatureDecimals) + s +
           LocaleNumber(r.Coefficient, r.CoefficientDecimals) + s +
           LocaleNumber(r.Frequency, r.FrequencyDecimals) + s + std::to_string(r.State) + "\n";
}

}  // namespace zid::cli
