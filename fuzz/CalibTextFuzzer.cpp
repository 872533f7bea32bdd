// Arbitrary bytes as a calibration table file for the calibration object. A refused text must
// change nothing; a taken one must carry its own checksum, write a file that reads back to the
// same tables, and convert in both directions with both temperature methods without a fault.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "calib/Calibration.h"
#include "platform/LocaleFormats.h"
#include "platform/TextFile.h"

using namespace zid;

namespace {

void UseLocaleFor(size_t size) {
    platform::LocaleFormats formats;
    formats.decimalSeparator = size % 2 ? ',' : '.';
    formats.listSeparator = platform::ListSeparatorFor(formats.decimalSeparator);
    platform::SetCurrentLocale(formats);
}

/// Values a five-digit text keeps exactly enough to land on the same code.
bool Writable(const calib::TCalibration& c) {
    for (int i = 1; i <= calib::TCalibration::TableCount; ++i)
        for (int j = 1; j <= calib::TCalibration::PointMax; ++j)
            if (std::abs(c.X(i, j)) > 99999 || std::abs(c.Y(i, j)) > 99999)
                return false;
    return true;
}

void CheckWrittenTextReadsBack(const calib::TCalibration& c) {
    if (!Writable(c))
        return;
    calib::TCalibration back;
    if (!back.LoadFromText(c.TextFileText()) || back.CheckSum() != c.CheckSum())
        std::abort();
}

void Convert(calib::TCalibration& c) {
    for (const bool method2 : {false, true}) {
        c.InterpolateTables = method2;
        for (const double kelvin : {0.0, 250.0, 290.5, 300.0, 320.0, 400.0}) {
            const double w = c.MoistureAt(2, kelvin, c.PointK(1, 7));
            if (std::isfinite(w))
                (void)c.KAt(3, kelvin, w);
        }
    }
    (void)c.TemperatureColor(300);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UseLocaleFor(size);
    const std::string text =
        platform::DecodeText(std::string_view(reinterpret_cast<const char*>(data), size));
    calib::TCalibration c;
    c.LoadFromImage(calib::TCalibration::TImage{});
    const uint16_t before = c.CheckSum();
    if (!c.LoadFromText(text, static_cast<int>(size % 4))) {
        if (c.CheckSum() != before || c.LoadMessage().empty() || c.LoadResult() == 0)
            std::abort();
        return 0;
    }
    calib::TCalibration copy = c;
    if (copy.CalcCheckSum() != c.CheckSum())
        std::abort();
    CheckWrittenTextReadsBack(c);
    Convert(c);
    return 0;
}
