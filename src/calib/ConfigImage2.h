#pragma once
#include <bitset>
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
    int Version = 0;  ///< [Configuration] "Version"; 0 when missing
    std::vector<uint16_t> Registers = std::vector<uint16_t>(kRegisters, 0);
    std::bitset<kRegisters> Present;  ///< the registers the file gives a value
    int RegisterKeys = 0;             ///< keys of [Registers]
    TCollection Tables;

    /// Whether the file gives every register of first..last.
    bool Holds(int first, int last) const;
};

/// Reads the file whole before returning anything. A file below version 2 (a first-generation
/// configuration, or no configuration at all) gives only its Version. A key or value that is not
/// an integer throws platform::ConvertError, a key above 1023 or a value outside 0..65535
/// platform::RangeError, each naming the line; a file that cannot be read throws
/// platform::FileError.
TConfigImage2 ReadConfigImage2(const std::string& fileName, int language = 0);

}  // namespace zid::calib
