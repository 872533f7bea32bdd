#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zid::cli {

/// What the ziduriva command line asks for.
struct TCliOptions {
    std::string command;  ///< probe, read, log, save-config, load-config, spectrum, tables
    std::string action;   ///< tables: read or write
    std::string file;     ///< the FILE argument of save-config, load-config and tables
    bool help = false;
    bool version = false;

    std::vector<std::string> ports;  ///< --port, names below /dev ("ttyUSB0", "pts/3") or /dev paths
    std::optional<uint32_t> baud;    ///< --baud
    std::optional<int> address;      ///< --address, 1..247
    int maxAddress = 5;              ///< --max-address: probe tries 1..this
    bool allRates = false;           ///< --all-rates: probe tries every rate a meter can take
    uint8_t parity = 0;              ///< --parity none|odd|even|mark|space
    uint8_t stopBits = 0;            ///< --stop-bits 1|2, as the port record codes them (0 or 2)
    int answerTimeMs = 0;            ///< --answer-time; 0: by the rate
    int table = 0;                   ///< --table for a second-generation meter; 0: the active one

    bool json = false;
    bool csv = false;
    double interval = 0;        ///< log: seconds between records
    std::string out;            ///< log, spectrum: --out FILE
    bool systemLocale = false;  ///< --locale: the user's decimal and list separators
};

/// Reads the arguments after the program name. Throws std::invalid_argument with a one-line
/// message for the user on anything it cannot use.
TCliOptions ParseCliOptions(const std::vector<std::string>& arguments);

/// The help of `command`, or of the whole tool for an empty or unknown command.
std::string CliHelpText(const std::string& command);

}  // namespace zid::cli
