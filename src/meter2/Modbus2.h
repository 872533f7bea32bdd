#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "link/AnswerReceiver.h"
#include "link/ComPort.h"
#include "link/ModbusFrame.h"
#include "platform/InputWatch.h"
#include "platform/Timer.h"

namespace zid::meter2 {

using link::TArrayOfRegisters;

/// MODBUS RTU master of the second-generation meter. It finds the end of a reply by polling the
/// port every 40 ms until the bytes waiting stop growing, judges the reply by CheckReply
/// (meter2/Modbus2Frame.h) and hands a good one to HandleReply, which a subclass extends with its
/// own function codes. One request at a time; each request ends in exactly one notification.
///
/// With an input watch service and the port setting AnswerWhenComplete, the link's answer
/// receiver takes the reply instead, as soon as the length its function implies has arrived (for
/// 0x47 from its count byte) and the line has been quiet for the inter-frame gap; the timeout is
/// the same number of polls' time.
class TMODBUS2 : public link::TCOMPort {
public:
    static constexpr int kPollInterval = 40;      ///< ms between looks at the receive queue
    static constexpr int kDefaultTimeout = 2000;  ///< ms until SetTimeout or ApplySettings

    /// `capacity` registers of reply buffer; timers come from `timers`, which must outlive this.
    /// `watches` may be null: then every reply is found by the polls.
    TMODBUS2(std::unique_ptr<platform::SerialDevice> device, platform::TimerService& timers, uint8_t capacity,
             platform::InputWatchService* watches = nullptr);
    TMODBUS2(platform::SerialDeviceFactory& devices, platform::TimerService& timers, uint8_t capacity,
             platform::InputWatchService* watches = nullptr);
    ~TMODBUS2() override;

    /// The inherited operation, then SetTimeout(settings.TimeOut); settings.AnswerWhenComplete
    /// decides whether a complete reply is taken at once (when there is an input watch).
    void ApplySettings(const link::TPortSettings& settings) override;
    /// The timeout in polls: milliseconds div 40, at least 1. Clears the empty-poll count.
    void SetTimeout(int milliseconds);
    int TimeoutPolls() const { return timeoutPolls_; }

    /// The address of every frame: the settings' SlaveAddress until set here.
    uint8_t SlaveAddress() const { return slaveAddress_; }
    void SetSlaveAddress(uint8_t address) { slaveAddress_ = address; }

    /// Function 3; records the read window.
    void ReadHoldingRegisters(uint16_t start, uint16_t count);
    /// Function 16 with the first `count` of `values` (missing values are sent as 0; at most 123
    /// registers fit a frame, the meter refuses a longer request).
    void WriteMultipleRegisters(uint16_t start, uint16_t count, const TArrayOfRegisters& values);
    void ClearReadWindow();
    /// The reply buffer's entry for `reg` (register minus the window start); 0 outside it.
    uint16_t ReplyRegister(uint16_t reg) const;

    uint8_t FunctionCode() const { return functionCode_; }
    uint16_t WindowStart() const { return windowStart_; }
    uint16_t WindowCount() const { return windowCount_; }
    /// A request is out and its reply not yet handled.
    bool Polling() const;
    /// Replies are taken as soon as they are complete.
    bool AnswersWhenComplete() const { return hasWatch_ && answerWhenComplete_; }

    std::function<void(uint8_t function, uint8_t code)> OnError;
    std::function<void()> OnDiagnostics;
    std::function<void(uint16_t start, uint16_t count)> OnRegistersRead;
    std::function<void(uint16_t start, uint16_t count)> OnRegistersWritten;
    std::function<void(uint16_t start, uint16_t count)> OnCoilsRead;

protected:
    /// A reply that CheckReply accepted, `length` bytes in FrameBuffer.
    virtual void HandleReply(size_t length);
    /// Notifications: each calls its callback when one is set; subclasses override and call these.
    virtual void DoError(uint8_t function, uint8_t code);
    virtual void DoDiagnostics();
    virtual void DoRegistersRead(uint16_t start, uint16_t count);
    virtual void DoRegistersWritten(uint16_t start, uint16_t count);
    virtual void DoCoilsRead(uint16_t start, uint16_t count);

    /// Sends the first `length` bytes of FrameBuffer as a request of `function` and starts polling.
    /// On a closed port (or a write the port refuses) the request fails at once with 251, as if the
    /// meter had kept silent, so every request still ends in one notification.
    void SendRequest(uint8_t function, size_t length);
    void SetReadWindow(uint16_t start, uint16_t count);
    TArrayOfRegisters& ReplyBuffer() { return replyBuffer_; }

private:
    void PollTick();
    void FinishReply(size_t waiting);
    void ReceiverAnswered();

    TArrayOfRegisters replyBuffer_;
    uint8_t functionCode_ = 0;
    uint16_t windowStart_ = 0;
    uint16_t windowCount_ = 0;
    uint8_t slaveAddress_ = 1;
    int timeoutPolls_ = kDefaultTimeout / kPollInterval;
    int emptyPolls_ = 0;
    size_t previousBytes_ = 0;
    std::unique_ptr<platform::Timer> pollTimer_;
    link::TAnswerReceiver receiver_;
    bool hasWatch_;
    bool answerWhenComplete_ = false;
};

}  // namespace zid::meter2
