#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "meter-sim/CalibrationTables.h"

namespace zid::metersim {

/// One calibration as the meter keeps it: its four tables and its correction coefficient
/// (register 165, signed).
struct TStoredCalibration {
    TCalibrationTables::Words tables{};
    int16_t correction = 0;
};

/// The calibrations stored in the meter (firmware version 10 and higher) and which one is active.
/// Numbers are 1-based, as registers 163 and 164 show them.
class TCalibrationStore {
public:
    static constexpr int kMaxCalibrations = 8;

    /// At least one calibration; the first is active.
    explicit TCalibrationStore(std::vector<TStoredCalibration> calibrations);

    int Count() const { return static_cast<int>(calibrations_.size()); }
    int Active() const { return active_; }
    const TStoredCalibration& Current() const { return calibrations_[static_cast<size_t>(active_ - 1)]; }
    TStoredCalibration& Current() { return calibrations_[static_cast<size_t>(active_ - 1)]; }

    /// Appends a copy of the active calibration and makes it active, so the tables written next
    /// change the new one; false when the meter is full.
    bool Add();
    /// Deletes the active calibration; the one before it (or the new first) becomes active. The
    /// last calibration cannot be deleted.
    bool DeleteActive();
    /// False, changing nothing, for a number that is not stored.
    bool Select(int number);

private:
    std::vector<TStoredCalibration> calibrations_;
    int active_ = 1;
};

}  // namespace zid::metersim
