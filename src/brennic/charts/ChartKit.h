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

/// A line through its points; `points` shows each point as a small circle. `width` 0 is the
/// one-pixel line that stays quick with thousands of points.
QLineSeries* AddLine(const TChartFrame& frame, const QColor& colour, bool points = false, int width = 2);
/// Points without a line: circles or, with `squares`, squares.
QScatterSeries* AddPoints(const TChartFrame& frame, const QColor& colour, qreal size, bool squares = false);

/// Points drawn as marks of their own colours (ColourMarks) without a line. A line series draws
/// its marks itself; a scatter series makes an item per point, which takes a visible moment
/// for a results file of thousands of rows.
QLineSeries* AddMarks(const TChartFrame& frame, const QColor& colour, qreal size);
/// Colours the marks from index `first` on, one colour per point; points in `fallback`, the
/// series' own colour, need no entry of their own.
void ColourMarks(QXYSeries* series, int first, const std::vector<QColor>& colours, const QColor& fallback);

/// Replaces the series' points in one step (one repaint, however many points).
void SetPoints(QXYSeries* series, const std::vector<std::pair<double, double>>& points);
/// The same for a line over points sorted by x, thinned to about `limit` points: each of
/// limit / 2 runs of neighbours keeps its lowest and its highest point, in x order. A chart a few
/// hundred pixels wide shows the same picture, and draws thousands of rows at once.
void SetLinePoints(QXYSeries* series, const std::vector<std::pair<double, double>>& points, size_t limit);
/// Both axes to the span of every visible series' points, with a margin and round ticks; a chart
/// without points keeps a unit range.
void FitAxes(const TChartFrame& frame);

/// The widget as a picture: PNG, or BMP when the name ends in ".bmp" (any case). Throws
/// platform::FileError naming the file when it cannot be written.
void SavePicture(QWidget* widget, const std::string& fileName);

}  // namespace zid::brennic::charts
