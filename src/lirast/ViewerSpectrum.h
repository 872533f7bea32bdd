#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "lirast/ResonanceSearch.h"
#include "lirast/ViewerFile.h"
#include "widgets/SpectrumPoints.h"

namespace zid::lirast {

/// The file's points as the suite's spectrum display reads them: 12000 slots of 0.1 MHz, four
/// values each (code, falling, reflected, attenuation). Points outside 0..1199.9 MHz are not shown;
/// values are held within 0..65534, since 65535 marks an empty slot.
std::vector<uint16_t> DisplayImage(const std::vector<TViewerPoint>& spectrum);
/// The points of a version 2 file for the display's point model: each at its own kHz frequency,
/// so a sweep finer than 0.1 MHz keeps every point apart; values held within 0..65534 as above.
std::vector<widgets::TSpectrumPoint> DisplayPoints(const std::vector<TViewerPoint>& spectrum);

/// The attenuation curve in point order for the resonance search, with the first point's frequency
/// and the step to the second.
TSearchCurve SearchCurveOf(const std::vector<TViewerPoint>& spectrum);

/// A pointer's frequency read-out: MHz with 3 decimals.
std::string PointerFrequencyText(double mhz);
/// A pointer's values: attenuation, reflected and falling wave of the point within 0.001 MHz of
/// `mhz`, joined by ":"; " - : - : - " when there is none.
std::string PointerValuesText(const std::vector<TViewerPoint>& spectrum, double mhz);
/// The line for both pointers: "dF=12.000 MHz  |  F2/F1=1.013  |  Fmid=906.000 MHz"; the ratio
/// only when both frequencies are positive.
std::string PointerPairText(double mhz1, double mhz2, int language);

}  // namespace zid::lirast
