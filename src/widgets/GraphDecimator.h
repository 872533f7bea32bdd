#pragma once
#include <cstddef>
#include <vector>

#include "widgets/GraphPoint.h"

namespace zid::widgets {

/// The moisture graph's points as the chart draws them: at most the lowest and the highest point
/// of each pixel column of the time axis, in time order, so a long span costs no more to draw than
/// a short one and a spike stays visible. Built incrementally: a new point changes only the last
/// column's points.
class TGraphDecimator {
public:
    /// Forgets every point; the time axis from 0 to `span` seconds has `columns` columns (>= 1).
    void Reset(double span, int columns);
    /// Adds the next point; returns the index of the first shown point that changed (Shown().size()
    /// when nothing did).
    size_t Add(const TGraphPoint& point);
    /// Reset, then every point of `points` in order.
    void Rebuild(const std::vector<TGraphPoint>& points);

    const std::vector<TGraphPoint>& Shown() const { return shown_; }
    int Columns() const { return columns_; }
    double Span() const { return span_; }

private:
    int ColumnOf(double seconds) const;

    double span_ = 1;
    int columns_ = 1;
    std::vector<TGraphPoint> shown_;
    int column_ = -1;      ///< column of the last point, -1 before the first
    size_t columnAt_ = 0;  ///< index in shown_ of that column's first shown point
    TGraphPoint low_, high_;
};

}  // namespace zid::widgets
