#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/InputWatch.h"
#include "platform/SerialDevice.h"

namespace zid::platform {
class VirtualTimers;
}

namespace zid::testsupport {

/// An in-memory serial line for tests: a factory of platform::SerialDevice objects whose far end
/// is a callable peer. Every Write is recorded as one frame and handed to the peer; the peer's
/// answer (empty = none) lands in the receive queue at once, unless the line holds it back.
///
///     MemoryLine line([](const std::vector<uint8_t>& request) { return Answer(request); });
///     TMODBUS master(line, timers, 48);            // the line is the device factory
///     line.HoldAnswers(true);                      // answers wait ...
///     line.ReleaseHeld(10);                        // ... and come in parts
///
/// One line is one cable: one device may be open on it at a time (a second open fails as
/// "in use"). Devices share the line's state, so either may be destroyed first.
///
/// The line is also the input watch service of its devices: a watch fires as bytes land in the
/// receive queue (and when enabled while bytes wait). With SetWireTiming the line carries bytes
/// at the rate it was configured with, in virtual time: a request leaves over its wire time, and
/// the answer's bytes arrive one by one after it, each after its own wire time.
class MemoryLine : public platform::SerialDeviceFactory, public platform::InputWatchService {
public:
    using Peer = std::function<std::vector<uint8_t>(const std::vector<uint8_t>& frame)>;

    explicit MemoryLine(Peer peer = {});
    ~MemoryLine() override;

    std::unique_ptr<platform::SerialDevice> CreateDevice() override;
    std::unique_ptr<platform::InputWatch> CreateWatch(platform::SerialDevice& device) override;

    /// Bytes take wire time at the configured rate, in the virtual time of `timers` (which must
    /// outlive the line); `turnaroundMicroseconds` pass between a request's end and its answer.
    void SetWireTiming(platform::VirtualTimers& timers, int64_t turnaroundMicroseconds = 0);
    /// Wire time of `bytes` at the configured rate and framing, in microseconds.
    int64_t WireMicroseconds(size_t bytes) const;

    void SetPeer(Peer peer);
    /// A missing port fails to open with "no such device"; every other non-empty name opens.
    void SetMissing(const std::string& portName, bool missing = true);
    /// Makes Configure fail (a driver that refuses the settings).
    void SetConfigureFails(bool fails);

    // The far end's behaviour.
    /// The peer still sees every frame, but its answers are dropped.
    void SetSilent(bool silent);
    /// Answers wait in the far end until ReleaseHeld.
    void HoldAnswers(bool hold);
    /// Moves up to `maxBytes` held bytes into the receive queue; returns how many moved.
    size_t ReleaseHeld(size_t maxBytes = std::numeric_limits<size_t>::max());
    /// XORs byte `index` of the next non-empty answer with `mask` (a line fault); an answer too
    /// short for `index` passes unchanged and uses the fault up.
    void CorruptNextAnswer(size_t index, uint8_t mask = 0x01);

    /// Bytes that arrive in the receive queue now, as if the far end had sent them.
    void InjectBytes(const std::vector<uint8_t>& bytes);
    /// Driver error flags (platform::SerialErrorFlags) reported by the next BytesAvailable.
    void InjectErrors(uint32_t flags);

    /// Every Write, one entry each, in order.
    const std::vector<std::vector<uint8_t>>& WrittenFrames() const;
    void ClearWrittenFrames();

    size_t QueuedBytes() const;  ///< waiting in the receive queue
    size_t HeldBytes() const;    ///< held back in the far end
    bool IsOpen() const;
    std::string OpenPortName() const;
    int OpenCount() const;       ///< successful opens so far (a reused handle does not count)
    int ConfigureCount() const;  ///< Configure calls so far
    platform::SerialLineSettings LineSettings() const;  ///< as last configured

private:
    struct State;
    class Device;
    class Watch;
    std::shared_ptr<State> state_;
};

}  // namespace zid::testsupport
