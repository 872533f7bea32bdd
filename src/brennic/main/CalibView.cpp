/*
 * Builds one calibration tab: the temperature field and colour swatch, a grid of
 * TCalibration::PointMax rows with two columns, the table choice and the Transfer and Identical
 * check boxes. ShowTable fills the grid from a calibration using 1-based point and table numbers.
 * SetTransferMode switches the headers and disables the choice for a transfer table. The owner
 * reacts to the user's table choice through OnTableChosen.
 */
#include "brennic/main/CalibView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "brennic/core/BrennicTexts.h"
#include "common/TranslatedTexts.h"
#include "platform/WindowsColour.h"

namespace zid::brennic {

using calib::TCalibration;

TCalibView::TCalibView(int index, QWidget* parent) : QWidget(parent), index_(index) {
    // `index` is 0-based, so the tabs are named View1 and View2.
    setObjectName(QStringLiteral("View%1").arg(index + 1));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    Temperature = new QLineEdit(this);
    Temperature->setObjectName("Temperature");
    Temperature->setMaximumWidth(70);
    Swatch = new QLabel(this);
    Swatch->setFixedSize(18, 18);
    auto* temperatureLabel = new QLabel(this);
    temperatureLabel->setObjectName("TemperatureLabel");
    layout->addWidget(temperatureLabel, 0, 0);
    layout->addWidget(Temperature, 0, 1);
    layout->addWidget(Swatch, 0, 2);

    // Every cell gets an item at once, so SetCell can write into Grid->item without creating one.
    // The row headers show 1-based point numbers.
    Grid = new QTableWidget(TCalibration::PointMax, 2, this);
    Grid->setObjectName("Grid");
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->verticalHeader()->setDefaultSectionSize(20);
    for (int row = 0; row < TCalibration::PointMax; ++row) {
        Grid->setVerticalHeaderItem(row, new QTableWidgetItem(QString::number(row + 1)));
        for (int column = 0; column < 2; ++column)
            Grid->setItem(row, column, new QTableWidgetItem);
    }
    layout->addWidget(Grid, 1, 0, 1, 3);

    TableChoice = new QComboBox(this);
    TableChoice->setObjectName("TableChoice");
    TableChoice->addItems({"1", "2", "3", "4"});
    Transfer = new QCheckBox(this);
    Transfer->setObjectName("Transfer");
    Identical = new QCheckBox(this);
    Identical->setObjectName("Identical");
    layout->addWidget(TableChoice, 2, 0, 1, 3);
    layout->addWidget(Transfer, 3, 0, 1, 3);
    layout->addWidget(Identical, 4, 0, 1, 3);
    // activated fires only on a choice made by the user, so SelectTable does not call
    // OnTableChosen. The 0-based item becomes table 1 to 4.
    connect(TableChoice, &QComboBox::activated, this, [this](int item) {
        if (OnTableChosen)
            OnTableChosen(item + 1);
    });
    // A view starts read-only until the owner enables editing.
    SetEditable(false);
    ApplyLanguage(0);
}

// Tables are numbered from 1; the combo box's items from 0.
int TCalibView::SelectedTable() const {
    return TableChoice->currentIndex() + 1;
}

void TCalibView::SelectTable(int table) {
    TableChoice->setCurrentIndex(table - 1);
}

void TCalibView::ShowTable(const TCalibration& calibration, int i) {
    const tables1::TCalibrationTable& table = calibration.Table(i);
    // A transfer table has no temperature to show, so the field keeps its text.
    if (!calibration.IsTransfer())
        Temperature->setText(QString::number(table.Temperature - TCalibration::CelsiusOffset));
    // The calibration gives the colour in Windows format, which is converted for the style sheet.
    const QColor colour = platform::FromWindowsColour(calibration.TemperatureColor(table.Temperature));
    Swatch->setStyleSheet(
        QStringLiteral("background:%1; border-radius:9px; border:1px solid gray").arg(colour.name()));
    // Cleared first so no points of a table shown earlier remain.
    ClearGrid();
    // The texts follow the scale of the table shown, as the file does.
    TCalibration copy = calibration;
    copy.DetectScale(calibration.IsTransfer() ? 1 : i);
    // A transfer table shows only its PointCount points; an F table fills all PointMax rows.
    const int points = calibration.IsTransfer() ? calibration.PointCount() : TCalibration::PointMax;
    for (int j = 1; j <= points; ++j) {
        SetCell(j, 0, QString::fromStdString(copy.PointKText(i, j)));
        SetCell(j, 1, QString::fromStdString(copy.PointValueText(i, j)));
    }
}

void TCalibView::ClearGrid() {
    for (int row = 1; row <= TCalibration::PointMax; ++row)
        for (int column = 0; column < 2; ++column)
            SetCell(row, column, QString());
}

void TCalibView::SetTransferMode(bool transfer, int language) {
    transfer_ = transfer;
    Transfer->setChecked(transfer);
    Identical->setEnabled(!transfer);
    // A transfer calibration has one table, so it is selected and the choice is locked.
    if (transfer)
        SelectTable(1);
    TableChoice->setEnabled(!transfer);
    // The grid headers depend on transfer_, so the texts are refreshed after it is set.
    ApplyLanguage(language);
}

void TCalibView::SetEditable(bool editable) {
    // The temperature field is locked together with the grid.
    Grid->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    Temperature->setReadOnly(!editable);
}

void TCalibView::ApplyLanguage(int language) {
    using common::T1;
    // The label is found by the object name the constructor gave it.
    findChild<QLabel*>("TemperatureLabel")->setText(T1(92, language) + " °C");
    Grid->setHorizontalHeaderLabels(transfer_ ? QStringList{"k1, 1", "k2, 1"}
                                              : QStringList{"k, 1", T1(88, language) + ", %"});
    TableChoice->setToolTip(T1(73, language));
    for (int table = 0; table < 4; ++table)
        TableChoice->setItemText(table, T1(74 + table, language));
    Transfer->setText(T1(212, language));
    Identical->setText(QString::fromStdString(BrennicText(TBrennicText::IdenticalTables, language)));
}

// Rows are 1-based; a cell without an item reads as empty.
QString TCalibView::Cell(int row, int column) const {
    const QTableWidgetItem* item = Grid->item(row - 1, column);
    return item ? item->text() : QString();
}

void TCalibView::SetCell(int row, int column, const QString& text) {
    // Rows are 1-based, and the item comes from the constructor.
    Grid->item(row - 1, column)->setText(text);
}

}  // namespace zid::brennic
