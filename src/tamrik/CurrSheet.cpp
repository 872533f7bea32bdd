/*
 * Builds the current-output page, with the meter's moisture range on one side and the desired
 * range on the other, and turns the desired texts into register codes. ShowRange fills the actual
 * fields from a register image and can copy them across. A change in any of the four fields runs
 * UpdateMarks, which marks a desired field whose value differs from the actual one. DesiredCodes
 * reads both desired fields through MoistureCode and hands the two codes to
 * meter1::CheckCurrentOutput before returning them.
 */
#include "tamrik/CurrSheet.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <string>

#include "common/NumberText.h"
#include "meter1/MeterText.h"
#include "meter1/RegisterMap.h"
#include "meter1/ValueRanges.h"
#include "platform/Convert.h"
#include "platform/Errors.h"
#include "tamrik/SheetControls.h"

namespace zid::tamrik {
namespace {

constexpr int kSave = 4;
constexpr int kActualValues = 44;
constexpr int kDesiredValues = 45;
constexpr int kMinimalMoisture = 46;
constexpr int kMaximalMoisture = 47;

/// The highest moisture a 16-bit moisture code holds, in percent.
constexpr double kMaxMoisture = 655.35;

// Builds one group box with two labelled fields; readOnly decides both whether the user can type
// in them and whether the box is captioned as actual or desired values.
QGroupBox* RangeBox(const char* name, QLineEdit*& minimum, QLineEdit*& maximum, const char* minName,
                    const char* maxName, bool readOnly, common::TranslatedTexts& texts, QWidget* parent) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    minimum = NamedLineEdit(minName, readOnly, box);
    maximum = NamedLineEdit(maxName, readOnly, box);
    QLabel* minLabel = BuddyLabel(minimum, box);
    QLabel* maxLabel = BuddyLabel(maximum, box);
    auto* grid = new QGridLayout(box);
    grid->addWidget(minLabel, 0, 0);
    grid->addWidget(minimum, 0, 1);
    grid->addWidget(maxLabel, 1, 0);
    grid->addWidget(maximum, 1, 1);
    texts.Add(box, readOnly ? kActualValues : kDesiredValues);
    texts.Add(minLabel, kMinimalMoisture);
    texts.Add(maxLabel, kMaximalMoisture);
    return box;
}

/// The typed moisture of `edit` as a moisture code; the field shows the normalised text.
uint16_t MoistureCode(QLineEdit* edit) {
    std::string text = edit->text().toStdString();
    common::NormalizeDecimal(text);
    // Writing the text back emits textChanged, so UpdateMarks runs again with the normalised text.
    edit->setText(QString::fromStdString(text));
    // A text that is not a number leaves StrToFloat's ConvertError to the caller.
    const double percent = platform::StrToFloat(text);
    // The negated test also refuses NaN; "700" is refused because it exceeds 655.35, the largest
    // code 65535 over 100.
    if (!(percent >= 0 && percent <= kMaxMoisture))
        throw platform::RangeError("Moisture " + platform::Trim(text) + " % is outside 0.." +
                                   common::FixedText(kMaxMoisture, 5, 2) + " %");
    return static_cast<uint16_t>(std::lround(percent * 100));
}

}  // namespace

TCurrSheet::TCurrSheet(QWidget* parent) : QWidget(parent) {
    setObjectName("CurrSheet");
    QGroupBox* actual = RangeBox("RazvPanel", minHm_, maxHm_, "MinHm", "MaxHm", true, texts_, this);
    QGroupBox* desired =
        RangeBox("GroupBox3", newMinHm_, newMaxHm_, "NewMinHm", "NewMaxHm", false, texts_, this);
    setCurrBtn_ = NamedButton("SetCurrBtn", this);
    texts_.Add(setCurrBtn_, kSave);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(actual);
    boxes->addWidget(desired);
    auto* button = new QHBoxLayout;
    button->addStretch();
    button->addWidget(setCurrBtn_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(button);
    layout->addStretch();

    connect(setCurrBtn_, &QPushButton::clicked, this, [this] {
        if (OnSave)
            OnSave();
    });
    for (QLineEdit* edit : {minHm_, maxHm_, newMinHm_, newMaxHm_})
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateMarks(); });
}

void TCurrSheet::ShowRange(meter1::RegisterSpan image, bool copyToNew) {
    minHm_->setText(QString::fromStdString(
        meter1::MoistureText(meter1::RegisterAt(image, meter1::reg::CurrentMinMoisture))));
    maxHm_->setText(QString::fromStdString(
        meter1::MoistureText(meter1::RegisterAt(image, meter1::reg::CurrentMaxMoisture))));
    if (!copyToNew)
        return;
    // The copied texts are the ones just shown, so UpdateMarks then finds no difference.
    newMinHm_->setText(minHm_->text());
    newMaxHm_->setText(maxHm_->text());
}

std::array<uint16_t, 2> TCurrSheet::DesiredCodes(int language) {
    // The minimum is read first: if it throws, the maximum field is left as typed.
    const uint16_t minimum = MoistureCode(newMinHm_);
    const uint16_t maximum = MoistureCode(newMaxHm_);
    meter1::CheckCurrentOutput(minimum, maximum, language);
    return {minimum, maximum};
}

namespace {

/// "2.5" and "2.50" are the same moisture: a field is changed when its value differs.
bool DiffersInValue(const QLineEdit* desired, const QLineEdit* actual) {
    std::string a = desired->text().toStdString();
    std::string b = actual->text().toStdString();
    common::NormalizeDecimal(a);
    common::NormalizeDecimal(b);
    try {
        // Example: "2.5" and "2.50" both give 250, so the field is not marked; "2.504" also rounds
        // to 250 and counts as equal to "2.5".
        return std::lround(platform::StrToFloat(a) * 100) != std::lround(platform::StrToFloat(b) * 100);
    } catch (const platform::ConvertError&) {
        // When either text is not a number, the trimmed texts are compared instead, so a desired
        // field that is not a number stays marked unless the actual field reads the same.
        return desired->text().trimmed() != actual->text().trimmed();
    }
}

}  // namespace

void TCurrSheet::UpdateMarks() {
    MarkChanged(newMinHm_, DiffersInValue(newMinHm_, minHm_));
    MarkChanged(newMaxHm_, DiffersInValue(newMaxHm_, maxHm_));
}

void TCurrSheet::ApplyLanguage(int language) {
    texts_.Apply(language);
}

}  // namespace zid::tamrik
