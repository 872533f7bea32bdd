#include "support/MemoryLine.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <set>
#include <utility>

namespace zid::testsupport {

struct MemoryLine::State {
    Peer peer;
    std::set<std::string> missing;
    bool configureFails = false;
    bool silent = false;
    bool hold = false;
    std::optional<std::pair<size_t, uint8_t>> corruption;

    const void* openBy = nullptr;  ///< the device that has the line open
    std::string openName;
    int openCount = 0;
    int configureCount = 0;
    platform::SerialLineSettings settings;

    std::deque<uint8_t> received;
    std::deque<uint8_t> held;
    uint32_t errorFlags = 0;
    std::vector<std::vector<uint8_t>> written;

    void Deliver(std::vector<uint8_t> answer) {
        if (answer.empty() || silent)
            return;
        if (corruption) {
            if (corruption->first < answer.size())
                answer[corruption->first] ^= corruption->second;
            corruption.reset();
        }
        std::deque<uint8_t>& to = hold ? held : received;
        to.insert(to.end(), answer.begin(), answer.end());
    }
};

class MemoryLine::Device : public platform::SerialDevice {
public:
    explicit Device(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~Device() override { Close(); }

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
        state_->written.push_back(frame);
        // Keep the state alive: a peer may replace itself (SetPeer) while it runs.
        const std::shared_ptr<State> state = state_;
        if (state->peer) {
            const Peer peer = state->peer;
            state->Deliver(peer(frame));
        }
        return true;
    }
    size_t BytesAvailable(uint32_t& errorFlags) override {
        errorFlags = 0;
        if (!IsOpen())
            return 0;
        errorFlags = std::exchange(state_->errorFlags, 0u);
        return state_->received.size();
    }
    bool Read(uint8_t* data, size_t count) override {
        if (!IsOpen())
            return false;
        const size_t n = std::min(count, state_->received.size());
        std::copy_n(state_->received.begin(), n, data);
        state_->received.erase(state_->received.begin(),
                               state_->received.begin() + static_cast<std::ptrdiff_t>(n));
        std::fill(data + n, data + count, uint8_t{0});
        return n == count;
    }
    void Purge() override {
        if (IsOpen())
            state_->received.clear();
    }
    std::string LastError() const override { return lastError_; }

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

size_t MemoryLine::ReleaseHeld(size_t maxBytes) {
    const size_t n = std::min(maxBytes, state_->held.size());
    state_->received.insert(state_->received.end(), state_->held.begin(),
                            state_->held.begin() + static_cast<std::ptrdiff_t>(n));
    state_->held.erase(state_->held.begin(), state_->held.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

void MemoryLine::CorruptNextAnswer(size_t index, uint8_t mask) {
    state_->corruption = std::make_pair(index, mask);
}

void MemoryLine::InjectBytes(const std::vector<uint8_t>& bytes) {
    state_->received.insert(state_->received.end(), bytes.begin(), bytes.end());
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
