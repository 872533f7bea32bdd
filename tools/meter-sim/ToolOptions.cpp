/*
 * Parses the meter-sim command line into TToolOptions: ParseToolOptions walks the arguments,
 * handles the flags itself and value options through a table of handlers, then applies --firmware
 * and checks the combination. Most value options write both the first- and second-generation
 * settings, so they hold whichever generation is chosen, and in any order. Every problem throws
 * std::invalid_argument with a message for the user; range errors of the meter settings are turned
 * into it too. ToolHelpText holds the usage text.
 */
#include "meter-sim/ToolOptions.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "link/PortSettings.h"
#include "meter1/MeterCommands.h"
#include "platform/Errors.h"

namespace zid::metersim {

namespace {

[[noreturn]] void Reject(const std::string& text) {
    throw std::invalid_argument(text);
}

template <typename Number>
Number ParseNumber(const std::string& option, const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    // from_chars takes no leading whitespace or plus sign and fails on out-of-range numbers; the
    // check below also demands that all of the text is used, so "12x" is rejected.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        Reject(option + ": '" + text + "' is not a valid number");
    if constexpr (std::is_floating_point_v<Number>) {
        // from_chars for floating point accepts inf and nan, which are rejected here.
        if (!std::isfinite(value))
            Reject(option + ": '" + text + "' is not a valid number");
    }
    return value;
}

TFirmware ParseFirmware(const std::string& text) {
    // "43.2" gives version 43 and sub-version 2, "43" gives sub-version -1, and "43." is rejected
    // as an empty number.
    const size_t dot = text.find('.');
    TFirmware firmware;
    firmware.version = ParseNumber<int>("--firmware", text.substr(0, dot));
    firmware.subVersion =
        dot == std::string::npos ? -1 : ParseNumber<int>("--firmware", text.substr(dot + 1));
    return firmware;
}

uint8_t BaudIndex(uint32_t rate) {
    // Only indexes up to kMaxMeterBaudIndex count, and the first match wins.
    for (uint8_t index = 0; index <= meter1::kMaxMeterBaudIndex; ++index) {
        if (link::BaudRates[index] == rate)
            return index;
    }
    // Reject never returns, so the function needs no return after the loop.
    Reject(
        "--baud: the meter runs at 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, "
        "56000, 57600 or 115200 baud");
}

using ValueHandler = std::function<void(TToolOptions&, const std::string&)>;

const std::map<std::string, ValueHandler>& ValueOptions() {
    // Built once, on the first call.
    static const std::map<std::string, ValueHandler> handlers = {
        {"--generation",
         [](TToolOptions& o, const std::string& v) { o.generation = ParseNumber<int>("--generation", v); }},
        {"--device", [](TToolOptions& o, const std::string& v) { o.device = v; }},
        {"--link", [](TToolOptions& o, const std::string& v) { o.linkPath = v; }},
        {"--address",
         [](TToolOptions& o, const std::string& v) {
             const int address = ParseNumber<int>("--address", v);
             if (address < 1 || address > 247)
                 Reject("--address: the meter address must be 1 to 247");
             // 1..247 is the range of MODBUS individual addresses; 0 is the broadcast address.
             o.meter.address = o.meter2.address = static_cast<uint8_t>(address);
         }},
        {"--firmware", [](TToolOptions& o, const std::string& v) { o.firmware = v; }},
        {"--moisture",
         [](TToolOptions& o, const std::string& v) {
             o.meter.moisturePercent = o.meter2.moisturePercent = ParseNumber<double>("--moisture", v);
         }},
        {"--temperature",
         [](TToolOptions& o, const std::string& v) {
             // Degrees Celsius to kelvin: 20 becomes 293.15.
             o.meter.temperatureKelvin = o.meter2.temperatureKelvin =
                 ParseNumber<double>("--temperature", v) + 273.15;
         }},
        {"--seed",
         [](TToolOptions& o, const std::string& v) {
             // Parsed as unsigned, so a negative seed is rejected.
             o.meter.seed = o.meter2.seed = ParseNumber<uint32_t>("--seed", v);
         }},
        {"--serial",
         [](TToolOptions& o, const std::string& v) {
             o.meter.serialNumber = o.meter2.serialNumber = ParseNumber<uint16_t>("--serial", v);
         }},
        {"--baud",
         [](TToolOptions& o, const std::string& v) {
             o.baudRate = ParseNumber<uint32_t>("--baud", v);
             // The rate is kept for the line and its index for the meter; an unlisted rate is
             // rejected.
             o.meter.baudIndex = o.meter2.baudIndex = BaudIndex(*o.baudRate);
         }},
        {"--stop-bits",
         [](TToolOptions& o, const std::string& v) {
             const int bits = ParseNumber<int>("--stop-bits", v);
             if (bits != 1 && bits != 2)
                 Reject("--stop-bits: the meter uses 1 or 2 stop bits");
             // Only the first-generation settings take the stop bits; twoStopBits lets
             // CheckCombination reject 2 stop bits for generation 2.
             o.meter.oneStopBit = bits == 1;
             o.twoStopBits = bits == 2;
         }},
    };
    return handlers;
}

void CheckCombination(const TToolOptions& options) {
    // Help and version skip the checks, so they work with any other options given or missing.
    if (options.help || options.version)
        return;
    if (options.generation != 1 && options.generation != 2)
        Reject("--generation: meters of generation 1 and 2 exist");
    // True when both --pty and --device were given or neither.
    if (options.pty == !options.device.empty())
        Reject("choose where to serve the meter: --pty or --device PATH");
    if (!options.linkPath.empty() && !options.pty)
        Reject("--link names the pseudo-terminal of --pty");
    if (options.generation == 2 && options.twoStopBits)
        Reject("--stop-bits: a second-generation meter uses 1 stop bit");
    // Only the chosen generation's settings are validated.
    try {
        if (options.generation == 1)
            options.meter.Validate();
        else
            options.meter2.Validate();
    } catch (const platform::RangeError& error) {
        Reject(error.what());
    }
}

}  // namespace

TToolOptions ParseToolOptions(const std::vector<std::string>& arguments) {
    TToolOptions options;
    for (size_t index = 0; index < arguments.size(); ++index) {
        std::string name = arguments[index];
        std::optional<std::string> value;
        // Only "--name=value" is split, at its first '='; a value given this way to a flag such as
        // --pty is ignored.
        if (const size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--version") {
            options.version = true;
        } else if (name == "--pty") {
            options.pty = true;
        } else if (const auto handler = ValueOptions().find(name); handler != ValueOptions().end()) {
            if (!value) {
                if (index + 1 >= arguments.size())
                    Reject(name + " needs a value");
                // The next argument is taken as the value even when it starts with "--": "--device
                // --pty" sets the device to "--pty".
                value = arguments[++index];
            }
            handler->second(options, *value);
        } else {
            // The message shows the argument as given, "=value" included.
            Reject("unknown option '" + arguments[index] + "'");
        }
    }
    // Parsed after all arguments, so --firmware can come anywhere; both generations' settings take
    // it.
    if (options.firmware) {
        const TFirmware firmware = ParseFirmware(*options.firmware);
        options.meter.firmware = firmware;
        options.meter2.firmwareVersion = firmware.version;
        options.meter2.firmwareSubVersion = firmware.subVersion;
    }
    CheckCombination(options);
    return options;
}

std::string ToolHelpText() {
    return R"(Usage: meter-sim --generation 1|2 --pty [options]
       meter-sim --generation 1|2 --device PATH [options]

Simulates a microwave moisture meter on a serial line, a MODBUS RTU slave:
  generation 1 (firmware 64 and lower): functions 3 and 16 on the meter's 234 registers, its
               commands, calibrations, spectrum window and fast stream;
  generation 2 (firmware 65 and higher): functions 3 and 16 on the meter's 961 registers, the
               commands of register 165, 56 calibration table slots (functions 0x41 and 0x44)
               and the sweep spectrum in chunks of up to 41 points (function 0x47).
The moisture and temperature drift slowly; the resonance follows them.

Where to serve:
  --pty               create a pseudo-terminal and print its device path on the first line
                      of standard output; programs open that path as their serial port
  --link PATH         with --pty: also make PATH a symlink to the pseudo-terminal (an existing
                      symlink there is replaced; it is removed again at the end)
  --device PATH       serve an existing serial device instead (8 data bits, no parity)

The meter:
  --generation N      meter generation, 1 or 2 (default 1)
  --address N         MODBUS address 1..247 (default 1)
  --firmware V[.S]    firmware version and optional sub-version: 1..64 for generation 1
                      (default 43.2), 65..1023 for generation 2 (default 66.1)
  --moisture PERCENT  moisture of the simulated material, 0..100 (default 12.5)
  --temperature C     its temperature in degrees Celsius, -40..100 (default 20)
  --seed N            seed of the drift and noise; the same seed repeats a run (default 1)
  --serial N          serial number (default 1207, generation 2: 2408)
  --baud RATE         the meter's baud rate: 300, 600, 1200, 2400, 4800, 9600, 14400, 19200,
                      38400, 56000, 57600 or 115200 (default 9600). With --pty every answer
                      starts as late as the request and a turnaround would allow on a wire at
                      this rate and comes byte by byte at it; without --baud a pseudo-terminal
                      answers at once
  --stop-bits N       1 or 2 stop bits on --device (default 1; generation 2 uses 1)

  --help              show this text
  --version           show the program version

The meter changes its address and baud rate when commanded to (generation 1: register 21,
commands 16 and 15; generation 2: command 10, then the commit command 1) after sending the
answer, and the line follows. SIGINT or SIGTERM end the simulator; it closes the line and
removes the symlink.
)";
}

}  // namespace zid::metersim
