#include "korvel/ConnectionSettings.h"

#include <array>

#include "meter1/MeterCommands.h"
#include "meter1/RegisterMap.h"

namespace zid::korvel {

int BaudListItem(uint8_t baudIndex) {
    return baudIndex < kDialogBaudRates ? baudIndex : -1;
}

int ProposedTimeOut(int baudIndex, int currentTimeOut) {
    // Index 3 (2400 baud) to 11 (115200 baud).
    constexpr std::array<int, 9> kProposed = {800, 400, 200, 140, 100, 50, 50, 33, 10};
    const int position = baudIndex - 3;
    if (position < 0 || position >= static_cast<int>(kProposed.size()))
        return currentTimeOut;
    return kProposed[static_cast<size_t>(position)];
}

uint8_t MeterBaudCode(int baudIndex, bool oneStopBit) {
    const auto index = static_cast<uint8_t>(baudIndex & 0x7F);
    return oneStopBit ? static_cast<uint8_t>(index | meter1::kBaudOneStopBit) : index;
}

int StopBitItem(uint8_t stopBits) {
    if (stopBits == 0)
        return 0;
    if (stopBits == 2)
        return 1;
    return -1;
}

uint8_t StopBitsOfItem(int item) {
    return item == 1 ? 2 : 0;
}

bool StopBitsChangeable(meter1::RegisterSpan image) {
    const uint16_t firmware = meter1::RegisterAt(image, meter1::reg::FirmwareVersion);
    return firmware == 0 || firmware > 33;
}

}  // namespace zid::korvel
