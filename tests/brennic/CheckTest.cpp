// The calibration check of the results panel: derived columns, k through the old calibration,
// w2 through the new one, and the statistics, against figures computed here independently.
#include <gtest/gtest.h>

#include <cmath>

#include "../calib/CalibSamples.h"
#include "brennic/core/ResultsCheck.h"
#include "calib/ResultsTable.h"
#include "platform/Errors.h"

namespace zid::brennic {
namespace {

using calib::samples::FourTables;
using calib::samples::UseLocale;

// The magnitudes sum to 4, so MeanAbs is 1.0. The signed values cancel, so Mean is 0. The squares
// sum to 5, so Rms is √1.25.
TEST(ErrorStatisticsTest, FiguresOfAColumn) {
    const TErrorStatistics s = ErrorStatistics({0.5, -1.5, 1.5, -0.5});
    EXPECT_EQ(s.Count, 4);
    EXPECT_DOUBLE_EQ(s.MaxError, -1.5);  // the first of a tie in magnitude, with its sign
    EXPECT_DOUBLE_EQ(s.MeanAbs, 1.0);
    EXPECT_DOUBLE_EQ(s.Mean, 0.0);
    EXPECT_DOUBLE_EQ(s.Rms, std::sqrt((0.25 + 2.25 + 2.25 + 0.25) / 4));
    // An empty column gives a count of zero rather than throwing.
    EXPECT_EQ(ErrorStatistics({}).Count, 0);
}

TEST(ResultsCheckTest, MeasuredResultsGetTheirColumnsAndSurviveASaveAndReopen) {
    UseLocale('.', ',');
    TResultsCheck check;
    // Cell row 0 is the header. Row 2 is the 40 °C row, where 4,0 − 4.5 must give −0.50, so the
    // comma is read as a decimal point here too.
    check.Load(calib::ReadResultsText("T;W;W0\n20;3.5;3.0\n40;4,0;4.5\n60;6.25;6.0\n"));
    ASSERT_EQ(check.Kind(), TResultsCheck::TKind::Measured);
    const auto& table = check.Table();
    EXPECT_EQ(check.Cell(0, check.ErrorColumn()), "w-w0, %");
    EXPECT_EQ(check.Cell(2, check.ErrorColumn()), "-0.50");
    EXPECT_EQ(check.Cell(0, table.KColumn), "k, 1");
    EXPECT_EQ(check.Cell(0, check.W2Column()), "w2, %");
    EXPECT_EQ(check.Cell(0, check.W2ErrorColumn()), "w2-w0, %");
    // The errors are 0.5, −0.5 and 0.25. The first largest magnitude, +0.5, is the maximum.
    const TErrorStatistics s = check.Statistics(check.ErrorColumn());
    EXPECT_EQ(s.Count, 3);
    EXPECT_DOUBLE_EQ(s.MaxError, 0.5);

    // The saved text is reloaded with each separator; the derived column headers must be
    // recognised rather than added again.
    for (const char separator : {';', ','}) {
        TResultsCheck again;
        again.Load(calib::ReadResultsText(check.SavedText(separator)));
        EXPECT_EQ(again.Columns(), check.Columns()) << "derived columns are used again, not doubled";
        EXPECT_EQ(again.Table().KColumn, table.KColumn);
        EXPECT_EQ(again.Cell(2, again.ErrorColumn()), "-0.50");
    }
}

TEST(ResultsCheckTest, KindsByRowsAndColumns) {
    struct Case {
        const char* text;
        TResultsCheck::TKind kind;
    };
    // The kind depends on the row count and on whether a K or W column is present; the same W;W0
    // data is Plain with two rows and Measured with three.
    const Case cases[] = {
        {"W;W0\n1;1\n2;2\n", TResultsCheck::TKind::Plain},  // two rows without k: nothing derived
        {"K;W;W0\n1;1;1\n2;2;2\n", TResultsCheck::TKind::Coefficient},
        {"W;W0\n1;1\n2;2\n3;3\n", TResultsCheck::TKind::Measured},
        {"K;W0\n1.1;1\n", TResultsCheck::TKind::Plain},
    };
    for (const Case& c : cases) {
        TResultsCheck check;
        check.Load(calib::ReadResultsText(c.text));
        EXPECT_EQ(check.Kind(), c.kind) << c.text;
    }
}

TEST(ResultsCheckTest, ABadTemperatureRefusesTheFileAndKeepsThePanel) {
    TResultsCheck check;
    check.Load(calib::ReadResultsText("W;W0\n1;1\n2;2\n3;3\n"));
    // A temperature that does not convert throws from Load, and the three rows already loaded
    // stay.
    EXPECT_THROW(check.Load(calib::ReadResultsText("T;W;W0\n20;1;1\nwarm;2;2\n")), platform::ConvertError);
    EXPECT_EQ(check.Rows(), 3);
}

TEST(ResultsCheckTest, KThroughTheOldCalibrationAndW2ThroughTheNew) {
    UseLocale('.', ',');
    calib::TCalibration old = FourTables();
    TResultsCheck check;
    // A failing load before the good one must not leave anything behind that affects it.
    EXPECT_THROW(check.Load(calib::ReadResultsText("T;W;W0\n20;3.0;3.2\nx;;\n")), platform::ConvertError);
    check.Load(calib::ReadResultsText("T;W;W0\n20;3.0;3.2\n30;6.0;5.5\n45;9.0;9.6\n"));

    const auto points = check.ReconstructK(old, 1, true);
    ASSERT_EQ(points.size(), 3u);
    for (int row = 1; row <= 3; ++row) {
        // The temperature cells are in °C, and KAt takes kelvin, hence the +273.
        const double t = std::stod(check.Cell(row, check.Table().TemperatureColumn)) + 273;
        const double w = std::stod(check.Cell(row, check.Table().MoistureColumn));
        const double k = old.KAt(1, t, w);
        // The k cell is text and is rounded, so it gets 1e-4. The returned points carry the
        // computed k, so they get 1e-12.
        EXPECT_NEAR(std::stod(check.Cell(row, check.Table().KColumn)), k, 1e-4);
        EXPECT_NEAR(points[static_cast<size_t>(row - 1)].K, k, 1e-12);
    }

    // Checked against the very calibration that measured, w2 is w again (within the k text's
    // precision) and the new error column equals the old one.
    const TPairs w2 = check.RecomputeMoisture(old, 1, true);
    ASSERT_EQ(w2.size(), 3u);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_NEAR(std::stod(check.Cell(row, check.W2Column())), std::stod(check.Cell(row, 2)), 0.011);
        EXPECT_NEAR(std::stod(check.Cell(row, check.W2ErrorColumn())),
                    std::stod(check.Cell(row, check.ErrorColumn())), 0.011);
    }
    // The pairs come back sorted, as the error charts need them.
    const auto pairs = check.ErrorPairs(check.Table().ReferenceColumn, check.W2ErrorColumn());
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));
}

TEST(ResultsCheckTest, AReferenceThatDoesNotConvertStopsWithTheRowsDoneKept) {
    UseLocale('.', ',');
    calib::TCalibration old = FourTables();
    TResultsCheck check;
    // Row 2's reference "lab" does not convert.
    check.Load(calib::ReadResultsText("W;W0\n3.0;3.2\n6.0;lab\n9.0;9.6\n"));
    EXPECT_THROW(check.ReconstructK(old, 1, false), platform::ConvertError);
    // Rows 1 and 2 get their k even though row 2's reference fails afterwards; row 3 is never
    // reached, so its k stays empty.
    EXPECT_FALSE(check.Cell(1, check.Table().KColumn).empty());
    EXPECT_FALSE(check.Cell(2, check.Table().KColumn).empty());
    EXPECT_TRUE(check.Cell(3, check.Table().KColumn).empty());
}

}  // namespace
}  // namespace zid::brennic
