/*
 * Converts parsed spectrum points into the forms that other parts consume: a fixed-slot image for
 * the spectrum display, a kHz point list, the attenuation curve for the resonance search, and the
 * pointer read-out texts. The functions keep no state and read the spectrum only.
 */
#include "lirast/ViewerSpectrum.h"

#include <algorithm>
#include <cmath>

#include "common/MessageTables.h"
#include "common/NumberText.h"

namespace zid::lirast {

namespace {

constexpr int kSlots = 12000;
constexpr int kValuesPerSlot = 4;
constexpr double kSamePointMHz = 0.001;

// Keeps 0xFFFF free as the empty-slot mark: 70000 becomes 65534 and -5 becomes 0.
uint16_t Shown(int value) {
    return static_cast<uint16_t>(std::clamp(value, 0, 0xFFFE));
}

std::string Mhz(double value) {
    return common::FixedText(value, 9, 3);
}

}  // namespace

std::vector<uint16_t> DisplayImage(const std::vector<TViewerPoint>& spectrum) {
    std::vector<uint16_t> image(static_cast<size_t>(kSlots) * kValuesPerSlot, 0xFFFF);
    for (const TViewerPoint& point : spectrum) {
        // 906.04 MHz gives code 9060. Points that round to one slot leave the later one there, and
        // the negated test also drops a NaN frequency.
        const double code = std::round(point.MHz * 10);
        if (!(code >= 0 && code < kSlots))
            continue;
        uint16_t* slot = &image[static_cast<size_t>(code) * kValuesPerSlot];
        slot[0] = static_cast<uint16_t>(code);
        slot[1] = Shown(point.Falling);
        slot[2] = Shown(point.Reflected);
        slot[3] = Shown(point.Attenuation);
    }
    return image;
}

std::vector<widgets::TSpectrumPoint> DisplayPoints(const std::vector<TViewerPoint>& spectrum) {
    std::vector<widgets::TSpectrumPoint> points;
    points.reserve(spectrum.size());
    for (const TViewerPoint& point : spectrum)
        points.push_back({std::llround(point.MHz * 1000), Shown(point.Falling), Shown(point.Reflected),
                          Shown(point.Attenuation)});
    return points;
}

TSearchCurve SearchCurveOf(const std::vector<TViewerPoint>& spectrum) {
    TSearchCurve curve;
    for (const TViewerPoint& point : spectrum)
        curve.Levels.push_back(SearchLevel(point.Attenuation));
    if (!spectrum.empty())
        curve.FirstFrequency = spectrum[0].MHz;
    // The step is taken from the first two points only; with fewer it keeps the curve's default.
    if (spectrum.size() >= 2)
        curve.Step = spectrum[1].MHz - spectrum[0].MHz;
    return curve;
}

std::string PointerFrequencyText(double mhz) {
    return Mhz(mhz);
}

std::string PointerValuesText(const std::vector<TViewerPoint>& spectrum, double mhz) {
    // The first point within tolerance wins, and the values are listed in the reverse of the
    // file's order.
    for (const TViewerPoint& point : spectrum)
        if (std::fabs(point.MHz - mhz) < kSamePointMHz)
            return std::to_string(point.Attenuation) + ":" + std::to_string(point.Reflected) + ":" +
                   std::to_string(point.Falling);
    return " - : - : - ";
}

std::string PointerPairText(double mhz1, double mhz2, int language) {
    const std::string unit = " " + common::MessageText(common::MessageTable::T1, 0, language);
    std::string text = "dF=" + Mhz(std::fabs(mhz1 - mhz2)) + unit;
    // The ratio is skipped unless both frequencies are positive, which also avoids division by
    // zero.
    if (mhz1 > 0 && mhz2 > 0)
        text += "  |  F2/F1=" + common::FixedText(mhz2 / mhz1, 9, 3);
    return text + "  |  Fmid=" + Mhz((mhz1 + mhz2) / 2) + unit;
}

}  // namespace zid::lirast
