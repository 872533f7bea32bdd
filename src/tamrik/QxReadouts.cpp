/*
 * Turns the meter's register image and the link settings into the texts, optional field values and
 * codes the configurator's window shows. Every function is stateless: it reads a RegisterSpan
 * through meter1 helpers or builds a status-bar text from translated T1 entries. Indices that the
 * rate tables or the lists do not cover give "?" or no value instead of being looked up.
 */
#include "tamrik/QxReadouts.h"

#include <algorithm>
#include <string_view>

#include "common/MessageTables.h"
#include "link/PortSettings.h"
#include "meter1/AnswerTime.h"
#include "meter1/MeterCommands.h"
#include "meter1/MeterText.h"
#include "meter1/RegisterMap.h"
#include "platform/LocaleFormats.h"

namespace zid::tamrik {
namespace {

// T1 entries for the baud and address panel words and the port-open failure tool tip.
constexpr int kAddr = 65;  // "Addr"
constexpr int kBaud = 68;  // "Baud"
constexpr int kUnableToOpen = 67;

std::string T1(int entry, int language) {
    return common::MessageText(common::MessageTable::T1, entry, language);
}

}  // namespace

// Cycles RefractiveIndex → Permittivity → SensorLength → RefractiveIndex. A value outside the enum
// falls past the switch and is treated like SensorLength, both here and in the two functions
// below.
TDielcoMode NextDielcoMode(TDielcoMode mode) {
    switch (mode) {
        case TDielcoMode::RefractiveIndex:
            return TDielcoMode::Permittivity;
        case TDielcoMode::Permittivity:
            return TDielcoMode::SensorLength;
        case TDielcoMode::SensorLength:
            break;
    }
    return TDielcoMode::RefractiveIndex;
}

const char* DielcoModeLabel(TDielcoMode mode) {
    switch (mode) {
        case TDielcoMode::RefractiveIndex:
            return "Refractive index";
        case TDielcoMode::Permittivity:
            return "Dielectric permittivity";
        case TDielcoMode::SensorLength:
            break;
    }
    return "Sensor length";
}

// The length mode passes on LengthText's empty result, so the field keeps its old text.
std::optional<std::string> DielcoText(meter1::RegisterSpan image, TDielcoMode mode) {
    switch (mode) {
        case TDielcoMode::RefractiveIndex:
            return meter1::ConfiguratorCoefficientText(image);
        case TDielcoMode::Permittivity:
            return meter1::ConfiguratorPermittivityText(image);
        case TDielcoMode::SensorLength:
            break;
    }
    return LengthText(image);
}

std::string TemperText(meter1::RegisterSpan image, TTemperatureUnit unit) {
    // Any unit other than Kelvin reads as Celsius.
    return "t=" + (unit == TTemperatureUnit::Kelvin ? meter1::ConfiguratorKelvinText(image)
                                                    : meter1::ConfiguratorCelsiusText(image));
}

std::optional<std::string> LengthText(meter1::RegisterSpan image) {
    // A zero resonance frequency gives no value instead of a length.
    const uint16_t frequency = meter1::RegisterAt(image, meter1::reg::ResonanceFreq);
    if (frequency == 0)
        return std::nullopt;
    return meter1::ElectricalLengthText(frequency) + " mm";
}

bool FirmwareTooNew(meter1::RegisterSpan image) {
    // The comparison is strict: version 64 is still first generation, and 65 is rejected.
    return meter1::FirmwareVersionNumber(image) > kLastFirstGenerationFirmware;
}

std::string BaudPanelText(int baudIndex, int language) {
    // An index outside link::BaudRates shows "?" before the translated word, for example "? Baud".
    const bool known = baudIndex >= 0 && baudIndex < static_cast<int>(link::BaudRates.size());
    const std::string rate = known ? std::to_string(link::BaudRates[static_cast<size_t>(baudIndex)]) : "?";
    return rate + " " + T1(kBaud, language);
}

std::string AddressPanelText(int address, int language) {
    return T1(kAddr, language) + ": " + std::to_string(address);
}

std::string VersionPanelText(meter1::RegisterSpan image) {
    return "Ver.: " + meter1::FirmwareVersionText(image);
}

std::string SerialPanelText(meter1::RegisterSpan image) {
    return "s/n: " + std::to_string(meter1::RegisterAt(image, meter1::reg::SerialNumber));
}

std::string UnableToOpenText(const std::string& portName, const std::string& reason, int language) {
    std::string text = T1(kUnableToOpen, language) + " " + portName;
    // The reason is appended after a colon only when it is not empty, so an empty reason leaves
    // just the T1 text and the port name.
    if (!reason.empty())
        text += ": " + reason;
    return text;
}

std::optional<int> ProposedAnswerTime(int baudIndex) {
    // The lists offer the 12 rates a meter can be switched to.
    constexpr int kListRates = 12;
    // Only indices 0 to 11 reach meter1::ProposedAnswerTime; any other index gives no value.
    if (baudIndex < 0 || baudIndex >= kListRates)
        return std::nullopt;
    return meter1::ProposedAnswerTime(baudIndex);
}

uint8_t MeterBaudCode(int baudIndex, bool oneStopBit) {
    // The stop-bit flag is ORed onto the index, for example index 3 with one stop bit → 0x83.
    return static_cast<uint8_t>(baudIndex | (oneStopBit ? meter1::kBaudOneStopBit : 0));
}

uint8_t StopBitsCode(int item) {
    // Only item 1 maps to code 2, and only code 2 maps back to item 1. Any other item or code
    // falls back to one stop bit.
    return item == 1 ? 2 : 0;
}

int StopBitsItem(uint8_t code) {
    return code == 2 ? 1 : 0;
}

}  // namespace zid::tamrik
