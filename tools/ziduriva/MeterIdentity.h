#pragma once
#include <optional>
#include <string>

#include "link/Modbus.h"
#include "platform/EventLoop.h"
#include "ziduriva/MeterInfo.h"

/// Who answers on a port: one read of the measurement block (the firmware word is register 3 in
/// both generations), and for a first-generation meter one more for its serial number.
namespace zid::cli {

/// First firmware version of the second generation.
inline constexpr int kFirstSecondGeneration = 65;

/// Asks the meter at the master's current settings. Nothing when it does not answer in time or
/// answers with an exception; `problem` then says why ("no answer", "exception 2").
std::optional<TMeterInfo> Identify(link::TMODBUS& master, platform::EventLoop& timers, std::string& problem);

/// The port, rate, address and answer of `info` on one line, as probe prints it.
std::string MeterLine(const TMeterInfo& info);

}  // namespace zid::cli
