#pragma once
#include <array>
#include <functional>
#include <optional>

#include "calib/Calibration.h"
#include "calib/MethodHalfDivide.h"

/// Four calibration tables from a fitted model, as the least-squares dialog makes them: for each
/// reference temperature and moisture point the k where the model gives that moisture.
namespace zid::calib {

inline constexpr int kReferenceCount = 4;
inline constexpr int kTablePoints = TCalibration::PointMax;

/// The fitted moisture at temperature t (°C) and coefficient k.
using TModel = std::function<long double(long double celsius, long double k)>;
/// k per reference temperature and point; empty where the dialog's cell stays empty.
using TGeneratedK = std::array<std::array<std::optional<long double>, kTablePoints>, kReferenceCount>;

/// For every given moisture point and each temperature: FindRoot over [kLow, kHigh] of
/// model(t, k) − w with tolerance 1e-5 and limit 30.
TGeneratedK GenerateTables(const TModel& model, const std::array<long double, kReferenceCount>& celsius,
                           const std::array<std::optional<long double>, kTablePoints>& moisture,
                           long double kLow, long double kHigh);

/// Writes generated tables into tables 1..4: headers t + 273; for each point with a k, X =
/// round(k × 5000) and Y = round(w × 100). When the largest k written exceeds 13 the tables go
/// to scale 100: X / 50 (integer division) for the new points and for kept points of a table that
/// was fine (kept points of a table already at scale 100 stay). Checksum and temperature
/// dependence are recomputed. Throws platform::RangeError for a value no table code holds,
/// before anything changes.
void AcceptTables(TCalibration& calibration, const std::array<int, kReferenceCount>& celsius,
                  const TGeneratedK& k, const std::array<std::optional<long double>, kTablePoints>& moisture);

}  // namespace zid::calib
