// TTableForm: building the window, its texts, showing it and the two modes.
#include "tables1/TableForm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "tables1/CalibrationSelector.h"
#include "tables1/TableCalculator.h"
#include "tables1/TableChart.h"
#include "tables1/TableGrid.h"

namespace zid::tables1 {
namespace {

// Message numbers (T1 unless marked).
constexpr int kCalibrationTables = 12;
constexpr int kSelectTable = 73;
// Table n's text is kFirstTable + n − 1, so table 4 uses message 77.
constexpr int kFirstTable = 74;  // 74..77: "First table" .. "Fourth table"
constexpr int kModeOfOperation = 78;
constexpr int kReadFromDevice = 79;
constexpr int kEditMode = 80;
constexpr int kWriteToDevice = 85;
constexpr int kSaveToFile = 86;
constexpr int kLoadFromFile = 87;
constexpr int kMoisture = 88;
constexpr int kTemperature = 92;
constexpr int kClickGraphForRedraw = 2;  // T2
constexpr int kSwitchToCalculator = 3;   // T2

/// A control switched off in read mode still shows its values in full colour: they are the
/// meter's tables, to be read, and greyed digits are hard to read.
void KeepTextReadableWhenDisabled(QWidget* control) {
    QPalette palette = control->palette();
    // The active colours of these four roles are copied into the disabled group.
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::Base, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    control->setPalette(palette);
}

QPushButton* NamedButton(const char* name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

TTableForm::TTableForm(meter1::TZidurivaComm& comm, common::TNdxCfg& cfg, platform::Dialogs& dialogs,
                       const common::TDescriptMenager& descriptions, QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      comm_(comm),
      cfg_(cfg),
      dialogs_(dialogs),
      descriptions_(descriptions) {
    setObjectName("TableForm");
    auto* left = new QVBoxLayout;
    left->addWidget(BuildTableSelector());
    left->addWidget(BuildTableBox());
    left->addWidget(BuildModeGroup());
    left->addWidget(BuildButtons());
    left->addStretch();

    chart_ = new TTableChart(this);
    chart_->setMinimumSize(560, 430);
    selector_ = new TCalibrationSelector(dialogs_, this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(selector_);
    bottom->addWidget(BuildMemoAndCalculator(), 1);
    auto* right = new QVBoxLayout;
    right->addWidget(chart_, 1);
    right->addLayout(bottom);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog

    // The parts must exist before they are connected. SelectTable(1) must run before
    // ApplyLanguage, which takes the box title from tableItems_[current_ − 1].
    ConnectParts();
    RegisterTexts();
    SelectTable(1);
    ApplyLanguage(0);
    SetMode(false);  // read mode: waiting for the meter's tables from the start
}

TTableForm::~TTableForm() = default;

QGroupBox* TTableForm::BuildTableSelector() {
    auto* box = new QGroupBox(this);
    box->setObjectName("RG1");
    // Button ids are the table numbers 1..4, so idClicked passes n straight to TableSelected.
    tableButtons_ = new QButtonGroup(box);
    auto* layout = new QGridLayout(box);
    for (int n = 1; n <= kTables; ++n) {
        auto* item = new QRadioButton(box);
        item->setObjectName(QStringLiteral("RG1Item%1").arg(n));
        tableButtons_->addButton(item, n);
        // Two rows by two columns: tables 1 and 2 fill the first column, tables 3 and 4 the
        // second.
        layout->addWidget(item, (n - 1) % 2, (n - 1) / 2);
        tableItems_[static_cast<size_t>(n - 1)] = item;
    }
    return box;
}

QGroupBox* TTableForm::BuildTableBox() {
    tableBox_ = new QGroupBox(this);
    tableBox_->setObjectName("TableBox");
    tempEdit_ = new QLineEdit(tableBox_);
    tempEdit_->setObjectName("TempEdit");
    tempEdit_->setMaximumWidth(64);
    tempEdit_->setAlignment(Qt::AlignRight);
    auto* tempLabel = new QLabel(tableBox_);
    tempLabel->setObjectName("TempLabel");
    tempLabel->setBuddy(tempEdit_);
    shape1_ = new QLabel(tableBox_);
    shape1_->setObjectName("Shape1");
    grid_ = new TTableGrid(tableBox_);
    corrLbl_ = new QLabel(tableBox_);
    corrLbl_->setObjectName("CorrLbl");
    KeepTextReadableWhenDisabled(tempEdit_);
    KeepTextReadableWhenDisabled(grid_);

    auto* temperatureRow = new QHBoxLayout;
    temperatureRow->addWidget(tempLabel);
    temperatureRow->addWidget(tempEdit_);
    temperatureRow->addStretch();
    temperatureRow->addWidget(shape1_);
    auto* layout = new QVBoxLayout(tableBox_);
    layout->addLayout(temperatureRow);
    layout->addWidget(grid_);
    layout->addWidget(corrLbl_);
    // The label reads as the temperature message followed by ", °C" in every language.
    texts_.Add(tempLabel, kTemperature, ", °C");
    return tableBox_;
}

QGroupBox* TTableForm::BuildModeGroup() {
    auto* box = new QGroupBox(this);
    box->setObjectName("ModGroup");
    modeButtons_ = new QButtonGroup(box);
    auto* layout = new QVBoxLayout(box);
    for (int item = 0; item < 2; ++item) {
        auto* button = new QRadioButton(box);
        button->setObjectName(item == 0 ? "ReadItem" : "EditItem");
        // Id 0 is read mode and id 1 is edit mode; EditMode and SetMode rely on these ids.
        modeButtons_->addButton(button, item);
        layout->addWidget(button);
        texts_.Add(button, item == 0 ? kReadFromDevice : kEditMode);
    }
    texts_.Add(box, kModeOfOperation);
    return box;
}

QWidget* TTableForm::BuildButtons() {
    auto* panel = new QWidget(this);
    saveBtn_ = NamedButton("SaveBtn", panel);
    saveFileBtn_ = NamedButton("SaveFileBtn", panel);
    openFileBtn_ = NamedButton("OpenFileBtn", panel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(saveBtn_);
    layout->addWidget(saveFileBtn_);
    layout->addWidget(openFileBtn_);
    return panel;
}

QWidget* TTableForm::BuildMemoAndCalculator() {
    memoPlace_ = new QStackedWidget(this);
    tableMemo_ = new QPlainTextEdit(memoPlace_);
    tableMemo_->setObjectName("TableMemo");
    tableMemo_->setReadOnly(true);
    tableMemo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Mouse events of a QPlainTextEdit arrive at its viewport, so the double-click filter sits
    // there.
    tableMemo_->viewport()->installEventFilter(this);
    calculator_ = new TTableCalculator(
        set_, [this] { return current_; }, dialogs_, memoPlace_);
    memoPlace_->addWidget(tableMemo_);
    memoPlace_->addWidget(calculator_);
    // The stack is capped at the calculator's height so the memo cannot make the row taller.
    memoPlace_->setMaximumHeight(calculator_->sizeHint().height());
    return memoPlace_;
}

void TTableForm::ConnectParts() {
    connect(tableButtons_, &QButtonGroup::idClicked, this, [this](int n) { TableSelected(n); });
    connect(modeButtons_, &QButtonGroup::idClicked, this, [this](int item) { ModeSelected(item); });
    connect(saveBtn_, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(saveFileBtn_, &QPushButton::clicked, this, [this] { SaveFileBtnClick(); });
    connect(openFileBtn_, &QPushButton::clicked, this, [this] { OpenFileBtnClick(); });
    // textEdited fires only for typing, not for setText, so filling the field from a table does
    // not mark it edited.
    connect(tempEdit_, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    grid_->OnUserEdit = [this] { edited_ = true; };
    // The grid's press is passed to ApplyPendingEdit, and its result is returned to the grid.
    grid_->OnPress = [this] { return ApplyPendingEdit(); };
    chart_->OnPress = [this] { ChartPressed(); };
    selector_->OnSelect = [this](uint16_t number) { return SelectCalibration(number); };
    selector_->OnAdd = [this] { AddCalibration(); };
    selector_->OnDelete = [this] { DeleteCalibration(); };
    // Double-clicking the calculator shows the memo; double-clicking the memo shows the calculator
    // through eventFilter.
    calculator_->OnDoubleClick = [this] { ShowMemoOrCalculator(false); };
}

void TTableForm::RegisterTexts() {
    // Found by the object name set in BuildTableSelector, so that must have run first.
    auto* rg1 = findChild<QGroupBox*>("RG1");
    texts_.Add(rg1, kSelectTable);
    for (int n = 1; n <= kTables; ++n)
        texts_.Add(tableItems_[static_cast<size_t>(n - 1)], kFirstTable + n - 1);
    texts_.Add(saveBtn_, kWriteToDevice);
    texts_.Add(saveFileBtn_, kSaveToFile);
    texts_.Add(openFileBtn_, kLoadFromFile);
    // The tooltips are set through callbacks because they come from table T2, not T1.
    texts_.Add([this](const QString& text) { grid_->setToolTip(text); }, common::MessageTable::T2,
               kClickGraphForRedraw);
    texts_.Add([this](const QString& text) { tableMemo_->setToolTip(text); }, common::MessageTable::T2,
               kSwitchToCalculator);
}

void TTableForm::ApplyLanguage(int language) {
    language_ = language;
    texts_.Apply(language);
    grid_->SetHeaders("K, 1", common::T1(kMoisture, language) + ", %");
    grid_->ApplyLanguage(language);
    chart_->ApplyLanguage(language);
    selector_->ApplyLanguage(language);
    calculator_->ApplyLanguage(language);
    // Comes after texts_.Apply so the box title takes the radio button's new text.
    tableBox_->setTitle(tableItems_[static_cast<size_t>(current_ - 1)]->text());
    SetCaption(common::T1(kCalibrationTables, language));
    ShowCorrection();
    RefreshMemo();
}

void TTableForm::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

void TTableForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system; only a show() called by the program
    // goes on to reset the form.
    if (event->spontaneous())
        return;  // restored from the task bar: nothing new to show
    // The form is centred only on its first show; later shows keep the place the user moved it to.
    if (!placed_) {
        CentreOnScreen();
        placed_ = true;
    }
    SetMode(false);  // read mode, which starts waiting
    RefreshCalibrations();
}

void TTableForm::CentreOnScreen() {
    // screen() can be null, and then the dialog stays where it is.
    if (const QScreen* display = screen())
        move(display->availableGeometry().center() - rect().center());
}

bool TTableForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tableMemo_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        ShowMemoOrCalculator(true);
        // The double-click is consumed so the memo does not handle it as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTableForm::ShowMemoOrCalculator(bool calculator) {
    memoPlace_->setCurrentWidget(calculator ? static_cast<QWidget*>(calculator_) : tableMemo_);
}

bool TTableForm::EditMode() const {
    return modeButtons_->checkedId() == 1;
}

void TTableForm::SetMode(bool edit) {
    // setChecked emits no clicked signal, so ModeSelected is not called again from here.
    modeButtons_->button(edit ? 1 : 0)->setChecked(true);
    for (QWidget* control : {static_cast<QWidget*>(saveBtn_), static_cast<QWidget*>(saveFileBtn_),
                             static_cast<QWidget*>(openFileBtn_), static_cast<QWidget*>(grid_),
                             static_cast<QWidget*>(tempEdit_)})
        control->setEnabled(edit);
    // Edit mode stops waiting for the meter, and read mode starts waiting again.
    if (edit)
        StopWaiting();
    else
        StartWaiting();
}

}  // namespace zid::tables1
