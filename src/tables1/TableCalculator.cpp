/*
 * Converts between k and moisture using the calibration set the editor holds. BtnKW reads k and
 * writes moisture, either from the current table or, with CheckT ticked, at the entered Celsius
 * temperature across the tables; BtnWK reads moisture and writes k from the current table only.
 * The table number is asked of currentTable_ at each click, so the calculator follows the editor
 * without being told. Number texts are normalized and written back before conversion, and a
 * ConvertError ends the conversion in an error dialog titled in the last applied language.
 */
#include "tables1/TableCalculator.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/NumberText.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "tables1/CalibrationSet.h"

namespace zid::tables1 {
namespace {

// Whole degrees only: 23 °C becomes 296 K, the same integer kelvin scale as the table
// temperatures.
constexpr int kCelsiusOffset = 273;

// Message numbers.
constexpr int kCalculator = 222;         // T1
constexpr int kError = 121;              // T1
constexpr int kSwitchToDescription = 4;  // T2: "Double click for switch to description"

QLineEdit* NamedEdit(const char* name, const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(80);
    return edit;
}

QPushButton* NamedButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

TTableCalculator::TTableCalculator(const TCalibrationSet& set, std::function<int()> currentTable,
                                   platform::Dialogs& dialogs, QWidget* parent)
    : QGroupBox(parent),
      set_(set),
      currentTable_(std::move(currentTable)),
      dialogs_(dialogs),
      editK_(NamedEdit("EditK", QString::fromStdString(common::FixedText(1.0, 5, 4)), this)),
      editW_(NamedEdit("EditW", "0", this)),
      editT_(NamedEdit("EditT", "23", this)),
      checkT_(new QCheckBox("T=", this)),
      btnKW_(NamedButton("BtnKW", ">>>>", this)),
      btnWK_(NamedButton("BtnWK", "<<<<", this)) {
    setObjectName("CalcBox");
    checkT_->setObjectName("CheckT");
    // TemperatureChecked runs only on a toggle, so the unticked start state must be set here by
    // hand.
    editT_->setEnabled(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("k", this), 0, 0);
    layout->addWidget(editK_, 0, 1);
    layout->addWidget(btnKW_, 0, 2);
    layout->addWidget(editW_, 0, 3);
    layout->addWidget(new QLabel("W, %", this), 0, 4);
    layout->addWidget(checkT_, 1, 0);
    layout->addWidget(editT_, 1, 1);
    layout->addWidget(btnWK_, 1, 2);
    layout->addWidget(new QLabel("T, °C", this), 1, 3);
    layout->setColumnStretch(5, 1);

    connect(btnKW_, &QPushButton::clicked, this, [this] { KToMoisture(); });
    connect(btnWK_, &QPushButton::clicked, this, [this] { MoistureToK(); });
    connect(checkT_, &QCheckBox::toggled, this, [this](bool checked) { TemperatureChecked(checked); });

    texts_.Add(this, kCalculator);
    texts_.Add([this](const QString& text) { setToolTip(text); }, common::MessageTable::T2,
               kSwitchToDescription);
}

void TTableCalculator::TemperatureChecked(bool checked) {
    editT_->setEnabled(checked);
    // With a temperature only k to moisture is offered, because MoistureToK reads the current
    // table alone.
    btnWK_->setEnabled(!checked);
}

std::string TTableCalculator::NormalizedText(QLineEdit* edit) {
    std::string text = edit->text().toStdString();
    common::NormalizeDecimal(text);
    // Written back so the user sees the text exactly as it was converted.
    edit->setText(QString::fromStdString(text));
    return text;
}

void TTableCalculator::KToMoisture() {
    try {
        const double k = platform::StrToFloat(NormalizedText(editK_));
        double moisture = 0;
        if (checkT_->isChecked()) {
            // The temperature is taken as an integer and is not normalized, so "23,5" fails here
            // as a ConvertError.
            const int celsius = platform::StrToInt(editT_->text().toStdString());
            moisture = set_.MoistureAtTemperature(celsius + kCelsiusOffset, k);
        } else {
            moisture = set_.MoistureFromK(currentTable_(), k);
        }
        // On a ConvertError this line is skipped and the W field keeps its former value.
        editW_->setText(QString::fromStdString(common::FixedText(moisture, 4, 2)));
    } catch (const platform::ConvertError& error) {
        ShowError(error.what());
    }
}

void TTableCalculator::MoistureToK() {
    try {
        const double moisture = platform::StrToFloat(NormalizedText(editW_));
        const double k = set_.KFromMoisture(currentTable_(), moisture);
        editK_->setText(QString::fromStdString(common::FixedText(k, 6, 4)));
    } catch (const platform::ConvertError& error) {
        ShowError(error.what());
    }
}

void TTableCalculator::ShowError(const std::string& text) {
    // The title uses language_, so the dialog's language follows the last ApplyLanguage.
    dialogs_.ShowError(common::T1(kError, language_).toStdString(), text);
}

void TTableCalculator::ApplyLanguage(int language) {
    language_ = language;
    texts_.Apply(language);
}

void TTableCalculator::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handler runs first; OnDoubleClick may be left empty, so it is tested before the
    // call.
    QGroupBox::mouseDoubleClickEvent(event);
    if (OnDoubleClick)
        OnDoubleClick();
}

}  // namespace zid::tables1
