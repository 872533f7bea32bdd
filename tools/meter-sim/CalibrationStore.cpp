/*
 * Keeps the meter's calibrations and a 1-based active number. The constructor rejects an empty
 * list and DeleteActive refuses to remove the last entry, so Current() always indexes a stored
 * element.
 */
#include "meter-sim/CalibrationStore.h"

#include <stdexcept>

namespace zid::metersim {

TCalibrationStore::TCalibrationStore(std::vector<TStoredCalibration> calibrations)
    : calibrations_(std::move(calibrations)) {
    if (calibrations_.empty())
        throw std::invalid_argument("a meter holds at least one calibration");
    // Calibrations beyond the eighth are dropped.
    if (Count() > kMaxCalibrations)
        calibrations_.resize(kMaxCalibrations);
}

bool TCalibrationStore::Add() {
    if (Count() >= kMaxCalibrations)
        return false;
    calibrations_.push_back(Current());
    active_ = Count();
    return true;
}

bool TCalibrationStore::DeleteActive() {
    if (Count() <= 1)
        return false;
    // active_ is 1-based, so active_ - 1 is the vector index. Deleting number 3 of 4 makes 2
    // active; deleting number 1 keeps 1, now the former second.
    calibrations_.erase(calibrations_.begin() + (active_ - 1));
    if (active_ > 1)
        --active_;
    return true;
}

bool TCalibrationStore::Select(int number) {
    if (number < 1 || number > Count())
        return false;
    active_ = number;
    return true;
}

}  // namespace zid::metersim
