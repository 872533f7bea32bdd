/*
 * Lays out the results panel. It has a toolbar to open, save and clear results files with a
 * recent-files menu, a grid over check_, the old and new calibration groups and a five-by-two
 * statistics table. An opened file becomes check_, and its points or errors go to the form's
 * charts and to statistics column 1. The new group's select opens only after an old calibration is
 * chosen. Applying the old calibration plots reconstructed points; applying the new one recomputes
 * moisture and fills column 2. Both apply steps read the method and view 0's selected table from
 * the form.
 */
#include "brennic/results/ResultsPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "brennic/charts/CalibChart.h"
#include "brennic/charts/ErrorCharts.h"
#include "brennic/core/BrennicTexts.h"
#include "brennic/main/CalcBox.h"
#include "brennic/main/CalibView.h"
#include "brennic/main/CalibViewForm.h"
#include "brennic/results/CalibrationGroup.h"
#include "brennic/results/ResultsModel.h"
#include "brennic/tools/FormMLS.h"
#include "calib/ResultsTable.h"
#include "common/NumberText.h"
#include "common/RecentFilesMenu.h"
#include "common/TranslatedTexts.h"
#include "platform/LocaleFormats.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/WindowsColour.h"

namespace zid::brennic {

using calib::TCalibration;

namespace {

// Colour for result points when temperature colouring is off or a point has no temperature.
const QColor kSeriesColour(255, 0, 255);

QString Text(TBrennicText text, int language) {
    return QString::fromStdString(BrennicText(text, language));
}

QString Fixed2(double value) {
    return QString::fromStdString(common::FixedText(value, 15, 2));
}

}  // namespace

TResultsPanel::TResultsPanel(TCalibViewForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName("ResultsPanel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QToolBar(this);
    AOpenReuslts = bar->addAction(QString(), this, [this] { OpenResults(); });
    ASaveResults = bar->addAction(QString(), this, [this] { SaveResults(); });
    AClearResult = bar->addAction(QString(), this, [this] { ClearResults(); });
    recentButton_ = new QToolButton(bar);
    recentButton_->setPopupMode(QToolButton::InstantPopup);
    // The button only pops up the menu that RecentFilesMenu fills below.
    recentButton_->setText("…");
    auto* recent = new QMenu(recentButton_);
    recentButton_->setMenu(recent);
    bar->addWidget(recentButton_);
    layout->addWidget(bar);
    recentMenu_ = new common::RecentFilesMenu(
        form_.RecentResults(),
        [this](const std::string& path) {
            // A recent file that no longer exists gets an error instead of a load attempt.
            if (!platform::FileExists(path)) {
                form_.Dialogs().ShowError(BrennicText(TBrennicText::Error, form_.Language()),
                                          Text(TBrennicText::FileMissing, form_.Language())
                                              .arg(QString::fromStdString(path))
                                              .toStdString());
                return;
            }
            OpenResultsFile(path);
        },
        this);
    recentMenu_->AddMenu(recent);
    recentMenu_->Rebuild();

    source_ = new QLabel(this);
    layout->addWidget(source_);
    auto* split = new QSplitter(Qt::Vertical, this);
    grid_ = new QTableView(split);
    grid_->setObjectName("RSG");
    // The model holds check_ by reference, so later assignments to check_ stay visible through it,
    // but the view shows them only after Refresh.
    model_ = new TResultsModel(check_, this);
    grid_->setModel(model_);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    auto* lower = new QWidget(split);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    old_ = new TCalibrationGroup(true, false, lower);
    old_->setObjectName("OldGroup");
    new_ = new TCalibrationGroup(true, true, lower);
    new_->setObjectName("NewGroup");
    // Stays off until SelectOld succeeds.
    new_->Select->setEnabled(false);
    lowerLayout->addWidget(old_);
    lowerLayout->addWidget(new_);
    statisticsTitle_ = new QLabel(lower);
    lowerLayout->addWidget(statisticsTitle_);
    // Column 1 is the old calibration and column 2 the new. Row 0 is the count and rows 1 to 4 the
    // error figures. Every item is created here because Statistic and ShowStatistics call setText
    // on item() without a null check.
    statistics_ = new QTableWidget(5, 2, lower);
    statistics_->setObjectName("StatGrid");
    statistics_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    statistics_->verticalHeader()->setDefaultSectionSize(20);
    statistics_->setMinimumHeight(130);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 2; ++column)
            statistics_->setItem(row, column, new QTableWidgetItem);
    lowerLayout->addWidget(statistics_);
    split->addWidget(grid_);
    split->addWidget(lower);
    split->setStretchFactor(0, 1);
    layout->addWidget(split, 1);

    connect(old_->Select, &QPushButton::clicked, this, [this] { SelectOld(); });
    connect(old_->Apply, &QPushButton::clicked, this, [this] { ApplyOld(); });
    connect(new_->Select, &QPushButton::clicked, this, [this] { SelectNew(); });
    connect(new_->Apply, &QPushButton::clicked, this, [this] { ApplyNew(); });
    // Current exists because new_ was built with current set. Both groups were built with
    // temperature set, so UseTemperature is never null in the code below.
    connect(new_->Current, &QCheckBox::toggled, this, [this](bool on) { SetUseCurrent(on); });
}

TResultsPanel::~TResultsPanel() = default;

// Indices are one-based: Statistic(1, 2) reads item(0, 1), the new calibration's count.
QString TResultsPanel::Statistic(int row, int column) const {
    return statistics_->item(row - 1, column - 1)->text();
}

void TResultsPanel::Refresh() {
    model_->Reset();
}

// Also empties the chart points, error charts, statistics and source label, so nothing from the
// previous file stays shown.
void TResultsPanel::ClearResults() {
    check_.Clear();
    source_->clear();
    form_.Chart().ClearResultPoints();
    form_.ErrorCharts().ClearAll();
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 2; ++column)
            statistics_->item(row, column)->setText(QString());
    Refresh();
}

void TResultsPanel::OpenResults() {
    const auto file =
        form_.Dialogs().OpenFile(Text(TBrennicText::OpenResults, form_.Language()).toStdString(),
                                 form_.WorkDir(), "Results (*.csv);;Ini files (*.ini)");
    if (!file)
        return;
    form_.SetWorkDir(QFileInfo(QString::fromStdString(*file)).absolutePath().toStdString());
    OpenResultsFile(*file);
}

bool TResultsPanel::OpenResultsFile(const std::string& path) {
    // Reading into a local check means a file that fails to read leaves the present results,
    // charts and statistics as they were.
    TResultsCheck next;
    try {
        next.Load(calib::ReadResultsFile(path));
    } catch (const std::exception& error) {
        form_.Dialogs().ShowError(BrennicText(TBrennicText::Error, form_.Language()),
                                  path + ": " + error.what());
        return false;
    }
    // Clearing first removes the previous file's points and charts; check_ is then replaced by the
    // new one.
    ClearResults();
    check_ = std::move(next);
    source_->setText(QFileInfo(QString::fromStdString(path)).fileName());
    form_.RecentResults().AddFile(path);
    const auto& table = check_.Table();
    if (check_.Kind() == TResultsCheck::TKind::Measured) {
        ShowOldErrors();
        ShowStatistics(1, check_.Statistics(check_.ErrorColumn()));
    } else if (check_.Kind() == TResultsCheck::TKind::Coefficient) {
        // A failure while plotting only shows an error; the grid is still refreshed and the file
        // still counts as opened.
        form_.Guard([&] {
            const auto points = check_.CoefficientPoints();
            std::vector<std::pair<double, double>> xy;
            for (const auto& point : points)
                xy.emplace_back(point.K, point.W0);
            form_.Chart().SetResultPoints(xy, PointColours(points, old_->UseTemperature->isChecked()));
            form_.Chart().Fit();
        });
        // Coefficient files show only the data-row count; countOnly blanks the error rows.
        TErrorStatistics count;
        count.Count = table.DataRows();
        ShowStatistics(1, count, true);
    }
    Refresh();
    return true;
}

void TResultsPanel::ShowOldErrors() {
    const auto& table = check_.Table();
    const int error = check_.ErrorColumn();
    form_.ErrorCharts().ShowOld(
        check_.OverRows(table.MoistureColumn), check_.OverRows(table.ReferenceColumn),
        {check_.ErrorPairs(table.MoistureColumn, error), check_.ErrorPairs(table.ReferenceColumn, error),
         table.TemperatureColumn ? check_.ErrorPairs(table.TemperatureColumn, error) : TPairs{}});
}

// If Count is 0, rows 1 to 4 of that column are blanked even without countOnly, leaving just "0"
// in row 0. Otherwise rows 1 to 4 take MaxError, MeanAbs, Mean and Rms in that order.
void TResultsPanel::ShowStatistics(int column, const TErrorStatistics& statistics, bool countOnly) {
    const int c = column - 1;
    statistics_->item(0, c)->setText(QString::number(statistics.Count));
    const double values[4] = {statistics.MaxError, statistics.MeanAbs, statistics.Mean, statistics.Rms};
    for (int row = 1; row < 5; ++row)
        statistics_->item(row, c)->setText(countOnly || statistics.Count == 0 ? QString()
                                                                              : Fixed2(values[row - 1]));
}

std::vector<QColor> TResultsPanel::PointColours(const std::vector<TResultPoint>& points,
                                                bool useTemperature) {
    std::vector<QColor> colours;
    // With temperature colouring on, the point's Celsius plus CelsiusOffset is looked up in the
    // current calibration's temperature colours. A point without a Celsius value keeps
    // kSeriesColour.
    for (const auto& point : points)
        colours.push_back(useTemperature && point.Celsius
                              ? platform::FromWindowsColour(form_.Current().TemperatureColor(
                                    *point.Celsius + TCalibration::CelsiusOffset))
                              : kSeriesColour);
    return colours;
}

void TResultsPanel::SaveResults() {
    form_.Guard([&] {
        const auto file =
            form_.Dialogs().SaveFile(Text(TBrennicText::SaveResults, form_.Language()).toStdString(),
                                     form_.WorkDir(), "Results (*.csv)", "csv");
        if (file)
            platform::WriteFileAtomically(*file, check_.SavedText(platform::CurrentLocale().listSeparator));
    });
}

void TResultsPanel::SelectOld() {
    // Loads the workbench's remembered path with tablesOnly false, so ".cfg" files are accepted.
    // On success the new group's select opens unless Current is checked.
    if (old_->Choose(form_.Old(), form_.RememberedPath(), form_.Store(), form_.Language(), false)) {
        old_->Apply->setEnabled(true);
        new_->Select->setEnabled(!new_->Current->isChecked());
    }
}

void TResultsPanel::ApplyOld() {
    form_.Guard([&] {
        // Both middle lines are emptied before the old points are drawn.
        form_.Chart().SetMiddleLine(0, {});
        form_.Chart().SetMiddleLine(1, {});
        // The calc box's method is set as InterpolateTables on both the current and the old
        // calibration before reconstruction.
        const bool method2 = form_.CalcBox().MethodTwo();
        form_.Current().InterpolateTables = method2;
        form_.Old().InterpolateTables = method2;
        const bool useTemperature = old_->UseTemperature->isChecked();
        std::vector<TResultPoint> points;
        try {
            points = check_.ReconstructK(form_.Old(), form_.View(0).SelectedTable(), useTemperature);
        } catch (...) {
            Refresh();
            throw;
        }
        std::vector<std::pair<double, double>> xy;
        for (const auto& point : points)
            xy.emplace_back(point.K, point.W0);
        // Applied again, the old calibration's points replace those of the last time.
        form_.Chart().SetResultPoints(xy, PointColours(points, useTemperature));
        form_.Chart().Fit();
        Refresh();
    });
}

void TResultsPanel::SelectNew() {
    if (new_->Choose(form_.New(), form_.RememberedPath(), form_.Store(), form_.Language(), false))
        new_->Apply->setEnabled(true);
}

void TResultsPanel::SetUseCurrent(bool on) {
    // Choosing a new file is allowed only with Current off and an old calibration already chosen,
    // which is when its Apply is on. With Current on, the group's fields are emptied and Apply
    // works on the form's current calibration. When Current is turned off again, Apply stays off
    // until a file is chosen, because Forget emptied the file name.
    new_->Select->setEnabled(!on && old_->Apply->isEnabled());
    if (on) {
        new_->Forget(form_.Language());
        new_->Apply->setEnabled(true);
    } else {
        new_->Apply->setEnabled(!new_->FileName->text().isEmpty());
    }
}

void TResultsPanel::ApplyNew() {
    form_.Guard([&] {
        const bool current = new_->Current->isChecked();
        // With Current checked, the form's current calibration is used and the checksum field
        // shows the summary's checksum instead of a file's.
        TCalibration& calibration = current ? form_.Current() : form_.New();
        const bool method2 = form_.CalcBox().MethodTwo();
        form_.Current().InterpolateTables = method2;
        form_.New().InterpolateTables = method2;
        if (current)
            new_->CheckSum->setText(form_.SummaryText("CheckSum"));
        TPairs w2;
        try {
            w2 = check_.RecomputeMoisture(calibration, form_.View(0).SelectedTable(),
                                          new_->UseTemperature->isChecked());
        } catch (...) {
            Refresh();
            throw;
        }
        const auto& table = check_.Table();
        // The W2 error column feeds the new error charts and statistics column 2.
        const int error = check_.W2ErrorColumn();
        form_.ErrorCharts().ShowNew(
            w2,
            {check_.ErrorPairs(table.MoistureColumn, error), check_.ErrorPairs(table.ReferenceColumn, error),
             table.TemperatureColumn ? check_.ErrorPairs(table.TemperatureColumn, error) : TPairs{}});
        ShowStatistics(2, check_.Statistics(error));
        Refresh();
    });
}

void TResultsPanel::OpenLeastSquares() {
    TFormMLS& mls = form_.MLS();
    // Fill takes the check and the active view before the dialog opens modally. Only on acceptance
    // are the summary and charts redrawn, inside Guard.
    mls.Fill(check_, form_.ActiveView());
    if (mls.exec() == QDialog::Accepted)
        form_.Guard([&] {
            form_.RefreshSummary();
            form_.DrawAll(form_.ActiveViewIndex());
        });
}

void TResultsPanel::ApplyLanguage(int language) {
    using common::T1;
    AOpenReuslts->setText(Text(TBrennicText::OpenResults, language));
    ASaveResults->setText(Text(TBrennicText::SaveResults, language));
    AClearResult->setText(T1(25, language));
    recentButton_->setToolTip(Text(TBrennicText::RecentResults, language));
    // The group titles and the statistics column headers use the same text pairs, so columns 1 and
    // 2 carry the old and new groups' titles.
    old_->ApplyLanguage(language, T1(197, language) + " " + T1(199, language));
    new_->ApplyLanguage(language, T1(198, language) + " " + T1(199, language));
    statisticsTitle_->setText(T1(210, language));
    statistics_->setHorizontalHeaderLabels(
        {T1(197, language) + " " + T1(199, language), T1(198, language) + " " + T1(199, language)});
    QStringList rows;
    // Five consecutive text entries, trimmed, label the five statistics rows.
    for (int entry = 192; entry <= 196; ++entry)
        rows << T1(entry, language).trimmed();
    statistics_->setVerticalHeaderLabels(rows);
}

}  // namespace zid::brennic
