#pragma once
#include <QColor>
#include <QString>
#include <string>
#include <utility>
#include <vector>

class QChart;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class QWidget;
class QXYSeries;

/// The few chart pieces the workbench's charts share (the calibration chart, the four error
/// charts, the least-squares chart): a chart with its two value axes, line and point series in
/// the workbench's styles, axes fitted to what is shown, and pictures of a window.
namespace zid::brennic::charts {

/// A chart with a bottom and a left value axis, no legend, narrow margins.
struct TChartFrame {
    QChart* Chart = nullptr;
    QValueAxis* Bottom = nullptr;
    QValueAxis* Left = nullptr;
};
TChartFrame NewChart();

/// A line through its points; `points` shows each point as a small circle.
QLineSeries* AddLine(const TChartFrame& frame, const QColor& colour, bool points = false);
/// Points without a line: circles or, with `squares`, squares.
QScatterSeries* AddPoints(const TChartFrame& frame, const QColor& colour, qreal size, bool squares = false);

/// Replaces the series' points in one step (one repaint, however many points).
void SetPoints(QXYSeries* series, const std::vector<std::pair<double, double>>& points);
/// Both axes to the span of every visible series' points, with a margin and round ticks; a chart
/// without points keeps a unit range.
void FitAxes(const TChartFrame& frame);

/// The widget as a picture: PNG, or BMP when the name ends in ".bmp" (any case). Throws
/// platform::FileError naming the file when it cannot be written.
void SavePicture(QWidget* widget, const std::string& fileName);

}  // namespace zid::brennic::charts
