#include "ziduriva/Session2.h"

#include "link/ComPort.h"
#include "meter2/ModeFlags.h"
#include "meter2/ValueText.h"
#include "platform/LocaleFormats.h"

namespace zid::cli {

TSession2::TSession2(const TMeterInfo& info, platform::EventLoop& loop)
    : TMeterSession(info), comm_(link::DefaultSerialDevices(), loop, &loop) {
    comm_.OnRegistersRead = [this](uint16_t start, uint16_t) {
        if (start == meter2::reg::MeasurementBlock.first)
            ++measurements_;
        if (start == meter2::reg::SetupBlock.first)
            setupRead_ = true;
    };
    comm_.OnError = [this](uint8_t, uint8_t) { ++failures_; };
}

bool TSession2::Open(const link::TPortSettings& settings, std::string& problem) {
    comm_.SetSettings(settings);
    if (!comm_.IsOpen()) {
        problem = comm_.LastOpenError();
        return false;
    }
    comm_.Start();
    comm_.ReadSetup();
    comm_.ReadMeasurements();
    return true;
}

void TSession2::RequestMeasurement() {
    // A meter that stopped answering must not pile up requests: each waits its three tries.
    if (comm_.QueueCount() > 2)
        return;
    if (!setupRead_)
        comm_.ReadSetup();
    comm_.ReadMeasurements();
}

TReading TSession2::Current() const {
    return ReadingOf2(comm_.RegisterImage);
}

std::optional<std::string> TSession2::LogRecord(const common::TLogParams& columns,
                                                const korvel::TLogStamp& stamp) const {
    // The manager's log has the station's columns; its values come in the second generation's units.
    namespace reg = meter2::reg;
    const auto& image = comm_.RegisterImage;
    if (meter2::VersionNumber(image[reg::FirmwareVersion]) == 0)
        return std::nullopt;
    const char s = platform::CurrentLocale().listSeparator;
    std::string line;
    const auto column = [&](bool selected, const std::string& value) {
        if (selected)
            line.append(value).push_back(s);
    };
    column(columns.Number, std::to_string(stamp.Number));
    column(columns.Date, platform::FormatShortDate(stamp.Now));
    column(columns.Time, platform::FormatLongTime(stamp.Now));
    column(columns.RelativeTime, std::to_string(stamp.RelativeTime));
    column(columns.Temperature, meter2::TemperatureText(image[reg::Temperature]));
    column(columns.Freq,
           meter2::FrequencyText(image[reg::AvgResonanceFreq], image[reg::AvgResonanceFreq + 1]));
    column(columns.Koef, meter2::CoefficientText(image[reg::AvgCoefficient], image[reg::AvgCoefficient + 1]));
    column(columns.Moisture, meter2::MoistureText(image[reg::Moisture],
                                                  meter2::mode::MoisturePrecision(image[reg::ModeFlags])));
    return line;
}

}  // namespace zid::cli
