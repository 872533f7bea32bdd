#pragma once
#include <optional>
#include <string>

namespace zid::tamrik {

/// The probe's passport data as typed on the configurator's "Additional" page.
struct TProbe {
    double MeasuringResistance = 0;  ///< ohms
    double WaveResistance = 0;       ///< ohms
    double Gain = 0;
};

/// Complex permittivity of the material from the resonator's refractive index and the depth of its
/// resonance: the level at the resonance against the ADC's full swing at the probe's gain gives the
/// losses (kappa); the permittivity is (n - i·kappa)².
struct TDielectricParameters {
    double RefractiveIndex = 0;         ///< n, the meter's deceleration coefficient k
    double Kappa = 0;                   ///< extinction coefficient
    double Real = 0;                    ///< ε' = n² − κ²
    double Imaginary = 0;               ///< ε'' = 2nκ
    std::optional<double> LossTangent;  ///< ε'' / ε', only for a positive ε'
};

/// Full swing of the resonance level per unit of gain, in ADC counts.
inline constexpr double kLevelPerGain = 2048;

/// `level` is the signal level at the resonance (register 15). A level at or above the full swing
/// (gain × 2048) and a wave resistance of 0 or below mean no measurable losses: κ = 0.
TDielectricParameters DielectricParameters(double refractiveIndex, double level, const TProbe& probe);

/// The four read-outs: n, ε' and ε'' in fixed(6, 4), tan δ in fixed(9, 7) or "-".
struct TDielectricTexts {
    std::string RefractiveIndex;  ///< `KprEdit`
    std::string Real;             ///< `DPDEdit`
    std::string Imaginary;        ///< `DPMEdit`
    std::string LossTangent;      ///< `TanEdit`
};
TDielectricTexts DielectricTexts(const TDielectricParameters& parameters);

}  // namespace zid::tamrik
