#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "widgets/GraphPoint.h"
#include "widgets/SpectrumPoints.h"

/// The manager's configuration file (version 2): an ini-style text of the meter's registers, its
/// per-table values, the live spectrum, the calibration collection and the moisture graph. The
/// spectrum viewer, the workbench and the configuration loader read it.
namespace zid::denvola {

/// What goes into one configuration file.
struct TConfigContent {
    std::string AppVersion;
    std::span<const uint16_t> Registers;                 ///< the register image, 961 registers
    const widgets::TSpectrumPoints* Spectrum = nullptr;  ///< the live sweep, in kHz
    std::string Collection;  ///< the collection text of the tables read so far, lines ending CR LF
    std::vector<widgets::TGraphPoint> Graph;
    int Precision = 0;  ///< 1: moisture in 0.001 %, so the graph keeps three decimals
};

/// The file's text, lines ending in CR LF: [Configuration], [Registers] 0..43 and 256..314, the
/// four per-table sections for TableCount tables (at most 56), [Image] in kHz, the collection,
/// [Graph]. A register image shorter than 961 registers reads as zero beyond its end.
std::string ConfigFileText2(const TConfigContent& content);

/// Writes the text in one step (temporary file, then rename): a failed save leaves an older file
/// as it was. Throws platform::FileError.
void WriteConfigFile2(const std::string& fileName, const TConfigContent& content);

}  // namespace zid::denvola
