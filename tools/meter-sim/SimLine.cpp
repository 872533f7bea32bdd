/*
 * Opens and owns the simulator's serial line: either a new pseudo-terminal whose far end is held
 * open too, or an existing tty taken for exclusive use, both in raw mode with the served
 * descriptor non-blocking. Every failure throws std::runtime_error with the text of errno, so each
 * path keeps errno intact until Fail. A TSimLine is built as soon as a descriptor exists, so a
 * later failure closes it during unwinding. Moves hand the descriptors over and leave -1 behind.
 */
#include "meter-sim/SimLine.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/PosixSerialBaud.h"

namespace zid::metersim {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    // errno is read here, at throw time, so nothing may change it between the failing call and
    // Fail.
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

void MakeRaw(int fd, const std::string& path) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        Fail("cannot read the line settings of " + path);
    cfmakeraw(&settings);
    // CLOCAL ignores the modem lines and CREAD enables the receiver; VMIN and VTIME of 0 make read
    // return at once with whatever is there.
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &settings) != 0)
        Fail("cannot set raw mode on " + path);
}

speed_t SpeedConstant(uint32_t rate) {
    switch (rate) {
        case 300:
            return B300;
        case 600:
            return B600;
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        default:
            // B0 marks a rate without a termios constant; Configure then sets it through
            // SetBaudRateOther.
            return B0;
    }
}

}  // namespace

TSimLine TSimLine::OpenPseudoTerminal() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        Fail("cannot create a pseudo-terminal");
    char name[128] = {};
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
        // close can change errno, so it is saved and restored to report the original failure.
        const int error = errno;
        close(master);
        errno = error;
        Fail("cannot prepare the pseudo-terminal");
    }
    const int farEnd = open(name, O_RDWR | O_NOCTTY);
    if (farEnd < 0) {
        const int error = errno;
        close(master);
        errno = error;
        Fail(std::string("cannot open ") + name);
    }
    TSimLine line(master, farEnd, name);
    MakeRaw(farEnd, line.path_);
    // If this fails, the destructor of line closes both descriptors.
    if (fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK) != 0)
        Fail("cannot make the pseudo-terminal non-blocking");
    return line;
}

TSimLine TSimLine::OpenDevice(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        Fail("cannot open " + path);
    // Built before the checks so any Fail below closes fd through the destructor.
    TSimLine line(fd, -1, path);
    if (!isatty(fd)) {
        // Set explicitly so the message carries a fitting error text.
        errno = ENOTTY;
        Fail(path + " is not a serial device");
    }
    // TIOCEXCL makes further opens of the device fail while it is held, except for root.
    if (ioctl(fd, TIOCEXCL) != 0)
        Fail("cannot take " + path + " for exclusive use");
    MakeRaw(fd, path);
    return line;
}

TSimLine::TSimLine(TSimLine&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      farEnd_(std::exchange(other.farEnd_, -1)),
      path_(std::move(other.path_)) {}

TSimLine& TSimLine::operator=(TSimLine&& other) noexcept {
    if (this != &other) {
        // Releases this line's own descriptors before taking over the other's.
        Close();
        fd_ = std::exchange(other.fd_, -1);
        farEnd_ = std::exchange(other.farEnd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

TSimLine::~TSimLine() {
    Close();
}

void TSimLine::Close() {
    if (farEnd_ >= 0)
        close(farEnd_);
    if (fd_ >= 0)
        close(fd_);
    // Both are reset, so a later Close, such as the destructor's after a move, closes nothing
    // twice.
    fd_ = farEnd_ = -1;
}

void TSimLine::Configure(uint32_t baudRate, bool oneStopBit) {
    if (IsPseudoTerminal())
        return;
    termios settings{};
    if (tcgetattr(fd_, &settings) != 0)
        Fail("cannot read the line settings of " + path_);
    if (oneStopBit) {
        settings.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
    } else {
        settings.c_cflag |= CSTOPB;
    }
    const speed_t speed = SpeedConstant(baudRate);
    // A standard rate is set here before tcsetattr; other rates are applied afterwards, on top of
    // the stop bits just set.
    if (speed != B0) {
        cfsetispeed(&settings, speed);
        cfsetospeed(&settings, speed);
    }
    if (tcsetattr(fd_, TCSANOW, &settings) != 0)
        Fail("cannot configure " + path_);
    if (speed == B0 && !platform::posix::SetBaudRateOther(fd_, baudRate)) {
        Fail("cannot set " + std::to_string(baudRate) + " baud on " + path_);
    }
}

void TSimLine::Drain() {
    // tcdrain blocks until the output has been sent; its result is not checked.
    if (fd_ >= 0)
        tcdrain(fd_);
}

}  // namespace zid::metersim
