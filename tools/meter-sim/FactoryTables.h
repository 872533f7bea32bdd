#pragma once
#include "meter-sim/CalibrationTables.h"

namespace zid::metersim {

/// Calibrations a new simulated meter holds. Calibration 1 describes the material the simulator
/// measures (k 1.025 dry, about 1.16 at 35 %); calibration 2 a second product.
inline constexpr int kFactoryCalibrations = 2;

/// The four tables of factory calibration `number` (1 or 2) at 5, 20, 35 and 50 °C, k codes in
/// the scale of the firmware (× 100 for version 8 and lower, else × 5000), 15 rows each.
TCalibrationTables::Words FactoryTableWords(int number, bool oldFirmware);

}  // namespace zid::metersim
