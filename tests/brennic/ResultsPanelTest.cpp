// The results panel: a results file checked against an old and a new calibration, and a
// least-squares fit that regenerates a known calibration.
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <cmath>
#include <sstream>

#include "BrennicFixture.h"
#include "brennic/charts/CalibChart.h"
#include "brennic/charts/ErrorCharts.h"
#include "brennic/main/CalibView.h"
#include "brennic/results/CalibrationGroup.h"
#include "brennic/results/ResultsPanel.h"
#include "brennic/tools/FormMLS.h"
#include "common/NumberText.h"

namespace zid::brennic {
namespace {

using calib::TCalibration;
using calib::samples::FourTables;

// Rounds through the same two-decimal text the results file holds, so the expected figures match
// what the panel reads.
double Round2(double value) {
    return std::stod(common::FixedText(value, 15, 2));
}

TEST_F(BrennicTest, ResultsCheckedAgainstTheOldAndTheNewCalibration) {
    // The old calibration measured w; the laboratory found w0; the new calibration reads 0.4 %
    // more than the old one everywhere.
    TCalibration old = FourTables();
    TCalibration next = old;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 15; ++j)
            next.SetPoint(i, j, next.X(i, j), next.Y(i, j) + 40);
    SaveSample("old.csv", old);
    SaveSample("new.csv", next);
    const double temperatures[] = {12, 25, 31, 44, 58, 22};
    const double ks[] = {1.1, 1.25, 1.35, 1.45, 1.6, 1.5};
    const double offsets[] = {0.3, 0.5, 0.35, 0.45, 0.4, 0.6};
    std::ostringstream file;
    file << "T;W;W0\n";
    std::vector<double> oldErrors;
    std::vector<double> newErrors;
    for (int row = 0; row < 6; ++row) {
        // Table 1 of the old calibration turns each k into w at that temperature in kelvin.
        const double w = Round2(old.MoistureAt(1, temperatures[row] + 273, ks[row]));
        const double w0 = Round2(w + offsets[row]);
        file << temperatures[row] << ";" << common::FixedText(w, 15, 2) << ";" << common::FixedText(w0, 15, 2)
             << "\n";
        oldErrors.push_back(Round2(w - w0));
        // The new error uses the same k through the new calibration against the same laboratory
        // w0.
        newErrors.push_back(Round2(next.MoistureAt(1, temperatures[row] + 273, ks[row]) - w0));
    }
    Write("results.csv", file.str());
    Start(Path("old.csv"));
    TResultsPanel& panel = form->ResultsPanel();
    // The queued path answers the file dialog that OpenResults opens.
    dialogs.QueueFile(Path("results.csv"));
    panel.OpenResults();
    ASSERT_EQ(panel.Check().Rows(), 6);

    // The statistics, computed here from the errors.
    auto expectStatistics = [&](int column, const std::vector<double>& errors, double tolerance) {
        double largest = 0;
        double sumAbs = 0;
        double sum = 0;
        double squares = 0;
        for (const double e : errors) {
            if (std::fabs(e) > std::fabs(largest))
                largest = e;
            sumAbs += std::fabs(e);
            sum += e;
            squares += e * e;
        }
        const double n = static_cast<double>(errors.size());
        EXPECT_EQ(panel.Statistic(1, column), QString::number(errors.size()));
        EXPECT_NEAR(panel.Statistic(2, column).toDouble(), largest, tolerance);
        EXPECT_NEAR(panel.Statistic(3, column).toDouble(), sumAbs / n, tolerance);
        EXPECT_NEAR(panel.Statistic(4, column).toDouble(), sum / n, tolerance);
        EXPECT_NEAR(panel.Statistic(5, column).toDouble(), std::sqrt(squares / n), tolerance);
    };
    // Column 1 holds the old errors. The tolerance is half a hundredth, the rounding of the
    // two-decimal figures.
    expectStatistics(1, oldErrors, 0.005);
    EXPECT_EQ(form->ErrorCharts().PointCount(TErrorCharts::ErrorVsTemperature, 0), 6);

    panel.OldGroup().UseTemperature->setChecked(true);
    panel.OldGroup().Select->click();
    EXPECT_EQ(panel.OldGroup().FileName->text(), "old.csv");
    panel.OldGroup().Apply->click();
    panel.OldGroup().Apply->click();
    EXPECT_EQ(form->Chart().ResultPointCount(), 6) << "applied twice, the points are not doubled";
    const auto& table = panel.Check().Table();
    for (int row = 1; row <= 6; ++row)
        EXPECT_NEAR(std::stod(panel.Check().Cell(row, table.KColumn)), ks[row - 1], 2e-3) << row;

    // The new file is loaded into the form before the new group selects it.
    ASSERT_TRUE(form->LoadCalibration(Path("new.csv")));
    panel.NewGroup().UseTemperature->setChecked(true);
    panel.NewGroup().Select->click();
    panel.NewGroup().Apply->click();
    expectStatistics(2, newErrors, 0.015);
    EXPECT_EQ(form->ErrorCharts().PointCount(TErrorCharts::MoistureVsTime, 1), 6);
    EXPECT_EQ(form->ErrorCharts().PointCount(TErrorCharts::ErrorVsTrue, 1), 6);

    // "Current" checks the tables as edited, without choosing a file.
    panel.NewGroup().Current->setChecked(true);
    EXPECT_FALSE(panel.NewGroup().Select->isEnabled());
    panel.NewGroup().Apply->click();
    // With new.csv loaded, the edited tables are the new calibration, so their check sum is
    // next's.
    EXPECT_EQ(panel.NewGroup().CheckSum->text(), QString::number(next.CalcCheckSum()));

    dialogs.QueueFile(Path("checked.csv"));
    panel.SaveResults();
    ASSERT_TRUE(panel.OpenResultsFile(Path("checked.csv")));
    EXPECT_EQ(panel.Check().Columns(), 8) << "N, T, W, W0 and the four derived columns";
    // An empty message queue means no error or warning dialog appeared along the way.
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(BrennicTest, LeastSquaresRegenerateAKnownCalibration) {
    // Laboratory moisture that follows w = 10·k − 10 exactly: the tables the fit generates hold
    // k = (w + 10) / 10 at every moisture point of the table shown.
    std::ostringstream file;
    file << "K;W0\n";
    for (int row = 0; row < 12; ++row) {
        // k runs 1.0, 1.2 … 3.2 over the 12 rows, so w runs 0 … 22 %.
        const double k = 1.0 + 0.2 * row;
        file << common::FixedText(k, 15, 4) << ";" << common::FixedText(10 * k - 10, 15, 2) << "\n";
    }
    Write("fit.csv", file.str());
    SaveSample("four.csv", FourTables());
    Start(Path("four.csv"));
    ASSERT_TRUE(form->ResultsPanel().OpenResultsFile(Path("fit.csv")));
    EXPECT_EQ(form->Chart().ResultPointCount(), 12);

    TFormMLS& mls = form->MLS();
    // The zero-delay timer fires once the event loop turns, which happens inside the dialog that
    // AMLS opens, so the fit is driven while that dialog is up.
    QTimer::singleShot(0, &mls, [&mls] {
        mls.Fit();
        mls.ComputeTables();
        mls.AcceptTables();
    });
    form->AMLS->trigger();
    EXPECT_EQ(mls.result(), QDialog::Accepted);
    // The fit recovers w = a0 + a1·k with a0 = −10 and a1 = 10, with no residual.
    EXPECT_TRUE(mls.Memo->toPlainText().contains("a0=-10.000"));
    EXPECT_TRUE(mls.Memo->toPlainText().contains("a1=10.000"));
    EXPECT_TRUE(mls.Memo->toPlainText().contains("RMS=0.000"));
    EXPECT_EQ(mls.DataPoints(), 12);
    EXPECT_EQ(mls.CurvePoints(0), 52);

    const TCalibration sample = FourTables();
    const int celsius[] = {5, 25, 55, 95};
    for (int i = 1; i <= 4; ++i) {
        // The tables' temperatures, given here in °C, are stored in kelvin.
        EXPECT_EQ(form->Current().TableTemperature(i), celsius[i - 1] + 273);
        for (int j = 1; j <= 15; ++j) {
            // Y is in hundredths of a percent, so for example a Y of 500 is w = 5 %.
            const double w = sample.Y(1, j) / 100.0;
            EXPECT_EQ(form->Current().Y(i, j), sample.Y(1, j));
            // X holds k at a scale of 5000. For example, w = 5 % gives k = 1.5 and X = 7500,
            // within one unit.
            EXPECT_NEAR(form->Current().X(i, j), (w + 10) / 10 * 5000, 1.0) << i << "," << j;
        }
    }
    EXPECT_EQ(form->View(0).Cell(15, 0).toStdString(), form->Current().PointKText(1, 15))
        << "the view is redrawn";
    EXPECT_TRUE(dialogs.Messages().empty());
}

}  // namespace
}  // namespace zid::brennic
