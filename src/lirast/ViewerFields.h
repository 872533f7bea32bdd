#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lirast/ViewerFile.h"

namespace zid::lirast {

inline constexpr int kStatusPanels = 7;
inline constexpr int kAlgorithmRows = 8;

/// A current-output page: the signal type (0 "4..20 mA", 1 "0..20 mA", 2 "0..24 mA") and source
/// (0 current, 1 moisture, 2 temperature) as radio indices, -1 for none; the value texts.
struct TCurrentOutputPage {
    int SignalType = -1;
    int Source = -1;
    std::string Minimum;
    std::string Maximum;
    std::string FixedCurrent;
    bool operator==(const TCurrentOutputPage&) const = default;
};

/// A row of a second-generation file's table collection.
struct TCollectionRow {
    std::string Number, Crc, Comment, CorrW, CorrK, Density;
    bool operator==(const TCollectionRow&) const = default;
};
inline constexpr int kCollectionRows = 56;

/// Every text the main window shows for a file, in the chosen language.
struct TViewerFields {
    std::string Moisture, Temperature, Koef, Level;
    std::string ScanBottom, ScanTop, ScanStep;  ///< MHz
    std::string CalibrationFrequency, AvgResonanceFrequency;
    std::string ResonanceF, ResonanceA, ResonanceDp;
    std::string MinimumF, MinimumA, MaximumF, MaximumA;
    std::string AveragedCount;
    std::array<std::string, kStatusPanels> StatusPanels;
    std::array<std::string, kAlgorithmRows> AlgorithmValues;
    std::array<TCurrentOutputPage, 2> CurrentOutputs;
    std::vector<TCollectionRow> Collection;  ///< second generation: one row per stored table set
};

/// The fields of a first-generation (version 1) file.
TViewerFields FirstGenerationFields(const TViewerFile& file, int language);
/// The fields of a second-generation (version 2) file; the table descriptions come from
/// `describe` (checksum to text).
TViewerFields SecondGenerationFields(const TViewerFile& file, int language,
                                     const std::function<std::string(uint16_t)>& describe);

/// Scan start and step of a file in frequency codes (0.1 MHz), for the pointers' snapping; a step
/// of 0 when the file holds none.
struct TScanGrid {
    int StartCode = 0;
    int StepCode = 0;
    int StepKHz = 1000;  ///< before any file, the step is 1000 kHz
};
TScanGrid ScanGridOf(const TViewerFile& file);

}  // namespace zid::lirast
