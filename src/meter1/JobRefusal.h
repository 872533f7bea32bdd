#pragma once
#include <cstdint>

namespace zid::meter1 {

/// Why a job was not started.
enum class JobRefusal : uint8_t {
    None,        ///< started
    PortClosed,  ///< nothing would reach the meter
    JobRunning,  ///< one job at a time: the running one would be cut off unseen
};

}  // namespace zid::meter1
