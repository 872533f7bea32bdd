#pragma once
#include <QChartView>
#include <QColor>
#include <array>
#include <functional>
#include <optional>

#include "tables1/CalibrationTable.h"

class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace zid::tables1 {

/// The table editor's chart `Chart1`: one line series per table with its rows as small circles,
/// k along the bottom and moisture up the left, in the colours the station always used.
class TTableChart : public QChartView {
public:
    static constexpr int kTables = 4;

    explicit TTableChart(QWidget* parent = nullptr);

    /// Table n's colour: blue, dark green, maroon, red.
    static QColor Colour(int n);

    /// Refills table n's series with its 15 rows and rescales the axes to every series shown.
    void ShowTable(int n, const TCalibrationTable& table);
    void ClearAll();
    /// Draws table n in `colour` instead of its own (the manager colours by temperature).
    void SetColour(int n, const QColor& colour);
    /// The calculator's single point, or none.
    void SetMark(std::optional<QPointF> point);
    std::optional<QPointF> Mark() const;
    /// Points of table n's series, as the user sees them.
    int PointCount(int n) const;
    QPointF Point(int n, int index) const;

    void ApplyLanguage(int language);

    /// A mouse button went down on the chart.
    std::function<void()> OnPress;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    void Rescale();

    std::array<QLineSeries*, kTables> series_{};
    QScatterSeries* mark_ = nullptr;
    QValueAxis* kAxis_ = nullptr;
    QValueAxis* moistureAxis_ = nullptr;
};

}  // namespace zid::tables1
