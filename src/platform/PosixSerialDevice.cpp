#include "platform/PosixSerialDevice.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/PosixSerialBaud.h"

namespace zid::platform {

namespace {

const char* const kInUse = "the port is in use by another program";

std::string OpenErrorText(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "permission denied: add the user to the dialout group "
                   "(sudo usermod -aG dialout $USER, then log in again)";
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return "no such device";
        case EBUSY:
            return kInUse;
        case EIO:
            return "the device does not respond (no hardware behind it, or it was unplugged)";
        default:
            return std::strerror(error);
    }
}

struct StandardRate {
    uint32_t rate;
    speed_t code;
};

// clang-format off
constexpr StandardRate kStandardRates[] = {
    {50, B50}, {75, B75}, {110, B110}, {134, B134}, {150, B150}, {200, B200}, {300, B300}, {600, B600},
    {1200, B1200}, {1800, B1800}, {2400, B2400}, {4800, B4800}, {9600, B9600}, {19200, B19200},
    {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800},
    {500000, B500000}, {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};
// clang-format on

/// The termios code of a rate, or 0 when termios has none and termios2 must set it.
speed_t StandardSpeed(uint32_t rate) {
    for (const StandardRate& standard : kStandardRates)
        if (standard.rate == rate)
            return standard.code;
    return 0;
}

int64_t NowMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

PosixSerialDevice::~PosixSerialDevice() {
    Close();
}

bool PosixSerialDevice::Fail(std::string reason) {
    lastError_ = std::move(reason);
    return false;
}

bool PosixSerialDevice::Open(const std::string& portName) {
    Close();
    if (portName.empty())
        return Fail("no port name given");
    // Absolute paths (/dev/serial/by-id/... names survive replugging) are taken as they stand.
    const std::string path = portName.front() == '/' ? portName : "/dev/" + portName;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail(OpenErrorText(errno));

    auto failClosing = [&](std::string reason) {
        ::close(fd);
        return Fail(std::move(reason));
    };
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return failClosing(errno == ENOTTY ? path + " is not a serial device" : OpenErrorText(errno));
    // TIOCEXCL keeps other openers out (root passes it), flock stops programs that lock, such as
    // a second copy of this suite, including root's.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return failClosing(errno == EWOULDBLOCK ? kInUse : OpenErrorText(errno));
    if (::ioctl(fd, TIOCEXCL) != 0)
        return failClosing(OpenErrorText(errno));

    // Binary mode and 8 data bits; rate, parity and stop bits stay as the driver had them
    // (ApplySettings sets those). CLOCAL: the carrier line must not block or hang up the port.
    tio.c_iflag = 0;
    tio.c_oflag = 0;
    tio.c_lflag = 0;
    tio.c_cflag &= CBAUD | CBAUDEX | CIBAUD | PARENB | PARODD | CMSPAR | CSTOPB;
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        return failClosing(OpenErrorText(errno));

    fd_ = fd;
    lastError_.clear();
    struct stat status {};
    // Unix98 pseudo-terminal slaves have the major numbers 136 to 143.
    isPseudoTerminal_ =
        ::fstat(fd_, &status) == 0 && major(status.st_rdev) >= 136 && major(status.st_rdev) <= 143;
    rs485Enabled_ = false;
    // The cleared Windows flag word means DTR and RTS disabled until the settings say otherwise.
    SetModemLine(TIOCM_DTR, false);
    SetModemLine(TIOCM_RTS, false);

    serial_icounter_struct icount{};
    countsErrors_ = ::ioctl(fd_, TIOCGICOUNT, &icount) == 0;
    counters_ = {icount.frame, icount.overrun, icount.parity, icount.brk, icount.buf_overrun};
    if (const uint32_t rate = posix::CurrentBaudRate(fd_))
        baudRate_ = rate;
    return true;
}

void PosixSerialDevice::Close() {
    if (fd_ < 0)
        return;
    // The exclusive flag stays on the tty after close (a pty's slave outlives us): clear it.
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);  // also drops the flock
    fd_ = -1;
}

void PosixSerialDevice::SetModemLine(int line, bool on) {
    // Pseudo-terminals have no modem lines; their EINVAL/ENOTTY is of no consequence.
    ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line);
}

void PosixSerialDevice::ApplyRtsToggle(bool toggle) {
    if (!toggle && !rs485Enabled_)
        return;
    serial_rs485 rs485{};
    if (::ioctl(fd_, TIOCGRS485, &rs485) != 0)
        return;  // the driver has no RS-485 mode (ENOTTY on pseudo-terminals and most adapters)
    if (toggle) {
        // RTS high while sending, low otherwise: Windows's RTS_CONTROL_TOGGLE.
        rs485.flags |= SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
        rs485.flags &= ~static_cast<uint32_t>(SER_RS485_RTS_AFTER_SEND);
    } else {
        rs485.flags &= ~static_cast<uint32_t>(SER_RS485_ENABLED);
    }
    if (::ioctl(fd_, TIOCSRS485, &rs485) == 0)
        rs485Enabled_ = toggle;
}

bool PosixSerialDevice::Configure(const SerialLineSettings& settings) {
    if (fd_ < 0)
        return Fail("the port is not open");
    if (settings.parity > 4)
        return Fail("parity code " + std::to_string(settings.parity) + " is not 0..4");
    if (settings.stopBits > 2)
        return Fail("stop-bit code " + std::to_string(settings.stopBits) + " is not 0..2");
    if (settings.baudRate == 0)
        return Fail("a baud rate of 0 is not possible");

    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0)
        return Fail(std::strerror(errno));
    // Parity checking as Windows's fParity: on whenever the line has parity. A byte with a parity
    // error then reads as 0 instead of as received; the frame fails its CRC either way.
    tio.c_iflag = settings.parity != 0 ? INPCK : 0;
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    switch (settings.parity) {
        case 1:
            tio.c_cflag |= PARENB | PARODD;
            break;
        case 2:
            tio.c_cflag |= PARENB;
            break;
        case 3:
            tio.c_cflag |= PARENB | CMSPAR | PARODD;
            break;  // mark: stick parity at 1
        case 4:
            tio.c_cflag |= PARENB | CMSPAR;
            break;  // space: stick parity at 0
        default:
            break;
    }
    // One and a half stop bits (code 1) has no Linux form: two stop bits are sent instead, which
    // every receiver expecting 1.5 accepts (it only needs the line idle for at least that long).
    if (settings.stopBits != 0)
        tio.c_cflag |= CSTOPB;
    // Linux couples the two: CRTSCTS stops output while CTS is low and drives RTS as the input
    // handshake, so it stands for both CTS output flow and RTS handshake (code 2).
    if (settings.ctsFlow || settings.rtsControl == 2)
        tio.c_cflag |= CRTSCTS;
    // DSR output flow control and DSR sensitivity have no Linux form; the line discipline cannot
    // watch DSR. Both settings are accepted and have no effect (no dialog of the suite sets them).

    const speed_t speed = StandardSpeed(settings.baudRate);
    // A rate termios lacks is set through termios2 below; B38400 stands in until then.
    ::cfsetispeed(&tio, speed ? speed : B38400);
    ::cfsetospeed(&tio, speed ? speed : B38400);
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0 && !(errno == EINVAL && ParityDroppedByPty(tio)))
        return Fail(std::strerror(errno));
    if (!speed && !posix::SetBaudRateOther(fd_, settings.baudRate))
        return Fail("the driver does not accept " + std::to_string(settings.baudRate) + " baud (" +
                    std::strerror(errno) + ")");
    baudRate_ = settings.baudRate;
    bitsPerCharacter_ = 1 + 8 + (settings.parity != 0 ? 1 : 0) + (settings.stopBits != 0 ? 2 : 1);

    // DTR handshake (code 2) has no Linux form: DTR is simply held on.
    SetModemLine(TIOCM_DTR, settings.dtrControl != 0);
    ApplyRtsToggle(settings.rtsControl == 3);
    // Toggle without the driver's RS-485 mode: RTS rests low, the receive level of a converter.
    // In RS-485 mode the driver owns RTS; under CRTSCTS the line discipline does.
    if (settings.rtsControl != 2 && !rs485Enabled_)
        SetModemLine(TIOCM_RTS, settings.rtsControl == 1);
    lastError_.clear();
    return true;
}

bool PosixSerialDevice::ParityDroppedByPty(const termios& wanted) const {
    // A pseudo-terminal carries bytes, not bits: its driver clears PARENB, and glibc's tcsetattr
    // reports the difference as EINVAL although everything else took effect. Accept that there.
    if (!isPseudoTerminal_)
        return false;
    termios now{};
    if (::tcgetattr(fd_, &now) != 0)
        return false;
    const tcflag_t parityBits = PARENB | PARODD | CMSPAR;
    return (now.c_cflag & ~parityBits) == (wanted.c_cflag & ~parityBits) && now.c_iflag == wanted.c_iflag;
}

int64_t PosixSerialDevice::TransmitMicroseconds(size_t bytes) const {
    return static_cast<int64_t>(bytes) * bitsPerCharacter_ * 1000000 / std::max<uint32_t>(baudRate_, 1);
}

bool PosixSerialDevice::Write(const uint8_t* data, size_t count) {
    if (fd_ < 0)
        return false;
    // The driver queues a frame whole (its buffer holds several); only flow control holding the
    // line fills it. Waiting for room would stop the UI thread, so a full queue is a failed write.
    size_t done = 0;
    while (done < count) {
        const ssize_t written = ::write(fd_, data + done, count - done);
        if (written > 0) {
            done += static_cast<size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno != EAGAIN) {
            return Fail(std::strerror(errno));
        } else {
            return Fail("the line takes no more bytes (flow control holds it?)");
        }
    }
    // The bytes leave one after another behind any still going out.
    transmitEnd_ = std::max(transmitEnd_, NowMicroseconds()) + TransmitMicroseconds(count);
    return true;
}

int64_t PosixSerialDevice::TransmitRemainingMicroseconds() const {
    return fd_ < 0 ? 0 : std::max<int64_t>(transmitEnd_ - NowMicroseconds(), 0);
}

size_t PosixSerialDevice::BytesAvailable(uint32_t& errorFlags) {
    errorFlags = SerialErrorNone;
    if (fd_ < 0)
        return 0;
    if (countsErrors_) {
        serial_icounter_struct icount{};
        if (::ioctl(fd_, TIOCGICOUNT, &icount) == 0) {
            const Counters now{icount.frame, icount.overrun, icount.parity, icount.brk, icount.buf_overrun};
            if (now.frame != counters_.frame)
                errorFlags |= SerialErrorFraming;
            if (now.overrun != counters_.overrun || now.bufOverrun != counters_.bufOverrun)
                errorFlags |= SerialErrorOverrun;
            if (now.parity != counters_.parity)
                errorFlags |= SerialErrorParity;
            if (now.brk != counters_.brk)
                errorFlags |= SerialErrorBreak;
            counters_ = now;
        }
    }
    int available = 0;
    if (::ioctl(fd_, FIONREAD, &available) != 0 || available < 0)
        return 0;
    return static_cast<size_t>(available);
}

bool PosixSerialDevice::Read(uint8_t* data, size_t count) {
    if (fd_ < 0)
        return false;
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd_, data + done, count - done);
        if (got > 0) {
            done += static_cast<size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            // Callers ask only for bytes BytesAvailable reported, so this is a purge or a hang-up;
            // never hand back stale bytes for the missing part.
            std::fill(data + done, data + count, uint8_t{0});
            return false;
        }
    }
    return true;
}

void PosixSerialDevice::Purge() {
    if (fd_ >= 0)
        ::tcflush(fd_, TCIOFLUSH);
}

std::unique_ptr<SerialDevice> PosixSerialDeviceFactory::CreateDevice() {
    return std::make_unique<PosixSerialDevice>();
}

}  // namespace zid::platform
