/*
 * Turns a meter register image into one results-log line and builds the header line and the
 * autosave and results file names. The firmware version held in the image chooses how temperature,
 * frequency and coefficient are scaled. LogHeaderLine and LogRecordLine build their columns
 * through the same Columns call, so header and records always list the same columns in the same
 * order. The widgets and platform helpers handle column layout, stamps and file-name formatting.
 */
#include "korvel/ResultsLog.h"

#include "common/NumberText.h"
#include "meter1/ConfigFile.h"
#include "meter1/RegisterMap.h"
#include "platform/LocaleFormats.h"
#include "platform/Paths.h"

namespace zid::korvel {
namespace {

/// How a firmware generation encodes the values a record holds.
enum class TValueEncoding {
    Hundredths,     ///< versions 1..8: k × 100
    FiveThousands,  ///< versions 9..34: k × 5000
    Precise,        ///< versions 35..100: kHz pairs, k × 100000, temperature in 0.1 K
};

// Versions outside 1..100 have no encoding, including 0 before the meter has answered, and
// LogRecordLine then returns nothing.
std::optional<TValueEncoding> EncodingOf(int version) {
    if (version >= 1 && version <= 8)
        return TValueEncoding::Hundredths;
    if (version >= 9 && version <= 34)
        return TValueEncoding::FiveThousands;
    if (version >= 35 && version <= 100)
        return TValueEncoding::Precise;
    return std::nullopt;
}

constexpr int kKelvinOffset = 273;

// Precise firmware keeps tenths of a kelvin in its own register, so a code of 2981 gives 298.1 −
// 273 = 25.1. Earlier firmware keeps whole kelvin, so 298 gives 25.
std::string TemperatureValue(meter1::RegisterSpan image, TValueEncoding encoding) {
    if (encoding == TValueEncoding::Precise)
        return common::FixedText(
            meter1::RegisterAt(image, meter1::reg::TemperatureX10) / 10.0 - kKelvinOffset, 4, 1);
    return std::to_string(static_cast<int>(meter1::RegisterAt(image, meter1::reg::Temperature)) -
                          kKelvinOffset);
}

// Precise firmware gives the frequency as a register pair in kHz, divided by 1000, so 5123456
// becomes 5123.456. Earlier firmware uses a single register in tenths, so 51234 becomes 5123.4.
std::string FrequencyValue(meter1::RegisterSpan image, TValueEncoding encoding) {
    if (encoding == TValueEncoding::Precise)
        return common::FixedText(meter1::RegisterPair(image, meter1::reg::AvgResonanceFreqKHz) / 1000.0, 7,
                                 3);
    return common::FixedText(meter1::RegisterAt(image, meter1::reg::AvgResonanceFreq) / 10.0, 5, 1);
}

std::string CoefficientValue(meter1::RegisterSpan image, TValueEncoding encoding) {
    // The single-register code is read for every generation but used only by the first two. For
    // example, 12345 is 123.45 under Hundredths and 2.469 under FiveThousands.
    const double code = meter1::RegisterAt(image, meter1::reg::Coefficient);
    switch (encoding) {
        case TValueEncoding::Hundredths:
            return common::FixedText(code / 100.0, 6, 4);
        case TValueEncoding::FiveThousands:
            return common::FixedText(code / 5000.0, 6, 4);
        case TValueEncoding::Precise:
            break;
    }
    // Precise firmware reads the register pair instead and divides by 100000, so 123456 becomes
    // 1.23456.
    return common::FixedText(meter1::RegisterPair(image, meter1::reg::Coefficient32) / 100000.0, 7, 5);
}

std::string MoistureValue(meter1::RegisterSpan image) {
    return common::FixedText(meter1::RegisterAt(image, meter1::reg::Moisture) / 100.0, 4, 2);
}

widgets::TLogColumns Columns(const common::TLogParams& params) {
    return {params.Number,      params.Date, params.Time, params.RelativeTime,
            params.Temperature, params.Freq, params.Koef, params.Moisture};
}

}  // namespace

std::string LogHeaderLine(const common::TLogParams& params) {
    return widgets::LogHeaderLine(Columns(params));
}

std::optional<std::string> LogRecordLine(const common::TLogParams& params, meter1::RegisterSpan image,
                                         const TLogStamp& stamp) {
    // The version is taken from the same image as the values, so each record is decoded by the
    // generation that produced it.
    const std::optional<TValueEncoding> encoding = EncodingOf(meter1::FirmwareVersionNumber(image));
    if (!encoding)
        return std::nullopt;
    widgets::TLogValues values;
    if (params.Temperature)
        values.Temperature = TemperatureValue(image, *encoding);
    if (params.Freq)
        values.Freq = FrequencyValue(image, *encoding);
    if (params.Koef)
        values.Koef = CoefficientValue(image, *encoding);
    if (params.Moisture)
        values.Moisture = MoistureValue(image);
    // The values of unselected columns are left unset in `values`.
    return widgets::LogRecordLine(Columns(params), stamp, values);
}

std::string AutoSaveFilePath(const std::string& workDir, const std::tm& now) {
    // Joins the work directory and the date-based configuration name, then adds the ".cfg"
    // extension.
    return platform::JoinPath(workDir, meter1::DefaultConfigName(now) + ".cfg");
}

std::string ResultsFileProposal(const std::tm& now) {
    return widgets::ResultsFileProposal(platform::FormatShortDate(now));
}

}  // namespace zid::korvel
