/*
 * Searches serial ports for meters and prints one line for each port where a meter answers.
 * RunProbe first validates every port name. ProbePort then tries each rate in the outer loop
 * against each address in the inner loop, using one reused Modbus master, and stops at the first
 * identified meter. An interrupt, or finding no meter, leaves through TCommandError.
 */
#include "link/ComPort.h"
#include "link/Modbus.h"
#include "ziduriva/Commands.h"
#include "ziduriva/LinkSettings.h"
#include "ziduriva/MeterIdentity.h"

namespace zid::cli {
namespace {

constexpr uint8_t kProbeCapacity = 48;

std::vector<uint32_t> ProbeRates(const TCliOptions& o) {
    // An explicit --baud is tried alone. Otherwise the search uses all twelve meter rates with the
    // usual five first, or only the usual five.
    if (o.baud)
        return {*o.baud};
    if (o.allRates)
        return {9600, 19200, 38400, 57600, 115200, 56000, 14400, 4800, 2400, 1200, 600, 300};
    return {std::begin(kUsualRates), std::end(kUsualRates)};
}

std::vector<int> ProbeAddresses(const TCliOptions& o) {
    if (o.address)
        return {*o.address};
    std::vector<int> addresses;
    // A maxAddress below 1 leaves no address, so the port is never asked.
    for (int a = 1; a <= o.maxAddress; ++a)
        addresses.push_back(a);
    return addresses;
}

/// The first meter that answers on `port`, trying every rate and address.
std::optional<TMeterInfo> ProbePort(TCommandContext& context, const std::string& port, bool named) {
    const TCliOptions& o = context.Options;
    const auto rates = ProbeRates(o);
    const auto addresses = ProbeAddresses(o);
    for (const uint32_t rate : rates)
        BaudIndexOf(rate);  // a rate no meter takes is refused before any port is touched
    link::TMODBUS master(link::DefaultSerialDevices(), context.Timers, kProbeCapacity, &context.Timers);
    std::string problem;
    for (const uint32_t rate : rates) {
        for (const int address : addresses) {
            if (context.StopRequested())
                return std::nullopt;
            master.SetSettings(PortSettingsFor(o, port, rate, address));
            // A port that does not open ends its search. Only a port the user named gets a
            // message; an automatically listed one is skipped without one.
            if (!master.IsOpen()) {
                if (named)
                    context.Err << "ziduriva: cannot open " << port << ": " << master.LastOpenError() << "\n";
                return std::nullopt;
            }
            // Purge runs before every try, and all addresses at one rate are tried before the next
            // rate.
            master.Purge();  // the rest of a garbled answer at another rate
            if (auto info = Identify(master, context.Timers, problem))
                return info;
        }
    }
    return std::nullopt;
}

}  // namespace

int RunProbe(TCommandContext& context) {
    const TCliOptions& o = context.Options;
    const bool named = !o.ports.empty();
    // PortList({}) supplies the machine's ports when none are named.
    const std::vector<std::string> ports = named ? o.ports : link::PortList({});
    // Every name is checked first, so a bad one throws before any port is probed.
    for (const std::string& port : ports)
        PortNameOf(port);
    int found = 0;
    for (const std::string& port : ports) {
        if (const auto info = ProbePort(context, port, named)) {
            context.Out << MeterLine(*info) << std::endl;
            ++found;
        }
    }
    // An interrupt throws even when some meters were already printed.
    if (context.StopRequested())
        throw TCommandError("interrupted");
    if (found == 0)
        throw TCommandError(ports.empty()
                                ? "no serial device on this machine"
                                : "no meter answered on " + std::to_string(ports.size()) + " port(s)");
    return 0;
}

}  // namespace zid::cli
