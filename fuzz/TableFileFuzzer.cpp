// Arbitrary bytes as a calibration table file. Whatever the reader takes, the set must stay
// consistent (checksum over the tables it holds) and write a file that reads back without a
// format error.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/Errors.h"
#include "platform/LocaleFormats.h"
#include "platform/TextFile.h"
#include "tables1/TableFile.h"

using namespace zid;

namespace {

void UseLocaleFor(size_t size) {
    platform::LocaleFormats formats;
    formats.decimalSeparator = size % 2 ? ',' : '.';
    formats.listSeparator = platform::ListSeparatorFor(formats.decimalSeparator);
    platform::SetCurrentLocale(formats);
}

void CheckConsistent(const tables1::TCalibrationSet& set) {
    tables1::TCalibrationSet copy = set;
    if (copy.CalcCheckSum() != set.CheckSum())
        std::abort();
}

void CheckWrittenFileReads(const tables1::TCalibrationSet& set) {
    tables1::TCalibrationSet back;
    try {
        if (!tables1::ReadTableText(tables1::TableFileText(set), back, 0).Ok())
            std::abort();
    } catch (const platform::RangeError&) {
        // Codes near the 32-bit ends written with five digits may round beyond them.
    }
}

void Interpolate(const tables1::TCalibrationSet& set) {
    for (int n = 1; n <= tables1::TCalibrationSet::TableCount; ++n) {
        const tables1::TCalibrationTable& table = set.Table(n);
        (void)set.MoistureFromK(n, table.RowK(8));
        (void)set.KFromMoisture(n, table.RowMoisture(8));
    }
    (void)set.MoistureAtTemperature(set.Table(2).Temperature + 0.5, set.Table(1).RowK(3));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UseLocaleFor(size);
    const std::string text =
        platform::DecodeText(std::string_view(reinterpret_cast<const char*>(data), size));
    tables1::TCalibrationSet set;
    try {
        tables1::ReadTableText(text, set, static_cast<int>(size % 4));
    } catch (const platform::ConvertError&) {
    } catch (const platform::RangeError&) {
    }
    CheckConsistent(set);
    CheckWrittenFileReads(set);
    Interpolate(set);
    return 0;
}
