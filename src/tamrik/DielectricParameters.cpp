/*
 * Computes the dielectric read-outs from n, the resonance level and the probe's passport data,
 * then formats them as texts.
 */
#include "tamrik/DielectricParameters.h"

#include <numbers>

#include "common/NumberText.h"

namespace zid::tamrik {

TDielectricParameters DielectricParameters(double refractiveIndex, double level, const TProbe& probe) {
    TDielectricParameters result;
    const double n = refractiveIndex;
    result.RefractiveIndex = n;
    const double fullSwing = probe.Gain * kLevelPerGain;
    // The level rises towards the full swing as the losses vanish; at or above it there are none.
    const double q = level < fullSwing ? level / (fullSwing - level) : 0.0;
    if (probe.WaveResistance > 0)
        result.Kappa = n * n * probe.MeasuringResistance * q / (std::numbers::pi * probe.WaveResistance);
    result.Real = n * n - result.Kappa * result.Kappa;
    result.Imaginary = 2 * n * result.Kappa;
    // A zero or negative ε' leaves the tangent empty, and DielectricTexts then shows "-".
    if (result.Real > 0)
        result.LossTangent = result.Imaginary / result.Real;
    return result;
}

TDielectricTexts DielectricTexts(const TDielectricParameters& parameters) {
    using common::FixedText;
    TDielectricTexts texts;
    texts.RefractiveIndex = FixedText(parameters.RefractiveIndex, 6, 4);
    texts.Real = FixedText(parameters.Real, 6, 4);
    texts.Imaginary = FixedText(parameters.Imaginary, 6, 4);
    texts.LossTangent = parameters.LossTangent ? FixedText(*parameters.LossTangent, 9, 7) : "-";
    return texts;
}

}  // namespace zid::tamrik
