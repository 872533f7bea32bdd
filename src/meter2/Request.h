#pragma once
#include <cstdint>
#include <functional>

#include "link/ModbusFrame.h"

namespace zid::meter2 {

/// Called when a write or a table write is acknowledged: the read window (0, 0 for writes) or the
/// table and the meter's value for a table write. Receivers use the call, not the arguments.
using TDoneEvent = std::function<void(int, int)>;
/// Called when a request is dropped after its last attempt, with the function and the result
/// code of that attempt. A job of several requests learns from it where it stopped: a dropped
/// request never calls its OnDone.
using TFailEvent = std::function<void(uint8_t function, uint8_t code)>;

/// One queued request of TZidurivaComm2.
struct TRequest {
    uint8_t Kind = 3;                ///< function code: 3, 16, 0x41, 0x44 or 0x47
    uint16_t Start = 0;              ///< first register; the table for 0x41 and 0x44
    uint16_t Count = 0;              ///< registers; 0 for 0x41, 0x44, 0x47
    link::TArrayOfRegisters Values;  ///< for 16 the values, for 0x41 the image as 124 words
    TDoneEvent OnDone;               ///< may be empty
    TFailEvent OnFailed;             ///< may be empty
    uint8_t Tries = 3;               ///< attempts left
};

}  // namespace zid::meter2
