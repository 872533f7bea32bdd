/*
 * Simulates a serial line in memory for tests. One shared State joins every device and watch made
 * by a MemoryLine, along with the controls the test uses. Written frames are recorded and passed
 * to a peer function; its answer may be dropped, corrupted once, held back or queued. Without wire
 * timing, the answer is queued at once. With it, each byte is scheduled on virtual timers at the
 * time it would finish crossing the wire. Queued bytes wake enabled watches whose device has the
 * line open. Only one device may have the line open at a time.
 */
#include "support/MemoryLine.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <set>
#include <utility>

#include "platform/VirtualTimers.h"

namespace zid::testsupport {

// Shared by the MemoryLine, its devices and watches through shared_ptr, so it lives as long as any
// of them.
struct MemoryLine::State {
    Peer peer;
    std::set<std::string> missing;
    bool configureFails = false;
    bool silent = false;
    bool hold = false;
    // A byte index and an XOR mask applied to the next answer only.
    std::optional<std::pair<size_t, uint8_t>> corruption;

    const void* openBy = nullptr;  ///< the device that has the line open
    std::string openName;
    int openCount = 0;
    int configureCount = 0;
    platform::SerialLineSettings settings;

    std::deque<uint8_t> received;
    std::deque<uint8_t> held;
    // Errors added by InjectErrors accumulate until the next BytesAvailable reports and clears
    // them.
    uint32_t errorFlags = 0;
    std::vector<std::vector<uint8_t>> written;
    std::vector<Watch*> watches;

    // When null, answers arrive immediately; otherwise the pointed-to timers must stay alive while
    // writes are made.
    platform::VirtualTimers* timers = nullptr;  ///< wire timing on, in this virtual time
    int64_t turnaround = 0;
    int64_t lineFreeAt = 0;  ///< when the line has carried everything sent so far
    int64_t requestEnd = 0;  ///< when the last write's bytes are out

    // One start bit, eight data bits, one parity bit if parity is nonzero, and two stop bits if
    // stopBits is nonzero, else one. The result is in microseconds, rounded up. At 9600 baud with
    // no parity and one stop bit, 1 byte takes (10 000 000 + 9599) / 9600 = 1042. The rate is
    // clamped to at least 1 so it can never divide by zero.
    int64_t WireTime(size_t bytes) const {
        const int64_t bits = 1 + 8 + (settings.parity != 0 ? 1 : 0) + (settings.stopBits != 0 ? 2 : 1);
        const int64_t rate = std::max<uint32_t>(settings.baudRate, 1);
        return (static_cast<int64_t>(bytes) * bits * 1000000 + rate - 1) / rate;
    }
    void Receive(const uint8_t* bytes, size_t count);
    /// `self` owns this state: timed bytes must not reach a line that is gone.
    void Deliver(std::vector<uint8_t> answer, const std::shared_ptr<State>& self);
    void NotifyWatches();
};

class MemoryLine::Watch : public platform::InputWatch {
public:
    // Registers in the shared list so new bytes can reach it, and removes itself on destruction.
    Watch(std::shared_ptr<State> state, platform::SerialDevice& device)
        : state_(std::move(state)), device_(device) {
        state_->watches.push_back(this);
    }
    ~Watch() override { std::erase(state_->watches, this); }
    // Enabling when bytes are already queued reports them at once, without waiting for new input.
    void SetEnabled(bool enabled) override {
        enabled_ = enabled;
        if (enabled)
            Notify();
    }
    bool Enabled() const override { return enabled_; }
    // Reports readiness only while enabled, while its device is the one holding the line open, and
    // while bytes are queued.
    void Notify() {
        if (enabled_ && device_.IsOpen() && !state_->received.empty())
            Ready();
    }

private:
    std::shared_ptr<State> state_;
    platform::SerialDevice& device_;
    bool enabled_ = false;
};

void MemoryLine::State::NotifyWatches() {
    // A handler may create or destroy watches: notify a copy.
    const std::vector<Watch*> current = watches;
    // A watch destroyed by an earlier handler in this loop is no longer in the live list and is
    // skipped.
    for (Watch* watch : current)
        if (std::find(watches.begin(), watches.end(), watch) != watches.end())
            watch->Notify();
}

void MemoryLine::State::Receive(const uint8_t* bytes, size_t count) {
    // Notifies watches even when `count` is zero.
    received.insert(received.end(), bytes, bytes + count);
    NotifyWatches();
}

void MemoryLine::State::Deliver(std::vector<uint8_t> answer, const std::shared_ptr<State>& self) {
    // Silence drops the answer entirely, before corruption, hold or timing apply.
    if (answer.empty() || silent)
        return;
    if (corruption) {
        // The corruption is used up by this answer even when its index is past the end, which
        // leaves the answer unchanged.
        if (corruption->first < answer.size())
            answer[corruption->first] ^= corruption->second;
        corruption.reset();
    }
    // Held bytes bypass timing; they arrive only through ReleaseHeld.
    if (hold) {
        held.insert(held.end(), answer.begin(), answer.end());
        return;
    }
    if (!timers) {
        Receive(answer.data(), answer.size());
        return;
    }
    // The far end hears the request when its last byte is in, then answers byte by byte.
    const int64_t answerStart = requestEnd + turnaround;
    for (size_t i = 0; i < answer.size(); ++i) {
        const uint8_t byte = answer[i];
        // Byte i lands when its own bits are done. With requestEnd 5000, turnaround 2000 and 1042
        // µs per byte, the bytes land at 8042, 9084, and so on. The weak pointer makes a timer
        // that fires after the state is gone do nothing.
        timers->At(answerStart + WireTime(i + 1), [weak = std::weak_ptr<State>(self), byte] {
            if (const std::shared_ptr<State> state = weak.lock())
                state->Receive(&byte, 1);
        });
    }
    // The line stays busy until the whole answer is out, so a following write starts after it.
    lineFreeAt = answerStart + WireTime(answer.size());
}

class MemoryLine::Device : public platform::SerialDevice {
public:
    explicit Device(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~Device() override { Close(); }

    // Closing first lets a device reopen the line it holds; each successful open adds to
    // openCount. The checks run in order: empty name, missing port, then a line held by another
    // device.
    bool Open(const std::string& portName) override {
        Close();
        if (portName.empty())
            return Fail("no port name given");
        if (state_->missing.count(portName))
            return Fail("no such device");
        if (state_->openBy)
            return Fail("the port is in use by another program");
        state_->openBy = this;
        state_->openName = portName;
        ++state_->openCount;
        lastError_.clear();
        return true;
    }
    // Only the holding device releases the line; openCount is never decreased.
    void Close() override {
        if (IsOpen()) {
            state_->openBy = nullptr;
            state_->openName.clear();
        }
    }
    bool IsOpen() const override { return state_->openBy == this; }
    bool Configure(const platform::SerialLineSettings& settings) override {
        if (!IsOpen())
            return Fail("the port is not open");
        // Attempts are counted before the refusal check, so failed configurations count too.
        ++state_->configureCount;
        if (state_->configureFails)
            return Fail("the driver refuses the settings");
        state_->settings = settings;
        return true;
    }
    bool Write(const uint8_t* data, size_t count) override {
        if (!IsOpen())
            return false;
        std::vector<uint8_t> frame(data, data + count);
        // Frames are recorded even when there is no peer to answer.
        state_->written.push_back(frame);
        if (state_->timers) {
            // A request starts when the line is free or now, whichever is later, and ends one wire
            // time for `count` bytes after that.
            state_->requestEnd =
                std::max(state_->lineFreeAt, state_->timers->NowMicroseconds()) + state_->WireTime(count);
            state_->lineFreeAt = state_->requestEnd;
        }
        // Keep the state alive: a peer may replace itself (SetPeer) while it runs.
        const std::shared_ptr<State> state = state_;
        if (state->peer) {
            // The peer is copied, so a SetPeer call made inside it does not destroy the function
            // while it runs.
            const Peer peer = state->peer;
            state->Deliver(peer(frame), state);
        }
        return true;
    }
    size_t BytesAvailable(uint32_t& errorFlags) override {
        errorFlags = 0;
        if (!IsOpen())
            return 0;
        // Error flags are reported once, then cleared; a closed device reports no flags and no
        // bytes.
        errorFlags = std::exchange(state_->errorFlags, 0u);
        return state_->received.size();
    }
    bool Read(uint8_t* data, size_t count) override {
        if (!IsOpen())
            return false;
        // A short read copies what is queued, fills the rest of `data` with zeros and returns
        // false.
        const size_t n = std::min(count, state_->received.size());
        std::copy_n(state_->received.begin(), n, data);
        state_->received.erase(state_->received.begin(),
                               state_->received.begin() + static_cast<std::ptrdiff_t>(n));
        std::fill(data + n, data + count, uint8_t{0});
        return n == count;
    }
    // Purge clears only queued bytes; held bytes and recorded frames remain.
    void Purge() override {
        if (IsOpen())
            state_->received.clear();
    }
    std::string LastError() const override { return lastError_; }
    int64_t TransmitRemainingMicroseconds() const override {
        if (!IsOpen() || !state_->timers)
            return 0;
        // Time left until the last write's bytes are out, never negative; 0 without timing or when
        // closed.
        return std::max<int64_t>(state_->requestEnd - state_->timers->NowMicroseconds(), 0);
    }

private:
    bool Fail(std::string reason) {
        lastError_ = std::move(reason);
        return false;
    }
    std::shared_ptr<State> state_;
    std::string lastError_;
};

MemoryLine::MemoryLine(Peer peer) : state_(std::make_shared<State>()) {
    state_->peer = std::move(peer);
}

MemoryLine::~MemoryLine() = default;

std::unique_ptr<platform::SerialDevice> MemoryLine::CreateDevice() {
    return std::make_unique<Device>(state_);
}

std::unique_ptr<platform::InputWatch> MemoryLine::CreateWatch(platform::SerialDevice& device) {
    return std::make_unique<Watch>(state_, device);
}

void MemoryLine::SetWireTiming(platform::VirtualTimers& timers, int64_t turnaroundMicroseconds) {
    state_->timers = &timers;
    state_->turnaround = turnaroundMicroseconds;
}

int64_t MemoryLine::WireMicroseconds(size_t bytes) const {
    return state_->WireTime(bytes);
}

void MemoryLine::SetPeer(Peer peer) {
    state_->peer = std::move(peer);
}

void MemoryLine::SetMissing(const std::string& portName, bool missing) {
    if (missing)
        state_->missing.insert(portName);
    else
        state_->missing.erase(portName);
}

void MemoryLine::SetConfigureFails(bool fails) {
    state_->configureFails = fails;
}

void MemoryLine::SetSilent(bool silent) {
    state_->silent = silent;
}

void MemoryLine::HoldAnswers(bool hold) {
    state_->hold = hold;
}

// Moves up to `maxBytes` from held into the queue in order and notifies watches, even when nothing
// moves; returns the number moved.
size_t MemoryLine::ReleaseHeld(size_t maxBytes) {
    const size_t n = std::min(maxBytes, state_->held.size());
    const std::vector<uint8_t> bytes(state_->held.begin(),
                                     state_->held.begin() + static_cast<std::ptrdiff_t>(n));
    state_->held.erase(state_->held.begin(), state_->held.begin() + static_cast<std::ptrdiff_t>(n));
    state_->Receive(bytes.data(), bytes.size());
    return n;
}

void MemoryLine::CorruptNextAnswer(size_t index, uint8_t mask) {
    state_->corruption = std::make_pair(index, mask);
}

void MemoryLine::InjectBytes(const std::vector<uint8_t>& bytes) {
    // Injected bytes skip silence, holding, corruption and timing.
    state_->Receive(bytes.data(), bytes.size());
}

void MemoryLine::InjectErrors(uint32_t flags) {
    state_->errorFlags |= flags;
}

const std::vector<std::vector<uint8_t>>& MemoryLine::WrittenFrames() const {
    return state_->written;
}

void MemoryLine::ClearWrittenFrames() {
    state_->written.clear();
}

size_t MemoryLine::QueuedBytes() const {
    return state_->received.size();
}

size_t MemoryLine::HeldBytes() const {
    return state_->held.size();
}

// True while any device made by this line holds it open.
bool MemoryLine::IsOpen() const {
    return state_->openBy != nullptr;
}

std::string MemoryLine::OpenPortName() const {
    return state_->openName;
}

int MemoryLine::OpenCount() const {
    return state_->openCount;
}

int MemoryLine::ConfigureCount() const {
    return state_->configureCount;
}

platform::SerialLineSettings MemoryLine::LineSettings() const {
    return state_->settings;
}

}  // namespace zid::testsupport
