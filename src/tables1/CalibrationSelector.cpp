/*
 * Builds the calibration group box: an edit for the active calibration number, a select button, a
 * count label, and add and delete buttons, laid out in a grid and labelled through texts_. Refresh
 * reads the firmware version, the calibration count and the active calibration from a meter image.
 * Only a complete image from firmware 10 on unlocks the edit and the add and delete buttons.
 * Typing in the edit, or entering it by mouse or Tab, enables the select button; while it is
 * enabled, Refresh leaves the typed number alone. SelectClicked checks the number against the
 * count and passes it to OnSelect, while add and delete go straight to their callbacks.
 */
#include "tables1/CalibrationSelector.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "meter1/RegisterMap.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"

namespace zid::tables1 {
namespace {

namespace reg = meter1::reg;

/// From firmware 10 on a meter keeps several calibrations.
constexpr uint16_t kFirstListFirmware = 10;

// Message numbers (T1).
constexpr int kSelectCalibration = 69;
constexpr int kActualCalibration = 70;
constexpr int kAdd = 71;
constexpr int kDelete = 72;
constexpr int kNumberOfCalibrations = 89;
constexpr int kSelect = 90;
constexpr int kError = 121;

QPushButton* NamedButton(const char* name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

TCalibrationSelector::TCalibrationSelector(platform::Dialogs& dialogs, QWidget* parent)
    : QGroupBox(parent),
      dialogs_(dialogs),
      curTabEdit_(new QLineEdit(this)),
      accBtn_(NamedButton("AccBtn", this)),
      numTabLbl_(new QLabel(this)),
      addBtn_(NamedButton("AddBtn", this)),
      delBtn_(NamedButton("DelBtn", this)) {
    setObjectName("GroupBox1");
    curTabEdit_->setObjectName("CurTabEdit");
    curTabEdit_->setMaximumWidth(48);
    curTabEdit_->setAlignment(Qt::AlignRight);
    numTabLbl_->setObjectName("NumTabLbl");
    // The select button is enabled only while the user is choosing a number.
    accBtn_->setEnabled(false);

    auto* actualLabel = new QLabel(this);
    actualLabel->setBuddy(curTabEdit_);
    auto* layout = new QGridLayout(this);
    layout->addWidget(actualLabel, 0, 0);
    layout->addWidget(curTabEdit_, 0, 1);
    layout->addWidget(accBtn_, 0, 2);
    layout->addWidget(numTabLbl_, 1, 0, 1, 3);
    layout->addWidget(addBtn_, 2, 0);
    layout->addWidget(delBtn_, 2, 1, 1, 2);

    // Focus events of the edit pass through eventFilter below.
    curTabEdit_->installEventFilter(this);
    connect(curTabEdit_, &QLineEdit::textEdited, this, [this] { StartChoosing(); });
    connect(accBtn_, &QPushButton::clicked, this, [this] { SelectClicked(); });
    connect(addBtn_, &QPushButton::clicked, this, [this] {
        // An unset callback leaves the click without effect.
        if (OnAdd)
            OnAdd();
    });
    connect(delBtn_, &QPushButton::clicked, this, [this] {
        if (OnDelete)
            OnDelete();
    });

    texts_.Add(this, kSelectCalibration);
    texts_.Add(actualLabel, kActualCalibration);
    texts_.Add(accBtn_, kSelect, "...");
    texts_.Add(addBtn_, kAdd, "...");
    texts_.Add(delBtn_, kDelete, "...");
    // An empty image shows the single-calibration state until a real image arrives.
    Refresh({});
}

void TCalibrationSelector::Refresh(std::span<const uint16_t> meterImage) {
    // A shorter image, such as the empty one from the constructor, is treated like older firmware.
    const bool imageComplete = meterImage.size() >= static_cast<size_t>(reg::kRegisterCount);
    several_ = imageComplete && meterImage[reg::FirmwareVersion] >= kFirstListFirmware;
    curTabEdit_->setReadOnly(!several_);
    addBtn_->setEnabled(several_);
    delBtn_->setEnabled(several_);
    const QString countCaption = common::T1(kNumberOfCalibrations, language_);
    if (!several_) {
        // Older firmware holds exactly one calibration: nothing to choose.
        count_ = 1;
        accBtn_->setEnabled(false);
        curTabEdit_->setText("1");
        numTabLbl_->setText(countCaption + " 1");
        return;
    }
    // count_ becomes the highest number SelectClicked accepts.
    count_ = meterImage[reg::CalibrationCount];
    // The meter's active number overwrites the edit only when the user is not choosing. With
    // AccBtn enabled and 3 typed, a refresh showing active 1 keeps 3.
    if (!accBtn_->isEnabled())
        curTabEdit_->setText(QString::number(meterImage[reg::ActiveCalibration]));
    numTabLbl_->setText(countCaption + ": " + QString::number(count_));
}

void TCalibrationSelector::StartChoosing() {
    if (several_)
        accBtn_->setEnabled(true);
}

bool TCalibrationSelector::eventFilter(QObject* watched, QEvent* event) {
    if (watched == curTabEdit_ && event->type() == QEvent::FocusIn) {
        // Entering the edit by hand starts a choice; focus the window hands over does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
            reason == Qt::BacktabFocusReason)
            StartChoosing();
    }
    // The event is passed on rather than consumed, so the edit still takes the focus.
    return QGroupBox::eventFilter(watched, event);
}

void TCalibrationSelector::SelectClicked() {
    int number = 0;
    try {
        // StrToInt throws ConvertError for text that is not a whole number, and the error's own
        // text is shown.
        number = platform::StrToInt(curTabEdit_->text().toStdString());
    } catch (const platform::ConvertError& error) {
        dialogs_.ShowError(common::T1(kError, language_).toStdString(), error.what());
        return;
    }
    // The meter ignores a number it does not hold, and the select job would then wait for it
    // without end.
    if (number < 1 || number > count_) {
        // With 3 calibrations, typing 0 or 4 shows the count as the error text.
        dialogs_.ShowError(
            common::T1(kError, language_).toStdString(),
            (common::T1(kNumberOfCalibrations, language_) + ": " + QString::number(count_)).toStdString());
        return;
    }
    // The button stays enabled, and the typed number stays, when no callback is set or the job did
    // not start. Once the button is disabled, the next Refresh shows the meter's active number
    // again.
    if (OnSelect && OnSelect(static_cast<uint16_t>(number)))
        accBtn_->setEnabled(false);
}

void TCalibrationSelector::ApplyLanguage(int language) {
    language_ = language;
    texts_.Apply(language);
    const QString countCaption = common::T1(kNumberOfCalibrations, language_);
    // The count label is composed rather than a fixed text, so it is rebuilt here in the same form
    // Refresh uses.
    numTabLbl_->setText(several_ ? countCaption + ": " + QString::number(count_) : countCaption + " 1");
}

}  // namespace zid::tables1
