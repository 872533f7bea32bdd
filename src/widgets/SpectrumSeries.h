#pragma once
#include <QColor>
#include <QPointF>
#include <vector>

namespace zid::widgets {

/// A polyline drawn over the curves at every full redraw, such as the construction lines of a
/// resonance search. x is a frequency code (0.1 MHz, fractions allowed), y an ADC count.
struct TSpectrumSeries {
    QColor Colour;
    bool PointMarks = false;  ///< a small square on every point
    std::vector<QPointF> Points;
};

}  // namespace zid::widgets
