/*
 * Models the material as moisture and temperature drifting back toward their set points with
 * Gaussian noise. The noise grows with the square root of elapsed time. The coefficient is looked
 * up from the material tables at the current state. A seeded generator makes the same seed replay
 * the same drift.
 */
#include "meter-sim/MeterPhysics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "meter-sim/FactoryTables.h"

namespace zid::metersim {

namespace {
constexpr double kMoistureReturnPerSecond = 0.02;
constexpr double kMoistureNoisePerRootSecond = 0.05;  ///< percent
constexpr double kTemperatureReturnPerSecond = 0.01;
constexpr double kTemperatureNoisePerRootSecond = 0.02;  ///< kelvin
}  // namespace

TMeterPhysics::TMeterPhysics(double moisturePercent, double kelvin, uint32_t seed)
    : material_(FactoryTableWords(1, false), 15, false),
      random_(seed),
      setMoisture_(moisturePercent),
      setKelvin_(kelvin),
      moisture_(moisturePercent),
      kelvin_(kelvin) {}

// Over 250 ms, seconds is 0.25 and root 0.5. Moisture 14 % with a set point of 12.5 % then falls
// by 1.5 × 0.02 × 0.25 = 0.0075 and gets noise with a deviation of 0.025 %. Moisture is floored at
// 0; temperature is not bounded.
void TMeterPhysics::Step(int milliseconds) {
    if (!drift_ || milliseconds <= 0)
        return;
    const double seconds = milliseconds / 1000.0;
    const double root = std::sqrt(seconds);
    moisture_ += -(moisture_ - setMoisture_) * kMoistureReturnPerSecond * seconds +
                 Gaussian() * kMoistureNoisePerRootSecond * root;
    moisture_ = std::max(moisture_, 0.0);
    kelvin_ += -(kelvin_ - setKelvin_) * kTemperatureReturnPerSecond * seconds +
               Gaussian() * kTemperatureNoisePerRootSecond * root;
}

double TMeterPhysics::Coefficient() const {
    return material_.CoefficientAt(kelvin_, moisture_);
}

void TMeterPhysics::SetMoisture(double percent) {
    setMoisture_ = moisture_ = std::max(percent, 0.0);
}

void TMeterPhysics::SetTemperature(double kelvin) {
    setKelvin_ = kelvin_ = kelvin;
}

double TMeterPhysics::Gaussian() {
    // Box-Muller on the generator's raw output: unlike std::normal_distribution it gives the same
    // numbers with every standard library.
    const double unit1 = (static_cast<double>(random_()) + 1.0) / 4294967296.0;
    const double unit2 = static_cast<double>(random_()) / 4294967296.0;
    return std::sqrt(-2.0 * std::log(unit1)) * std::cos(2.0 * std::numbers::pi * unit2);
}

}  // namespace zid::metersim
