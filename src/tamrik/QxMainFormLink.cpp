// TQxMainForm: the program's own link to the meter and the meter's new address and baud rate.
#include <exception>
#include <utility>

#include "link/PortSettings.h"
#include "meter1/ZidurivaComm.h"
#include "platform/Timer.h"
#include "tamrik/PortSheet.h"
#include "tamrik/QxMainForm.h"
#include "tamrik/QxReadouts.h"
#include "tamrik/QxStatusBar.h"

namespace zid::tamrik {
namespace {

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

/// Addresses above this one are sent to the meter, but the program does not follow them.
constexpr int kLastFollowedAddress = 246;

}  // namespace

void TQxMainForm::ApplyPortSettings() {
    std::string failure;
    try {
        comm_->SetSettings(cfg_.Port);
        failure = comm_->LastOpenError();
    } catch (const std::exception& error) {
        // A baud-rate index outside the table: the port stays closed and no cycle runs.
        comm_->Close();
        failure = error.what();
    }
    if (comm_->IsOpen()) {
        statusBar_->SetText(TQxStatusBar::PortPanel, FromStd(comm_->Settings().PortName));
    } else {
        // No box: the empty panels say it, and the tool tip says why.
        statusBar_->SetText(TQxStatusBar::PortPanel, {},
                            FromStd(UnableToOpenText(cfg_.Port.PortName, failure, cfg_.Language)));
        statusBar_->Clear(TQxStatusBar::BaudPanel);
    }
    ShowLinkPanels();
    statusBar_->Clear(TQxStatusBar::LinkPanel);
    comm_->RestartCycle();
}

void TQxMainForm::ClosePort() {
    statusBar_->SetText(TQxStatusBar::PortPanel, kClosedText);
    statusBar_->Clear(TQxStatusBar::LinkPanel);
    comm_->Close();
}

void TQxMainForm::ApplyBtnClick() {
    portSheet_->TakeInto(cfg_.Port);
    ClosePort();
    ApplyPortSettings();
}

void TQxMainForm::SetupAdrClick() {
    const int address = portSheet_->NewAddress();
    comm_->SetMeterAddress(static_cast<uint8_t>(address));
    if (address <= kLastFollowedAddress)
        StartSaveTimer(kAddressFlag);
}

void TQxMainForm::SetupBaudClick() {
    const int index = portSheet_->NewBaudIndex();
    if (index < 0 || index >= TPortSheet::kMeterRates)
        return;
    comm_->SetMeterBaud(MeterBaudCode(index, portSheet_->NewOneStopBit()));
    StartSaveTimer(kBaudFlag);
}

void TQxMainForm::StartSaveTimer(int flag) {
    saveFlags_ |= flag;
    saveTimer_->SetEnabled(false);  // a second change waits the full time again
    saveTimer_->SetEnabled(true);
}

void TQxMainForm::SaveTimerTick() {
    saveTimer_->SetEnabled(false);
    const int flags = std::exchange(saveFlags_, 0);
    ClosePort();
    if (flags & kAddressFlag)
        cfg_.Port.SlaveAddress = static_cast<uint8_t>(portSheet_->NewAddress());
    if (flags & kBaudFlag) {
        portSheet_->AdoptNewBaud();
        cfg_.Port.BaudRate = static_cast<uint8_t>(portSheet_->BaudIndex());
        cfg_.Port.TimeOut = static_cast<uint16_t>(portSheet_->AnswerTime());
        // The meter took the stop bits together with the rate; the port follows both at once.
        cfg_.Port.StopBits = portSheet_->NewStopBitsCode();
    }
    ApplyPortSettings();
    if (flags & kBaudFlag)
        portSheet_->AdoptNewStopBits();
    if (flags & kAddressFlag)
        portSheet_->AdoptNewAddress();
}

}  // namespace zid::tamrik
