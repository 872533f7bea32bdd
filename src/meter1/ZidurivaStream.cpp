#include <algorithm>

#include "link/ModbusResult.h"
#include "meter1/MeterCommands.h"
#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"

namespace zid::meter1 {
namespace {

/// The serial port as the stream reader's byte source.
class PortSource : public TStreamSource {
public:
    explicit PortSource(link::TCOMPort& port) : port_(port) {}
    size_t BytesAvailable(uint32_t& errorFlags) override {
        const size_t count = port_.BytesAvailable();
        errorFlags = port_.LastErrors();
        return count;
    }
    bool ReadBytes(uint8_t* buffer, size_t count) override { return port_.ReadBytes(buffer, count); }

private:
    link::TCOMPort& port_;
};

}  // namespace

void TZidurivaComm::StartFastStream() {
    jobTimer_->SetEnabled(false);
    // Ten reads per answer time; a timer of 0 ms would spin.
    streamTimer_->SetInterval(std::max(AnswerTimeout() / 10, 1));
    streamTimer_->SetEnabled(true);
    StopAnswerTimer();
}

void TZidurivaComm::SendStreamCommand() {
    StopAnswerTimer();
    const uint16_t command[] = {kAccessCode, MeterCommand::StartStream};
    WriteBlock(reg::AccessRegister, command);
    // The meter answers with packets, not with a MODBUS answer: nobody waits for one, and the
    // stream reader skips its bytes.
    StopAnswerTimer();
}

void TZidurivaComm::StopFastStream() {
    streamTimer_->SetEnabled(false);
    jobTimer_->SetEnabled(true);
    RestartCycle();
}

bool TZidurivaComm::Streaming() const {
    return streamTimer_->Enabled();
}

TStreamPacket TZidurivaComm::StreamPacket() const {
    return DecodeStreamPacket(FrameBuffer().data());
}

void TZidurivaComm::StreamTick() {
    PortSource source(*this);
    const std::span<uint8_t, kStreamBodyLength> body(FrameBuffer().data(), kStreamBodyLength);
    // Stream errors go straight to the callback: they are no answer of the cycle.
    ReadStreamTick(source, body, [this](StreamEvent event) {
        switch (event) {
            case StreamEvent::LineError:
                if (OnError)
                    OnError(0, link::kStreamLineError);
                break;
            case StreamEvent::ChecksumError:
                if (OnError)
                    OnError(0, link::kStreamChecksumError);
                break;
            case StreamEvent::Packet:
                if (OnStreamPacket)
                    OnStreamPacket();
                break;
        }
    });
}

}  // namespace zid::meter1
