#include "meter-sim/LineServer.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "link/PortSettings.h"

namespace zid::metersim {

namespace {

using std::chrono::milliseconds;

/// A frame still unfinished after this much silence never completes (RTU's gap is 3.5 byte
/// times; a pseudo-terminal's scheduling needs a far wider margin).
constexpr milliseconds kFrameGap{50};
/// The meter's pause between the end of a request and the start of its answer.
constexpr milliseconds kTurnaround{2};
/// Stream bytes that nobody reads are dropped beyond this, as a real line would lose them.
constexpr size_t kMaxQueuedBytes = 1 << 20;

}  // namespace

TLineServer::TLineServer(TSimulatedMeter& meter, TSimLine& line, bool emulateWire)
    : meter_(meter),
      line_(line),
      emulateWire_(emulateWire),
      lastInput_(Clock::now()),
      lastAdvance_(lastInput_) {}

bool TLineServer::RunOnce(int timeoutMs) {
    pollfd entry{line_.Fd(), POLLIN, 0};
    Clock::time_point now = Clock::now();
    if (!outputs_.empty() && NextDue() <= now)
        entry.events |= POLLOUT;
    const int ready = poll(&entry, 1, PollTimeout(timeoutMs, now));
    if (ready < 0 && errno != EINTR)
        return Fail("cannot wait for the line");
    now = Clock::now();
    if (ready > 0 && (entry.revents & (POLLERR | POLLNVAL)))
        return Fail("the line failed");
    if (ready > 0 && (entry.revents & (POLLIN | POLLHUP)) && !ReadLine(now))
        return false;
    // Our own far end keeps a pseudo-terminal up, so a hang-up is a device that went away.
    if (ready > 0 && (entry.revents & POLLHUP)) {
        errno = ENODEV;
        return Fail("the line hung up");
    }
    AnswerRequests(now);
    AdvanceMeter(now);
    return WriteDueOutput(now);
}

TLineServer::Clock::time_point TLineServer::NextDue() const {
    const TOutput& output = outputs_.front();
    return output.due + output.byteTime * static_cast<int64_t>(output.sent);
}

int TLineServer::PollTimeout(int timeoutMs, Clock::time_point now) const {
    if (outputs_.empty())
        return timeoutMs;
    const auto untilDue = std::chrono::ceil<milliseconds>(NextDue() - now).count();
    return static_cast<int>(std::clamp<int64_t>(untilDue, 0, timeoutMs));
}

bool TLineServer::ReadLine(Clock::time_point now) {
    uint8_t buffer[4096];
    for (;;) {
        const ssize_t count = read(line_.Fd(), buffer, sizeof buffer);
        if (count > 0) {
            splitter_.Append(buffer, static_cast<size_t>(count));
            lastInput_ = now;
            continue;
        }
        if (count == 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return true;
        // A pseudo-terminal whose other side is closed by everyone reports EIO; ours is kept open.
        return Fail("cannot read the line");
    }
}

void TLineServer::AnswerRequests(Clock::time_point now) {
    for (std::vector<uint8_t> request = splitter_.NextFrame(); !request.empty();
         request = splitter_.NextFrame()) {
        const uint8_t baudIndex = meter_.BaudIndex();
        const bool oneStopBit = meter_.OneStopBit();
        const Clock::duration byteTime = ByteTime();
        std::vector<uint8_t> answer = meter_.HandleFrame(request);
        const bool lineChanges = baudIndex != meter_.BaudIndex() || oneStopBit != meter_.OneStopBit();
        if (answer.empty()) {
            if (lineChanges)
                FollowMeterLine();
            continue;
        }
        // The first byte is there once the request, the turnaround and the byte itself are over.
        const auto start = emulateWire_ ? byteTime * static_cast<int64_t>(request.size() + 1) + kTurnaround
                                        : Clock::duration::zero();
        queuedBytes_ += answer.size();
        outputs_.push_back({now + start, std::move(answer), emulateWire_ ? byteTime : Clock::duration::zero(),
                            0, lineChanges});
    }
    if (splitter_.PendingBytes() > 0 && now - lastInput_ > kFrameGap)
        splitter_.DropPending();
}

void TLineServer::AdvanceMeter(Clock::time_point now) {
    const auto elapsed = std::chrono::floor<milliseconds>(now - lastAdvance_);
    if (elapsed.count() <= 0)
        return;
    meter_.Advance(static_cast<int>(std::min<int64_t>(elapsed.count(), 60000)));
    lastAdvance_ += elapsed;
    std::vector<uint8_t> stream = meter_.TakeStreamBytes();
    if (stream.empty() || queuedBytes_ + stream.size() > kMaxQueuedBytes)
        return;
    queuedBytes_ += stream.size();
    outputs_.push_back({now, std::move(stream), Clock::duration::zero(), 0, false});
}

bool TLineServer::WriteDueOutput(Clock::time_point now) {
    while (!outputs_.empty() && NextDue() <= now) {
        TOutput& output = outputs_.front();
        size_t until = output.bytes.size();
        if (output.byteTime > Clock::duration::zero())
            until = std::min<size_t>(until, static_cast<size_t>((now - output.due) / output.byteTime) + 1);
        const ssize_t count = write(line_.Fd(), output.bytes.data() + output.sent, until - output.sent);
        if (count < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                return true;
            return Fail("cannot write to the line");
        }
        output.sent += static_cast<size_t>(count);
        if (output.sent < output.bytes.size())
            return true;  // the rest when it is due, or when the line takes more
        const bool lineChanges = output.lineChanges;
        queuedBytes_ -= output.bytes.size();
        outputs_.pop_front();
        if (lineChanges)
            FollowMeterLine();
    }
    return true;
}

void TLineServer::FollowMeterLine() {
    line_.Drain();
    line_.Configure(link::BaudRates[meter_.BaudIndex()], meter_.OneStopBit());
}

TLineServer::Clock::duration TLineServer::ByteTime() const {
    const int64_t bitsPerByte = meter_.OneStopBit() ? 10 : 11;
    const int64_t nanoseconds = bitsPerByte * 1000000000 / link::BaudRates[meter_.BaudIndex()];
    return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(nanoseconds));
}

bool TLineServer::Fail(const std::string& what) {
    lastError_ = what + ": " + std::strerror(errno);
    return false;
}

}  // namespace zid::metersim
