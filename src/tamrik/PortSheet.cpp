/*
 * Builds the link page from two group boxes: the actual settings the program uses to reach the
 * meter, and the new baud rate, stop bits and address to be sent to it. LoadFrom fills the actual
 * controls from a TPortSettings record and copies them into the new ones, and TakeInto writes the
 * actual controls back. A change in either baud box or either address box reruns UpdateMarks,
 * which marks new values that differ from the actual ones. The Adopt methods copy a new value into
 * the actual control once the meter has taken it.
 */
#include "tamrik/PortSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/NumberText.h"
#include "common/SuiteTexts.h"
#include "link/PortSettings.h"
#include "meter1/AnswerTime.h"
#include "tamrik/QxReadouts.h"
#include "tamrik/SheetControls.h"

namespace zid::tamrik {
namespace {

constexpr int kComPort = 48;
constexpr int kBaudrate = 49;
constexpr int kAnswerTimeout = 50;
constexpr int kSlaveAddress = 51;
constexpr int kApply = 52;
constexpr int kActualPortSettings = 122;
constexpr int kNewPortSettings = 123;
constexpr int kOneStopBit = 169;
constexpr int kTwoStopBits = 170;

constexpr int kMinAnswerTime = 10;  // ms
constexpr int kMaxAnswerTime = 5000;
constexpr int kAnswerTimeStep = 10;

void FillRates(QComboBox* box) {
    // Item i is BaudRates[i], so a combo index is the same baud code that TPortSettings keeps;
    // only the first kMeterRates rates are offered.
    for (int i = 0; i < TPortSheet::kMeterRates; ++i)
        box->addItem(QString::number(link::BaudRates[static_cast<size_t>(i)]));
}

/// Adds `control` with its label as the next row of `grid`.
void AddRow(QGridLayout* grid, QLabel* label, QWidget* control) {
    // Each call appends after the grid's current rows, so the rows follow the order of the calls.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
}

}  // namespace

TPortSheet::TPortSheet(QWidget* parent) : QWidget(parent) {
    setObjectName("PortSheet");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildActualGroup());
    layout->addWidget(BuildNewGroup());
    layout->addStretch();
    // activated fires only on a user's choice and not on setCurrentIndex, so LoadFrom and
    // AdoptNewBaud do not propose an answer time through this path.
    connect(speedBox_, &QComboBox::activated, this, [this] { ProposeAnswerTime(); });
    connect(applyBtn_, &QPushButton::clicked, this, [this] {
        if (OnApply)
            OnApply();
    });
    connect(setupBaud_, &QPushButton::clicked, this, [this] {
        if (OnSetupBaud)
            OnSetupBaud();
    });
    connect(setupAdr_, &QPushButton::clicked, this, [this] {
        if (OnSetupAdr)
            OnSetupAdr();
    });
    // currentIndexChanged and valueChanged also fire on changes made in code, so LoadFrom and the
    // Adopt methods refresh the marks too.
    for (QComboBox* box : {speedBox_, newBaud_})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { UpdateMarks(); });
    for (QSpinBox* edit : {curAdr_, newAdr_})
        connect(edit, &QSpinBox::valueChanged, this, [this] { UpdateMarks(); });
    // Runs after both groups exist, because it also sets language_, the check box text and the
    // wire time label.
    ApplyLanguage(0);  // the stop-bit boxes get their items
}

QWidget* TPortSheet::BuildActualGroup() {
    auto* box = new QGroupBox(this);
    box->setObjectName("GroupBox1");
    portBox_ = NamedComboBox("PortBox", box);
    // The box is editable, so a port name missing from the list can be typed; TakeInto trims it.
    portBox_->setEditable(true);
    speedBox_ = NamedComboBox("SpeedBox", box);
    FillRates(speedBox_);
    stopBitBox_ = NamedComboBox("StopBitBox", box);
    tmOut_ = NamedSpinBox("TmOut", kMinAnswerTime, kMaxAnswerTime, kAnswerTimeStep, box);
    wireTime_ = new QLabel(box);
    wireTime_->setObjectName("WireTime");
    answerWhenComplete_ = new QCheckBox(box);
    answerWhenComplete_->setObjectName("AnswerWhenComplete");
    curAdr_ = NamedSpinBox("CurAdr", kMinAddress, kMaxAddress, 1, box);
    applyBtn_ = NamedButton("ApplyBtn", box);

    auto* grid = new QGridLayout(box);
    QLabel* portLabel = BuddyLabel(portBox_, box);
    QLabel* speedLabel = BuddyLabel(speedBox_, box);
    QLabel* timeLabel = BuddyLabel(tmOut_, box);
    QLabel* addressLabel = BuddyLabel(curAdr_, box);
    AddRow(grid, portLabel, portBox_);
    AddRow(grid, speedLabel, speedBox_);
    // The stop-bit box and, below it, the wire time label sit in column 1 with no label of their
    // own; the check box spans both columns.
    grid->addWidget(stopBitBox_, grid->rowCount(), 1);
    AddRow(grid, timeLabel, tmOut_);
    grid->addWidget(wireTime_, grid->rowCount(), 1);
    grid->addWidget(answerWhenComplete_, grid->rowCount(), 0, 1, 2);
    AddRow(grid, addressLabel, curAdr_);
    grid->addWidget(applyBtn_, grid->rowCount(), 1);
    grid->setColumnStretch(1, 1);

    texts_.Add(box, kActualPortSettings);
    texts_.Add(portLabel, kComPort);
    texts_.Add(speedLabel, kBaudrate);
    texts_.Add(timeLabel, kAnswerTimeout);
    texts_.Add(addressLabel, kSlaveAddress);
    texts_.Add(applyBtn_, kApply);
    // The stop-bit items come from the texts, so the box stays empty until texts_.Apply runs; item
    // 0 is one stop bit and item 1 is two.
    texts_.AddItems(stopBitBox_, {kOneStopBit, kTwoStopBits});
    return box;
}

QWidget* TPortSheet::BuildNewGroup() {
    auto* box = new QGroupBox(this);
    box->setObjectName("GroupBox2");
    newBaud_ = NamedComboBox("NewBaud", box);
    FillRates(newBaud_);
    newBitBox_ = NamedComboBox("NewBitBox", box);
    newAdr_ = NamedSpinBox("NewAdr", kMinAddress, kMaxAddress, 1, box);
    setupBaud_ = NamedButton("SetupBaud", box);
    setupAdr_ = NamedButton("SetupAdr", box);

    auto* grid = new QGridLayout(box);
    QLabel* baudLabel = BuddyLabel(newBaud_, box);
    QLabel* addressLabel = BuddyLabel(newAdr_, box);
    grid->addWidget(baudLabel, 0, 0);
    grid->addWidget(newBaud_, 0, 1);
    grid->addWidget(newBitBox_, 0, 2);
    grid->addWidget(setupBaud_, 0, 3);
    grid->addWidget(addressLabel, 1, 0);
    grid->addWidget(newAdr_, 1, 1);
    grid->addWidget(setupAdr_, 1, 3);
    grid->setColumnStretch(1, 1);

    texts_.Add(box, kNewPortSettings);
    texts_.Add(baudLabel, kBaudrate);
    texts_.Add(addressLabel, kSlaveAddress);
    texts_.Add(setupBaud_, kApply);
    texts_.Add(setupAdr_, kApply);
    texts_.AddItems(newBitBox_, {kOneStopBit, kTwoStopBits});
    return box;
}

void TPortSheet::SetPortNames(const std::vector<std::string>& names) {
    // The edit text is kept across the refill, so a typed or chosen name survives a new list.
    const QString current = portBox_->currentText();
    portBox_->clear();
    for (const std::string& name : names)
        portBox_->addItem(QString::fromStdString(name));
    portBox_->setCurrentText(current);
}

void TPortSheet::LoadFrom(const link::TPortSettings& settings) {
    portBox_->setCurrentText(QString::fromStdString(settings.PortName));
    // A stored rate the meter cannot take shows no item; applying keeps it as it is.
    speedBox_->setCurrentIndex(settings.BaudRate < kMeterRates ? settings.BaudRate : -1);
    stopBitBox_->setCurrentIndex(StopBitsItem(settings.StopBits));
    tmOut_->setValue(settings.TimeOut);
    answerWhenComplete_->setChecked(settings.AnswerWhenComplete);
    curAdr_->setValue(settings.SlaveAddress);
    // The new controls are copied only after the actual ones are set; the marks updated in between
    // are settled by the UpdateMarks call below.
    newBitBox_->setCurrentIndex(stopBitBox_->currentIndex());
    newAdr_->setValue(curAdr_->value());
    newBaud_->setCurrentIndex(speedBox_->currentIndex());
    UpdateMarks();
    // Called here because setCurrentIndex does not emit activated.
    ShowWireTime();
}

void TPortSheet::TakeInto(link::TPortSettings& settings) const {
    // With the limits given to NamedSpinBox, 10..5000 fits uint16_t and 1..247 fits uint8_t.
    settings.TimeOut = static_cast<uint16_t>(tmOut_->value());
    settings.AnswerWhenComplete = answerWhenComplete_->isChecked();
    settings.PortName = portBox_->currentText().trimmed().toStdString();
    // With no item chosen the record's rate is left alone: a stored code of 14 loads as no item
    // and stays 14.
    if (speedBox_->currentIndex() >= 0)
        settings.BaudRate = static_cast<uint8_t>(speedBox_->currentIndex());
    settings.SlaveAddress = static_cast<uint8_t>(curAdr_->value());
    settings.StopBits = StopBitsCode(stopBitBox_->currentIndex());
}

int TPortSheet::NewAddress() const {
    return newAdr_->value();
}

int TPortSheet::NewBaudIndex() const {
    return newBaud_->currentIndex();
}

bool TPortSheet::NewOneStopBit() const {
    // Only item 1 means two stop bits; item 0 and no item (-1) both count as one.
    return newBitBox_->currentIndex() != 1;
}

uint8_t TPortSheet::NewStopBitsCode() const {
    return StopBitsCode(newBitBox_->currentIndex());
}

int TPortSheet::BaudIndex() const {
    return speedBox_->currentIndex();
}

int TPortSheet::AnswerTime() const {
    return tmOut_->value();
}

void TPortSheet::ProposeAnswerTime() {
    // Without a proposed time the answer time stays as it is; the wire time is refreshed either
    // way.
    if (const std::optional<int> time = ProposedAnswerTime(speedBox_->currentIndex()))
        tmOut_->setValue(*time);
    ShowWireTime();
}

void TPortSheet::ShowWireTime() {
    const int index = speedBox_->currentIndex();
    if (index < 0) {
        wireTime_->clear();
        return;
    }
    // Takes the longest exchange at this rate and converts it from microseconds to milliseconds
    // for the pattern below.
    const double ms = static_cast<double>(meter1::LongestExchangeMicroseconds(index)) / 1000.0;
    wireTime_->setText(QString::fromStdString(common::SuiteMessage(common::SuiteText::WireTime, language_))
                           .arg(QString::fromStdString(common::FixedText(ms, 5, 1))));
}

void TPortSheet::AdoptNewBaud() {
    // The index change refreshes the marks but not the answer time, so the answer time is proposed
    // here.
    speedBox_->setCurrentIndex(newBaud_->currentIndex());
    ProposeAnswerTime();
}

void TPortSheet::AdoptNewStopBits() {
    stopBitBox_->setCurrentIndex(newBitBox_->currentIndex());
}

void TPortSheet::AdoptNewAddress() {
    curAdr_->setValue(newAdr_->value());
}

void TPortSheet::UpdateMarks() {
    // A new value equal to its actual one, such as both addresses at 5, is left unmarked.
    MarkChanged(newBaud_, newBaud_->currentIndex() != speedBox_->currentIndex());
    MarkChanged(newAdr_, newAdr_->value() != curAdr_->value());
}

void TPortSheet::ApplyLanguage(int language) {
    language_ = language;
    texts_.Apply(language);
    // The check box text comes from the suite table rather than from texts_.
    answerWhenComplete_->setText(
        QString::fromStdString(common::SuiteMessage(common::SuiteText::AnswerWhenComplete, language)));
    ShowWireTime();
}

}  // namespace zid::tamrik
