#include "tables1/TableChart.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/TranslatedTexts.h"

namespace zid::tables1 {
namespace {

constexpr int kCelsiusOffset = 273;
constexpr qreal kMarkerSize = 4;

// Message numbers.
constexpr int kMoistureVsK = 2;  // T3: "Moisture vs. deceleration rate"
constexpr int kDecelerationRate = 83;
constexpr int kMoisture = 88;

/// A step of 1, 2 or 5 times a power of ten that cuts `width` into about six parts.
qreal NiceStep(qreal width) {
    const qreal raw = width / 6;
    const qreal magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const qreal factor : {1.0, 2.0, 5.0})
        if (raw <= factor * magnitude)
            return factor * magnitude;
    return 10 * magnitude;
}

/// Axis limits with a margin, so that the end rows do not sit on the frame, rounded out to
/// whole ticks.
struct Span {
    qreal low = std::numeric_limits<qreal>::max();
    qreal high = std::numeric_limits<qreal>::lowest();

    void Take(qreal value) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    bool Empty() const { return low > high; }
    /// `floor`: the axis does not reach below it unless a value does (no negative moisture).
    void ApplyTo(QValueAxis* axis, qreal minimumWidth, qreal floor) const {
        qreal from = low;
        qreal to = high;
        if (to - from < minimumWidth) {
            const qreal middle = (from + to) / 2;
            from = middle - minimumWidth / 2;
            to = middle + minimumWidth / 2;
        }
        const qreal margin = (to - from) * 0.04;
        from = std::max(from - margin, std::min(floor, low));
        to += margin;
        const qreal step = NiceStep(to - from);
        from = std::floor(from / step) * step;
        to = std::ceil(to / step) * step;
        axis->setRange(from, to);
        axis->setTickCount(static_cast<int>(std::lround((to - from) / step)) + 1);
        const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
        axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
    }
};

QString SeriesName(int n, const TCalibrationTable& table) {
    if (table.Temperature == 0)
        return QString::number(n);
    return QStringLiteral("%1 (%2 °C)").arg(n).arg(table.Temperature - kCelsiusOffset);
}

}  // namespace

QColor TTableChart::Colour(int n) {
    switch (n) {
        case 1:
            return QColor(0, 0, 255);  // blue
        case 2:
            return QColor(0, 128, 64);  // dark green
        case 3:
            return QColor(128, 0, 0);  // maroon
        default:
            return QColor(255, 0, 0);  // red
    }
}

TTableChart::TTableChart(QWidget* parent) : QChartView(parent) {
    setObjectName("Chart1");
    setRenderHint(QPainter::Antialiasing);
    // A series' scene region leaves out the outer half of its point markers, so a partial update
    // after a redraw kept fragments of the former markers; the chart is small, repaint all of it.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    auto* chart = new QChart;
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignBottom);
    kAxis_ = new QValueAxis(chart);
    moistureAxis_ = new QValueAxis(chart);
    chart->addAxis(kAxis_, Qt::AlignBottom);
    chart->addAxis(moistureAxis_, Qt::AlignLeft);
    for (int n = 1; n <= kTables; ++n) {
        auto* series = new QLineSeries(chart);
        series->setName(QString::number(n));
        series->setColor(Colour(n));
        series->setPointsVisible(true);
        series->setMarkerSize(kMarkerSize);
        chart->addSeries(series);
        series->attachAxis(kAxis_);
        series->attachAxis(moistureAxis_);
        series_[static_cast<size_t>(n - 1)] = series;
    }
    mark_ = new QScatterSeries(chart);
    mark_->setColor(Qt::black);
    mark_->setMarkerSize(9);
    chart->addSeries(mark_);
    mark_->attachAxis(kAxis_);
    mark_->attachAxis(moistureAxis_);
    // The calculator's point is no table: it has no place in the legend.
    chart->legend()->markers(mark_).constFirst()->setVisible(false);
    setChart(chart);
    Rescale();
}

void TTableChart::SetColour(int n, const QColor& colour) {
    if (n >= 1 && n <= kTables)
        series_[static_cast<size_t>(n - 1)]->setColor(colour);
}

void TTableChart::SetMark(std::optional<QPointF> point) {
    mark_->clear();
    if (point)
        mark_->append(*point);
}

std::optional<QPointF> TTableChart::Mark() const {
    if (mark_->count() == 0)
        return std::nullopt;
    return mark_->at(0);
}

void TTableChart::ShowTable(int n, const TCalibrationTable& table) {
    if (n < 1 || n > kTables)
        return;
    QList<QPointF> points;
    for (int row = 1; row <= TCalibrationTable::RowCount; ++row)
        points.append(QPointF(table.RowK(row), table.RowMoisture(row)));
    QLineSeries* series = series_[static_cast<size_t>(n - 1)];
    series->replace(points);
    series->setName(SeriesName(n, table));
    Rescale();
}

void TTableChart::ClearAll() {
    for (int n = 1; n <= kTables; ++n) {
        series_[static_cast<size_t>(n - 1)]->clear();
        series_[static_cast<size_t>(n - 1)]->setName(QString::number(n));
    }
    Rescale();
}

int TTableChart::PointCount(int n) const {
    return static_cast<int>(series_.at(static_cast<size_t>(n - 1))->count());
}

QPointF TTableChart::Point(int n, int index) const {
    return series_.at(static_cast<size_t>(n - 1))->at(index);
}

void TTableChart::Rescale() {
    Span k;
    Span moisture;
    for (const QLineSeries* series : series_) {
        for (const QPointF& point : series->points()) {
            k.Take(point.x());
            moisture.Take(point.y());
        }
    }
    if (k.Empty()) {
        // Nothing to show yet: the range a typical set covers.
        k.Take(1.0);
        k.Take(1.3);
        moisture.Take(0);
        moisture.Take(40);
    }
    k.ApplyTo(kAxis_, 0.01, std::numeric_limits<qreal>::lowest());
    moisture.ApplyTo(moistureAxis_, 1.0, 0.0);
}

void TTableChart::ApplyLanguage(int language) {
    using common::MessageTable;
    chart()->setTitle(common::Msg(MessageTable::T3, kMoistureVsK, language));
    kAxis_->setTitleText(common::T1(kDecelerationRate, language) + ", 1");
    moistureAxis_->setTitleText(common::T1(kMoisture, language) + ", %");
}

bool TTableChart::viewportEvent(QEvent* event) {
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && OnPress)
        OnPress();
    return QChartView::viewportEvent(event);
}

}  // namespace zid::tables1
