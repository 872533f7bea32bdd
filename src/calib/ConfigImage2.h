#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "calib/Collection.h"

/// What a version 2 configuration file gives the configuration loader: the register values of
/// its [Registers], [MoistureShifts], [Corrections] and [Densities] sections (the key is the
/// register number) and the table collection appended to it.
namespace zid::calib {

struct TConfigImage2 {
    static constexpr int kRegisters = 1024;
    std::vector<uint16_t> Registers = std::vector<uint16_t>(kRegisters, 0);
    int RegisterKeys = 0;  ///< keys of [Registers]
    TCollection Tables;
};

/// Reads the file whole before returning anything. A key or value that is not an integer throws
/// platform::ConvertError, a key above 1023 or a value outside 0..65535 platform::RangeError, a
/// file that cannot be read platform::FileError. The version is the caller's to check.
TConfigImage2 ReadConfigImage2(const std::string& fileName, int language = 0);

}  // namespace zid::calib
