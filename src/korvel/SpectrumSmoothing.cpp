/*
 * Smooths the selected channels of a spectrum image with a centred moving average along the
 * meter's scan range, and undoes it from a backup image. SmoothSpectrum first refuses a zero scan
 * step or a scan too short for the window. Otherwise it copies live into backup. Then, for each
 * selected channel, it pulls the values at the scan codes, averages them with MovingAverage and
 * writes them back. RestoreSmoothing copies backup over live. The comm overloads run the same
 * steps on the protocol object's images, and two helpers move the parameters to and from the
 * station settings.
 */
#include "korvel/SpectrumSmoothing.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "common/StationSettings.h"
#include "common/SuiteTexts.h"
#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"

namespace zid::korvel {
namespace {

using meter1::kNoValue;
using meter1::SpectrumChannel;
using meter1::TSpectrumImage;

/// The order in which the channels are smoothed, with the switch that selects each.
struct TChannelChoice {
    SpectrumChannel Channel;
    // Pointer to the bool switch in TSmoothingParams; SmoothSpectrum reads it through
    // params.*Selected.
    bool TSmoothingParams::*Selected;
};
// Channels are smoothed in this order, each one independently.
constexpr std::array<TChannelChoice, 3> kChannels{{
    {SpectrumChannel::Attenuation, &TSmoothingParams::Att},
    {SpectrumChannel::Reflected, &TSmoothingParams::Reflect},
    {SpectrumChannel::Falling, &TSmoothingParams::Falling},
}};

/// Average of the delivered values of values[first..last]; 0xFFFF when none was delivered.
uint16_t WindowAverage(const std::vector<uint16_t>& values, size_t first, size_t last) {
    // Undelivered points are left out of both the sum and the count. Example: 10, kNoValue, 21
    // gives 31 / 2 = 15, because the division truncates.
    uint32_t sum = 0;
    uint32_t count = 0;
    for (size_t i = first; i <= last; ++i) {
        if (values[i] == kNoValue)
            continue;
        sum += values[i];
        ++count;
    }
    // A window with no delivered point averages to kNoValue.
    return count == 0 ? kNoValue : static_cast<uint16_t>(sum / count);
}

std::vector<uint16_t> ChannelValues(const TSpectrumImage& image, const std::vector<int>& codes,
                                    SpectrumChannel channel) {
    std::vector<uint16_t> values;
    values.reserve(codes.size());
    // One value per scan code, in code order, so index i of the vector matches codes[i].
    for (int code : codes)
        values.push_back(image[code].Value(channel));
    return values;
}

void StoreChannelValues(TSpectrumImage& image, const std::vector<int>& codes, SpectrumChannel channel,
                        const std::vector<uint16_t>& values) {
    for (size_t i = 0; i < codes.size(); ++i)
        image[codes[i]].SetValue(channel, values[i]);
}

}  // namespace

TSmoothingParams SmoothingParamsOf(const common::TNdxCfg& cfg) {
    // Aggregate order is Factor, Att, Reflect, Falling.
    return {cfg.GlissFactor, cfg.GlissAtt, cfg.GlissReflect, cfg.GlissFalling};
}

void StoreSmoothingParams(const TSmoothingParams& params, common::TNdxCfg& cfg) {
    // Clamped so the cast cannot wrap: 300 is stored as 255 and -3 as 0.
    cfg.GlissFactor = static_cast<uint8_t>(std::clamp(params.Factor, 0, 255));
    cfg.GlissAtt = params.Att;
    cfg.GlissReflect = params.Reflect;
    cfg.GlissFalling = params.Falling;
}

// ZeroStep has a fixed message, and ShortChannel fills in Points and Window. Smoothed falls
// through to the empty string.
std::string TSmoothingResult::Reason(int language) const {
    switch (Outcome) {
        case SmoothingOutcome::ZeroStep:
            return common::SuiteMessage(common::SuiteText::SmoothingStepZero, language);
        case SmoothingOutcome::ShortChannel:
            return common::FormatText(
                common::SuiteMessage(common::SuiteText::SmoothingTooFewPoints, language),
                {std::to_string(Points), std::to_string(Window)});
        case SmoothingOutcome::Smoothed:
            break;
    }
    return {};
}

bool MovingAverage(std::vector<uint16_t>& values, int halfWidth) {
    // A negative half width is refused, and values are left unchanged.
    if (halfWidth < 0)
        return false;
    const size_t h = static_cast<size_t>(halfWidth);
    // Needs at least one full window, for example 5 values for h = 2. This also keeps last - h
    // from underflowing below.
    if (values.size() < 2 * h + 1)
        return false;
    const size_t last = values.size() - 1;
    std::vector<uint16_t> result(values.size());
    // Only centres with a full window are computed. Example: 7 values with h = 2 give centres
    // 2..4.
    for (size_t j = h; j <= last - h; ++j)
        result[j] = WindowAverage(values, j - h, j + h);
    // The edges copy the nearest full average. For 7 values with h = 2, slots 0..1 take result[2]
    // and slots 5..6 take result[4].
    std::fill(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(h), result[h]);
    std::fill(result.end() - static_cast<std::ptrdiff_t>(h), result.end(), result[last - h]);
    // A slot the meter never delivered stays empty rather than taking its neighbours' average.
    for (size_t j = 0; j <= last; ++j)
        if (values[j] != kNoValue)
            values[j] = result[j];
    return true;
}

std::vector<int> ScanCodes(meter1::RegisterSpan meterImage) {
    // Registers ScanStart, ScanEnd and ScanStep give the scan range.
    const int start = meter1::RegisterAt(meterImage, meter1::reg::ScanStart);
    const int end = meter1::RegisterAt(meterImage, meter1::reg::ScanEnd);
    const int step = meter1::RegisterAt(meterImage, meter1::reg::ScanStep);
    std::vector<int> codes;
    // A zero step is refused here before it can reach the division below.
    if (step == 0)
        return codes;
    // The end code is excluded and the count truncates. Example: start 100, end 130, step 10 gives
    // 3 codes: 100, 110, 120. A count of zero or less yields no codes.
    const int count = (end - start) / step;
    for (int i = 0; i < count; ++i) {
        const int code = start + i * step;
        if (!TSpectrumImage::Contains(code))
            break;  // codes only grow, so the rest lies outside the image too
        codes.push_back(code);
    }
    return codes;
}

TSmoothingResult SmoothSpectrum(meter1::RegisterSpan meterImage, const TSmoothingParams& params,
                                TSpectrumImage& live, TSpectrumImage& backup) {
    TSmoothingResult result;
    // Computed before any refusal so the Reason text can report it. A negative Factor counts as 0,
    // giving a window of 1; Factor 5 gives 11.
    result.Window = 2 * std::max(params.Factor, 0) + 1;
    // Checked before ScanCodes so a zero step is reported as ZeroStep and not as a short channel.
    if (meter1::RegisterAt(meterImage, meter1::reg::ScanStep) == 0) {
        result.Outcome = SmoothingOutcome::ZeroStep;
        return result;
    }
    const std::vector<int> codes = ScanCodes(meterImage);
    result.Points = static_cast<int>(codes.size());
    // Example: 8 points against a window of 11 is refused. Neither image has been touched yet, so
    // backup still holds the state before the previous smoothing.
    if (result.Points < result.Window) {
        result.Outcome = SmoothingOutcome::ShortChannel;
        return result;
    }
    // The backup is taken on every accepted call, even when no channel is selected.
    backup = live;
    for (const TChannelChoice& choice : kChannels) {
        if (!(params.*choice.Selected))
            continue;
        std::vector<uint16_t> values = ChannelValues(live, codes, choice.Channel);
        // The result is ignored: Points >= Window already passed the size check, and a negative
        // Factor makes it return false with the channel unchanged.
        MovingAverage(values, params.Factor);
        StoreChannelValues(live, codes, choice.Channel, values);
    }
    return result;
}

void RestoreSmoothing(TSpectrumImage& live, const TSpectrumImage& backup) {
    live = backup;
}

TSmoothingResult SmoothSpectrum(meter1::TZidurivaComm& comm, const TSmoothingParams& params) {
    // Works on the protocol object's MeterImage, LiveSpectrum and BackupSpectrum.
    return SmoothSpectrum(comm.MeterImage, params, comm.LiveSpectrum, comm.BackupSpectrum);
}

void RestoreSmoothing(meter1::TZidurivaComm& comm) {
    comm.RestoreBackup();
}

}  // namespace zid::korvel
