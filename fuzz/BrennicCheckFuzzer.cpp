// Arbitrary bytes as a results file in the workbench's check: loaded (or refused whole), k
// reconstructed and w2 recomputed through a calibration, the statistics and error pairs taken,
// and the saved text opened again with the same columns.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "brennic/core/ResultsCheck.h"
#include "calib/ResultsTable.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

using namespace zid;

namespace {

// Four tables at 273, 293, 313 and 333 K with fifteen points each; table i, point j is at 5125 +
// 250(j-1) + 50i by 150(j-1), so table 1, point 1 is (5175, 0).
calib::TCalibration Sample() {
    calib::TCalibration calibration;
    for (int i = 1; i <= 4; ++i) {
        calibration.SetTableTemperature(i, 253 + 20 * i);
        for (int j = 1; j <= 15; ++j)
            calibration.SetPoint(i, j, 5125 + 250 * (j - 1) + 50 * i, 150 * (j - 1));
    }
    return calibration;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text =
        platform::DecodeText(std::string_view(reinterpret_cast<const char*>(data), size));
    brennic::TResultsCheck check;
    try {
        check.Load(calib::ReadResultsText(text));
    } catch (const platform::ConvertError&) {
        return 0;
    }
    // Static, so the calibration is built once per fuzzing process.
    static calib::TCalibration calibration = Sample();
    // A conversion error in either mode is tolerated; the checks go on with whatever columns
    // exist.
    for (const bool temperature : {false, true}) {
        try {
            check.ReconstructK(calibration, 1, temperature);
            check.RecomputeMoisture(calibration, 2, temperature);
        } catch (const platform::ConvertError&) {
        }
    }
    const auto statistics = check.Statistics(check.ErrorColumn());
    // The RMS can never be below the magnitude of the mean; the tolerance allows only rounding.
    if (statistics.Count > 0 &&
        !(statistics.Rms >= std::fabs(statistics.Mean) - 1e-9 * std::fabs(statistics.Mean)))
        std::abort();
    const auto pairs = check.ErrorPairs(check.Table().ReferenceColumn, check.W2ErrorColumn());
    // The pairs must come out in ascending order of their first value.
    for (size_t i = 1; i < pairs.size(); ++i)
        if (pairs[i].first < pairs[i - 1].first)
            std::abort();
    brennic::TResultsCheck again;
    try {
        again.Load(calib::ReadResultsText(check.SavedText(',')));
    } catch (const platform::ConvertError&) {
        return 0;
    }
    // Only a measured table must keep its columns after being saved with commas and loaded again.
    if (check.Kind() == brennic::TResultsCheck::TKind::Measured && again.Columns() != check.Columns())
        std::abort();
    return 0;
}
