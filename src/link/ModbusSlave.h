#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "link/ComPort.h"
#include "link/ModbusFrame.h"
#include "platform/Timer.h"

namespace zid::link {

/// MODBUS RTU slave port: lets another master read a register array that its owner
/// shares with it (functions 3 and 8). A 40 ms poll detects the end of a request by the queue
/// no longer growing. Never sends an exception answer; problems go to OnError only.
class TMODBUSSlave : public TCOMPort {
public:
    /// `registers` stays owned by the caller and must outlive this object; requests may reach
    /// its first min(registerCount, registers.size()) elements (234 in Korvel, 1000 in Denvola).
    TMODBUSSlave(std::unique_ptr<platform::SerialDevice> device, platform::TimerService& timers,
                 const TArrayOfRegisters& registers, size_t registerCount);
    TMODBUSSlave(platform::SerialDeviceFactory& devices, platform::TimerService& timers,
                 const TArrayOfRegisters& registers, size_t registerCount);
    ~TMODBUSSlave() override;

    /// Discards both queues and starts polling.
    void Start();
    /// Stops polling; the port stays open (its owner closes it).
    void Stop();
    bool Running() const { return running_; }

    size_t RegisterCount() const { return registerCount_; }
    const TArrayOfRegisters& Registers() const { return registers_; }
    /// Queued bytes seen at the previous tick: the growth reference of frame detection.
    size_t LastCount() const { return lastCount_; }

    /// (functionCode, resultCode): 252 short frame, 253 CRC error, 254 unsupported function, and
    /// (3, 2) for a read outside the array or of more than 125 registers, which is not answered.
    std::function<void(uint8_t functionCode, uint8_t resultCode)> OnError;

protected:
    virtual void DoError(uint8_t functionCode, uint8_t resultCode);
    /// Answers the checked request in FrameBuffer (by its function code, byte 1).
    virtual void HandleRequest();

private:
    void PollTick();

    const TArrayOfRegisters& registers_;
    size_t registerCount_;
    bool running_ = false;
    size_t lastCount_ = 0;
    std::unique_ptr<platform::Timer> pollTimer_;
};

}  // namespace zid::link
