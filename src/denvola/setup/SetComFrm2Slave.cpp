// The link dialog's slave page: the port through which a second master reads the manager's
// register image.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "denvola/QxManageMainForm.h"
#include "denvola/setup/SetComFrm2.h"
#include "link/PortSettings.h"
#include "widgets/PortFields.h"

namespace zid::denvola {
namespace {

// Entry numbers in the message table that widgets::NewLabel turns into labels, so the labels
// follow the dialog's language through Texts().
constexpr int kComPort = 48;   // "COM Port"
constexpr int kBaudrate = 49;  // "Baudrate"
constexpr int kAddress = 51;   // "MODBUS slave address"

}  // namespace

// Stores each field in the dialog's virt* members and slavePortEnable_, which ShowSlavePort and
// TakeSlaveFields dereference, so the page has to be built before either of them runs.
QWidget* TSetComFrm2::BuildSlavePage() {
    auto* page = new QWidget(this);
    virtPortBox_ = new QComboBox(page);
    virtPortBox_->setObjectName("VirtPortBox");
    virtPortBox_->setEditable(true);
    virtSpeed_ = widgets::NewBaudBox("VirtSpeed", page);
    virtStopBit_ = new QComboBox(page);
    virtStopBit_->setObjectName("VirtStopBit");
    // Two empty items are added first so the two Texts() callbacks below can set their text by
    // index; link::StopBitItem and link::StopBitsOfItem convert between stop bits and these item
    // indexes.
    virtStopBit_->addItems({QString(), QString()});
    Texts().Add([box = virtStopBit_](const QString& text) { box->setItemText(0, text); },
                common::MessageTable::T4, static_cast<int>(common::SuiteText::OneStopBit));
    Texts().Add([box = virtStopBit_](const QString& text) { box->setItemText(1, text); },
                common::MessageTable::T4, static_cast<int>(common::SuiteText::TwoStopBits));
    virtAdr_ = AddressBox("VirtAdr", kMaxSlaveAddress, page);
    slavePortEnable_ = new QCheckBox(page);
    slavePortEnable_->setObjectName("SlavePortEnable");
    Texts().Add(slavePortEnable_, common::SuiteText::Enable);
    // clicked is emitted only by the user, not by setChecked, so ShowSlavePort filling the box
    // does not restart the port.
    connect(slavePortEnable_, &QCheckBox::clicked, this, [this](bool on) { SlaveEnableClick(on); });
    QPushButton* apply = widgets::NewApplyButton("BtnSlaveApp", Texts(), page);
    connect(apply, &QPushButton::clicked, this, [this] { SlaveApplyClick(); });

    auto* grid = new QGridLayout(page);
    grid->addWidget(widgets::NewLabel(kComPort, Texts(), page), 0, 0);
    grid->addWidget(virtPortBox_, 0, 1);
    grid->addWidget(widgets::NewLabel(kBaudrate, Texts(), page), 1, 0);
    grid->addWidget(virtSpeed_, 1, 1);
    grid->addWidget(virtStopBit_, 1, 2);
    grid->addWidget(widgets::NewLabel(kAddress, Texts(), page), 2, 0);
    grid->addWidget(virtAdr_, 2, 1);
    grid->addWidget(slavePortEnable_, 3, 0);
    grid->addWidget(apply, 3, 2);
    grid->setRowStretch(4, 1);
    return page;
}

// Fills the page from the saved SlavePort record but leaves the port name box as it is; only
// TimeOut equal to 1 checks the switch, and any other value leaves it clear.
void TSetComFrm2::ShowSlavePort() {
    const link::TPortSettings& port = Main().Config().SlavePort;
    virtSpeed_->setCurrentIndex(link::BaudListItem(port.BaudRate));
    virtStopBit_->setCurrentIndex(link::StopBitItem(port.StopBits));
    virtAdr_->setValue(port.SlaveAddress);
    slavePortEnable_->setChecked(port.TimeOut == 1);
}

void TSetComFrm2::TakeSlaveFields() {
    // Commits text typed into the spin box but not yet accepted, so value() below returns the
    // address the user sees.
    virtAdr_->interpretText();
    link::TPortSettings& port = Main().Config().SlavePort;
    port.PortName = widgets::TypedPortName(virtPortBox_);
    // A combo box with no current item reports -1, and the stored baud index then stays as it was;
    // otherwise the list index itself is stored as the baud rate.
    if (virtSpeed_->currentIndex() >= 0)
        port.BaudRate = static_cast<uint8_t>(virtSpeed_->currentIndex());
    port.SlaveAddress = static_cast<uint8_t>(virtAdr_->value());
    if (virtStopBit_->currentIndex() >= 0)
        port.StopBits = link::StopBitsOfItem(virtStopBit_->currentIndex());
    // Apply also takes the switch, so the record matches the whole page even if the switch click
    // was not applied.
    port.TimeOut = slavePortEnable_->isChecked() ? 1 : 0;
}

void TSetComFrm2::SlaveApplyClick() {
    TakeSlaveFields();
    Main().RestartSlavePort();
}

void TSetComFrm2::SlaveEnableClick(bool enable) {
    // The switch alone: the other fields of the page wait for Apply.
    Main().Config().SlavePort.TimeOut = enable ? 1 : 0;
    // Each toggle restarts the port at once, so turning the switch on or off does not wait for
    // Apply.
    Main().RestartSlavePort();
}

}  // namespace zid::denvola
