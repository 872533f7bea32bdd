/*
 * Implements TCalibration: access to the four set tables and the work table, reading and writing
 * points, checksums, conversion between k and moisture, and temperature handling. Reads go through
 * Table(i), which maps WorkTable to work_ and lower indices to the set. Writes copy a table,
 * change the copy and store it back. Temperature lookups clamp to the first or last table; between
 * them they either build the work table from the two neighbouring tables or use the set's method-1
 * moisture, bisected for k. A transfer calibration ignores temperature and uses table 1 as a
 * piecewise-linear map from k to k.
 */
#include "calib/Calibration.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/NumberText.h"

namespace zid::calib {
namespace {

using tables1::TCalibrationTable;

constexpr int kTextPrecision = 5;
/// The method-1 search for k stops when the bracket is this narrow.
constexpr double kKTolerance = 0.0001;
/// Far more halvings than the tolerance needs: a guard, never the normal end.
constexpr int kSearchLimit = 200;

// Table indices run from 1 to WorkTable; 0 is not a table.
void RequireTable(int i) {
    if (i < 1 || i > TCalibration::WorkTable)
        throw std::out_of_range("calibration table " + std::to_string(i) + " is outside 1..5");
}

// Point 0 reads the table's temperature through X and 0 through Y, so readers pass first = 0,
// while SetPoint needs 1.
void RequirePoint(int j, int first) {
    if (j < first || j > TCalibration::PointMax)
        throw std::out_of_range("calibration point " + std::to_string(j) + " is outside " +
                                std::to_string(first) + "..15");
}

// A straight line through two points, extended past them. For example, (1,10) and (3,30) at x = 2
// give 20.
double Between(double x0, double y0, double x1, double y1, double x) {
    if (x1 == x0)  // two points at one k: no slope to follow
        return y0;
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

}  // namespace

const TCalibrationTable& TCalibration::Table(int i) const {
    RequireTable(i);
    return i == WorkTable ? work_ : set_.Table(i);
}

int32_t TCalibration::X(int i, int j) const {
    RequirePoint(j, 0);
    const TCalibrationTable& table = Table(i);
    // Points 1..15 are stored at index j-1.
    return j == 0 ? table.Temperature : table.Coefficient[static_cast<size_t>(j - 1)];
}

int32_t TCalibration::Y(int i, int j) const {
    RequirePoint(j, 0);
    return j == 0 ? 0 : Table(i).Moisture[static_cast<size_t>(j - 1)];
}

void TCalibration::SetPoint(int i, int j, int32_t x, int32_t y) {
    RequirePoint(j, 1);
    // The set is changed only through SetTable, so the table is copied, edited and stored back.
    TCalibrationTable table = Table(i);
    table.Coefficient[static_cast<size_t>(j - 1)] = x;
    table.Moisture[static_cast<size_t>(j - 1)] = y;
    if (i == WorkTable)
        work_ = table;
    else
        set_.SetTable(i, table);
}

// Only Table(i) checks the index here; the temperature itself is not checked.
void TCalibration::SetTableTemperature(int i, int32_t kelvin) {
    TCalibrationTable table = Table(i);
    table.Temperature = kelvin;
    if (i == WorkTable)
        work_ = table;
    else
        set_.SetTable(i, table);
}

void TCalibration::SetPointCount(int count) {
    if (count < 0 || count > PointMax)
        throw std::out_of_range("a calibration table holds 0..15 points, not " + std::to_string(count));
    pointCount_ = count;
}

void TCalibration::SetTablesRead(int count) {
    if (count < 0 || count > TableCount)
        throw std::out_of_range("a calibration holds 0..4 tables, not " + std::to_string(count));
    tablesRead_ = count;
}

uint16_t TCalibration::CalcCheckSum() {
    // image_ is refreshed even for a transfer table, although only the ordinary checksum reads it.
    image_ = set_.Image();
    if (!isTransfer_) {
        checkSum_ = tables1::TCalibrationSet::ChecksumOfBytes(image_);
        return checkSum_;
    }
    // A transfer table's checksum covers its own points only: X and Y of points 1..PointCount.
    std::vector<uint8_t> bytes;
    const TCalibrationTable& table = set_.Table(1);
    for (int j = 0; j < pointCount_; ++j)
        for (const int32_t value :
             {table.Coefficient[static_cast<size_t>(j)], table.Moisture[static_cast<size_t>(j)]}) {
            // Each value adds its low 16 bits, high byte first: 0x1234 gives 0x12 and then 0x34.
            // Points past pointCount_ are not counted.
            bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
            bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        }
    checkSum_ = tables1::TCalibrationSet::ChecksumOfBytes(bytes);
    return checkSum_;
}

double TCalibration::PointK(int i, int j) const {
    // The divisor follows fineScale_, which the last DetectScale call set.
    return X(i, j) /
           (fineScale_ ? double{TCalibrationTable::FineFactor} : double{TCalibrationTable::CoarseFactor});
}

std::string TCalibration::PointKText(int i, int j) const {
    return common::FixedText(PointK(i, j), kTextPrecision, fineScale_ ? 4 : 2);
}

double TCalibration::PointValue(int i, int j) const {
    // Y uses the fine factor only for a fine-scaled transfer table, whose Y holds the second
    // sensor's k. Moisture of an ordinary table is always divided by the coarse factor.
    const bool kScale = isTransfer_ && fineScale_;
    return Y(i, j) /
           (kScale ? double{TCalibrationTable::FineFactor} : double{TCalibrationTable::CoarseFactor});
}

std::string TCalibration::PointValueText(int i, int j) const {
    if (isTransfer_)
        return common::FixedText(PointValue(i, j), kTextPrecision, fineScale_ ? 4 : 2);
    return common::FixedText(PointValue(i, j), kTextPrecision, 2);
}

bool TCalibration::DetectScale(int i) {
    // The result is stored in fineScale_, so every lookup through here also changes the scale that
    // PointK and the text methods use.
    fineScale_ = Table(i).FineScale();
    return fineScale_;
}

bool TCalibration::CheckTempDependence() {
    tempDependent_ = !isTransfer_ && set_.CheckTempDependence();
    return tempDependent_;
}

double TCalibration::MoistureFromK(int i, double k) {
    if (isTransfer_)
        return TransferFromK(k);
    DetectScale(i);
    return Table(i).MoistureFromK(k);
}

// Finds the first point whose k1 is at or above k and interpolates from the point before it. For
// example, with k1 1,2,4 and k2 10,20,40, k = 3 stops at j = 3 and gives Between(2,20,4,40,3) =
// 30. No points give 0, and one point gives its k2 for every k.
double TCalibration::TransferFromK(double k) {
    DetectScale(1);
    const TCalibrationTable& table = set_.Table(1);
    if (pointCount_ < 1)
        return 0;
    const double scale = table.ScaleFactor();
    const auto k1 = [&](int j) { return table.Coefficient[static_cast<size_t>(j - 1)] / scale; };
    const auto k2 = [&](int j) { return table.Moisture[static_cast<size_t>(j - 1)] / scale; };
    if (pointCount_ == 1)
        return k2(1);
    int j = 1;
    while (j <= pointCount_ && !(k <= k1(j)))
        ++j;
    // Beyond either end the end segment goes on.
    if (j == 1)
        j = 2;
    if (j > pointCount_)
        j = pointCount_;
    return Between(k1(j - 1), k2(j - 1), k1(j), k2(j), k);
}

double TCalibration::KFromMoisture(int i, double w) {
    DetectScale(i);
    return Table(i).KFromMoisture(w);
}

// Returns the first table from 2 upward whose temperature is at least t, or 0 when there is none.
// Table 1 is skipped because callers have already handled t at or below it.
int TCalibration::TableAbove(double t) const {
    for (int i = 2; i <= TableCount; ++i)
        if (set_.Table(i).Temperature >= t)
            return i;
    return 0;
}

void TCalibration::BuildMidTable(int i, double t) {
    if (i < 2 || i > TableCount)
        throw std::out_of_range("the work table lies between tables 1..4, not below " + std::to_string(i));
    const TCalibrationTable& below = set_.Table(i - 1);
    const TCalibrationTable& above = set_.Table(i);
    // Coefficients are interpolated linearly in temperature, while moisture is the plain mean of
    // the two tables. For example, temperatures 290 and 300 at t = 295 with coefficients 1000 and
    // 2000 give 1500. Equal temperatures keep the lower table's coefficient.
    const double span = above.Temperature - below.Temperature;
    for (size_t j = 0; j < TCalibrationTable::RowCount; ++j) {
        const double x0 = below.Coefficient[j];
        const double rise = span == 0 ? 0 : (t - below.Temperature) * (above.Coefficient[j] - x0) / span;
        // Halves to the even neighbour (the default rounding mode), as the meter's software rounds.
        work_.Coefficient[j] = static_cast<int32_t>(std::nearbyint(rise + x0));
        work_.Moisture[j] = static_cast<int32_t>(
            std::nearbyint((static_cast<double>(above.Moisture[j]) + below.Moisture[j]) / 2));
    }
}

double TCalibration::MethodOneMoisture(double t, double k) const {
    return set_.MoistureAtTemperature(t, k);
}

double TCalibration::MoistureAt(int i, double t, double k) {
    // A t of 0 or below means no temperature, so table i is used as it stands.
    if (t <= 0 || isTransfer_)
        return MoistureFromK(i, k);
    // Outside the span of the tables, the nearer end table is used unchanged.
    if (t >= set_.Table(TableCount).Temperature)
        return MoistureFromK(TableCount, k);
    if (t <= set_.Table(1).Temperature)
        return MoistureFromK(1, k);
    const int n = TableAbove(t);  // table 4 at the latest, its temperature being above t
    // BuildMidTable overwrites work_, so a later read of the work table sees the table for the
    // last t.
    if (!InterpolateTables)
        return MethodOneMoisture(t, k);
    BuildMidTable(n, t);
    return MoistureFromK(WorkTable, k);
}

double TCalibration::KAt(int i, double t, double w) {
    if (t <= 0 || isTransfer_)
        return KFromMoisture(i, w);
    if (t >= set_.Table(TableCount).Temperature)
        return KFromMoisture(TableCount, w);
    if (t <= set_.Table(1).Temperature)
        return KFromMoisture(1, w);
    const int n = TableAbove(t);
    if (InterpolateTables) {
        BuildMidTable(n, t);
        return KFromMoisture(WorkTable, w);
    }
    return MethodOneK(n, t, w);
}

// Bisects for k between the k of w in tables n-1 and n, using the sign of the residual w -
// moisture(t, k). It stops when the ends are closer than kKTolerance or after kSearchLimit steps.
double TCalibration::MethodOneK(int n, double t, double w) {
    double a = KFromMoisture(n - 1, w);
    double b = KFromMoisture(n, w);
    for (int step = 0; step < kSearchLimit && std::fabs(a - b) >= kKTolerance; ++step) {
        const double c = (a + b) / 2;
        const double r = w - MethodOneMoisture(t, c);
        const double ra = w - MethodOneMoisture(t, a);
        const double rb = w - MethodOneMoisture(t, b);
        // moveA means the midpoint's residual has the same sign as the residual at a, so the root
        // lies between c and b and a moves to c.
        const bool moveA = ra * r > 0;
        const bool moveB = r * rb > 0;
        // A zero residual is the answer; ends that do not bracket cannot be narrowed.
        if (!moveA && !moveB)
            return c;
        // The midpoint on the same side as both ends: the root is at an end (a residual there
        // that rounding left a hair from 0, as at a table's own temperature), or there is none.
        // The nearer end is the answer either way; their midpoint would be half a table off.
        if (moveA && moveB)
            return std::fabs(ra) <= std::fabs(rb) ? a : b;
        if (moveA)
            a = c;
        if (moveB)
            b = c;
    }
    // Reached when the bracket is narrow enough; its midpoint is the answer.
    return (a + b) / 2;
}

// Red rises from 0 at table 1's temperature to 255 at the last table's, blue falls by the same
// amount, and green stays at 80. The result is laid out as red | green << 8 | blue << 16. For
// example, t midway gives 127.5, rounded to 128 red and 127 blue. If both ends have equal
// temperature and t equals them, the result is 0 red.
uint32_t TCalibration::TemperatureColor(double t) const {
    const double first = set_.Table(1).Temperature;
    const double last = set_.Table(TableCount).Temperature;
    double f = 0;
    if (t < first)
        f = 0;
    else if (t > last)
        f = 255;
    else if (first < last)
        f = std::nearbyint((t - first) * 255 / (last - first));
    const auto red = static_cast<uint32_t>(f);
    return red | (80u << 8) | ((255u - red) << 16);
}

}  // namespace zid::calib
