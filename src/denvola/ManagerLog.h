#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "denvola/ManagerSettings.h"
#include "widgets/ResultsLogFile.h"

/// The manager's results log: the suite's log columns with the second generation's values, and
/// the internal temperature as an untitled last column when the settings ask for it.
namespace zid::denvola {

widgets::TLogColumns LogColumns(const TAutoSaveParams& params);
/// Temperature with 1 decimal, averaged resonance frequency in MHz, averaged k with 5 decimals,
/// moisture with the precision's decimals.
widgets::TLogValues LogValues(const TAutoSaveParams& params, std::span<const uint16_t> image, int precision);

/// The header line of the selected columns.
std::string ManagerLogHeader(const TAutoSaveParams& params);
/// One record of the image.
std::string ManagerLogRecord(const TAutoSaveParams& params, std::span<const uint16_t> image, int precision,
                             const widgets::TLogStamp& stamp);

}  // namespace zid::denvola
