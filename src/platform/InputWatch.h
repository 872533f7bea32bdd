#pragma once
#include <functional>
#include <memory>

#include "platform/SerialDevice.h"

namespace zid::platform {

/// Tells the one UI thread that bytes wait in a serial device's receive queue, so a reader takes
/// them when they come instead of polling. Level-triggered, as a socket notifier: while enabled it
/// keeps telling until the bytes are read, so the handler reads them or disables the watch.
class InputWatch {
public:
    virtual ~InputWatch() = default;
    /// Enabling watches the device as it is open now; enable again after the device was reopened.
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;

    void SetOnReady(std::function<void()> handler) { onReady_ = std::move(handler); }

protected:
    void Ready() {
        if (onReady_)
            onReady_();
    }

private:
    std::function<void()> onReady_;
};

/// Makes input watches: QSocketNotifier in the programs, the in-memory line's own in tests.
class InputWatchService {
public:
    virtual ~InputWatchService() = default;
    /// A new watch of `device`, disabled. The device must outlive the watch.
    virtual std::unique_ptr<InputWatch> CreateWatch(SerialDevice& device) = 0;
};

}  // namespace zid::platform
