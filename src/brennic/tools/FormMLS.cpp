/*
 * A modal least-squares dialog that fits moisture w to k, either as a polynomial in k or, when a
 * temperature column exists, as a surface in k and t. Fill loads the grid from a results check and
 * a calibration view, and Fit solves the chosen model, fills the model and residual columns and
 * draws one curve per reference temperature. ComputeTables turns the fitted model into k tables
 * for the moisture rows in the Tab grid, and AcceptTables writes those tables into the current
 * calibration and closes the dialog. The fitted_ flag, together with the k range and the moisture
 * limits stored by Fit, connects these steps.
 */
#include "brennic/tools/FormMLS.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

#include "brennic/charts/ChartKit.h"
#include "brennic/core/ResultsCheck.h"
#include "brennic/main/CalibView.h"
#include "brennic/main/CalibViewForm.h"
#include "brennic/tools/GridMenu.h"
#include "calib/CalibTexts.h"
#include "common/NumberText.h"
#include "common/TranslatedTexts.h"
#include "platform/Convert.h"
#include "platform/Errors.h"

namespace zid::brennic {

using calib::TCalibration;

namespace {

const QColor kCurveColours[4] = {QColor(0, 0, 255), QColor(0, 128, 64), QColor(128, 0, 0), QColor(255, 0, 0)};
constexpr int kTabRows = 15;

/// Digits with at most one "." or "," and an optional leading minus.
bool PlainNumber(const std::string& text) {
    if (text.empty())
        return false;
    size_t i = text[0] == '-' ? 1 : 0;
    int separators = 0;
    int digits = 0;
    for (; i < text.size(); ++i) {
        if (text[i] == '.' || text[i] == ',')
            ++separators;
        else if (text[i] >= '0' && text[i] <= '9')
            ++digits;
        else
            return false;
    }
    return separators <= 1 && digits > 0;
}

QString Fixed(long double value, int precision, int decimals) {
    return QString::fromStdString(common::FixedText(static_cast<double>(value), precision, decimals));
}

}  // namespace

// The window stays on top and is modal, so the main form cannot change while tables are being
// built.
TFormMLS::TFormMLS(TCalibViewForm& form) : TToolWindow(form, "FormMLS") {
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setModal(true);
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    Data = new QTableWidget(kDataRows, 6, this);
    Data->setObjectName("DataGrid");
    Data->verticalHeader()->hide();
    Data->verticalHeader()->setDefaultSectionSize(20);
    dataMenu_ = new TGridMenu(Data);
    left->addWidget(Data, 1);
    FitButton = new QPushButton(this);
    left->addWidget(FitButton);
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    Memo->setMaximumHeight(160);
    left->addWidget(Memo);
    layout->addLayout(left, 2);

    auto* middle = new QVBoxLayout;
    Tab = new QTableWidget(kTabRows, 6, this);
    Tab->setObjectName("Tab");
    Tab->verticalHeader()->hide();
    Tab->verticalHeader()->setDefaultSectionSize(20);
    const int widths[6] = {24, 55, 70, 70, 70, 70};
    for (int column = 0; column < 6; ++column)
        Tab->setColumnWidth(column, widths[column]);
    // Column 0 numbers the rows 1 to 15. The first row's moisture starts at zero.
    for (int row = 0; row < kTabRows; ++row)
        SetCell(Tab, row + 1, 0, QString::number(row + 1));
    SetCell(Tab, 1, 1, Fixed(0, 15, 2));
    tabMenu_ = new TGridMenu(Tab);
    middle->addWidget(Tab, 1);
    auto* settings = new QGridLayout;
    auto label = [&](int row, int column) {
        auto* text = new QLabel(this);
        texts_.push_back(text);
        settings->addWidget(text, row, column);
    };
    label(0, 0);  // table temperatures
    auto* temperatures = new QHBoxLayout;
    const int defaults[4] = {5, 25, 55, 95};
    for (size_t i = 0; i < Temperatures.size(); ++i) {
        Temperatures[i] = new QSpinBox(this);
        Temperatures[i]->setRange(-100, 400);
        Temperatures[i]->setValue(defaults[i]);
        temperatures->addWidget(Temperatures[i]);
        // Changing a reference temperature redraws its curve and recomputes the tables only after
        // a successful fit. Before that the change just sets the value.
        connect(Temperatures[i], &QSpinBox::valueChanged, this, [this] {
            if (fitted_) {
                DrawCurves();
                ComputeTables();
            }
        });
    }
    settings->addLayout(temperatures, 0, 1, 1, 3);
    label(1, 0);  // k interval
    label(1, 2);  // minimum
    KMin = new QLineEdit("0", this);
    settings->addWidget(KMin, 1, 1);
    KMax = new QLineEdit("11", this);
    settings->addWidget(KMax, 1, 3);
    label(2, 0);  // moisture limits
    label(2, 2);  // maximum
    WMin = new QLineEdit("0", this);
    settings->addWidget(WMin, 2, 1);
    WMax = new QLineEdit("100", this);
    settings->addWidget(WMax, 2, 3);
    ForModel = new QCheckBox(this);
    ForResults = new QCheckBox(this);
    settings->addWidget(ForModel, 3, 0, 1, 2);
    settings->addWidget(ForResults, 3, 2, 1, 2);
    UseTemperature = new QCheckBox(this);
    settings->addWidget(UseTemperature, 4, 0, 1, 4);
    label(5, 0);  // polynomial
    Polynomial = new QComboBox(this);
    Polynomial->addItems({"w=a0+a1(k)", "w=a0+a1(k)+a2(k^2)", "w=a0+a1(k)+a2(k^2)+a3(k^3)",
                          "w=a0+a1(k)+a2(k^2)+a3(k^3)+a4(k^4)"});
    settings->addWidget(Polynomial, 5, 1, 1, 3);
    label(6, 0);  // surface
    Surface = new QComboBox(this);
    Surface->addItems({"w=d+a*k+b*t", "w=d+a*k+c*k*k+b*t", "w=d+a*k+b*t+f*t*t", "w=d+a*k+c*k*k+b*t+f*t*t"});
    // Surface models need temperatures, so only one of the two model choices is enabled at a time.
    // The toggled handler below swaps them.
    Surface->setEnabled(false);
    settings->addWidget(Surface, 6, 1, 1, 3);
    connect(UseTemperature, &QCheckBox::toggled, this, [this](bool on) {
        Surface->setEnabled(on);
        Polynomial->setEnabled(!on);
    });
    middle->addLayout(settings);
    TablesButton = new QPushButton(this);
    middle->addWidget(TablesButton);
    auto* buttons = new QHBoxLayout;
    BtnAcc = new QPushButton(this);
    BtnAcc->setObjectName("BtnAcc");
    Cancel = new QPushButton(this);
    buttons->addWidget(BtnAcc);
    buttons->addWidget(Cancel);
    middle->addLayout(buttons);
    layout->addLayout(middle, 2);

    frame_ = charts::NewChart();
    for (size_t i = 0; i < curves_.size(); ++i)
        curves_[i] = charts::AddLine(frame_, kCurveColours[i]);
    points_ = charts::AddPoints(frame_, QColor(0, 160, 0), 6, true);
    chartView_ = new QChartView(frame_.Chart, this);
    chartView_->setMinimumWidth(320);
    layout->addWidget(chartView_, 3);

    connect(FitButton, &QPushButton::clicked, this, [this] { Fit(); });
    connect(TablesButton, &QPushButton::clicked, this, [this] { ComputeTables(); });
    connect(BtnAcc, &QPushButton::clicked, this, [this] { AcceptTables(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(1150, 640);
}

// Rows are 1-based here and in SetCell; row 1 is grid row 0.
QString TFormMLS::Cell(QTableWidget* grid, int row, int column) const {
    const QTableWidgetItem* item = grid->item(row - 1, column);
    return item ? item->text() : QString();
}

// An empty text never creates an item, so clearing a cell that was never filled leaves it without
// an item.
void TFormMLS::SetCell(QTableWidget* grid, int row, int column, const QString& text) {
    QTableWidgetItem* item = grid->item(row - 1, column);
    if (!item) {
        if (text.isEmpty())
            return;
        item = new QTableWidgetItem;
        grid->setItem(row - 1, column, item);
    }
    item->setText(text);
}

// Returns nothing for any text PlainNumber rejects. A cell that parses is rewritten with its
// normalised decimal text, so the call changes the grid as a side effect.
std::optional<double> TFormMLS::NumberCell(QTableWidget* grid, int row, int column) {
    std::string text = Cell(grid, row, column).trimmed().toStdString();
    if (!PlainNumber(text))
        return std::nullopt;
    common::NormalizeDecimal(text);
    SetCell(grid, row, column, QString::fromStdString(text));
    return platform::StrToFloat(text);
}

void TFormMLS::Fill(const TResultsCheck& check, const TCalibView& view) {
    Data->clearContents();
    const auto& table = check.Table();
    // With a temperature column the grid is N, k, T, w0, w, w-w0 (w in column 3, residual in 5).
    // Without it the grid is N, k, w0, w, w-w0 (w in 2, residual in 4).
    tColumn_ = table.TemperatureColumn ? 2 : 0;
    wColumn_ = tColumn_ ? 3 : 2;
    modelColumn_ = wColumn_ + 1;
    residualColumn_ = wColumn_ + 2;
    Data->setColumnCount(residualColumn_ + 1);
    // The k header is taken from the results file's header row when it has a k column; otherwise a
    // default title is used.
    QStringList titles{"N", QString::fromStdString(table.KColumn ? check.Cell(0, table.KColumn) : "k, 1")};
    if (tColumn_)
        titles << "T, deg C";
    titles << "w0, %"
           << "w, %"
           << "w-w0, %";
    Data->setHorizontalHeaderLabels(titles);
    // Rows beyond kDataRows in the results are not loaded.
    const int rows = std::min(check.Rows(), kDataRows);
    for (int row = 1; row <= rows; ++row) {
        SetCell(Data, row, 0, QString::number(row));
        SetCell(Data, row, kColumn_, QString::fromStdString(check.Cell(row, table.KColumn)));
        if (tColumn_)
            SetCell(Data, row, tColumn_, QString::fromStdString(check.Cell(row, table.TemperatureColumn)));
        SetCell(Data, row, wColumn_, QString::fromStdString(check.Cell(row, table.ReferenceColumn)));
    }
    for (int row = 1; row <= kTabRows; ++row) {
        // The Tab moisture column is copied from the view's rows 1 to 15, and every k cell is
        // cleared so no table from an earlier fit remains.
        SetCell(Tab, row, 1, view.Cell(row, 1));
        for (int column = 2; column < 6; ++column)
            SetCell(Tab, row, column, QString());
    }
    // setChecked fires the toggled handler, so the surface/polynomial choice follows whether a
    // temperature column exists.
    UseTemperature->setChecked(tColumn_ != 0);
    UseTemperature->setEnabled(tColumn_ != 0);
    // Loading new data drops the previous fit, so ComputeTables and the temperature spin boxes do
    // nothing until Fit runs again.
    fitted_ = false;
    Memo->clear();
    for (QLineSeries* curve : curves_)
        curve->clear();
    points_->clear();
}

long double TFormMLS::Model(long double celsius, long double k) const {
    // A polynomial fit ignores the temperature.
    return fittedWithTemperature_ ? surface_.Value(k, celsius) : polynomial_.Value(k);
}

void TFormMLS::Fit() {
    Guard([&] {
        wLow_ = Read(WMin);
        wHigh_ = Read(WMax);
        // The surface is fitted only when the box is checked and a temperature column exists.
        const bool useTemperature = UseTemperature->isChecked() && tColumn_;
        polynomial_.Clear();
        surface_.Clear();
        Memo->clear();
        fitted_ = false;
        double kMax = 0;
        double kMin = 655;
        std::vector<int> valid;
        std::vector<std::pair<double, double>> data;
        // A row is skipped unless k, w0 and (if present) t all parse. Without a temperature column
        // t is taken as 0.
        for (int row = 1; row < Data->rowCount(); ++row) {
            const auto k = NumberCell(Data, row, kColumn_);
            const auto w0 = NumberCell(Data, row, wColumn_);
            const auto t = tColumn_ ? NumberCell(Data, row, tColumn_) : std::optional<double>(0);
            if (!k || !w0 || !t)
                continue;
            valid.push_back(row);
            data.emplace_back(*k, *w0);
            kMin = std::min(kMin, *k);
            kMax = std::max(kMax, *k);
            // With "for model" checked, points outside the moisture limits still count as valid,
            // are plotted and widen the k range, but they are left out of the fit.
            if (ForModel->isChecked() && (*w0 < wLow_ || *w0 > wHigh_))
                continue;
            if (useTemperature)
                surface_.AddPoint(*k, *t, *w0);
            else
                polynomial_.AddPoint(*k, *w0);
        }
        charts::SetPoints(points_, data);
        const int l = form_.Language();
        auto text = [l](TBrennicText id) { return QString::fromStdString(BrennicText(id, l)); };
        Memo->appendPlainText(text(TBrennicText::DataCount) + QString::number(valid.size()));
        Memo->appendPlainText(QString());
        Memo->appendPlainText(text(TBrennicText::Solution));
        // A fit error leaves fitted_ false and shows only the message, so the grid columns and
        // curves keep their old content.
        try {
            if (useTemperature) {
                surface_.Solve(static_cast<calib::TSurface>(Surface->currentIndex()));
                static const char* names[4][5] = {{"d=", "a=", "b="},
                                                  {"d=", "a=", "c=", "b="},
                                                  {"d=", "a=", "b=", "f="},
                                                  {"d=", "a=", "c=", "b=", "f="}};
                for (int i = 0; i <= surface_.ModelSize(); ++i)
                    Memo->appendPlainText(names[Surface->currentIndex()][i] +
                                          Fixed(surface_.FitCoefficient(i), 6, 3));
            } else {
                polynomial_.Solve(Polynomial->currentIndex() + 1);
                for (int i = 0; i <= polynomial_.Degree(); ++i)
                    Memo->appendPlainText(QStringLiteral("a%1=").arg(i) +
                                          Fixed(polynomial_.FitCoefficient(i), 6, 3));
            }
        } catch (const calib::TFitError&) {
            Memo->appendPlainText(
                QString::fromStdString(calib::CalibText(calib::TCalibText::PointsDoNotDetermine, l)));
            return;
        }
        fitted_ = true;
        fittedWithTemperature_ = useTemperature;
        kLow_ = kMin;
        kHigh_ = kMax;
        // The model and the residual of exactly the rows that hold numbers.
        for (int row = 1; row < Data->rowCount(); ++row) {
            SetCell(Data, row, modelColumn_, QString());
            SetCell(Data, row, residualColumn_, QString());
        }
        long double sum = 0;
        int count = 0;
        for (const int row : valid) {
            const double k = *NumberCell(Data, row, kColumn_);
            const double w0 = *NumberCell(Data, row, wColumn_);
            const double t = tColumn_ ? *NumberCell(Data, row, tColumn_) : 0;
            // With "for results" checked, rows outside the moisture limits get no model value and
            // do not count in the RMS.
            if (ForResults->isChecked() && (w0 < wLow_ || w0 > wHigh_))
                continue;
            const long double w = Model(t, k);
            SetCell(Data, row, modelColumn_, Fixed(w, 15, 3));
            SetCell(Data, row, residualColumn_, Fixed(w - w0, 15, 3));
            sum += (w - w0) * (w - w0);
            ++count;
        }
        Memo->appendPlainText(QString());
        // The RMS divides by count − 1. For example, residuals 1 and −1 give sqrt(2/1) ≈ 1.414.
        // With fewer than two rows a dash is shown.
        Memo->appendPlainText(text(TBrennicText::Rms) +
                              (count > 1 ? Fixed(std::sqrt(sum / (count - 1)), 15, 3) : QStringLiteral("-")));
        Memo->appendPlainText(text(TBrennicText::OutputCount) + QString::number(count));
        DrawCurves();
    });
}

void TFormMLS::DrawCurves() {
    for (size_t i = 0; i < curves_.size(); ++i) {
        std::vector<std::pair<double, double>> points;
        // The k range is split into 50 steps but 52 points are drawn, so each curve runs one step
        // past kHigh_. For example, k from 0 to 10 gives a step of 0.2 and points from 0 to 10.2.
        const double step = (kHigh_ - kLow_) / 50;
        for (int n = 0; n < 52; ++n) {
            const double k = kLow_ + n * step;
            // Curve i uses the temperature of spin box i, so the curves and spin boxes correspond
            // by index.
            points.emplace_back(k, static_cast<double>(Model(Temperatures[i]->value(), k)));
        }
        charts::SetPoints(curves_[i], points);
    }
    charts::FitAxes(frame_);
}

void TFormMLS::ComputeTables() {
    Guard([&] {
        // Returns without a message when no fit has succeeded.
        if (!fitted_)
            return;
        QStringList titles{"N", "W, %"};
        for (QSpinBox* temperature : Temperatures)
            titles << "T=" + QString::number(temperature->value());
        Tab->setHorizontalHeaderLabels(titles);
        const double kLow = Read(KMin);
        const double kHigh = Read(KMax);
        std::array<std::optional<long double>, calib::kTablePoints> moisture;
        for (int row = 1; row <= kTabRows; ++row) {
            const auto w = NumberCell(Tab, row, 1);
            // Rows whose moisture does not parse, or falls outside the limits while "for results"
            // is checked, are passed as empty, and their k cells come back blank.
            if (w && !(ForResults->isChecked() && (*w < wLow_ || *w > wHigh_)))
                moisture[static_cast<size_t>(row - 1)] = *w;
        }
        std::array<long double, calib::kReferenceCount> celsius;
        for (size_t i = 0; i < celsius.size(); ++i)
            celsius[i] = Temperatures[i]->value();
        const auto k = calib::GenerateTables([this](long double t, long double kk) { return Model(t, kk); },
                                             celsius, moisture, kLow, kHigh);
        for (int row = 1; row <= kTabRows; ++row)
            for (int i = 0; i < calib::kReferenceCount; ++i) {
                // The result is indexed by reference temperature first, then by Tab row.
                // Temperature i fills Tab column 2 + i.
                const auto& value = k[static_cast<size_t>(i)][static_cast<size_t>(row - 1)];
                SetCell(Tab, row, 2 + i, value ? Fixed(*value, 6, 4) : QString());
            }
    });
}

// The k cells are read as they stand, so hand edits after ComputeTables are accepted too. No
// moisture limits are applied here.
void TFormMLS::AcceptTables() {
    Guard([&] {
        calib::TGeneratedK k{};
        std::array<std::optional<long double>, calib::kTablePoints> moisture;
        for (int row = 1; row <= kTabRows; ++row) {
            if (const auto w = NumberCell(Tab, row, 1))
                moisture[static_cast<size_t>(row - 1)] = *w;
            for (int i = 0; i < calib::kReferenceCount; ++i) {
                std::string text = Cell(Tab, row, 2 + i).trimmed().toStdString();
                if (text.empty())
                    continue;
                common::NormalizeDecimal(text);
                k[static_cast<size_t>(i)][static_cast<size_t>(row - 1)] = platform::StrToFloat(text);
                // A k value on a row whose moisture is not a number throws, so accept() is never
                // reached and the dialog stays open.
                if (!moisture[static_cast<size_t>(row - 1)])
                    throw platform::ConvertError("row " + std::to_string(row) + ": '" +
                                                 Cell(Tab, row, 1).toStdString() +
                                                 "' is not a valid floating point value");
            }
        }
        std::array<int, calib::kReferenceCount> celsius;
        for (size_t i = 0; i < celsius.size(); ++i)
            celsius[i] = Temperatures[i]->value();
        // The temperatures are passed here as whole numbers, whereas ComputeTables passed them as
        // long double.
        calib::AcceptTables(form_.Current(), celsius, k, moisture);
        accept();
    });
}

int TFormMLS::CurvePoints(int i) const {
    // After DrawCurves each curve holds 52 points.
    return static_cast<int>(curves_[static_cast<size_t>(i)]->count());
}

int TFormMLS::DataPoints() const {
    return static_cast<int>(points_->count());
}

void TFormMLS::ApplyLanguage(int language) {
    auto text = [language](TBrennicText id) { return QString::fromStdString(BrennicText(id, language)); };
    setWindowTitle(common::T1(224, language));
    const TBrennicText labels[7] = {TBrennicText::ReferenceTemperatures,
                                    TBrennicText::KInterval,
                                    TBrennicText::Maximum,
                                    TBrennicText::MoistureLimits,
                                    TBrennicText::Maximum,
                                    TBrennicText::Polynomial,
                                    TBrennicText::Surface};
    // texts_ holds the labels in the order the constructor created them, and the array above is
    // matched to that order.
    for (size_t i = 0; i < texts_.size() && i < 7; ++i)
        texts_[i]->setText(text(labels[i]));
    ForModel->setText(text(TBrennicText::ForModel));
    ForResults->setText(text(TBrennicText::ForResults));
    UseTemperature->setText(text(TBrennicText::UseTemperature));
    FitButton->setText(text(TBrennicText::Calculate));
    TablesButton->setText(text(TBrennicText::Calculate));
    BtnAcc->setText(text(TBrennicText::Accept));
    Cancel->setText(text(TBrennicText::Cancel));
    frame_.Chart->setTitle(common::Msg(common::MessageTable::T3, 2, language));
    frame_.Bottom->setTitleText(common::T1(83, language) + ", 1");
    frame_.Left->setTitleText(common::T1(88, language) + ", %");
    dataMenu_->ApplyLanguage(language);
    tabMenu_->ApplyLanguage(language);
}

}  // namespace zid::brennic
