#include "platform/PosixSerialBaud.h"

// Only the kernel's view of termios here; never include <termios.h> in this file.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace zid::platform::posix {

bool SetBaudRateOther(int fd, uint32_t baudRate) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD);
    tio.c_cflag |= BOTHER;
    // Input rate follows the output rate when its field (CIBAUD) is 0.
    tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD << IBSHIFT);
    tio.c_ispeed = baudRate;
    tio.c_ospeed = baudRate;
    return ioctl(fd, TCSETS2, &tio) == 0;
}

uint32_t CurrentBaudRate(int fd) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return 0;
    return tio.c_ospeed;
}

}  // namespace zid::platform::posix
