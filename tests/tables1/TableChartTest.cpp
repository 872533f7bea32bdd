#include "tables1/TableChart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>

namespace zid::tables1 {
namespace {

/// A fine-scale table from k = 1.0 to 1.28; `bend` moves the middle rows' moisture, leaving the
/// ends (and so the axes) where they are.
TCalibrationTable Table(int bend) {
    TCalibrationTable table;
    for (int i = 0; i < TCalibrationTable::RowCount; ++i) {
        table.Coefficient[static_cast<size_t>(i)] = 5000 + 100 * i;
        const bool end = i == 0 || i == TCalibrationTable::RowCount - 1;
        table.Moisture[static_cast<size_t>(i)] = 250 * i + (end ? 0 : bend);
    }
    return table;
}

/// What the window holds on the screen, as the platform last painted it (not a fresh rendering).
QImage OnScreen(TTableChart& chart) {
    QApplication::processEvents();
    return chart.screen()->grabWindow(chart.winId()).toImage();
}

// A series redrawn in place is painted as if it had been drawn first: no marker of the former
// points stays behind.
TEST(TableChart, RedrawnSeriesLeavesNoFormerMarkers) {
    const struct {
        const char* name;
        int before;
        int after;
    } cases[] = {{"rows moved up", 0, 900}, {"rows moved down", 900, -400}};
    for (const auto& c : cases) {
        TTableChart redrawn;
        TTableChart fresh;
        for (TTableChart* chart : {&redrawn, &fresh}) {
            chart->resize(400, 300);
            chart->ApplyLanguage(0);
            chart->show();
            chart->ShowTable(2, Table(-1000));
        }
        redrawn.ShowTable(1, Table(c.before));
        OnScreen(redrawn);
        redrawn.ShowTable(1, Table(c.after));
        fresh.ShowTable(1, Table(c.after));
        EXPECT_EQ(OnScreen(redrawn), OnScreen(fresh)) << c.name;
    }
}

}  // namespace
}  // namespace zid::tables1
