#pragma once
#include <cstdint>
#include <string>

#include "link/PortSettings.h"
#include "ziduriva/CliOptions.h"

namespace zid::cli {

/// The usual rates a probe tries, most common first, and every rate a meter can take.
inline constexpr uint32_t kUsualRates[] = {9600, 19200, 38400, 57600, 115200};

/// The port name below /dev of a --port text ("/dev/ttyUSB0" and "ttyUSB0" alike). Throws
/// std::invalid_argument for a text naming no device below /dev.
std::string PortNameOf(const std::string& text);

/// The index of `baud` in link::BaudRates among the rates a meter takes (300..115200). Throws
/// std::invalid_argument for another rate.
uint8_t BaudIndexOf(uint32_t baud);

/// The answer time the settings dialogs propose for a rate, never below 100 ms: a command line
/// has time, and a busy machine or a USB adapter's latency must not read as silence.
int AnswerTimeFor(uint32_t baud);

/// The answer time the options ask for: --answer-time, or by --baud (9600 when not given).
int AnswerTimeMs(const TCliOptions& options);

/// The port record of the options for one port, rate and address.
link::TPortSettings PortSettingsFor(const TCliOptions& options, const std::string& port, uint32_t baud,
                                    int address);

}  // namespace zid::cli
