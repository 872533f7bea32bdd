#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "link/AnswerReceiver.h"
#include "link/ComPort.h"
#include "link/ModbusFrame.h"
#include "platform/InputWatch.h"
#include "platform/Timer.h"

namespace zid::link {

/// MODBUS RTU master: one request at a time in FrameBuffer, an answer wait of at most the answer
/// time (TAnswerReceiver), then one notification per request. No queue, no retry: the protocol
/// object above sends the next request from inside a notification. A request on a closed port
/// fails as silence does (251, one answer time later), so the chain of requests above goes on and
/// shows the fault; closing the port forgets the request, and no notification follows for it.
class TMODBUS : public TCOMPort {
public:
    /// `capacity` registers of buffer (TZidurivaComm passes 48); timers come from `timers`, input
    /// watches from `watches` (null: every answer waits the whole answer time); both must outlive
    /// this object.
    TMODBUS(std::unique_ptr<platform::SerialDevice> device, platform::TimerService& timers, uint8_t capacity,
            platform::InputWatchService* watches = nullptr);
    TMODBUS(platform::SerialDeviceFactory& devices, platform::TimerService& timers, uint8_t capacity,
            platform::InputWatchService* watches = nullptr);
    ~TMODBUS() override;

    /// The inherited operation, then the answer time becomes settings.TimeOut milliseconds and
    /// settings.AnswerWhenComplete decides whether a complete answer is taken at once.
    void ApplySettings(const TPortSettings& settings) override;
    /// Forgets an outstanding request, then closes the port.
    void Close() override;
    /// The answer time in milliseconds (the meter protocol paces its fast stream with it).
    int AnswerTimeout() const;
    /// Bytes of late answers thrown away before requests, since construction.
    uint64_t DiscardedBytes() const { return receiver_.DiscardedBytes(); }
    /// A request is outstanding.
    bool Waiting() const { return receiver_.Waiting(); }

    /// Function 3 for `count` registers from `start`. A read answers into at most Capacity()
    /// registers; values beyond that are not stored.
    void ReadRegisters(uint16_t start, uint16_t count);
    void ClearWriteList();
    /// Appends to the write list. Ignored when the list is full, and when `index` falls outside
    /// the buffer (callers add in ascending, gap-free order, so that never happens by design).
    void AddRegister(uint16_t index, uint16_t value);
    /// Function 16 for the write list.
    void WriteRegisters();
    /// The value of register `index` from the last read, or 0 for an index outside the buffer.
    uint16_t GetRegister(uint16_t index) const;

    /// Forgets the outstanding request: no notification follows for it.
    void StopAnswerTimer();

    uint8_t Capacity() const { return capacity_; }
    const TArrayOfRegisters& Registers() const { return registers_; }
    uint8_t FunctionCode() const { return functionCode_; }
    uint16_t StartAddress() const { return startAddress_; }
    uint16_t RegisterCount() const { return registerCount_; }
    uint16_t ExpectedLength() const { return expectedLength_; }

    std::function<void(uint8_t functionCode, uint8_t resultCode)> OnError;
    std::function<void()> OnDiagnostics;
    std::function<void(uint16_t start, uint16_t count)> OnRegistersRead;
    std::function<void(uint16_t start, uint16_t count)> OnRegistersWritten;
    std::function<void(uint16_t start, uint16_t count)> OnCoilsRead;

protected:
    /// Notifications: each calls its callback when one is set. Subclasses override them and call
    /// the inherited one. DoDiagnostics and DoCoilsRead are never raised by this class.
    virtual void DoError(uint8_t functionCode, uint8_t resultCode);
    virtual void DoDiagnostics();
    virtual void DoRegistersRead(uint16_t start, uint16_t count);
    virtual void DoRegistersWritten(uint16_t start, uint16_t count);
    virtual void DoCoilsRead(uint16_t start, uint16_t count);

private:
    void SendRequest(size_t length);
    void AnswerReceived();

    uint8_t capacity_;
    TArrayOfRegisters registers_;
    uint8_t functionCode_ = 0;
    uint16_t startAddress_ = 0;
    uint16_t registerCount_ = 0;
    uint16_t expectedLength_ = 0;
    TAnswerReceiver receiver_;
};

}  // namespace zid::link
