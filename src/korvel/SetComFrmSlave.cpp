// The connection window's slave page: the port through which a second master reads the station's
// copy of the meter registers.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "common/StationSettings.h"
#include "korvel/ConnectionSettings.h"
#include "korvel/SetComFrm.h"
#include "link/ModbusSlave.h"
#include "link/PortSettings.h"
#include "widgets/PortFields.h"

namespace zid::korvel {
namespace {

constexpr int kComPort = 48;   // "COM Port"
constexpr int kBaudrate = 49;  // "Baudrate"
constexpr int kAddress = 51;   // "MODBUS slave address"

}  // namespace

QWidget* TSetComFrm::BuildSlavePage() {
    auto* page = new QWidget(this);
    virtPortBox_ = new QComboBox(page);
    virtPortBox_->setObjectName("VirtPortBox");
    virtPortBox_->setEditable(true);
    virtSpeed_ = widgets::NewBaudBox("VirtSpeed", page);
    virtStopBit_ = StopBitBox("VirtStopBit", page);
    // Two empty items are added first because the setters below rename items 0 and 1 by index.
    // Their texts come from table T4's suite texts, unlike the main page's stop-bit box.
    virtStopBit_->addItems({QString(), QString()});
    texts_.Add([box = virtStopBit_](const QString& text) { box->setItemText(0, text); },
               common::MessageTable::T4, static_cast<int>(common::SuiteText::OneStopBit));
    texts_.Add([box = virtStopBit_](const QString& text) { box->setItemText(1, text); },
               common::MessageTable::T4, static_cast<int>(common::SuiteText::TwoStopBits));
    virtAdr_ = new QSpinBox(page);
    virtAdr_->setObjectName("VirtAdr");
    // Slave addresses go up to kMaxSlaveAddress, beyond the meter's own address limit.
    virtAdr_->setRange(1, kMaxSlaveAddress);
    slavePortEnable_ = new QCheckBox(page);
    texts_.Add(slavePortEnable_, common::SuiteText::Enable);
    slavePortEnable_->setObjectName("SlavePortEnable");
    // The signal is clicked, not toggled, so it reacts only to the user; setChecked in
    // ShowSlavePort opens or closes nothing.
    connect(slavePortEnable_, &QCheckBox::clicked, this, [this](bool on) { SlaveEnableClick(on); });
    QPushButton* apply = widgets::NewApplyButton("BtnSlaveApp", texts_, page);
    connect(apply, &QPushButton::clicked, this, [this] { SlaveApplyClick(); });

    auto* grid = new QGridLayout(page);
    grid->addWidget(widgets::NewLabel(kComPort, texts_, page), 0, 0);
    grid->addWidget(virtPortBox_, 0, 1);
    grid->addWidget(widgets::NewLabel(kBaudrate, texts_, page), 1, 0);
    grid->addWidget(virtSpeed_, 1, 1);
    grid->addWidget(virtStopBit_, 1, 2);
    grid->addWidget(widgets::NewLabel(kAddress, texts_, page), 2, 0);
    grid->addWidget(virtAdr_, 2, 1);
    grid->addWidget(slavePortEnable_, 3, 0);
    grid->addWidget(apply, 3, 2);
    grid->setRowStretch(4, 1);
    return page;
}

// No port name is set here: showEvent has already filled virtPortBox_ and selected the configured
// name.
void TSetComFrm::ShowSlavePort() {
    const link::TPortSettings& port = cfg_.SlavePort;
    virtSpeed_->setCurrentIndex(BaudListItem(port.BaudRate));
    virtStopBit_->setCurrentIndex(StopBitItem(port.StopBits));
    virtAdr_->setValue(port.SlaveAddress);
    // TimeOut is the slave port's on/off switch: 1 shows as on, and any other value shows as off.
    slavePortEnable_->setChecked(port.TimeOut == 1);
}

// ---- The slave port ----

void TSetComFrm::SlaveApplyClick() {
    link::TPortSettings& port = cfg_.SlavePort;
    port.PortName = widgets::TypedPortName(virtPortBox_);
    // A rate or stop bit that the lists do not offer keeps its stored value, as on the main page.
    if (virtSpeed_->currentIndex() >= 0)
        port.BaudRate = static_cast<uint8_t>(virtSpeed_->currentIndex());
    port.SlaveAddress = static_cast<uint8_t>(virtAdr_->value());
    if (virtStopBit_->currentIndex() >= 0)
        port.StopBits = StopBitsOfItem(virtStopBit_->currentIndex());
    // Apply also stores the check box state, so it acts as the switch as well.
    port.TimeOut = slavePortEnable_->isChecked() ? 1 : 0;
    // The old port is stopped and closed even when it will reopen; OpenSlavePort stops and closes
    // it again before opening.
    slave_.Stop();
    slave_.Close();
    // A switched-off slave port holds no device.
    if (port.TimeOut == 1)
        OpenSlavePort();
}

void TSetComFrm::SlaveEnableClick(bool enable) {
    // The switch is stored at once without Apply, and the port opens with the other slave fields
    // as last applied, not as currently shown.
    cfg_.SlavePort.TimeOut = enable ? 1 : 0;
    if (enable) {
        OpenSlavePort();
        return;
    }
    slave_.Stop();
    slave_.Close();
}

void TSetComFrm::OpenSlavePort() {
    // The order is stop, close, apply settings, and then Start only if the port opened, so the
    // slave never starts on a closed device.
    slave_.Stop();
    slave_.Close();
    std::string failure;
    try {
        slave_.SetSettings(cfg_.SlavePort);
        failure = slave_.LastOpenError();
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // On failure the port stays closed but the record keeps TimeOut at 1, so the next show checks
    // the box again.
    if (!slave_.IsOpen()) {
        ShowPortError(cfg_.SlavePort.PortName, failure);
        return;
    }
    slave_.Start();
}

}  // namespace zid::korvel
