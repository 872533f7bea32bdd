/*
 * Holds the calibration chart: per view, four table lines and a middle line, plus one set of
 * coloured result marks and one of calculator points, all on one frame whose axes Fit rescales to
 * everything visible. A table series is picked by (view, table) through Index, so view 1, table 2
 * is slot 1 * 4 + 2 - 1 = 5. Point dragging runs through the three mouse handlers: a Shift press
 * near a point of the drag target sets dragIndex_, each Shift move then reports the point's new
 * value through OnDrag, and release ends it.
 */
#include "brennic/charts/CalibChart.h"

#include <QChart>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QValueAxis>

namespace zid::brennic {
namespace {

constexpr int kPickRadius = 8;  // pixels around a point that still take it
const QColor kResultColour(255, 0, 255);

}  // namespace

TCalibChart::TCalibChart(QWidget* parent) : QChartView(parent) {
    setObjectName("CalibChart");
    setRenderHint(QPainter::Antialiasing);
    frame_ = charts::NewChart();
    // Each view gets its four blue table lines with point marks and then its black middle line.
    for (int view = 0; view < kViews; ++view) {
        for (int table = 1; table <= kTables; ++table)
            tables_[Index(view, table)] = charts::AddLine(frame_, Qt::blue, true);
        middle_[static_cast<size_t>(view)] = charts::AddLine(frame_, Qt::black);
    }
    // The result and calculator sets are created after every table and middle line.
    results_ = charts::AddMarks(frame_, kResultColour, 7);
    calculator_ = charts::AddPoints(frame_, QColor(255, 220, 0), 11);
    setChart(frame_.Chart);
    Fit();
}

void TCalibChart::ShowTable(int view, int table, const std::vector<std::pair<double, double>>& points,
                            const QColor& colour) {
    QLineSeries* series = tables_[Index(view, table)];
    // Both the pen and the series get the temperature colour, so the line and its point marks
    // match.
    QPen pen = series->pen();
    pen.setColor(colour);
    series->setPen(pen);
    series->setColor(colour);
    charts::SetPoints(series, points);
}

void TCalibChart::ClearView(int view) {
    for (int table = 1; table <= kTables; ++table)
        tables_[Index(view, table)]->clear();
    middle_[static_cast<size_t>(view)]->clear();
}

void TCalibChart::SetMiddleLine(int view, const std::vector<std::pair<double, double>>& points) {
    charts::SetPoints(middle_[static_cast<size_t>(view)], points);
}

void TCalibChart::SetResultPoints(const std::vector<std::pair<double, double>>& points,
                                  const std::vector<QColor>& colours) {
    ClearResultPoints();
    AddResultPoints(points, colours);
}

void TCalibChart::AddResultPoints(const std::vector<std::pair<double, double>>& points,
                                  const std::vector<QColor>& colours) {
    // New points are appended to those already shown, and only the appended ones, from index
    // `first` on, get their colours.
    QList<QPointF> list = results_->points();
    const qsizetype first = list.size();
    for (const auto& [x, y] : points)
        list.append(QPointF(x, y));
    results_->replace(list);
    charts::ColourMarks(results_, static_cast<int>(first), colours, kResultColour);
}

void TCalibChart::ClearResultPoints() {
    // Per-point colours are kept by index, so they are dropped first; otherwise points set later
    // at the same indices would take the old colours.
    results_->clearPointsConfiguration();
    results_->clear();
}

void TCalibChart::SetCalculatorPoints(const std::vector<std::pair<double, double>>& points) {
    charts::SetPoints(calculator_, points);
}

int TCalibChart::ResultPointCount() const {
    return static_cast<int>(results_->count());
}

int TCalibChart::CalculatorPointCount() const {
    return static_cast<int>(calculator_->count());
}

void TCalibChart::Fit() {
    charts::FitAxes(frame_);
}

void TCalibChart::SetTitles(const QString& title, const QString& bottom, const QString& left) {
    frame_.Chart->setTitle(title);
    frame_.Bottom->setTitleText(bottom);
    frame_.Left->setTitleText(left);
}

QPoint TCalibChart::PositionOf(int view, int table, int index) const {
    QLineSeries* series = tables_[Index(view, table)];
    // Goes from the point's value in the series' axes to scene coordinates, then to widget
    // coordinates, the same space as mouse positions.
    const QPointF scene = frame_.Chart->mapToPosition(series->at(index), series);
    return mapFromScene(scene);
}

std::optional<int> TCalibChart::PointNear(const QPoint& position) const {
    QLineSeries* series = tables_[Index(dragView_, dragTable_)];
    std::optional<int> best;
    // Compares squared pixel distances; starting at 8 * 8 + 1 means only points within 8 pixels
    // qualify, and on an exact tie the lower index wins because the test is strict.
    double bestDistance = kPickRadius * kPickRadius + 1;
    for (int i = 0; i < series->count(); ++i) {
        const QPointF delta = QPointF(PositionOf(dragView_, dragTable_, i)) - QPointF(position);
        const double distance = delta.x() * delta.x() + delta.y() * delta.y();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void TCalibChart::mousePressEvent(QMouseEvent* event) {
    dragIndex_ = -1;
    // A drag needs the left button, Shift held, and CanDrag both set and returning true.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier) && CanDrag &&
        CanDrag()) {
        if (const auto index = PointNear(event->position().toPoint())) {
            dragIndex_ = *index;
            // The press is taken here and never reaches the view, so no other handling of the
            // press starts during a drag.
            event->accept();
            return;
        }
    }
    QChartView::mousePressEvent(event);
}

void TCalibChart::mouseMoveEvent(QMouseEvent* event) {
    // If Shift is let go mid-drag the moves go to the view, but dragIndex_ stays set, so pressing
    // Shift again before release resumes the same point.
    if (dragIndex_ >= 0 && (event->modifiers() & Qt::ShiftModifier) && OnDrag) {
        QLineSeries* series = tables_[Index(dragView_, dragTable_)];
        // The inverse of PositionOf: widget position to scene, then to a value in the drag
        // target's axes.
        const QPointF value = frame_.Chart->mapToValue(mapToScene(event->position().toPoint()), series);
        OnDrag(dragIndex_, value.x(), value.y(), (event->modifiers() & Qt::ControlModifier) != 0);
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void TCalibChart::mouseReleaseEvent(QMouseEvent* event) {
    // Any release ends a drag, whatever button or modifiers.
    dragIndex_ = -1;
    QChartView::mouseReleaseEvent(event);
}

}  // namespace zid::brennic
