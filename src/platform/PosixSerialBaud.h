#pragma once
#include <cstdint>

namespace zid::platform::posix {

/// Sets any baud rate through termios2 and BOTHER (TCGETS2/TCSETS2), keeping every other flag.
/// Lives in its own file: <asm/termbits.h> and <termios.h> declare the same types.
/// False with errno set when the driver refuses.
bool SetBaudRateOther(int fd, uint32_t baudRate);

/// The input and output rate the driver reports through termios2, or 0 when it cannot say.
uint32_t CurrentBaudRate(int fd);

}  // namespace zid::platform::posix
