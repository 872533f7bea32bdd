/*
 * Builds the calibration-table window: a tab widget holding a table page and the list page
 * TCalibrationList2. The table page has the mode choice, the table-place spin box, a grid and
 * chart, three value fields with Save buttons, file buttons and a calculator box. Every caption is
 * registered with Texts() and filled when a language is applied, and LanguageChanged also resets
 * the grid headers, the memo and the list source. The constructor builds both pages, then connects
 * the buttons, then applies the mode, then fills the list. This order matters because
 * ConnectButtons dereferences every button pointer, including the buttons of list_. The mode is
 * read from the radio buttons each time and is not stored.
 */
#include "denvola/tables/TableForm2.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "denvola/tables/CalibrationList2.h"
#include "tables1/TableChart.h"
#include "tables1/TableGrid.h"

namespace zid::denvola {
namespace {

using common::MessageTable;
using common::SuiteText;

// Message numbers (T1).
constexpr int kCalibrationTables = 12;
// These are the first of four consecutive message numbers, 74..77, which caption the four tabBox_
// entries.
constexpr int kFirstTable = 74;
constexpr int kWriteCalibration = 85;
constexpr int kSaveCalibration = 86;
constexpr int kLoadCalibration = 87;
constexpr int kMoisture = 88;
constexpr int kTemperature = 92;
constexpr int kSave = 4;
constexpr int kCalibration = 199;
constexpr int kCalculator = 222;

// Sets the object name and returns the same pointer with its own type, so a widget can be created
// and named in one expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

}  // namespace

TTableForm2::TTableForm2(TQxManageMainForm& main) : TManagerDialog(main, "TableForm2") {
    Texts().AddTitle(this, kCalibrationTables);
    pages_ = new QTabWidget(this);
    // The table page is tab 0 and the list is tab 1; the caption lambdas below set these same
    // indices.
    pages_->addTab(BuildTablePage(), QString());
    list_ = new TCalibrationList2(this);
    pages_->addTab(list_, QString());
    Texts().Add([this](const QString& text) { pages_->setTabText(0, text); }, MessageTable::T1, kCalibration);
    Texts().Add([this](const QString& text) { pages_->setTabText(1, text); }, MessageTable::T4,
                static_cast<int>(SuiteText::TablesListPage));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    resize(980, 680);
    // ConnectButtons runs only after both pages exist, because it connects list_'s buttons as well
    // as the table page's.
    ConnectButtons();
    // Follow mode is already checked, so this disables the editing controls and shows the meter's
    // values.
    ApplyMode();
    // The source stays empty until LanguageChanged writes the meter text into it.
    list_->SetSource(QString());
    RefreshList();
    CurrentTableChanged(1);
}

QWidget* TTableForm2::BuildTablePage() {
    auto* page = new QWidget(this);
    modGroup_ = Named(new QGroupBox(page), "ModGroup");
    followMode_ = Named(new QRadioButton(modGroup_), "ModeFollow");
    editMode_ = Named(new QRadioButton(modGroup_), "ModeEdit");
    // The choice is made before the group and its signal are connected, so no idToggled fires
    // here. The constructor calls ApplyMode itself.
    followMode_->setChecked(true);
    auto* modes = new QButtonGroup(modGroup_);
    // The button ids are the TMode values, so an id means the same as Mode().
    modes->addButton(followMode_, FollowMeter);
    modes->addButton(editMode_, Editing);
    auto* modeLayout = new QVBoxLayout(modGroup_);
    modeLayout->addWidget(followMode_);
    modeLayout->addWidget(editMode_);
    Texts().Add(modGroup_, SuiteText::TablesMode);
    Texts().Add(followMode_, SuiteText::TablesFollowMeter);
    Texts().Add(editMode_, SuiteText::TablesEditing);
    // idToggled fires for the button being unchecked as well as the one being checked. Reacting
    // only to checked runs ApplyMode once per switch.
    connect(modes, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            ApplyMode();
    });

    auto* tableLabel = new QLabel(page);
    Texts().Add(tableLabel, kCalibration);
    spinCurClb_ = Named(new QSpinBox(page), "SpinCurClb");
    // 0 and 57 are let in so that the arrows wrap round the 56 places.
    spinCurClb_->setRange(0, kTables + 1);
    // This is set before ConnectButtons connects valueChanged, so it does not trigger
    // CurrentTableChanged.
    spinCurClb_->setValue(1);
    accBtn_ = Named(new QPushButton(page), "AccBtn");
    Texts().Add(accBtn_, SuiteText::TablesMakeActive);

    tabBox_ = Named(new QComboBox(page), "TabBox");
    // The digits only fill the entries; Texts().AddItems captions them from messages
    // kFirstTable..kFirstTable+3.
    tabBox_->addItems({"1", "2", "3", "4"});
    Texts().AddItems(tabBox_, {kFirstTable, kFirstTable + 1, kFirstTable + 2, kFirstTable + 3});
    auto* tabLabel = new QLabel(page);
    Texts().Add(tabLabel, SuiteText::TablesChooseTable);
    tempEdit_ = Named(new QLineEdit(page), "TempEdit");
    tempEdit_->setReadOnly(true);
    tempEdit_->setMaximumWidth(70);
    auto* tempLabel = new QLabel(page);
    // The label is message kTemperature followed by ", °C".
    Texts().Add(tempLabel, kTemperature, ", °C");
    shape1_ = Named(new QFrame(page), "Shape1");
    shape1_->setFixedSize(18, 18);
    shape1_->setFrameShape(QFrame::Box);
    // Without autoFillBackground, a colour set on the frame's palette would not be painted.
    shape1_->setAutoFillBackground(true);

    tableMemo_ = Named(new QPlainTextEdit(page), "TableMemo");
    tableMemo_->setReadOnly(true);
    // The memo is three text lines high plus 12 pixels for its frame and margins; with a line
    // spacing of 16 that gives 60 px.
    tableMemo_->setFixedHeight(tableMemo_->fontMetrics().lineSpacing() * 3 + 12);
    tab_ = new tables1::TTableGrid(page);
    tab_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    chart_ = new tables1::TTableChart(page);
    chart_->setMinimumSize(420, 300);

    auto* choice = new QGridLayout;
    choice->addWidget(tableLabel, 0, 0);
    choice->addWidget(spinCurClb_, 0, 1);
    choice->addWidget(accBtn_, 0, 2, 1, 2);
    choice->addWidget(tabLabel, 1, 0);
    choice->addWidget(tabBox_, 1, 1, 1, 3);
    choice->addWidget(tempLabel, 2, 0);
    choice->addWidget(tempEdit_, 2, 1);
    choice->addWidget(shape1_, 2, 2);
    choice->setColumnStretch(3, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(modGroup_);
    left->addLayout(choice);
    left->addWidget(tab_);
    left->addStretch(1);

    loadBtn_ = Named(new QPushButton(page), "LoadBtn");
    openFileBtn_ = Named(new QPushButton(page), "OpenFileBtn");
    saveFileBtn_ = Named(new QPushButton(page), "SaveFileBtn");
    Texts().Add(loadBtn_, kWriteCalibration);
    Texts().Add(openFileBtn_, kLoadCalibration);
    Texts().Add(saveFileBtn_, kSaveCalibration);
    auto* files = new QHBoxLayout;
    files->addWidget(openFileBtn_);
    files->addWidget(saveFileBtn_);
    files->addWidget(loadBtn_);

    auto* lower = new QHBoxLayout;
    lower->addWidget(BuildValuesBox());
    lower->addWidget(BuildCalcBox(), 1);

    auto* right = new QVBoxLayout;
    right->addWidget(tableMemo_);
    right->addWidget(chart_, 1);
    right->addLayout(files);
    right->addLayout(lower);

    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    return page;
}

// Each entry in rows yields a label, a field and a Save button on one grid row. The field and
// button are stored through the member pointers, so editCorr_ and the others are set once the loop
// ends.
QWidget* TTableForm2::BuildValuesBox() {
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    const struct {
        QLineEdit** field;
        QPushButton** button;
        const char* fieldName;
        const char* buttonName;
        SuiteText caption;
    } rows[] = {
        {&editCorr_, &btnSaveCorr_, "EditCorr", "BtnSaveCorr", SuiteText::TablesKCorrection},
        {&editDens_, &btnSaveDens_, "EditDens", "BtnSaveDens", SuiteText::TablesDensity},
        {&moistCorr_, &btnSaveMoistCor_, "MoistCorr", "BtnSaveMoistCor", SuiteText::TablesWCorrection},
    };
    int row = 0;
    for (const auto& r : rows) {
        auto* label = new QLabel(box);
        Texts().Add(label, r.caption);
        *r.field = Named(new QLineEdit(box), r.fieldName);
        (*r.field)->setMinimumWidth(90);
        *r.button = Named(new QPushButton(box), r.buttonName);
        // All three buttons share the caption kSave; the label beside each one tells them apart.
        Texts().Add(*r.button, kSave);
        QLineEdit* field = *r.field;
        // textEdited fires only for user typing and not for setText, so showing the meter's values
        // never counts as a change. MarkChanged is also told whether Editing mode is on.
        connect(field, &QLineEdit::textEdited, this,
                [this, field] { MarkChanged(field, Mode() == Editing); });
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(*r.button, row, 2);
        ++row;
    }
    return box;
}

QGroupBox* TTableForm2::BuildCalcBox() {
    auto* box = Named(new QGroupBox(this), "CalcBox");
    Texts().Add(box, kCalculator);
    checkT_ = Named(new QCheckBox("T=", box), "CheckT");
    // The calculator temperature starts at 20, in °C going by its label.
    editT_ = Named(new QLineEdit("20", box), "EditT");
    editK_ = Named(new QLineEdit(box), "EditK");
    editW_ = Named(new QLineEdit(box), "EditW");
    // The arrow captions are not translated.
    btnKW_ = Named(new QPushButton(">>>>", box), "BtnKW");
    btnWK_ = Named(new QPushButton("<<<<", box), "BtnWK");
    meth_ = Named(new QComboBox(box), "Meth");
    meth_->addItems({"1", "2"});
    auto* methLabel = new QLabel(box);
    Texts().Add(methLabel, SuiteText::TablesMethod);
    for (QLineEdit* edit : {editT_, editK_, editW_})
        edit->setMinimumWidth(70);
    auto* grid = new QGridLayout(box);
    grid->addWidget(checkT_, 0, 0);
    grid->addWidget(editT_, 0, 1);
    grid->addWidget(new QLabel("°C", box), 0, 2);
    grid->addWidget(methLabel, 0, 3);
    grid->addWidget(meth_, 0, 4);
    grid->addWidget(new QLabel("k=", box), 1, 0);
    grid->addWidget(editK_, 1, 1);
    grid->addWidget(btnKW_, 1, 2);
    grid->addWidget(new QLabel("w=", box), 1, 3);
    grid->addWidget(editW_, 1, 4);
    grid->addWidget(new QLabel("%", box), 1, 5);
    grid->addWidget(btnWK_, 2, 2);
    return box;
}

void TTableForm2::ConnectButtons() {
    // This also fires for the wrap values 0 and 57 that the spin box allows, so
    // CurrentTableChanged receives them as well.
    connect(spinCurClb_, &QSpinBox::valueChanged, this, [this](int value) { CurrentTableChanged(value); });
    connect(tabBox_, &QComboBox::currentIndexChanged, this, [this] { ShowTable(); });
    // Each button is paired with its member handler and connected in the loop below. The handler
    // pointer is captured by value, so the array may go out of scope after the loop.
    const std::pair<QPushButton*, void (TTableForm2::*)()> buttons[] = {
        {openFileBtn_, &TTableForm2::OpenFileBtnClick},
        {saveFileBtn_, &TTableForm2::SaveFileBtnClick},
        {loadBtn_, &TTableForm2::LoadBtnClick},
        {btnSaveCorr_, &TTableForm2::BtnSaveCorrClick},
        {btnSaveDens_, &TTableForm2::BtnSaveDensClick},
        {btnSaveMoistCor_, &TTableForm2::BtnSaveMoistCorClick},
        {accBtn_, &TTableForm2::AccBtnClick},
        {btnKW_, &TTableForm2::BtnKWClick},
        {btnWK_, &TTableForm2::BtnWKClick},
        {list_->SaveCollectionBtn, &TTableForm2::SaveCollectionBtnClick},
        {list_->OpenCollectionBtn, &TTableForm2::OpenCollectionBtnClick},
        {list_->DeviceColBtn, &TTableForm2::DeviceColBtnClick},
        {list_->LoadClollectionBtn, &TTableForm2::LoadCollectionBtnClick},
        {list_->BtnEraseAll, &TTableForm2::BtnEraseAllClick},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
}

// Any state other than editMode_ checked counts as FollowMeter.
int TTableForm2::Mode() const {
    return editMode_->isChecked() ? Editing : FollowMeter;
}

void TTableForm2::ApplyMode() {
    const bool editing = Mode() == Editing;
    // saveFileBtn_ is not in this list, so saving a table file stays available in both modes.
    for (QPushButton* button : {loadBtn_, openFileBtn_, btnSaveCorr_, btnSaveDens_, btnSaveMoistCor_})
        button->setEnabled(editing);
    // In follow mode the value fields are read-only instead of disabled, so their text is still
    // shown.
    for (QLineEdit* field : {editCorr_, editDens_, moistCorr_})
        field->setReadOnly(!editing);
    if (!editing) {
        // Back to following: the fields show the meter's values again.
        ShowTableValues();
        CurrentTableChanged(current_);
    }
}

void TTableForm2::LanguageChanged() {
    // The grid's headers are "k" and the moisture message with ", %", both taken in the current
    // language.
    tab_->SetHeaders("k", common::T1(kMoisture, Language()) + ", %");
    tab_->ApplyLanguage(Language());
    list_->ApplyLanguage(Language());
    chart_->ApplyLanguage(Language());
    ShowMemo();
    // The source is replaced only while the list shows the meter; the name of an opened collection
    // file is kept.
    if (!listFromFile_)
        list_->SetSource(QString::fromStdString(common::SuiteMessage(SuiteText::TablesMeter, Language())));
    // The rows are rebuilt so that their texts follow the new language.
    RefreshList();
}

}  // namespace zid::denvola
