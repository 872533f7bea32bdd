#pragma once
#include <array>

#include "brennic/charts/ChartKit.h"
#include "brennic/tools/ToolWindow.h"
#include "calib/MethodMLS.h"
#include "calib/MethodMLSXY.h"
#include "calib/TableGeneration.h"

class QCheckBox;
class QChartView;
class QComboBox;
class QLineSeries;
class QPlainTextEdit;
class QPushButton;
class QScatterSeries;
class QSpinBox;
class QTableWidget;

namespace zid::brennic {

class TCalibView;
class TGridMenu;
class TResultsCheck;

/// The least-squares dialog: the reference moisture of measurements fitted as a polynomial in k
/// or a surface in k and the temperature, its residuals and curves, and four tables generated
/// from the fit into the current calibration.
class TFormMLS : public TToolWindow {
public:
    static constexpr int kDataRows = 6000;

    explicit TFormMLS(TCalibViewForm& form);

    /// Copies k, the temperature (when the results have one) and the reference moisture of every
    /// results row into the data grid, and the moisture points of the view's selected table.
    void Fill(const TResultsCheck& check, const TCalibView& view);
    void Fit();
    void ComputeTables();
    /// Writes the tables into the current calibration and closes with Accepted.
    void AcceptTables();
    void ApplyLanguage(int language);

    QTableWidget* Data = nullptr;
    QTableWidget* Tab = nullptr;
    std::array<QSpinBox*, 4> Temperatures{};
    QLineEdit* KMin = nullptr;
    QLineEdit* KMax = nullptr;
    QLineEdit* WMin = nullptr;
    QLineEdit* WMax = nullptr;
    QCheckBox* ForModel = nullptr;
    QCheckBox* ForResults = nullptr;
    QCheckBox* UseTemperature = nullptr;
    QComboBox* Polynomial = nullptr;
    QComboBox* Surface = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* FitButton = nullptr;
    QPushButton* TablesButton = nullptr;
    QPushButton* BtnAcc = nullptr;
    QPushButton* Cancel = nullptr;
    int CurvePoints(int i) const;
    int DataPoints() const;

private:
    long double Model(long double celsius, long double k) const;
    void DrawCurves();
    QString Cell(QTableWidget* grid, int row, int column) const;
    void SetCell(QTableWidget* grid, int row, int column, const QString& text);
    /// The cell as a number when it holds one (digits, one separator, a leading minus); the text
    /// is written back with the system's separator.
    std::optional<double> NumberCell(QTableWidget* grid, int row, int column);

    int kColumn_ = 1;
    int tColumn_ = 0;
    int wColumn_ = 2;
    int modelColumn_ = 3;
    int residualColumn_ = 4;
    bool fitted_ = false;
    bool fittedWithTemperature_ = false;
    double wLow_ = 0;
    double wHigh_ = 100;
    double kLow_ = 0;
    double kHigh_ = 0;
    calib::TMethodMLS polynomial_;
    calib::TMethodMLSXY surface_;
    charts::TChartFrame frame_;
    QChartView* chartView_ = nullptr;
    std::array<QLineSeries*, 4> curves_{};
    QScatterSeries* points_ = nullptr;
    std::vector<QLabel*> texts_;
    TGridMenu* dataMenu_ = nullptr;
    TGridMenu* tabMenu_ = nullptr;
};

}  // namespace zid::brennic
