/*
 * Turns command-line text into a port record: a device name below /dev, a rate's index in
 * link::BaudRates and an answer time. PortSettingsFor combines PortNameOf, BaudIndexOf and
 * AnswerTimeFor, so a bad port or rate throws std::invalid_argument while the record is built.
 */
#include "ziduriva/LinkSettings.h"

#include <algorithm>
#include <stdexcept>

namespace zid::cli {

namespace {
// BaudIndexOf searches only these first entries of link::BaudRates.
constexpr size_t kMeterRates = 12;  ///< 300 .. 115200: what a meter's link command takes
}

std::string PortNameOf(const std::string& text) {
    // "/dev/ttyUSB0" and "ttyUSB0" both give "ttyUSB0". "/dev/" leaves an empty name and "/tmp/x"
    // keeps its leading slash, so both throw.
    std::string name = text.rfind("/dev/", 0) == 0 ? text.substr(5) : text;
    if (name.empty() || name.front() == '/')
        throw std::invalid_argument("--port: '" + text + "' is not a device below /dev (ttyUSB0, pts/3)");
    return name;
}

uint8_t BaudIndexOf(uint32_t baud) {
    const auto end = link::BaudRates.begin() + kMeterRates;
    const auto found = std::find(link::BaudRates.begin(), end, baud);
    if (found == end)
        throw std::invalid_argument(
            "--baud: a meter runs at 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, "
            "38400, 56000, 57600 or 115200 baud, not " +
            std::to_string(baud));
    // The record takes the rate's position in the table, not the rate itself.
    return static_cast<uint8_t>(found - link::BaudRates.begin());
}

int AnswerTimeFor(uint32_t baud) {
    // Rates from 2400 up to just below 4800 match no branch and keep 800 ms.
    int proposed = 800;
    if (baud >= 115200)
        proposed = 10;
    else if (baud >= 57600)
        proposed = 33;
    else if (baud >= 38400)
        proposed = 50;
    else if (baud >= 19200)
        proposed = 100;
    else if (baud >= 14400)
        proposed = 140;
    else if (baud >= 9600)
        proposed = 200;
    else if (baud >= 4800)
        proposed = 400;
    else if (baud < 2400)
        proposed = static_cast<int>(1920000 / std::max<uint32_t>(baud, 300));  // 256 bytes and back
    // The floor makes every rate from 19200 up propose 100 ms, since 100, 50, 33 and 10 all rise
    // to it. 1200 baud gives 1920000 / 1200 = 1600 ms, and 300 baud gives 6400 ms.
    return std::max(proposed, 100);
}

int AnswerTimeMs(const TCliOptions& options) {
    constexpr uint32_t kDefaultBaud = 9600;
    return options.answerTimeMs > 0 ? options.answerTimeMs
                                    : AnswerTimeFor(options.baud.value_or(kDefaultBaud));
}

link::TPortSettings PortSettingsFor(const TCliOptions& options, const std::string& port, uint32_t baud,
                                    int address) {
    link::TPortSettings settings;
    settings.PortName = PortNameOf(port);
    settings.BaudRate = BaudIndexOf(baud);
    settings.Parity = options.parity;
    settings.StopBits = options.stopBits;
    settings.TimeOut =
        static_cast<uint16_t>(options.answerTimeMs > 0 ? options.answerTimeMs : AnswerTimeFor(baud));
    settings.SlaveAddress = static_cast<uint8_t>(address);
    return settings;
}

}  // namespace zid::cli
