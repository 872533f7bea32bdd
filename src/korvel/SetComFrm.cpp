/*
 * Builds the connection window's main page and runs its port logic. It shows the settings record
 * in the current and new groups, and applies the current group to cfg_.Port and reconnects. It can
 * also send the meter a new rate or address, after which a timer makes the PC side follow. The
 * follow flags are set only when a command was actually sent, and FollowMeter reads and clears
 * them, so the PC copies only what the meter was told. Reconnect either hands over to OnReconnect
 * or reopens the port itself; the slave page's builder and handlers share these members and
 * texts_.
 */
#include "korvel/SetComFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/NumberText.h"
#include "common/StationSettings.h"
#include "common/SuiteTexts.h"
#include "korvel/ConnectionSettings.h"
#include "korvel/StationReadouts.h"
#include "link/PortSettings.h"
#include "meter1/AnswerTime.h"
#include "meter1/ZidurivaComm.h"
#include "platform/Dialogs.h"
#include "platform/Timer.h"
#include "widgets/PortFields.h"

namespace zid::korvel {
namespace {

constexpr int kCaption = 14;       // "Connection settings"
constexpr int kComPort = 48;       // "COM Port"
constexpr int kBaudrate = 49;      // "Baudrate"
constexpr int kTimeOut = 50;       // "Answer timeout (ms)"
constexpr int kAddress = 51;       // "MODBUS slave address"
constexpr int kActualPort = 122;   // "Actual port settings"
constexpr int kNewPort = 123;      // "New port settings"
constexpr int kOneStopBit = 169;   // "1 stop bit"
constexpr int kTwoStopBits = 170;  // "2 stop bits"
constexpr int kMainPort = 246;     // "Main port"
constexpr int kSlavePort = 248;    // "Slave port"
// The answer timeout spin box runs from kMinTimeOut to kMaxTimeOut ms in kTimeOutStep steps, and
// every value in that range fits the uint16_t TimeOut field.
constexpr int kMinTimeOut = 10;    // ms
constexpr int kMaxTimeOut = 5000;  // ms
constexpr int kTimeOutStep = 10;   // ms

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TSetComFrm::TSetComFrm(meter1::TZidurivaComm& comm, link::TMODBUSSlave& slave, common::TNdxCfg& cfg,
                       platform::Dialogs& dialogs, platform::TimerService& timers, QWidget* parent)
    : QDialog(parent),
      comm_(comm),
      slave_(slave),
      cfg_(cfg),
      dialogs_(dialogs),
      saveTimer_(timers.CreateTimer()) {
    setObjectName("SetComFrm");
    // A tool window of the main window: above it, but never above the boxes it opens.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    saveTimer_->SetInterval(kFollowDelayMs);
    // Each expiry goes to FollowMeter, which disables the timer first, so each arming gives at
    // most one follow.
    saveTimer_->SetOnTimer([this] { FollowMeter(); });

    auto* pages = new QTabWidget(this);
    pages->setObjectName("PageControl");
    pages->addTab(BuildMainPage(), {});
    pages->addTab(BuildSlavePage(), {});
    // Tabs have no widget to translate, so their titles are set through setters by tab index;
    // indices 0 and 1 match the order in which the pages were added.
    texts_.Add([pages](const QString& text) { pages->setTabText(0, text); }, common::MessageTable::T1,
               kMainPort);
    texts_.Add([pages](const QString& text) { pages->setTabText(1, text); }, common::MessageTable::T1,
               kSlavePort);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    // SetFixedSize keeps the dialog at its layout's size hint, so the user cannot resize it and it
    // adapts to text lengths after each language change.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    texts_.AddTitle(this, kCaption);
    // This must come after both pages are built, because ApplyLanguage uses answerWhenComplete_
    // and speedBox_ and applies every text registered in texts_.
    ApplyLanguage(cfg.Language);
}

TSetComFrm::~TSetComFrm() = default;

// ---- Building ----

QComboBox* TSetComFrm::StopBitBox(const char* name, QWidget* parent) {
    // The box is created empty; the caller fills its items, from texts_ on the main page or
    // through the slave page's own item setters.
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

QWidget* TSetComFrm::BuildMainPage() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->addWidget(BuildCurrentGroup(page));
    column->addWidget(BuildNewGroup(page));
    column->addStretch();
    return page;
}

QWidget* TSetComFrm::BuildCurrentGroup(QWidget* page) {
    auto* group = new QGroupBox(page);
    texts_.Add(group, kActualPort);
    portBox_ = new QComboBox(group);
    portBox_->setObjectName("PortBox");
    // A port the list does not know (a pseudo-terminal such as "pts/3") can be typed in.
    portBox_->setEditable(true);
    speedBox_ = widgets::NewBaudBox("SpeedBox", group);
    // activated fires only when the user chooses an item, not on setCurrentIndex, so ShowMainPort
    // can set the rate without changing the time out.
    connect(speedBox_, &QComboBox::activated, this, [this](int index) { SpeedChosen(index); });
    stopBitBox_ = StopBitBox("StopBitBox", group);
    texts_.AddItems(stopBitBox_, {kOneStopBit, kTwoStopBits});
    tmOut_ = new QSpinBox(group);
    tmOut_->setObjectName("TmOut");
    tmOut_->setRange(kMinTimeOut, kMaxTimeOut);
    tmOut_->setSingleStep(kTimeOutStep);
    wireTime_ = new QLabel(group);
    wireTime_->setObjectName("WireTime");
    answerWhenComplete_ = new QCheckBox(group);
    answerWhenComplete_->setObjectName("AnswerWhenComplete");
    curAdr_ = new QSpinBox(group);
    curAdr_->setObjectName("CurAdr");
    // The meter's address is limited to 1..kMaxMeterAddress; the slave page allows up to
    // kMaxSlaveAddress.
    curAdr_->setRange(1, kMaxMeterAddress);
    QPushButton* apply = widgets::NewApplyButton("ApplyBtn", texts_, group);
    connect(apply, &QPushButton::clicked, this, [this] { ApplyClick(); });

    auto* grid = new QGridLayout(group);
    grid->addWidget(widgets::NewLabel(kComPort, texts_, group), 0, 0);
    grid->addWidget(portBox_, 0, 1);
    grid->addWidget(widgets::NewLabel(kBaudrate, texts_, group), 1, 0);
    grid->addWidget(speedBox_, 1, 1);
    grid->addWidget(stopBitBox_, 1, 2);
    grid->addWidget(widgets::NewLabel(kTimeOut, texts_, group), 2, 0);
    grid->addWidget(tmOut_, 2, 1);
    grid->addWidget(wireTime_, 2, 2);
    grid->addWidget(answerWhenComplete_, 3, 0, 1, 3);
    grid->addWidget(widgets::NewLabel(kAddress, texts_, group), 4, 0);
    grid->addWidget(curAdr_, 4, 1);
    grid->addWidget(apply, 4, 2);
    return group;
}

QWidget* TSetComFrm::BuildNewGroup(QWidget* page) {
    auto* group = new QGroupBox(page);
    texts_.Add(group, kNewPort);
    newBaud_ = widgets::NewBaudBox("NewBaud", group);
    newBitBox_ = StopBitBox("NewBitBox", group);
    texts_.AddItems(newBitBox_, {kOneStopBit, kTwoStopBits});
    QPushButton* setupBaud = widgets::NewApplyButton("SetupBaud", texts_, group);
    connect(setupBaud, &QPushButton::clicked, this, [this] { SetupBaudClick(); });
    newAdr_ = new QSpinBox(group);
    newAdr_->setObjectName("NewAdr");
    newAdr_->setRange(1, kMaxMeterAddress);
    QPushButton* setupAdr = widgets::NewApplyButton("SetupAdr", texts_, group);
    connect(setupAdr, &QPushButton::clicked, this, [this] { SetupAdrClick(); });

    auto* grid = new QGridLayout(group);
    grid->addWidget(widgets::NewLabel(kBaudrate, texts_, group), 0, 0);
    grid->addWidget(newBaud_, 0, 1);
    grid->addWidget(newBitBox_, 0, 2);
    grid->addWidget(setupBaud, 0, 3);
    grid->addWidget(widgets::NewLabel(kAddress, texts_, group), 1, 0);
    grid->addWidget(newAdr_, 1, 1);
    grid->addWidget(setupAdr, 1, 3);
    return group;
}

void TSetComFrm::ApplyLanguage(int language) {
    language_ = language;
    texts_.Apply(language);
    answerWhenComplete_->setText(
        QString::fromStdString(common::SuiteMessage(common::SuiteText::AnswerWhenComplete, language)));
    // The wire time text depends on the language, so it is rebuilt here; language_ is set first
    // because ShowWireTime reads it.
    ShowWireTime(speedBox_->currentIndex());
}

void TSetComFrm::ShowWireTime(int index) {
    // An index of -1 means no rate is selected, so no wire time is shown.
    if (index < 0) {
        wireTime_->clear();
        return;
    }
    // Converts microseconds to milliseconds before formatting, so 12345 µs becomes 12.345 ms.
    const double ms = static_cast<double>(meter1::LongestExchangeMicroseconds(index)) / 1000.0;
    wireTime_->setText(QString::fromStdString(common::SuiteMessage(common::SuiteText::WireTime, language_))
                           .arg(QString::fromStdString(common::FixedText(ms, 5, 1))));
}

// ---- Showing ----

void TSetComFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QStringList names;
    // One name list serves both port boxes; it is given both configured names, and each box then
    // selects its own.
    for (const std::string& name : link::PortList({cfg_.Port.PortName, cfg_.SlavePort.PortName}))
        names << FromStd(name);
    widgets::ShowPortNames(portBox_, names, cfg_.Port.PortName);
    widgets::ShowPortNames(virtPortBox_, names, cfg_.SlavePort.PortName);
    ShowMainPort();
    ShowSlavePort();
    // The window is centred on every show, once its content has been filled.
    CentreOnOwner();
}

void TSetComFrm::ShowMainPort() {
    const link::TPortSettings& port = cfg_.Port;
    // Both groups start from the same record, so the new group proposes the current rate, stop
    // bits and address.
    speedBox_->setCurrentIndex(BaudListItem(port.BaudRate));
    newBaud_->setCurrentIndex(BaudListItem(port.BaudRate));
    stopBitBox_->setCurrentIndex(StopBitItem(port.StopBits));
    newBitBox_->setCurrentIndex(StopBitItem(port.StopBits));
    curAdr_->setValue(port.SlaveAddress);
    newAdr_->setValue(port.SlaveAddress);
    tmOut_->setValue(port.TimeOut);
    answerWhenComplete_->setChecked(port.AnswerWhenComplete);
    ShowWireTime(speedBox_->currentIndex());
    // Meters with firmware 1..33 keep their stop bits whatever they are told.
    const bool changeable = StopBitsChangeable(comm_.MeterImage);
    stopBitBox_->setEnabled(changeable);
    newBitBox_->setEnabled(changeable);
}

void TSetComFrm::CentreOnOwner() {
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
}

// ---- The main port ----

void TSetComFrm::SpeedChosen(int index) {
    // The time out is recomputed from the chosen rate and the present spin value.
    tmOut_->setValue(ProposedTimeOut(index, tmOut_->value()));
    ShowWireTime(index);
}

void TSetComFrm::ApplyClick() {
    link::TPortSettings& port = cfg_.Port;
    port.TimeOut = static_cast<uint16_t>(tmOut_->value());
    port.AnswerWhenComplete = answerWhenComplete_->isChecked();
    port.PortName = widgets::TypedPortName(portBox_);
    // A rate or stop bit the lists do not offer (from the settings file) stays as it is.
    if (speedBox_->currentIndex() >= 0)
        port.BaudRate = static_cast<uint8_t>(speedBox_->currentIndex());
    // The spin box limits the value to 1..240, which fits uint8_t.
    port.SlaveAddress = static_cast<uint8_t>(curAdr_->value());
    if (stopBitBox_->currentIndex() >= 0)
        port.StopBits = StopBitsOfItem(stopBitBox_->currentIndex());
    // All fields are written to cfg_.Port first, because Reconnect and OnReconnect both read that
    // record.
    Reconnect();
}

void TSetComFrm::SetupBaudClick() {
    const int index = newBaud_->currentIndex();
    if (index >= 0) {
        // Item 0 of the stop-bit box is one stop bit, so the flag is true only for that item; no
        // selection (-1) counts as two.
        comm_.SetMeterBaud(MeterBaudCode(index, newBitBox_->currentIndex() == 0));
        followBaud_ = true;
    }
    // The timer restarts even when nothing was sent. FollowMeter then only stores the time out and
    // reconnects.
    StartFollowTimer();
}

void TSetComFrm::SetupAdrClick() {
    if (newAdr_->value() < kMaxSlaveAddress) {
        comm_.SetMeterAddress(static_cast<uint8_t>(newAdr_->value()));
        followAddress_ = true;
    }
    StartFollowTimer();
}

void TSetComFrm::StartFollowTimer() {
    // A second command within the two seconds gives the meter two seconds again.
    saveTimer_->SetEnabled(false);
    saveTimer_->SetEnabled(true);
}

void TSetComFrm::FollowMeter() {
    saveTimer_->SetEnabled(false);
    link::TPortSettings& port = cfg_.Port;
    // The PC takes only what the meter was told; a value the user typed into the new group
    // without sending it would cut the link.
    const int index = newBaud_->currentIndex();
    // The rate follows only if a rate was sent and the new box still has a selection; the stop
    // bits follow along with it.
    if (followBaud_ && index >= 0) {
        speedBox_->setCurrentIndex(index);
        // Because setCurrentIndex does not raise activated, the time out proposal is made here as
        // SpeedChosen would make it.
        tmOut_->setValue(ProposedTimeOut(index, tmOut_->value()));
        ShowWireTime(speedBox_->currentIndex());
        port.BaudRate = static_cast<uint8_t>(index);
        port.StopBits = StopBitsOfItem(newBitBox_->currentIndex());
        stopBitBox_->setCurrentIndex(newBitBox_->currentIndex());
    }
    if (followAddress_) {
        port.SlaveAddress = static_cast<uint8_t>(newAdr_->value());
        curAdr_->setValue(newAdr_->value());
    }
    port.TimeOut = static_cast<uint16_t>(tmOut_->value());
    // Both flags are cleared, so a later timer run without a new command follows nothing.
    followBaud_ = followAddress_ = false;
    Reconnect();
}

void TSetComFrm::Reconnect() {
    // A bound handler replaces the whole reopen: the window then shows no error and does not
    // restart the cycle itself.
    if (OnReconnect) {
        OnReconnect();
        return;
    }
    std::string failure;
    try {
        // SetSettings can throw, or report a failure through LastOpenError. Either text reaches
        // the error box only if the port ends up closed.
        comm_.SetSettings(cfg_.Port);
        failure = comm_.LastOpenError();
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!comm_.IsOpen())
        ShowPortError(cfg_.Port.PortName, failure);
    // Also after a failure: the cycle then stops at its first request, as after any closed port.
    comm_.RestartCycle();
}

void TSetComFrm::ShowPortError(const std::string& portName, const std::string& reason) {
    // The error box is headed by the window's title, which is the translated caption.
    dialogs_.ShowError(windowTitle().toStdString(), UnableToOpenText(portName, reason, language_));
}

}  // namespace zid::korvel
