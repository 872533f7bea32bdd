/*
 * Builds the viewer's read-only value panel and fills it from a TViewerFields. Each value is a
 * QLineEdit whose object name matches its TViewerFields member, or "Output<n><member>" on the
 * current-output pages, and Show and FieldText find fields through findChild by that name. Group
 * titles, the workbench button and the algorithm row titles are registered in texts_, so
 * ApplyLanguage relabels them all at once. Every table cell is created up front, so Show and the
 * getters can set and read items without creating them.
 */
#include "lirast/ViewerPanel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zid::lirast {

namespace {

// Message-table T1 entries for the algorithm grid's row titles, in row order.
constexpr int kAlgorithmTitles[kAlgorithmRows] = {53, 54, 55, 96, 56, 57, 58, 59};
// Indexed by TCurrentOutputPage::SignalType and Source; Show's bound of 3 matches the size of both
// lists.
const char* const kSignalTypes[] = {"4..20 mA", "0..20 mA", "0..24 mA"};
const char* const kSources[] = {"Значение тока, mA", "Влажность", "Температура"};

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// The order of addWidget calls gives the groups' left-to-right order.
TViewerPanel::TViewerPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("ViewerPanel");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Group(1, {"Moisture", "Temperature", "Koef"}));
    row->addWidget(Group(2, {"AvgResonanceFrequency", "Level", "AveragedCount"}));
    row->addWidget(Group(60, {"ResonanceF", "ResonanceA", "ResonanceDp"}));
    row->addWidget(Group(61, {"MinimumF", "MinimumA"}));
    row->addWidget(Group(62, {"MaximumF", "MaximumA"}));
    auto* scan = Group(11, {"ScanBottom", "ScanTop", "ScanStep", "CalibrationFrequency"});
    // The button starts disabled; only its title is managed here.
    workbench_ = new QPushButton;
    workbench_->setEnabled(false);
    texts_.Add(workbench_, 12, "...");
    scan->layout()->addWidget(workbench_);
    row->addWidget(scan);
    row->addWidget(AlgorithmGrid());
    row->addWidget(CurrentOutputPages());
}

// The object name is the key that Show, FieldText and CurrentOutputText search for, so each name
// has to be unique among the panel's children.
QLineEdit* TViewerPanel::AddField(const QString& name) {
    auto* field = new QLineEdit;
    field->setReadOnly(true);
    field->setObjectName(name);
    field->setMinimumWidth(120);
    fields_.emplace_back(name, field);
    return field;
}

QWidget* TViewerPanel::Group(int titleEntry, const std::vector<QString>& fields) {
    auto* box = new QGroupBox;
    texts_.Add(box, titleEntry);
    auto* column = new QVBoxLayout(box);
    for (const QString& name : fields)
        column->addWidget(AddField(name));
    // The stretch keeps the fields packed at the top of a taller group.
    column->addStretch();
    return box;
}

QWidget* TViewerPanel::AlgorithmGrid() {
    auto* box = new QGroupBox;
    texts_.Add(box, 15);
    grid_ = new QTableWidget(kAlgorithmRows, 2);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column 0 holds the translated titles, set through the callback on each language change;
    // column 1 holds the values that Show writes.
    for (int r = 0; r < kAlgorithmRows; ++r) {
        grid_->setItem(r, 0, new QTableWidgetItem);
        grid_->setItem(r, 1, new QTableWidgetItem);
        texts_.Add([item = grid_->item(r, 0)](const QString& t) { item->setText(t); },
                   common::MessageTable::T1, kAlgorithmTitles[r]);
    }
    // Resized again in ApplyLanguage, since the titles' widths change with the language.
    grid_->resizeColumnToContents(0);
    (new QVBoxLayout(box))->addWidget(grid_);
    return box;
}

QWidget* TViewerPanel::CurrentOutputPages() {
    auto* pages = new QTabWidget;
    const char* titles[] = {"Певрвый токовый выход", "Второй токовый выход"};
    for (int page = 0; page < 2; ++page) {
        auto* sheet = new QWidget;
        auto* column = new QVBoxLayout(sheet);
        // Gives names such as "Output1SignalType" to "Output2FixedCurrent".
        for (const char* name : {"SignalType", "Source", "Minimum", "Maximum", "FixedCurrent"})
            column->addWidget(AddField(QString("Output%1%2").arg(page + 1).arg(name)));
        pages->addTab(sheet, QString::fromUtf8(titles[page]));
    }
    // 56 rows by 6 columns, matching TCollectionRow's six texts; the table is the third tab.
    collection_ = new QTableWidget(kCollectionRows, 6);
    collection_->setObjectName("CollectionGrid");
    collection_->setHorizontalHeaderLabels({"N", "CRC", QString::fromUtf8("Комментарий"),
                                            QString::fromUtf8("Корр. W"), QString::fromUtf8("Коpp. k"),
                                            QString::fromUtf8("Плотность")});
    collection_->verticalHeader()->hide();
    collection_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < kCollectionRows; ++r)
        for (int c = 0; c < 6; ++c)
            collection_->setItem(r, c, new QTableWidgetItem);
    pages->addTab(collection_, QString::fromUtf8("Коллекция"));
    return pages;
}

void TViewerPanel::Show(const TViewerFields& f) {
    const std::pair<const char*, const std::string*> values[] = {
        {"Moisture", &f.Moisture},
        {"Temperature", &f.Temperature},
        {"Koef", &f.Koef},
        {"Level", &f.Level},
        {"ScanBottom", &f.ScanBottom},
        {"ScanTop", &f.ScanTop},
        {"ScanStep", &f.ScanStep},
        {"CalibrationFrequency", &f.CalibrationFrequency},
        {"AvgResonanceFrequency", &f.AvgResonanceFrequency},
        {"ResonanceF", &f.ResonanceF},
        {"ResonanceA", &f.ResonanceA},
        {"ResonanceDp", &f.ResonanceDp},
        {"MinimumF", &f.MinimumF},
        {"MinimumA", &f.MinimumA},
        {"MaximumF", &f.MaximumF},
        {"MaximumA", &f.MaximumA},
        {"AveragedCount", &f.AveragedCount},
    };
    // Each name here has to match one created in the constructor, since the result of findChild is
    // used without a check.
    for (const auto& [name, value] : values)
        findChild<QLineEdit*>(name)->setText(Q(*value));
    for (int r = 0; r < kAlgorithmRows; ++r)
        grid_->item(r, 1)->setText(Q(f.AlgorithmValues[static_cast<size_t>(r)]));
    for (int r = 0; r < kCollectionRows; ++r) {
        // Rows past the file's collection are blanked: with 3 rows, rows 0..2 are filled and rows
        // 3..55 cleared; rows beyond 56 are not shown.
        const TCollectionRow row = static_cast<size_t>(r) < f.Collection.size()
                                       ? f.Collection[static_cast<size_t>(r)]
                                       : TCollectionRow{};
        const std::string* cells[] = {&row.Number, &row.Crc,   &row.Comment,
                                      &row.CorrW,  &row.CorrK, &row.Density};
        for (int c = 0; c < 6; ++c)
            collection_->item(r, c)->setText(Q(*cells[c]));
    }
    for (int page = 0; page < 2; ++page) {
        const TCurrentOutputPage& output = f.CurrentOutputs[static_cast<size_t>(page)];
        const QString prefix = QString("Output%1").arg(page + 1);
        // An index of -1 (none) or out of range gives an empty text; SignalType 1 shows "0..20
        // mA".
        const auto item = [](const char* const* list, int index) {
            return index >= 0 && index < 3 ? QString::fromUtf8(list[index]) : QString();
        };
        findChild<QLineEdit*>(prefix + "SignalType")->setText(item(kSignalTypes, output.SignalType));
        findChild<QLineEdit*>(prefix + "Source")->setText(item(kSources, output.Source));
        findChild<QLineEdit*>(prefix + "Minimum")->setText(Q(output.Minimum));
        findChild<QLineEdit*>(prefix + "Maximum")->setText(Q(output.Maximum));
        findChild<QLineEdit*>(prefix + "FixedCurrent")->setText(Q(output.FixedCurrent));
    }
}

// Empty for a name no field carries.
QString TViewerPanel::FieldText(const QString& name) const {
    const auto* field = findChild<QLineEdit*>(name);
    return field ? field->text() : QString();
}

// The row must lie in 0..7.
QString TViewerPanel::AlgorithmValue(int row) const {
    return grid_->item(row, 1)->text();
}

// The page is 1-based here, unlike Show's loop index: page 1 with "Minimum" reads
// "Output1Minimum".
QString TViewerPanel::CurrentOutputText(int page, const QString& name) const {
    return FieldText(QString("Output%1%2").arg(page).arg(name));
}

void TViewerPanel::ApplyLanguage(int language) {
    texts_.Apply(language);
    grid_->resizeColumnToContents(0);
}

}  // namespace zid::lirast
