/*
 * Builds the calibration list page: a fixed grid of 56 rows by six columns, a source field, a
 * count field, five collection buttons and a progress gauge that starts hidden. The constructor
 * creates every grid item once, so later calls only rewrite texts. Captions and button labels are
 * registered with texts_ and filled in when ApplyLanguage runs. The owning window supplies all
 * data through Refresh, SetSource, SetCount and SetProgress, and it connects the public buttons to
 * its own handlers; the page keeps none of that data itself.
 */
#include "denvola/tables/CalibrationList2.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "meter2/TableImage.h"

namespace zid::denvola {
namespace {

using common::MessageTable;
using common::SuiteText;

// Must equal the number of TColumn entries, ColumnNumber through ColumnDensity; items are created
// and header labels given for exactly these six columns.
constexpr int kColumns = 6;

// The button starts without text; texts_ sets its label when a language is applied.
QPushButton* NewButton(const char* name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

TCalibrationList2::TCalibrationList2(QWidget* parent) : QWidget(parent) {
    setObjectName("CalibListPage");
    grid_ = new QTableWidget(kRows, kColumns, this);
    grid_->setObjectName("CrcGrid");
    // Cells only display values and are never edited here.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This must follow the line above: the column-wide ResizeToContents comes first and the
    // comment column then overrides it with Stretch; in the reverse order the stretch would be
    // lost.
    grid_->horizontalHeader()->setSectionResizeMode(ColumnComment, QHeaderView::Stretch);
    // An item is created for every cell now, so Refresh can call item(row, column) without
    // checking for null.
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(column == ColumnComment ? Qt::AlignLeft | Qt::AlignVCenter
                                                           : Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(row, column, item);
        }
        // The number column is fixed: row 0 shows "1" and row 55 shows "56".
        grid_->item(row, ColumnNumber)->setText(QString::number(row + 1));
    }
    // "N" and "CRC" read the same in every language.
    grid_->setHorizontalHeaderLabels({"N", "CRC", "", "", "", ""});
    // The four translated columns get empty labels above, and their captions come from message
    // table T4. The lambdas below call horizontalHeaderItem(column), which exists only because
    // setHorizontalHeaderLabels created an item for each column.
    const std::pair<TColumn, SuiteText> captions[] = {{ColumnComment, SuiteText::TablesComment},
                                                      {ColumnShift, SuiteText::TablesColumnW},
                                                      {ColumnCorrection, SuiteText::TablesColumnK},
                                                      {ColumnDensity, SuiteText::TablesDensity}};
    for (const auto& [column, entry] : captions) {
        texts_.Add(
            [this, column](const QString& text) { grid_->horizontalHeaderItem(column)->setText(text); },
            MessageTable::T4, static_cast<int>(entry));
    }

    source_ = new QLineEdit(this);
    source_->setObjectName("SrcEdit1");
    source_->setReadOnly(true);
    count_ = new QLineEdit(this);
    count_->setObjectName("NumberEdit");
    count_->setReadOnly(true);
    count_->setMaximumWidth(60);
    auto* countLabel = new QLabel(this);
    // The label beside count_ takes its text from SuiteText::TablesCount.
    texts_.Add(countLabel, SuiteText::TablesCount);

    SaveCollectionBtn = NewButton("SaveCollectionBtn", this);
    OpenCollectionBtn = NewButton("OpenCollectionBtn", this);
    DeviceColBtn = NewButton("DeviceColBtn", this);
    LoadClollectionBtn = NewButton("LoadClollectionBtn", this);
    BtnEraseAll = NewButton("BtnEraseAll", this);
    texts_.Add(SaveCollectionBtn, SuiteText::TablesSaveCollection);
    texts_.Add(OpenCollectionBtn, SuiteText::TablesOpenCollection);
    texts_.Add(DeviceColBtn, SuiteText::TablesFromMeter);
    texts_.Add(LoadClollectionBtn, SuiteText::TablesLoadCollection);
    texts_.Add(BtnEraseAll, SuiteText::TablesEraseAll);

    gauge_ = new QProgressBar(this);
    gauge_->setObjectName("ProgBar");
    // The range is 0..100 because SetProgress passes a percentage.
    gauge_->setRange(0, 100);
    // The gauge stays hidden until SetProgress receives a value.
    gauge_->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(source_, 1);
    top->addWidget(countLabel);
    top->addWidget(count_);
    auto* buttons = new QGridLayout;
    buttons->addWidget(OpenCollectionBtn, 0, 0);
    buttons->addWidget(SaveCollectionBtn, 0, 1);
    buttons->addWidget(DeviceColBtn, 0, 2);
    buttons->addWidget(LoadClollectionBtn, 1, 0, 1, 2);
    buttons->addWidget(BtnEraseAll, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    layout->addWidget(gauge_);
}

// For each of the 56 rows, the checksum is checksums[row] while row < count, and the empty-table
// checksum from then on. Example: count 3 shows checksums[0..2] in rows 1..3 and the empty value
// in rows 4..56. A count of zero or less marks every row empty, and a count above 56 uses all 56
// entries.
void TCalibrationList2::Refresh(int count, const std::array<uint16_t, kRows>& checksums,
                                const TRowSource& rows) {
    for (int row = 0; row < kRows; ++row) {
        const uint16_t checksum =
            row < count ? checksums[static_cast<size_t>(row)] : meter2::kEmptyTableChecksum;
        // rows is called with the 1-based place. If rows is an empty std::function, the four text
        // columns are blanked.
        const TRowTexts texts = rows ? rows(row + 1, checksum) : TRowTexts{};
        grid_->item(row, ColumnChecksum)->setText(QString::number(checksum));
        grid_->item(row, ColumnComment)->setText(QString::fromStdString(texts.Description));
        grid_->item(row, ColumnShift)->setText(QString::fromStdString(texts.Shift));
        grid_->item(row, ColumnCorrection)->setText(QString::fromStdString(texts.Correction));
        grid_->item(row, ColumnDensity)->setText(QString::fromStdString(texts.Density));
    }
}

void TCalibrationList2::SetSource(const QString& text) {
    source_->setText(text);
}

void TCalibrationList2::SetCount(std::optional<int> count) {
    // An empty optional clears the field rather than showing 0.
    count_->setText(count ? QString::number(*count) : QString());
}

void TCalibrationList2::SetProgress(std::optional<int> percent) {
    // Visibility follows whether a percentage is present. When it is empty the bar is only hidden
    // and keeps its last value.
    gauge_->setVisible(percent.has_value());
    if (percent)
        gauge_->setValue(*percent);
}

}  // namespace zid::denvola
