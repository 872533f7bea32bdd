/*
 * Keeps the lowest and the highest point of each time-axis column, in time order, and rewrites
 * only the current column's tail of shown_ as points arrive, so each call touches at most two
 * shown points.
 */
#include "widgets/GraphDecimator.h"

#include <algorithm>
#include <cmath>

namespace zid::widgets {

void TGraphDecimator::Reset(double span, int columns) {
    span_ = span > 0 ? span : 1;
    columns_ = std::max(columns, 1);
    shown_.clear();
    column_ = -1;
    columnAt_ = 0;
}

int TGraphDecimator::ColumnOf(double seconds) const {
    // Example: a span of 120 s over 500 columns puts 0.125 s in column 0 and 0.25 s in column 1;
    // 120 s gives 500, which is clamped to 499.
    const double column = std::floor(seconds / span_ * columns_);
    return static_cast<int>(std::clamp(column, 0.0, static_cast<double>(columns_ - 1)));
}

size_t TGraphDecimator::Add(const TGraphPoint& point) {
    const int column = ColumnOf(point.Seconds);
    if (column != column_) {
        column_ = column;
        columnAt_ = shown_.size();
        low_ = high_ = point;
        shown_.push_back(point);
        return columnAt_;
    }
    const bool lower = point.Moisture < low_.Moisture;
    const bool higher = point.Moisture > high_.Moisture;
    // A point within the column's current low and high changes nothing that is shown.
    if (!lower && !higher)
        return shown_.size();
    if (lower)
        low_ = point;
    if (higher)
        high_ = point;
    // The column's one or two shown points are replaced by its new extremes, the earlier of them
    // first.
    shown_.resize(columnAt_);
    const bool lowFirst = low_.Seconds <= high_.Seconds;
    shown_.push_back(lowFirst ? low_ : high_);
    shown_.push_back(lowFirst ? high_ : low_);
    return columnAt_;
}

void TGraphDecimator::Rebuild(const std::vector<TGraphPoint>& points) {
    Reset(span_, columns_);
    for (const TGraphPoint& point : points)
        Add(point);
}

}  // namespace zid::widgets
