/*
 * Builds the averaging-factor page and keeps a change mark on the desired factor. ShowFactor
 * writes the meter's factor into the read-only field. A change in either field runs UpdateMark,
 * which marks the spin box while its value differs from the shown factor. The button only forwards
 * to OnSave, and NewFactor gives the spin box's value to whoever handles it.
 */
#include "tamrik/AverSheet.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "tamrik/SheetControls.h"

namespace zid::tamrik {
namespace {

constexpr int kAveragingFactor = 42;
constexpr int kActualValues = 44;
constexpr int kDesiredValues = 45;
constexpr int kApply = 52;
constexpr int kNewAveragingFactor = 54;  // "Averaging factor" as well

}  // namespace

TAverSheet::TAverSheet(QWidget* parent) : QWidget(parent) {
    setObjectName("AverSheet");
    // The two labels read alike: the groups tell the meter's factor from the one it is to take.
    auto* actual = new QGroupBox(this);
    actual->setObjectName("ActualBox");
    auto* desired = new QGroupBox(this);
    desired->setObjectName("DesiredBox");
    avEdit_ = NamedLineEdit("AvEdit", true, actual);
    // The spin box's range keeps NewFactor within 1..127 whatever the user does.
    newAvEdit_ = NamedSpinBox("NewAvEdit", kMinFactor, kMaxFactor, 1, desired);
    setAverBtn_ = NamedButton("SetAverBtn", this);
    QLabel* actualLabel = BuddyLabel(avEdit_, actual);
    QLabel* newLabel = BuddyLabel(newAvEdit_, desired);
    auto* actualRow = new QHBoxLayout(actual);
    actualRow->addWidget(actualLabel);
    actualRow->addWidget(avEdit_, 1);
    auto* desiredRow = new QHBoxLayout(desired);
    desiredRow->addWidget(newLabel);
    desiredRow->addWidget(newAvEdit_, 1);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(actual);
    boxes->addWidget(desired);
    auto* button = new QHBoxLayout;
    button->addStretch();
    button->addWidget(setAverBtn_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(button);
    layout->addStretch();

    texts_.Add(actual, kActualValues);
    texts_.Add(desired, kDesiredValues);
    texts_.Add(actualLabel, kAveragingFactor);
    texts_.Add(newLabel, kNewAveragingFactor);
    texts_.Add(setAverBtn_, kApply);
    // OnSave is looked up at click time, so a handler assigned after construction is the one
    // called.
    connect(setAverBtn_, &QPushButton::clicked, this, [this] {
        if (OnSave)
            OnSave();
    });
    connect(newAvEdit_, &QSpinBox::valueChanged, this, [this] { UpdateMark(); });
    // Both fields trigger the mark, because a new reading from ShowFactor can make the two agree
    // or differ just as the user's edit can.
    connect(avEdit_, &QLineEdit::textChanged, this, [this] { UpdateMark(); });
}

void TAverSheet::ShowFactor(int factor, bool copyToNew) {
    avEdit_->setText(QString::number(factor));
    if (copyToNew)
        newAvEdit_->setValue(factor);
}

int TAverSheet::NewFactor() const {
    return newAvEdit_->value();
}

void TAverSheet::UpdateMark() {
    // Nothing to differ from before the meter's factor has been read.
    MarkChanged(newAvEdit_,
                !avEdit_->text().isEmpty() && avEdit_->text() != QString::number(newAvEdit_->value()));
}

void TAverSheet::ApplyLanguage(int language) {
    texts_.Apply(language);
}

}  // namespace zid::tamrik
