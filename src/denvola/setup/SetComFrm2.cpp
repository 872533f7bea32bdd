/*
 * Holds the connection settings. The main page edits the PC's own port in the main window's
 * configuration and reopens it, and it also sends the meter a new address and baud rate. That
 * second path runs SetLink and, on its acknowledgement, a Commit. After kCommitDelayMs on
 * saveTimer_, FollowMeter copies the told address and rate into the configuration and restarts
 * execution. toldAddress_ and toldBaud_ carry the values across that wait, and Following reports
 * whether the timer is armed.
 */
#include "denvola/setup/SetComFrm2.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/SuiteTexts.h"
#include "denvola/QxManageMainForm.h"
#include "link/PortSettings.h"
#include "meter2/RegisterMap.h"
#include "meter2/ZidurivaComm2.h"
#include "platform/Errors.h"
#include "platform/Timer.h"
#include "widgets/PortFields.h"

namespace zid::denvola {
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
constexpr int kMinTimeOut = 10;    // ms
constexpr int kMaxTimeOut = 5000;  // ms
constexpr int kTimeOutStep = 10;   // ms

}  // namespace

TSetComFrm2::TSetComFrm2(TQxManageMainForm& main)
    : TManagerDialog(main, "SetComFrm2"), saveTimer_(main.Context().Timers.CreateTimer()) {
    saveTimer_->SetEnabled(false);
    saveTimer_->SetInterval(kCommitDelayMs);
    saveTimer_->SetOnTimer([this] { FollowMeter(); });

    auto* pages = new QTabWidget(this);
    pages->setObjectName("PageControl");
    pages->addTab(BuildMainPage(), {});
    pages->addTab(BuildSlavePage(), {});
    Texts().Add([pages](const QString& text) { pages->setTabText(0, text); }, common::MessageTable::T1,
                kMainPort);
    Texts().Add([pages](const QString& text) { pages->setTabText(1, text); }, common::MessageTable::T1,
                kSlavePort);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Texts().AddTitle(this, kCaption);
}

TSetComFrm2::~TSetComFrm2() {
    // The timer comes from the main window's context, so it is stopped and its callback dropped
    // before the dialog it calls into goes away.
    saveTimer_->SetEnabled(false);
    saveTimer_->SetOnTimer(nullptr);
}

bool TSetComFrm2::Following() const {
    return saveTimer_->Enabled();
}

// ---- Building ----

QComboBox* TSetComFrm2::StopBitBox(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    Texts().AddItems(box, {kOneStopBit, kTwoStopBits});
    return box;
}

// The range starts at 1. The current address uses kMaxSlaveAddress as its top and the new one
// kMaxMeterAddress.
QSpinBox* TSetComFrm2::AddressBox(const char* name, int highest, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(1, highest);
    return box;
}

QWidget* TSetComFrm2::BuildMainPage() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->addWidget(BuildCurrentGroup(page));
    column->addWidget(BuildNewGroup(page));
    column->addStretch();
    return page;
}

QWidget* TSetComFrm2::BuildCurrentGroup(QWidget* page) {
    auto* group = new QGroupBox(page);
    Texts().Add(group, kActualPort);
    portBox_ = new QComboBox(group);
    portBox_->setObjectName("PortBox");
    // A port the list does not know (a pseudo-terminal such as "pts/3") can be typed in.
    portBox_->setEditable(true);
    speedBox_ = widgets::NewBaudBox("SpeedBox", group);
    stopBitBox_ = StopBitBox("StopBitBox", group);
    tmOut_ = new QSpinBox(group);
    tmOut_->setObjectName("TmOut");
    tmOut_->setRange(kMinTimeOut, kMaxTimeOut);
    tmOut_->setSingleStep(kTimeOutStep);
    curAdr_ = AddressBox("CurAdr", kMaxSlaveAddress, group);
    QPushButton* apply = widgets::NewApplyButton("ApplyBtn", Texts(), group);
    connect(apply, &QPushButton::clicked, this, [this] { ApplyClick(); });

    auto* grid = new QGridLayout(group);
    grid->addWidget(widgets::NewLabel(kComPort, Texts(), group), 0, 0);
    grid->addWidget(portBox_, 0, 1);
    grid->addWidget(widgets::NewLabel(kBaudrate, Texts(), group), 1, 0);
    grid->addWidget(speedBox_, 1, 1);
    grid->addWidget(stopBitBox_, 1, 2);
    grid->addWidget(widgets::NewLabel(kTimeOut, Texts(), group), 2, 0);
    grid->addWidget(tmOut_, 2, 1);
    grid->addWidget(widgets::NewLabel(kAddress, Texts(), group), 3, 0);
    grid->addWidget(curAdr_, 3, 1);
    grid->addWidget(apply, 3, 2);
    return group;
}

QWidget* TSetComFrm2::BuildNewGroup(QWidget* page) {
    auto* group = new QGroupBox(page);
    Texts().Add(group, kNewPort);
    newBaud_ = widgets::NewBaudBox("NewBaud", group);
    // A change of either baud or address marks both fields, since SetLink sends them together.
    connect(newBaud_, &QComboBox::currentIndexChanged, this, [this] { NewLinkEdited(); });
    newBitBox_ = StopBitBox("NewBitBox", group);
    newAdr_ = AddressBox("NewAdr", kMaxMeterAddress, group);
    connect(newAdr_, &QSpinBox::valueChanged, this, [this] { NewLinkEdited(); });
    QPushButton* setupAdr = widgets::NewApplyButton("SetupAdr", Texts(), group);
    connect(setupAdr, &QPushButton::clicked, this, [this] { SetupAdrClick(); });

    auto* grid = new QGridLayout(group);
    grid->addWidget(widgets::NewLabel(kBaudrate, Texts(), group), 0, 0);
    grid->addWidget(newBaud_, 0, 1);
    grid->addWidget(newBitBox_, 0, 2);
    grid->addWidget(widgets::NewLabel(kAddress, Texts(), group), 1, 0);
    grid->addWidget(newAdr_, 1, 1);
    grid->addWidget(setupAdr, 1, 2);
    return group;
}

// ---- Showing ----

void TSetComFrm2::showEvent(QShowEvent* event) {
    TManagerDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // The configured main and slave port names go into PortList, and each box then selects its own
    // configured name.
    const TQxMngrCfg& cfg = Main().Config();
    QStringList names;
    for (const std::string& name : link::PortList({cfg.Port.PortName, cfg.SlavePort.PortName}))
        names << QString::fromStdString(name);
    widgets::ShowPortNames(portBox_, names, cfg.Port.PortName);
    widgets::ShowPortNames(virtPortBox_, names, cfg.SlavePort.PortName);
    ShowMainPort();
    ShowSlavePort();
}

void TSetComFrm2::ShowMainPort() {
    const link::TPortSettings& port = Main().Config().Port;
    // What the settings hold is no change of the meter's link.
    const QSignalBlocker address(newAdr_);
    const QSignalBlocker baud(newBaud_);
    speedBox_->setCurrentIndex(link::BaudListItem(port.BaudRate));
    newBaud_->setCurrentIndex(link::BaudListItem(port.BaudRate));
    stopBitBox_->setCurrentIndex(link::StopBitItem(port.StopBits));
    newBitBox_->setCurrentIndex(link::StopBitItem(port.StopBits));
    curAdr_->setValue(port.SlaveAddress);
    // newAdr_ takes at most kMaxMeterAddress, so a PC-side address above the meter's range shows
    // as that top.
    newAdr_->setValue(std::min<int>(port.SlaveAddress, kMaxMeterAddress));
    tmOut_->setValue(port.TimeOut);
    MarkChanged(newAdr_, false);
    MarkChanged(newBaud_, false);
}

// ---- The PC side ----

void TSetComFrm2::ApplyClick() {
    // interpretText commits text still being typed in the spin boxes, so value() reads what the
    // user sees.
    tmOut_->interpretText();
    curAdr_->interpretText();
    link::TPortSettings& port = Main().Config().Port;
    port.TimeOut = static_cast<uint16_t>(tmOut_->value());
    port.PortName = widgets::TypedPortName(portBox_);
    // A rate or stop bit the lists do not offer (from the settings file) stays as it is.
    if (speedBox_->currentIndex() >= 0)
        port.BaudRate = static_cast<uint8_t>(speedBox_->currentIndex());
    port.SlaveAddress = static_cast<uint8_t>(curAdr_->value());
    if (stopBitBox_->currentIndex() >= 0)
        port.StopBits = link::StopBitsOfItem(stopBitBox_->currentIndex());
    Main().ReopenPort();
}

// ---- The meter's link ----

void TSetComFrm2::NewLinkEdited() {
    MarkChanged(newAdr_, true);
    MarkChanged(newBaud_, true);
}

void TSetComFrm2::SetupAdrClick() {
    RunSave([this] {
        newAdr_->interpretText();
        // An index of -1 means no rate is chosen. That and any index above kMaxMeterBaudIndex are
        // refused before anything is queued.
        if (newBaud_->currentIndex() < 0 || newBaud_->currentIndex() > meter2::kMaxMeterBaudIndex)
            throw platform::RangeError(common::SuiteMessage(common::SuiteText::ChooseMeterBaud, Language()));
        // Kept apart from the fields, which may change before FollowMeter runs; the PC follows
        // what was told, not what is shown then.
        toldAddress_ = newAdr_->value();
        toldBaud_ = newBaud_->currentIndex();
        // A follow still waiting from an earlier commit is cancelled, so the PC does not switch
        // before this command has been answered.
        saveTimer_->SetEnabled(false);
        Comm().ClearQueue();
        Comm().SendCommand(
            meter2::cmd::SetLink, static_cast<uint16_t>(toldAddress_), static_cast<uint16_t>(toldBaud_),
            [this](int, int) { MeterTookLink(); }, FailureNotice());
    });
}

void TSetComFrm2::MeterTookLink() {
    MarkChanged(newAdr_, false);
    MarkChanged(newBaud_, false);
    // The meter changes its link with the commit, after answering it on the old one; the PC
    // follows once the meter has had the time to switch.
    Comm().ClearQueue();
    // Sent without callbacks; the timer, not an answer, decides when the PC follows.
    Comm().SendCommand(meter2::cmd::Commit, 0, 0);
    saveTimer_->SetEnabled(false);
    // Disabling before enabling restarts the full interval if the timer was already armed.
    saveTimer_->SetEnabled(true);
}

void TSetComFrm2::FollowMeter() {
    saveTimer_->SetEnabled(false);
    link::TPortSettings& port = Main().Config().Port;
    tmOut_->interpretText();
    // The current-port widgets move to the told values too, so a later ApplyClick keeps the new
    // link.
    speedBox_->setCurrentIndex(toldBaud_);
    port.BaudRate = static_cast<uint8_t>(toldBaud_);
    port.SlaveAddress = static_cast<uint8_t>(toldAddress_);
    port.TimeOut = static_cast<uint16_t>(tmOut_->value());
    // SetLink carries no stop bits; the PC takes whatever newBitBox_ shows when the timer fires.
    port.StopBits = link::StopBitsOfItem(newBitBox_->currentIndex());
    stopBitBox_->setCurrentIndex(newBitBox_->currentIndex());
    curAdr_->setValue(toldAddress_);
    // Execution is stopped and started again only after the configuration holds the new link.
    Main().StopExecute();
    Main().StartExecute();
}

}  // namespace zid::denvola
