/*
 * Finds the meter at the options' first port, rate and address, then hands back a protocol session
 * of that meter's generation. Connect identifies the meter through a short-lived Modbus master,
 * retries a garbled answer, and only then opens the session on the same port settings. PatienceMs
 * sizes the wait for a measurement from the answer time, and ShowProgress redraws one terminal
 * line.
 */
#include "link/ComPort.h"
#include "link/Modbus.h"
#include "ziduriva/Commands.h"
#include "ziduriva/LinkSettings.h"
#include "ziduriva/MeterIdentity.h"

namespace zid::cli {

namespace {
constexpr uint32_t kDefaultBaud = 9600;
constexpr uint8_t kProbeCapacity = 48;
}  // namespace

int PatienceMs(const TCliOptions& options, int cycles) {
    constexpr int kRequestsPerCycle = 11;
    const int answer =
        options.answerTimeMs > 0 ? options.answerTimeMs : AnswerTimeFor(options.baud.value_or(kDefaultBaud));
    // Eleven requests per cycle at the answer time, plus two seconds: two cycles at 9600 baud with
    // a 200 ms answer give 2*11*200+2000 = 6400 ms.
    return cycles * kRequestsPerCycle * answer + 2000;
}

std::unique_ptr<TMeterSession> Connect(const TCommandContext& context) {
    const TCliOptions& o = context.Options;
    const uint32_t baud = o.baud.value_or(kDefaultBaud);
    const link::TPortSettings settings = PortSettingsFor(o, o.ports.front(), baud, o.address.value_or(1));
    std::optional<TMeterInfo> info;
    std::string problem;
    {
        // The probing master lives only in this block, so it is destroyed before the session opens
        // its own link with the same settings.
        link::TMODBUS master(link::DefaultSerialDevices(), context.Timers, kProbeCapacity, &context.Timers);
        master.SetSettings(settings);
        if (!master.IsOpen())
            throw TCommandError("cannot open " + settings.PortName + ": " + master.LastOpenError());
        // A garbled answer (a late answer to a program that closed before it came, a busy line)
        // gets two more tries; silence is silence.
        constexpr int kTries = 3;
        // The first attempt always runs. A later attempt runs only while no meter is identified
        // and the last problem was not silence, for three attempts at most.
        for (int attempt = 0; attempt < kTries && (attempt == 0 || problem != "no answer") && !info;
             ++attempt)
            info = Identify(master, context.Timers, problem);
    }
    if (!info)
        throw TCommandError("no meter answers on " + settings.PortName + " at " + std::to_string(baud) +
                            " baud, address " + std::to_string(settings.SlaveAddress) + ": " + problem);
    auto session = TMeterSession::Open(*info, settings, context.Timers, problem);
    if (!session)
        throw TCommandError("cannot open " + settings.PortName + ": " + problem);
    return session;
}

void ShowProgress(const TCommandContext& context, const std::string& what, int percent) {
    if (!context.ProgressOnTerminal)
        return;
    // The carriage return redraws the same line, and the line is ended only at 100 % or more.
    context.Err << "\r" << what << ": " << percent << " %" << (percent >= 100 ? "\n" : "") << std::flush;
}

}  // namespace zid::cli
