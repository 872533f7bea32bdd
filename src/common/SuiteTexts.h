#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/MessageTables.h"

namespace zid::common {

/// Entries of table T4, the suite's own texts: those the first programs showed in Russian in
/// every language (the Russian stays as users know it), and the messages of checks this suite
/// added. "%1", "%2", ... are filled by FormatText.
enum class SuiteText : int {
    // Job machine, sent and done texts in job-table order.
    JobScanRangeSent,
    JobScanRangeDone,
    JobCalibrationFreqSent,
    JobCalibrationFreqDone,
    JobCurrentOutputSent,
    JobCurrentOutputDone,
    JobAlgorithmSent,
    JobAlgorithmDone,
    JobTable1Sent,
    JobTable1Done,
    JobTable2Sent,
    JobTable2Done,
    JobTable3Sent,
    JobTable3Done,
    JobTable4Sent,
    JobTable4Done,
    JobDryCalibrationSent,
    JobDryCalibrationDone,
    JobEmptyCalibrationSent,
    JobEmptyCalibrationDone,
    JobAddCalibrationSent,
    JobAddCalibrationDone,
    JobDeleteCalibrationSent,
    JobDeleteCalibrationDone,
    JobSelectCalibrationSent,
    JobSelectCalibrationDone,
    JobHardwareSent,
    JobHardwareDone,
    // Configuration reader: prefixes and suffixes around the quoted file name.
    FilePrefix,
    FileWrongFormat,
    FileOpened,
    InFilePrefix,
    FileNoRegisterSection,
    FileNoRegisterKeys,
    FileNoSpectrum,
    FileIncompleteRegisters,
    // Jobs started, aborted, refused by the meter.
    JobPortClosed,
    JobAlreadyRunning,
    JobAborted,
    JobAbortedOnLine,
    JobRepeating,
    JobNotAccepted,
    JobNoAnswer,
    // Values checked before they are recorded.
    ValueOutOfRange,
    ValueNotBelow,
    TableRowError,
    TableHeaderError,
    NotANumber,
    DiscardEditedTables,
    // Captions the first programs had in Russian only.
    ConfigurationFiles,
    SpectrumFiles,
    AllFiles,
    AbortButton,
    CloseButton,
    Browse,
    Monitor,
    OneStopBit,
    TwoStopBits,
    Enable,
    AddressPanel,
    WhatToSmooth,
    Lower,
    Upper,
    Vertical,
    Horizontal,
    Interpolation,
    Reversal,
    SaveGraphAsPicture,
    SmoothingStepZero,
    SmoothingTooFewPoints,
    LowerViewLimit,
    UpperViewLimit,
    Messages,
    RemoveMessages,
    Copy,
    Paste,
    EditValues,
    EditTable,
    TableReceived,
    FileCaption,
    FileNotFound,
    // The line's timing, in the connection windows and the link panel's tool tip.
    AnswerWhenComplete,
    WireTime,
    DiscardedBytes,
    // Manager configuration loader
    CfgFilePath,
    CfgDescription,
    CfgLoadGroups,
    CfgMainSettings,
    CfgTables,
    CfgMoistureShifts,
    CfgCorrections,
    CfgDensities,
    CfgStart,
    CfgProgress,
    CfgFileMissing,
    CfgRegisters,
    CfgPieces,
    CfgCalibrations,
    CfgEraseStep,
    CfgTableStep,
    CfgTableRange,
    CfgCommitStep,
    CfgLoadDone,
    CfgLoadFailed,
    CfgLoadAborted,
    CfgLoadInterrupted,
    CfgWritten,
    CfgNotWritten,
    CfgNothing,
    CfgTablesErased,
    CfgNoAnswer,
    CfgErrorCode,
    CfgStartRefused,
    CfgNoGroup,
    CfgLoading,
    CfgPerhapsWritten,
    Count
};

/// The text of a T4 entry in `language`.
const std::string& SuiteMessage(SuiteText entry, int language);

/// `pattern` with "%1", "%2", ... replaced by `args` in order.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace zid::common
