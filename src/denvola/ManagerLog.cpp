/*
 * Turns the register image into lines of the manager's results log. LogColumns picks the columns
 * from the settings, LogValues formats the image's registers as text, and the two public functions
 * hand both to the suite's shared header and record builders.
 */
#include "denvola/ManagerLog.h"

#include "meter2/RegisterMap.h"
#include "meter2/ValueText.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;

// Returns 0 past the end of the image, so a short image gives zero readings instead of an
// out-of-range read; a negative index becomes a huge size_t and also gives 0.
uint16_t At(std::span<const uint16_t> image, int index) {
    return static_cast<size_t>(index) < image.size() ? image[static_cast<size_t>(index)] : 0;
}

}  // namespace

widgets::TLogColumns LogColumns(const TAutoSaveParams& p) {
    return {p.Number, p.Date, p.Time, p.RelativeTime, p.Temperature, p.Freq, p.Koef, p.Moisture};
}

widgets::TLogValues LogValues(const TAutoSaveParams& params, std::span<const uint16_t> image, int precision) {
    widgets::TLogValues values;
    values.Temperature = meter2::TemperatureText(At(image, reg::Temperature));
    // Frequency and coefficient each take two consecutive registers, the named one and the next.
    values.Freq =
        meter2::FrequencyText(At(image, reg::AvgResonanceFreq), At(image, reg::AvgResonanceFreq + 1));
    values.Koef = meter2::CoefficientText(At(image, reg::AvgCoefficient), At(image, reg::AvgCoefficient + 1));
    values.Moisture = meter2::MoistureText(At(image, reg::Moisture), precision);
    // The extra value has no column flag of its own; it is appended last only when InternalTemp is
    // set.
    if (params.InternalTemp)
        values.Extra.push_back(meter2::TemperatureText(At(image, reg::InternalTemperature)));
    return values;
}

std::string ManagerLogHeader(const TAutoSaveParams& params) {
    return widgets::LogHeaderLine(LogColumns(params));
}

std::string ManagerLogRecord(const TAutoSaveParams& params, std::span<const uint16_t> image, int precision,
                             const widgets::TLogStamp& stamp) {
    return widgets::LogRecordLine(LogColumns(params), stamp, LogValues(params, image, precision));
}

}  // namespace zid::denvola
