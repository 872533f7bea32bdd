/*
 * Converts between the density of an oil and water mixture and its volume and mass moisture in
 * percent, and interpolates moisture by density. Every division goes through Divide, which throws
 * a RangeError in the chosen language when the result is not finite.
 */
#include "brennic/core/DensityCalculator.h"

#include <cmath>

#include "brennic/core/BrennicTexts.h"
#include "platform/Errors.h"

namespace zid::brennic {
namespace {

// The division runs first. A zero denominator yields an infinity or NaN in floating point, and
// that case, like any other non-finite result, throws with the given text.
double Divide(double numerator, double denominator, TBrennicText why, int language) {
    const double result = numerator / denominator;
    if (denominator == 0 || !std::isfinite(result))
        throw platform::RangeError(BrennicText(why, language));
    return result;
}

}  // namespace

TMixture MoistureOfMixture(double water, double oil, double mixture, int language) {
    TMixture result;
    result.Density = mixture;
    // Example: water 1000, oil 850 and mixture 880 give volume moisture 30 × 100 / 150 = 20 % and
    // mass moisture 3000000 / 132000 ≈ 22.73 %.
    result.MassMoisture = Divide((mixture - oil) * water * 100, mixture * (water - oil),
                                 TBrennicText::DensitiesEqual, language);
    result.VolumeMoisture =
        Divide((mixture - oil) * 100, water - oil, TBrennicText::DensitiesEqual, language);
    return result;
}

TMixture MixtureByVolume(double water, double oil, double volumeMoisture, int language) {
    TMixture result;
    result.VolumeMoisture = volumeMoisture;
    // With the same densities, volume 20 % gives density 880 and mass moisture 20 × 1000 / 880 ≈
    // 22.73 %, the inverse of MoistureOfMixture.
    result.Density = volumeMoisture / 100 * water + (1 - volumeMoisture / 100) * oil;
    result.MassMoisture =
        Divide(volumeMoisture * water, result.Density, TBrennicText::MixtureUndefined, language);
    return result;
}

TMixture MixtureByMass(double water, double oil, double massMoisture, int language) {
    TMixture result;
    result.MassMoisture = massMoisture;
    result.Density = Divide(water * oil, oil * massMoisture / 100 + water * (1 - massMoisture / 100),
                            TBrennicText::MixtureUndefined, language);
    result.VolumeMoisture =
        Divide(result.Density * massMoisture, water, TBrennicText::MixtureUndefined, language);
    return result;
}

double CalibrationMixtureDensity(bool massCalibration, double water, double calibrationDensity,
                                 double moisture, int language) {
    const double w = moisture / 100;
    if (!massCalibration)
        return w * water + (1 - w) * calibrationDensity;
    return Divide(water * calibrationDensity, w * calibrationDensity + water * (1 - w),
                  TBrennicText::MixtureUndefined, language);
}

// Linear in x: w1 10, w2 20, x1 850, x2 1000 and x 925 give 15. Equal x1 and x2 throw
// DensitiesEqual.
double InterpolateByDensity(double w1, double w2, double x, double x1, double x2, int language) {
    return w1 + Divide((w2 - w1) * (x - x1), x2 - x1, TBrennicText::DensitiesEqual, language);
}

}  // namespace zid::brennic
