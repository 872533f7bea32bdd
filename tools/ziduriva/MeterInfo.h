#pragma once
#include <cstdint>
#include <string>

namespace zid::cli {

/// A meter that answered: where and how it was reached, and who it is.
struct TMeterInfo {
    std::string Port;  ///< below /dev
    uint32_t Baud = 9600;
    int Address = 1;
    int Generation = 0;  ///< 1 (firmware 64 and lower) or 2 (65 and higher)
    std::string Firmware;
    uint16_t SerialNumber = 0;
};

}  // namespace zid::cli
