/*
 * Turns a meter register image into the texts of the bottom panel and the status bar. Fixed words
 * come from message table T1 in the given language. Register values are formatted by meter1's text
 * functions, or printed as plain integers. MeasurementReadouts builds every field of one update;
 * the Coefficient and Moisture fields pick their text by display mode and may stay empty. Each
 * remaining function builds one status panel or one message line.
 */
#include "korvel/StationReadouts.h"

#include "common/MessageTables.h"
#include "common/NumberText.h"
#include "link/PortSettings.h"
#include "meter1/MeterText.h"
#include "meter1/RegisterMap.h"

namespace zid::korvel {
namespace {

using common::FixedText;
using common::MessageTable;
using meter1::RegisterAt;
using meter1::RegisterSpan;

std::string T1(int entry, int language) {
    return common::MessageText(MessageTable::T1, entry, language);
}

std::string Number(int value) {
    return std::to_string(value);
}

/// Text of a field in mode 1 (permittivity) or 2 (electrical length); empty optional when the
/// field has nothing to show (no resonance yet), so it keeps its previous text.
std::optional<std::string> AlternativeText(RegisterSpan image, int mode) {
    // Mode 1 derives permittivity from the coefficient. Any other mode shows the electrical length
    // computed from the resonance register.
    if (mode == 1)
        return meter1::PermittivityText(meter1::CoefficientValue(image));
    const uint16_t resonance = RegisterAt(image, meter1::reg::ResonanceFreq);
    // A resonance of 0 is taken as "no resonance yet", so the field keeps the text it already
    // shows.
    if (resonance == 0)
        return std::nullopt;
    return meter1::ElectricalLengthText(resonance);
}

std::string TemperatureText(RegisterSpan image, int unit, bool higherPrecision) {
    switch (unit) {
        case 0:
            return "t=" + meter1::KelvinText(image, higherPrecision) + "°K";
        case 1:
            return "t=" + meter1::CelsiusText(image, higherPrecision) + "°C";
        // Unit 2, or any value beyond it, shows the raw sensor code without a unit sign.
        default:
            return "t=" + Number(RegisterAt(image, meter1::reg::TemperatureCode));
    }
}

std::string WithMHz(const std::string& text, int language) {
    // Entry 0 of T1 is the unit word, joined to the number by one space.
    return text + " " + T1(0, language);
}

}  // namespace

TMeasurementReadouts MeasurementReadouts(RegisterSpan image, const TDisplayModes& modes, bool higherPrecision,
                                         int language) {
    namespace reg = meter1::reg;
    TMeasurementReadouts r;
    r.Version = T1(120, language) + ": " + meter1::FirmwareVersionText(image);
    // Mode 0 gives the field's own quantity. For Moisture that is the moisture text plus " %"; the
    // other modes share AlternativeText.
    if (modes.Coefficient == 0)
        r.Coefficient = meter1::StationCoefficientText(image, higherPrecision);
    else
        r.Coefficient = AlternativeText(image, modes.Coefficient);
    if (modes.Moisture == 0)
        r.Moisture = meter1::MoistureText(RegisterAt(image, reg::Moisture)) + " %";
    else
        r.Moisture = AlternativeText(image, modes.Moisture);
    r.Temperature = TemperatureText(image, modes.TemperatureUnit, higherPrecision);
    r.Frequency = WithMHz(meter1::AvgResonanceFrequencyText(image, higherPrecision), language);
    r.Level = Number(RegisterAt(image, reg::AvgLevel));
    r.Error = T1(121, language) + ": " + Number(RegisterAt(image, reg::ErrorCode));
    r.ResonanceLevel = "A=" + Number(RegisterAt(image, reg::ResonanceLevel));
    r.ResonanceDepth = "Dp=" + Number(RegisterAt(image, reg::Depth));
    r.ResonanceFrequency = WithMHz(meter1::ResonanceFrequencyText(image, higherPrecision), language);
    r.MinimumLevel = "A=" + Number(RegisterAt(image, reg::MinLevel));
    // The minimum and maximum frequencies are raw codes, so they pass through FrequencyWithUnit
    // rather than the resonance formatters.
    r.MinimumFrequency = "f=" + FrequencyWithUnit(RegisterAt(image, reg::MinFreq), language);
    r.MaximumLevel = "A=" + Number(RegisterAt(image, reg::MaxLevel));
    r.MaximumFrequency = "f=" + FrequencyWithUnit(RegisterAt(image, reg::MaxFreq), language);
    r.Averaging = "N=" + Number(RegisterAt(image, reg::AveragedCount));
    return r;
}

bool FirmwareTooNew(RegisterSpan image) {
    // The comparison is strict: version 64 still counts as first generation, and 65 is the first
    // one too new.
    return meter1::FirmwareVersionNumber(image) > kLastFirstGenerationFirmware;
}

std::string FrequencyWithUnit(uint16_t frequencyCode, int language) {
    return WithMHz(meter1::FrequencyCodeText(frequencyCode), language);
}

std::string BaudText(uint8_t baudIndex, int language) {
    // The index is checked against the rate table's size. For example, an index equal to the size
    // gives "?", followed by the word T1.119.
    const std::string rate = baudIndex < link::BaudRates.size() ? Number(link::BaudRates[baudIndex]) : "?";
    return rate + " " + T1(119, language);
}

std::string ClosedText(int language) {
    return "<" + T1(66, language) + ">";
}

std::string AddressText(int address, int language) {
    return T1(65, language) + ": " + Number(address);
}

std::string SerialNumberText(RegisterSpan image) {
    return "s/n: " + Number(RegisterAt(image, meter1::reg::SerialNumber));
}

std::string ConnectionOkText(int cycleStep, int language) {
    return T1(124, language) + " (" + Number(cycleStep) + ")";
}

std::string NoConnectionText(int resultCode, int language) {
    // There is no space before the parenthesis, as in "No Connection(Error 251)"; only the error
    // word and the code are spaced.
    return T1(125, language) + "(" + T1(121, language) + " " + Number(resultCode) + ")";
}

std::string ConnectionErrorLine(int functionCode, int resultCode, int language) {
    // T1.126 is joined straight to the function number, as in "Function3".
    return T1(121, language) + " " + Number(resultCode) + "(" + T1(126, language) + Number(functionCode) +
           ")";
}

std::string TableChecksumText(uint16_t checksum, const std::string& description) {
    return "TABCRC=" + Number(checksum) + " (" + description + ")";
}

std::string UnableToOpenText(const std::string& portName, const std::string& reason, int language) {
    std::string text = T1(67, language) + " " + portName;
    // An empty reason leaves the text on a single line.
    if (!reason.empty())
        text += "\n" + reason;
    return text;
}

}  // namespace zid::korvel
