#pragma once
#include "platform/InputWatch.h"

namespace zid::platform {

/// Input watches on Qt's event loop of the UI thread: a QSocketNotifier on the device's descriptor.
class QtInputWatchService : public InputWatchService {
public:
    std::unique_ptr<InputWatch> CreateWatch(SerialDevice& device) override;
};

}  // namespace zid::platform
