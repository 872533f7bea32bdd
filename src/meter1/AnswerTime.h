#pragma once
#include <cstdint>

/// Answer times that fit the line, for the connection dialogs of the station and the configurator.
namespace zid::meter1 {

/// Wire time of the cycle's longest exchange at a rate index of the rate table: the request and
/// the spectrum window's answer (47 registers, 99 bytes), with 11 bits per character (two stop
/// bits or parity, the slower framing). In microseconds; 0 for an index outside the table.
int64_t LongestExchangeMicroseconds(int baudIndex);

/// The answer time proposed for a rate index: the longest exchange's wire time plus a turnaround
/// margin (the meter's own pause before answering and a USB adapter's latency), rounded up to
/// 10 ms and kept within the dialogs' 10..5000 ms. -1 for an index outside the table.
int ProposedAnswerTime(int baudIndex);

}  // namespace zid::meter1
