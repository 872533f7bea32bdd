/*
 * Connection dialog rules that need no window: the answer time for a rate, the meter's baud
 * parameter and whether the stop bits may change.
 */
#include "korvel/ConnectionSettings.h"

#include <array>

#include "meter1/AnswerTime.h"
#include "meter1/MeterCommands.h"
#include "meter1/RegisterMap.h"

namespace zid::korvel {

int ProposedTimeOut(int baudIndex, int currentTimeOut) {
    if (baudIndex < 0 || baudIndex >= kDialogBaudRates)
        return currentTimeOut;
    return meter1::ProposedAnswerTime(baudIndex);
}

uint8_t MeterBaudCode(int baudIndex, bool oneStopBit) {
    // Only the low seven bits of the index are kept before the flag is added.
    const auto index = static_cast<uint8_t>(baudIndex & 0x7F);
    return oneStopBit ? static_cast<uint8_t>(index | meter1::kBaudOneStopBit) : index;
}

bool StopBitsChangeable(meter1::RegisterSpan image) {
    const uint16_t firmware = meter1::RegisterAt(image, meter1::reg::FirmwareVersion);
    // For example, firmware 33 gives false, and 34 or higher gives true.
    return firmware == 0 || firmware > 33;
}

}  // namespace zid::korvel
