#include "brennic/core/DensityCalculator.h"

#include <cmath>

#include "platform/Errors.h"

namespace zid::brennic {
namespace {

double Divide(double numerator, double denominator, const char* what) {
    const double result = numerator / denominator;
    if (denominator == 0 || !std::isfinite(result))
        throw platform::RangeError(what);
    return result;
}

constexpr const char* kWaterOil = "the densities of water and oil must differ";

}  // namespace

TMixture MoistureOfMixture(double water, double oil, double mixture) {
    TMixture result;
    result.Density = mixture;
    result.MassMoisture = Divide((mixture - oil) * water * 100, mixture * (water - oil), kWaterOil);
    result.VolumeMoisture = Divide((mixture - oil) * 100, water - oil, kWaterOil);
    return result;
}

TMixture MixtureByVolume(double water, double oil, double volumeMoisture) {
    TMixture result;
    result.VolumeMoisture = volumeMoisture;
    result.Density = volumeMoisture / 100 * water + (1 - volumeMoisture / 100) * oil;
    result.MassMoisture = Divide(volumeMoisture * water, result.Density, "the mixture density is 0");
    return result;
}

TMixture MixtureByMass(double water, double oil, double massMoisture) {
    TMixture result;
    result.MassMoisture = massMoisture;
    result.Density = Divide(water * oil, oil * massMoisture / 100 + water * (1 - massMoisture / 100),
                            "the mixture density is undefined for these values");
    result.VolumeMoisture = Divide(result.Density * massMoisture, water, "the water density is 0");
    return result;
}

double CalibrationMixtureDensity(bool massCalibration, double water, double calibrationDensity,
                                 double moisture) {
    const double w = moisture / 100;
    if (!massCalibration)
        return w * water + (1 - w) * calibrationDensity;
    return Divide(water * calibrationDensity, w * calibrationDensity + water * (1 - w),
                  "the mixture density is undefined for these values");
}

double InterpolateByDensity(double w1, double w2, double x, double x1, double x2) {
    return w1 + Divide((w2 - w1) * (x - x1), x2 - x1, "the two densities must differ");
}

}  // namespace zid::brennic
