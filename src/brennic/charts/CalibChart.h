#pragma once
#include <QChartView>
#include <array>
#include <functional>
#include <optional>

#include "brennic/charts/ChartKit.h"

class QLineSeries;
class QScatterSeries;

namespace zid::brennic {

/// The workbench's calibration chart: the curves of the four tables of each of the two views
/// and their middle lines (the work table of temperature method 2), the result points of the
/// results panel and the calculator's points. In edit mode a point of the selected table is
/// dragged with Shift held (with Ctrl also, the same point of all four tables).
class TCalibChart : public QChartView {
public:
    static constexpr int kViews = 2;
    static constexpr int kTables = 4;

    explicit TCalibChart(QWidget* parent = nullptr);

    /// Table i (1..4) of a view: its points (k, w) in the colour of its temperature.
    void ShowTable(int view, int table, const std::vector<std::pair<double, double>>& points,
                   const QColor& colour);
    void ClearView(int view);
    void SetMiddleLine(int view, const std::vector<std::pair<double, double>>& points);
    /// Result points, each in its own colour.
    void SetResultPoints(const std::vector<std::pair<double, double>>& points,
                         const std::vector<QColor>& colours);
    void AddResultPoints(const std::vector<std::pair<double, double>>& points,
                         const std::vector<QColor>& colours);
    void ClearResultPoints();
    void SetCalculatorPoints(const std::vector<std::pair<double, double>>& points);
    /// Rescales both axes to everything shown.
    void Fit();
    void SetTitles(const QString& title, const QString& bottom, const QString& left);

    /// The series whose points a drag moves: the selected table of the active view.
    void SetDragTarget(int view, int table) {
        dragView_ = view;
        dragTable_ = table;
    }
    /// Whether a drag may start (the workbench's edit mode).
    std::function<bool()> CanDrag;
    /// A dragged point moved: its index (0-based), the new k and w, and whether Ctrl was held.
    std::function<void(int index, double k, double w, bool allTables)> OnDrag;

    int ResultPointCount() const;
    int CalculatorPointCount() const;
    QLineSeries* Series(int view, int table) const { return tables_[Index(view, table)]; }
    QLineSeries* MiddleLine(int view) const { return middle_[static_cast<size_t>(view)]; }
    /// The widget position of a point of a table series (tests drag with it).
    QPoint PositionOf(int view, int table, int index) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static size_t Index(int view, int table) { return static_cast<size_t>(view * kTables + table - 1); }
    std::optional<int> PointNear(const QPoint& position) const;

    charts::TChartFrame frame_;
    std::array<QLineSeries*, kViews * kTables> tables_{};
    std::array<QLineSeries*, kViews> middle_{};
    QLineSeries* results_ = nullptr;
    QScatterSeries* calculator_ = nullptr;
    int dragView_ = 0;
    int dragTable_ = 1;
    int dragIndex_ = -1;
};

}  // namespace zid::brennic
