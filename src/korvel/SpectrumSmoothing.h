#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "meter1/MeterData.h"
#include "meter1/SpectrumImage.h"

namespace zid::common {
struct TNdxCfg;
}
namespace zid::meter1 {
class TZidurivaComm;
}

/// Smoothing of the received spectrum with a centred moving average, and its undo through the
/// backup image. Kept free of windows: the smoothing dialog edits the parameters, the main window
/// calls SmoothSpectrum and shows a refusal in the message window.
namespace zid::korvel {

/// Section "GlissParameters" of the settings.
struct TSmoothingParams {
    int Factor = 5;  ///< half width h: the window spans 2h + 1 points
    bool Att = true;
    bool Reflect = false;
    bool Falling = false;

    bool operator==(const TSmoothingParams&) const = default;
};

TSmoothingParams SmoothingParamsOf(const common::TNdxCfg& cfg);
void StoreSmoothingParams(const TSmoothingParams& params, common::TNdxCfg& cfg);

enum class SmoothingOutcome {
    Smoothed,
    ZeroStep,      ///< register 26 is 0: the scan has no points to walk
    ShortChannel,  ///< fewer points in the scan range than the averaging window spans
};

struct TSmoothingResult {
    SmoothingOutcome Outcome = SmoothingOutcome::Smoothed;
    int Points = 0;  ///< points of the scan range inside the image
    int Window = 0;  ///< 2h + 1

    bool Smoothed() const { return Outcome == SmoothingOutcome::Smoothed; }
    /// Why nothing was smoothed, for the message window; empty after a smoothing.
    std::string Reason(int language) const;
};

/// Centred moving average of half width `halfWidth` over `values`, in place. A value of 0xFFFF
/// is a point the meter never delivered: it is left out of every average and stays empty. The
/// first h and the last h points take the average of the first and the last full window.
/// Returns false and leaves `values` alone when they are fewer than 2h + 1.
bool MovingAverage(std::vector<uint16_t>& values, int halfWidth);

/// Frequency codes of the scan range of registers 24..26 (start, end, step) that lie inside the
/// image: start, start + step, ... for (end − start) div step points. Empty for a zero step.
std::vector<int> ScanCodes(meter1::RegisterSpan meterImage);

/// Saves `live` into `backup`, then smooths the selected channels (attenuation, reflected wave,
/// falling wave) along the scan range. A refused smoothing changes neither image, so "Back" still
/// undoes the previous one.
TSmoothingResult SmoothSpectrum(meter1::RegisterSpan meterImage, const TSmoothingParams& params,
                                meter1::TSpectrumImage& live, meter1::TSpectrumImage& backup);

/// "Back": the spectrum as it was before the last smoothing.
void RestoreSmoothing(meter1::TSpectrumImage& live, const meter1::TSpectrumImage& backup);

/// The same on the protocol object's images (AGlissSpectr after OK, ARestore).
TSmoothingResult SmoothSpectrum(meter1::TZidurivaComm& comm, const TSmoothingParams& params);
void RestoreSmoothing(meter1::TZidurivaComm& comm);

}  // namespace zid::korvel
