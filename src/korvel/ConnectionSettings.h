#pragma once
#include <cstdint>

#include "link/PortSettings.h"
#include "meter1/MeterData.h"

/// The connection window's rules, without a window: which rates it offers, the answer time it
/// proposes for a rate, and how its stop-bit lists map to the port record and the meter's command.
namespace zid::korvel {

/// The lists offer the rates, and map the stop bits, as every settings dialog of the suite.
inline constexpr int kDialogBaudRates = link::kListedBaudRates;
using link::BaudListItem;
using link::StopBitItem;
using link::StopBitsOfItem;

/// The answer time proposed for a rate index of the lists: the cycle's longest exchange must have
/// crossed the line, with a margin (meter1::ProposedAnswerTime: 150 ms at 9600 baud, 40 ms at
/// 115200). For an index the lists do not offer the user's value stays.
int ProposedTimeOut(int baudIndex, int currentTimeOut);

/// The parameter of the meter's baud command: the index, plus the one-stop-bit flag.
uint8_t MeterBaudCode(int baudIndex, bool oneStopBit);

/// Meters with firmware 1..33 keep their stop bits, so the stop-bit lists are for the others (and
/// for no meter data yet, register 3 = 0).
bool StopBitsChangeable(meter1::RegisterSpan image);

}  // namespace zid::korvel
