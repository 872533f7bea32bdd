#pragma once
#include <array>

#include "calib/Calibration.h"

/// The changes the workbench's tool windows make to a whole calibration: shifting rows of chosen
/// tables, converting the coefficients through a transfer table, and converting the moisture
/// between mass and volume fractions. Each computes every new value first and throws
/// platform::RangeError, changing nothing, when one would not fit a table code (0..65535); the
/// caller recomputes the checksum afterwards (the workbench's Apply).
namespace zid::brennic {

using TTableChoice = std::array<bool, calib::TCalibration::TableCount>;

/// X += round(dk × scale) of rows first..last of each chosen table, the scale of each table its
/// own (5000 or 100). Rows last < first change nothing.
void ShiftCoefficients(calib::TCalibration& calibration, const TTableChoice& tables, int first, int last,
                       double dk, int language = 0);
/// Y += round(dw × 100) of rows first..last of each chosen table.
void ShiftMoisture(calib::TCalibration& calibration, const TTableChoice& tables, int first, int last,
                   double dw, int language = 0);
/// Every coefficient of tables 1..4 becomes the transfer table's k2 for it, at each table's own
/// scale. Throws std::invalid_argument when `transfer` holds no transfer table.
void TransferCoefficients(calib::TCalibration& calibration, calib::TCalibration& transfer, int language = 0);

/// Moisture fractions e = Y / 10000 of tables 1..4 converted with the oil and water densities:
/// mass to volume e·ρo / (e·ρo + ρw·(1 − e)), volume to mass e·ρw / (e·ρw + ρo·(1 − e)).
/// Densities must be positive (RangeError otherwise). Error texts are in `language`.
void MassToVolume(calib::TCalibration& calibration, double oilDensity, double waterDensity, int language = 0);
void VolumeToMass(calib::TCalibration& calibration, double oilDensity, double waterDensity, int language = 0);

}  // namespace zid::brennic
