#pragma once
#include <initializer_list>
#include <string>

namespace zid::brennic {

/// The workbench's own texts, which the shared message tables do not hold: the captions of its
/// tool windows and a few messages. Kept beside the program so that the shared tables stay as
/// they are.
enum class TBrennicText {
    ViewMode,
    EditMode,
    SaveAs,
    IdenticalTables,
    RenameFailed,
    Method,
    DescriptionsAdded,  ///< "%1" the count, "%2" the file
    NoCalibration,
    SelectCurrentHint,
    Current,
    UnsuitableFile,
    NotTransfer,
    OpenResults,
    SaveResults,
    RecentResults,
    TablesToChange,
    OilDensity,
    WaterDensity,
    MixtureDensity,
    MassToVolume,
    VolumeToMass,
    MassMoisture,
    VolumeMoisture,
    Calculate,
    CalculateByVolume,
    CalculateByMass,
    MixtureTemperature,
    InputKind,
    OilDensityItem,
    MixtureDensityItem,
    Calibration1Density,
    Calibration2Density,
    CalibrationKind,
    VolumeKind,
    MassKind,
    UseTemperature,
    MoisturePercent,
    Mixture1Density,
    Mixture2Density,
    MixtureMoisture,
    Minimum,
    Maximum,
    KInterval,
    MoistureLimits,
    ForModel,
    ForResults,
    Polynomial,
    Surface,
    Accept,
    ReferenceTemperatures,
    DataCount,
    Solution,
    Rms,
    OutputCount,
    Copy,
    Paste,
    Cut,
    ClearCells,
    DeleteShiftUp,
    DeleteShiftDown,
    EditValues,
    EditTable,
    FileMissing,  ///< "%1" the file
    Error,
    SaveFailed,
    OpenFile,
    Cancel,
    PointOutOfRange,  ///< "%1" the table, "%2" the point
    RowOutOfRange,    ///< "%1" the row
    DensityNotPositive,
    DensitiesEqual,
    MixtureUndefined,
    TransferTooShort,
    NotATransferTable,
    Count_
};

/// The text in a language (0 English, 1 Russian, 2 German, 3 Chinese; others read English).
const std::string& BrennicText(TBrennicText text, int language);
/// The text with "%1", "%2", ... replaced by the arguments in order.
std::string BrennicText(TBrennicText text, int language, std::initializer_list<std::string> arguments);

}  // namespace zid::brennic
