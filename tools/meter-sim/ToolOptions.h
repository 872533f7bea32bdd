#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "meter-sim/GenOneOptions.h"
#include "meter-sim/GenTwoOptions.h"

namespace zid::metersim {

/// What the meter-sim command line asks for.
struct TToolOptions {
    bool help = false;
    bool version = false;
    int generation = 1;
    bool pty = false;                     ///< serve on a new pseudo-terminal
    std::string device;                   ///< or on this serial device
    std::string linkPath;                 ///< a symlink to the pseudo-terminal, removed at the end
    std::optional<uint32_t> baudRate;     ///< --baud: the meter's rate, emulated on a pseudo-terminal
    TGenOneOptions meter;                 ///< with --generation 1
    TGenTwoOptions meter2;                ///< with --generation 2
    std::optional<std::string> firmware;  ///< --firmware as given; checked for the generation
    bool twoStopBits = false;
};

/// Reads the arguments after the program name. Throws std::invalid_argument with a message for
/// the user on anything it cannot use; nothing is half applied.
TToolOptions ParseToolOptions(const std::vector<std::string>& arguments);

/// The --help text.
std::string ToolHelpText();

}  // namespace zid::metersim
