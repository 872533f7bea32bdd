/*
 * Builds the charts of the workbench: a frame of one chart with a bottom and a left value axis,
 * series of three kinds attached to both axes, and helpers that fill and colour them. FitAxes
 * gathers the finite points of every visible series into a span per axis, and TSpan::ApplyTo pads
 * that span and snaps it to a 1-2-5 step from NiceStep. SetLinePoints thins long curves to a limit
 * by keeping each run's extremes. SavePicture grabs a widget into a file.
 */
#include "brennic/charts/ChartKit.h"

#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QPixmap>
#include <QScatterSeries>
#include <QValueAxis>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Errors.h"

namespace zid::brennic::charts {
namespace {

/// A step of 1, 2 or 5 times a power of ten that cuts `width` into about five parts.
double NiceStep(double width) {
    const double raw = width / 5;
    // Example: width 12 gives raw 2.4 and magnitude 1, so 5 is returned; width 37 gives raw 7.4,
    // above 5, so 10 is returned.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (raw <= factor * magnitude)
            return factor * magnitude;
    return 10 * magnitude;
}

struct TSpan {
    // Starting with low above high marks an empty span, which ApplyTo shows as 0 to 1.
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    void Take(double value) {
        if (!std::isfinite(value))
            return;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    void ApplyTo(QValueAxis* axis) const {
        double from = low;
        double to = high;
        if (from > to) {
            from = 0;
            to = 1;
        }
        // A span of one value is widened by 5% of its size, at least 0.5 each side, so the step
        // below never comes from a zero width.
        if (to - from < 1e-9) {
            const double half = std::max(std::fabs(from) * 0.05, 0.5);
            from -= half;
            to += half;
        }
        const double margin = (to - from) * 0.04;
        // No axis reaches below zero for values that do not (moisture, k).
        from = low >= 0 ? std::max(0.0, from - margin) : from - margin;
        to += margin;
        // Example: values 0.3 to 4.1 get a margin of 0.152, giving 0.148 to 4.252, then step 1 and
        // the axis 0 to 5 with 6 ticks.
        const double step = NiceStep(to - from);
        from = std::floor(from / step) * step;
        to = std::ceil(to / step) * step;
        axis->setRange(from, to);
        axis->setTickCount(std::clamp(static_cast<int>(std::lround((to - from) / step)) + 1, 2, 12));
        // Step 0.2 gives one decimal and step 1 none; the 1e-9 keeps a step such as 0.1, whose
        // logarithm may come out just below -1, from getting an extra decimal.
        const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
        axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
    }
};

void Attach(const TChartFrame& frame, QXYSeries* series) {
    frame.Chart->addSeries(series);
    series->attachAxis(frame.Bottom);
    series->attachAxis(frame.Left);
}

}  // namespace

TChartFrame NewChart() {
    TChartFrame frame;
    frame.Chart = new QChart;
    frame.Chart->setMargins(QMargins(2, 2, 2, 2));
    frame.Chart->legend()->hide();
    // The axes are children of the chart, so they go with it.
    frame.Bottom = new QValueAxis(frame.Chart);
    frame.Left = new QValueAxis(frame.Chart);
    frame.Chart->addAxis(frame.Bottom, Qt::AlignBottom);
    frame.Chart->addAxis(frame.Left, Qt::AlignLeft);
    return frame;
}

QLineSeries* AddLine(const TChartFrame& frame, const QColor& colour, bool points, int width) {
    auto* series = new QLineSeries(frame.Chart);
    QPen pen(colour);
    pen.setWidth(width);
    series->setPen(pen);
    series->setPointsVisible(points);
    series->setMarkerSize(7);
    Attach(frame, series);
    return series;
}

QScatterSeries* AddPoints(const TChartFrame& frame, const QColor& colour, qreal size, bool squares) {
    auto* series = new QScatterSeries(frame.Chart);
    series->setColor(colour);
    // The border is a darker shade of the fill so marks stay visible over lines of the same
    // colour.
    series->setBorderColor(colour.darker(150));
    series->setMarkerSize(size);
    series->setMarkerShape(squares ? QScatterSeries::MarkerShapeRectangle
                                   : QScatterSeries::MarkerShapeCircle);
    Attach(frame, series);
    return series;
}

QLineSeries* AddMarks(const TChartFrame& frame, const QColor& colour, qreal size) {
    auto* series = new QLineSeries(frame.Chart);
    // No line; the marks take the pen's colour as their fill.
    QPen pen(Qt::NoPen);
    pen.setColor(colour);
    series->setPen(pen);
    series->setPointsVisible(true);
    series->setMarkerSize(size);
    Attach(frame, series);
    return series;
}

void ColourMarks(QXYSeries* series, int first, const std::vector<QColor>& colours, const QColor& fallback) {
    // The existing configuration is merged into, so colours set earlier on lower indices are kept.
    QHash<int, QHash<QXYSeries::PointConfiguration, QVariant>> configuration = series->pointsConfiguration();
    bool changed = false;
    for (int i = first; i < series->count(); ++i) {
        const size_t n = static_cast<size_t>(i - first);
        // Colour n belongs to point first + n; points past the colour list, or whose colour equals
        // the fallback, get no entry and keep the series colour.
        if (n < colours.size() && colours[n] != fallback) {
            configuration[i][QXYSeries::PointConfiguration::Color] = colours[n];
            changed = true;
        }
    }
    // The configuration is written back only when a colour was set.
    if (changed)
        series->setPointsConfiguration(configuration);
}

void SetPoints(QXYSeries* series, const std::vector<std::pair<double, double>>& points) {
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(points.size()));
    for (const auto& [x, y] : points)
        list.append(QPointF(x, y));
    // The whole list replaces the series' points in one call.
    series->replace(list);
}

void SetLinePoints(QXYSeries* series, const std::vector<std::pair<double, double>>& points, size_t limit) {
    // A limit under 4 would leave fewer than two runs, so such a limit, like a short curve, shows
    // every point.
    if (points.size() <= limit || limit < 4) {
        SetPoints(series, points);
        return;
    }
    const size_t runs = limit / 2;
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(runs * 2));
    for (size_t run = 0; run < runs; ++run) {
        // Runs split the curve into nearly equal index ranges: 1000 points at limit 100 give 50
        // runs of 20, the first covering indices 0 to 19.
        const size_t from = run * points.size() / runs;
        const size_t to = (run + 1) * points.size() / runs;
        size_t low = from;
        size_t high = from;
        for (size_t i = from; i < to; ++i) {
            if (points[i].second < points[low].second)
                low = i;
            if (points[i].second > points[high].second)
                high = i;
        }
        // The run's lowest and highest points are kept in index order, so the line still runs left
        // to right; with equal values the first occurrence is kept.
        const size_t first = std::min(low, high);
        const size_t second = std::max(low, high);
        list.append(QPointF(points[first].first, points[first].second));
        if (second != first)
            list.append(QPointF(points[second].first, points[second].second));
    }
    series->replace(list);
}

void FitAxes(const TChartFrame& frame) {
    TSpan x;
    TSpan y;
    for (QAbstractSeries* abstract : frame.Chart->series()) {
        auto* series = qobject_cast<QXYSeries*>(abstract);
        // Hidden series and those without points along x and y do not count toward the range.
        if (!series || !series->isVisible())
            continue;
        for (const QPointF& point : series->points()) {
            x.Take(point.x());
            y.Take(point.y());
        }
    }
    x.ApplyTo(frame.Bottom);
    y.ApplyTo(frame.Left);
}

void SavePicture(QWidget* widget, const std::string& fileName) {
    const QString name = QString::fromStdString(fileName);
    // Only a name ending in .bmp, in any case, is written as BMP; any other name is written as
    // PNG.
    const char* format = name.endsWith(".bmp", Qt::CaseInsensitive) ? "BMP" : "PNG";
    if (!widget->grab().save(name, format))
        throw platform::FileError("cannot write the picture " + fileName);
}

}  // namespace zid::brennic::charts
