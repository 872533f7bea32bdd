#pragma once
#include <cstdint>
#include <string>
#include <utility>

namespace zid::metersim {

/// The line meter-sim serves: a new pseudo-terminal or an existing serial device, raw, 8 data
/// bits, no parity, non-blocking. Owns its descriptors.
class TSimLine {
public:
    /// posix_openpt/grantpt/unlockpt. The far end stays open here as well, so the line outlives
    /// the programs that open and close it, and keeps the raw mode set here. Throws
    /// std::runtime_error.
    static TSimLine OpenPseudoTerminal();
    /// Opens a serial device for exclusive use. Throws std::runtime_error.
    static TSimLine OpenDevice(const std::string& path);

    TSimLine(TSimLine&& other) noexcept;
    TSimLine& operator=(TSimLine&& other) noexcept;
    TSimLine(const TSimLine&) = delete;
    TSimLine& operator=(const TSimLine&) = delete;
    ~TSimLine();

    int Fd() const { return fd_; }
    /// The path programs open: the pseudo-terminal's device or the device given.
    const std::string& Path() const { return path_; }
    bool IsPseudoTerminal() const { return farEnd_ >= 0; }

    /// Speed and stop bits of a serial device (rates without a termios constant go through
    /// termios2). A pseudo-terminal has no speed: nothing happens. Throws std::runtime_error.
    void Configure(uint32_t baudRate, bool oneStopBit);
    /// Waits until everything written has left the device, before its speed changes.
    void Drain();

private:
    TSimLine(int fd, int farEnd, std::string path) : fd_(fd), farEnd_(farEnd), path_(std::move(path)) {}
    void Close();

    int fd_ = -1;
    int farEnd_ = -1;
    std::string path_;
};

}  // namespace zid::metersim
