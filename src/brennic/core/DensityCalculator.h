#pragma once

/// The density and moisture formulas of the workbench's two calculators. Densities in kg/m³,
/// moisture in %. A formula whose denominator vanishes (two equal densities) throws
/// platform::RangeError, its text in `language`, instead of giving an infinite or undefined figure.
namespace zid::brennic {

struct TMixture {
    double Density = 0;         ///< ρm
    double MassMoisture = 0;    ///< Wm
    double VolumeMoisture = 0;  ///< Wv
};

/// Wm and Wv of a mixture of known density ρm.
TMixture MoistureOfMixture(double water, double oil, double mixture, int language = 0);
/// ρm and Wm from the volume moisture.
TMixture MixtureByVolume(double water, double oil, double volumeMoisture, int language = 0);
/// ρm and Wv from the mass moisture.
TMixture MixtureByMass(double water, double oil, double massMoisture, int language = 0);

/// The mixture density of a calibration made for density ρn that gives moisture wn: volume
/// calibration wn/100·ρw + (1 − wn/100)·ρn; mass calibration ρw·ρn / (wn/100·ρn + ρw·(1 − wn/100)).
double CalibrationMixtureDensity(bool massCalibration, double water, double calibrationDensity,
                                 double moisture, int language = 0);
/// w1 + (w2 − w1)·(x − x1) / (x2 − x1): the moisture between two calibrations by density.
double InterpolateByDensity(double w1, double w2, double x, double x1, double x2, int language = 0);

}  // namespace zid::brennic
