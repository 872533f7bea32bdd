#pragma once
#include <cstdint>

#include "meter1/MeterData.h"

/// The connection window's rules, without a window: which rates it offers, the answer time it
/// proposes for a rate, and how its stop-bit lists map to the port record and the meter's command.
namespace zid::korvel {

/// The lists offer the first 12 rates of the rate table (300 to 115200 baud), the ones a meter can
/// be switched to.
inline constexpr int kDialogBaudRates = 12;

/// The list item of a rate index; -1 (no item) for the faster rates the lists do not offer.
int BaudListItem(uint8_t baudIndex);

/// The answer time proposed for a rate index of the lists: the cycle's longest exchange must have
/// crossed the line, with a margin (meter1::ProposedAnswerTime: 150 ms at 9600 baud, 40 ms at
/// 115200). For an index the lists do not offer the user's value stays.
int ProposedTimeOut(int baudIndex, int currentTimeOut);

/// The parameter of the meter's baud command: the index, plus the one-stop-bit flag.
uint8_t MeterBaudCode(int baudIndex, bool oneStopBit);

/// Item of a stop-bit list for the record's code: 0 one stop bit, 1 two; -1 (no item) for one and
/// a half, which the lists do not offer.
int StopBitItem(uint8_t stopBits);
/// The record's code of a list item: item 1 is two stop bits (2), every other one stop bit (0).
uint8_t StopBitsOfItem(int item);

/// Meters with firmware 1..33 keep their stop bits, so the stop-bit lists are for the others (and
/// for no meter data yet, register 3 = 0).
bool StopBitsChangeable(meter1::RegisterSpan image);

}  // namespace zid::korvel
