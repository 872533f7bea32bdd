/*
 * Reads a three-channel frequency sweep from either meter generation and writes it as a CSV file
 * in the current locale. For the first generation, the exchange cycle delivers points one by one
 * through OnSpectrumPoint. That sweep is finished when every code from the meter's scan start, end
 * and step registers has arrived on all channels. For the second generation, the command asks for
 * chunks itself, and each reply asks for the next until every index of the scan has arrived. Both
 * paths install a callback only for the wait and clear it afterwards, because the callback
 * captures locals.
 */
#include <array>
#include <cstdio>
#include <set>
#include <vector>

#include "meter1/RegisterMap.h"
#include "platform/Errors.h"
#include "platform/LocaleFormats.h"
#include "platform/TextFile.h"
#include "ziduriva/Commands.h"
#include "ziduriva/Session1.h"
#include "ziduriva/Session2.h"

namespace zid::cli {
namespace {

constexpr int kChannels = 3;
constexpr int kChunkPoints = 45;  ///< points per first-generation spectrum chunk
constexpr int kChunkRetries = 3;  ///< second generation: failed chunk requests in a row before giving up

/// One point of the sweep: frequency and the three channels.
struct TSweepPoint {
    double MegaHertz = 0;
    std::array<uint16_t, kChannels> Values{};
};

// snprintf writes '.' under the C numeric locale the program keeps, and that is then swapped for
// the current separator: 12.5 with one decimal and ',' gives "12,5".
std::string FrequencyText(double megaHertz, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, megaHertz);
    std::string result = text;
    for (char& c : result)
        if (c == '.')
            c = platform::CurrentLocale().decimalSeparator;
    return result;
}

std::string SweepCsv(const std::vector<TSweepPoint>& points, int decimals) {
    const char s = platform::CurrentLocale().listSeparator;
    std::string text = std::string("MHz") + s + "falling" + s + "reflected" + s + "attenuation\n";
    for (const TSweepPoint& point : points) {
        text += FrequencyText(point.MegaHertz, decimals);
        for (const uint16_t value : point.Values)
            text += s + std::to_string(value);
        text += "\n";
    }
    return text;
}

std::vector<TSweepPoint> Sweep1(TCommandContext& context, TSession1& session) {
    auto& comm = session.Comm();
    std::array<std::set<int>, kChannels> received;
    comm.OnSpectrumPoint = [&](uint16_t answerCode, int code) {
        // Answer codes that do not map onto channels 0..2 are dropped.
        const int channel = answerCode - 81;
        if (channel >= 0 && channel < kChannels)
            received[channel].insert(code);
    };
    // This is re-evaluated on each call because the scan registers live in the refreshed image. A
    // step of 0 or less gives no codes, which keeps complete() false. Start 100, end 130, step 10
    // gives 100, 110 and 120: the end is excluded, and codes are also capped at kSpectrumPoints.
    const auto wanted = [&] {
        std::vector<int> codes;
        const int start = comm.MeterImage[meter1::reg::ScanStart];
        const int end = comm.MeterImage[meter1::reg::ScanEnd];
        const int step = comm.MeterImage[meter1::reg::ScanStep];
        for (int code = start; step > 0 && code < end && code < meter1::kSpectrumPoints; code += step)
            codes.push_back(code);
        return codes;
    };
    const auto complete = [&] {
        const auto codes = wanted();
        if (codes.empty())
            return false;
        for (const auto& channel : received)
            for (const int code : codes)
                if (!channel.contains(code))
                    return false;
        return true;
    };
    // One chunk of one channel per exchange cycle.
    ReadWholeMeter(context, session);
    // Scales the timeout with the chunks expected, plus spare for partial chunks: 90 codes give 3
    // * (90 / 45 + 2) = 12, and 14 go to PatienceMs.
    const int chunks = kChannels * (static_cast<int>(wanted().size()) / kChunkPoints + 2);
    int shown = -1;
    const bool done = context.Timers.RunUntil(
        [&] {
            size_t have = 0;
            for (const auto& channel : received)
                have += channel.size();
            const int percent =
                static_cast<int>(100 * have / std::max<size_t>(1, kChannels * wanted().size()));
            if (percent != shown && percent < 100)
                ShowProgress(context, "reading the sweep", shown = percent);
            return complete() || context.StopRequested();
        },
        PatienceMs(context.Options, chunks + 2));
    comm.OnSpectrumPoint = nullptr;
    if (!done || context.StopRequested())
        throw TCommandError(context.StopRequested() ? "interrupted"
                                                    : "the sweep did not come complete in time");
    ShowProgress(context, "reading the sweep", 100);
    std::vector<TSweepPoint> points;
    for (const int code : wanted()) {
        // Values come from the live spectrum, since the callback only records which codes arrived.
        // The frequency is code / 10, so code 1234 gives 123.4 MHz.
        const meter1::TSpectrumPoint& point = comm.LiveSpectrum[code];
        points.push_back({code / 10.0, {point.Falling, point.Reflected, point.Attenuation}});
    }
    return points;
}

std::vector<TSweepPoint> Sweep2(TCommandContext& context, TSession2& session) {
    namespace reg = meter2::reg;
    auto& comm = session.Comm();
    // The scan registers come from a measurement read, so one must have arrived first.
    if (!AwaitMeasurement(session, context.Timers, 0, PatienceMs(context.Options, 2), context.StopRequested))
        throw TCommandError("the meter on " + session.Info().Port + " stopped answering");
    const int startIndex = comm.RegisterImage[reg::ScanStartIndex];
    const int step = comm.RegisterImage[reg::ScanStep];
    // The register holds one less than the number of points. Point v lies at (startIndex + v) *
    // step / 1000 MHz: startIndex 200 and step 50 give 10.0, then 10.05.
    const int count = comm.RegisterImage[reg::ScanStepCount] + 1;
    std::vector<TSweepPoint> points(count);
    std::vector<bool> have(count, false);
    int missing = count;
    for (int v = 0; v < count; ++v)
        points[v].MegaHertz = static_cast<double>(startIndex + v) * step / 1000.0;
    comm.OnSpectrumChunk = [&](uint16_t first, uint16_t, uint8_t chunk) {
        // In the reply, point v's channel c sits at register kChannels * v + c. Points past count
        // are ignored, and a repeated point overwrites its values without being counted again.
        for (int v = 0; v < chunk && first + v < count; ++v) {
            for (int c = 0; c < kChannels; ++c)
                points[first + v].Values[c] = comm.ReplyRegister(static_cast<uint16_t>(kChannels * v + c));
            if (!have[first + v]) {
                have[first + v] = true;
                --missing;
            }
        }
        // Each reply asks for the next chunk, so the sweep runs as a chain without the wait loop's
        // help.
        if (missing > 0)
            comm.RequestSpectrumChunk();
    };
    comm.RequestSpectrumChunk();
    int shown = -1;
    // A chunk request that failed its three tries is asked for again, so one bad stretch of the
    // line does not cost the whole sweep; a meter that keeps failing ends it.
    int retries = 0;
    int missingBefore = missing;
    const bool done = context.Timers.RunUntil(
        [&] {
            const int percent = 100 * (count - missing) / std::max(count, 1);
            if (percent != shown && percent < 100)
                ShowProgress(context, "reading the sweep", shown = percent);
            // Any new point restores the retry budget, so only kChunkRetries empty-queue checks in
            // a row without progress end the sweep.
            if (missing < missingBefore) {
                missingBefore = missing;
                retries = 0;
            }
            if (missing > 0 && comm.QueueCount() == 0 && retries++ < kChunkRetries)
                comm.RequestSpectrumChunk();
            return missing == 0 || comm.QueueCount() == 0 || context.StopRequested();
        },
        PatienceMs(context.Options, count / 10 + 2));
    comm.OnSpectrumChunk = nullptr;
    // Reached on timeout, on a stop, or when the queue ran dry with points still missing.
    if (!done || missing > 0)
        throw TCommandError(context.StopRequested() ? "interrupted" : "the sweep did not come complete");
    ShowProgress(context, "reading the sweep", 100);
    return points;
}

}  // namespace

int RunSpectrum(TCommandContext& context) {
    auto session = Connect(context);
    std::vector<TSweepPoint> points;
    int decimals = 1;
    // Decimals match each generation's frequency step: tenths from code / 10, thousandths from /
    // 1000.
    if (auto* session1 = dynamic_cast<TSession1*>(session.get())) {
        points = Sweep1(context, *session1);
    } else if (auto* session2 = dynamic_cast<TSession2*>(session.get())) {
        points = Sweep2(context, *session2);
        decimals = 3;
    }
    try {
        // A file error becomes a command error that names the output file.
        platform::WriteFileAtomically(context.Options.out, SweepCsv(points, decimals));
    } catch (const platform::FileError& error) {
        throw TCommandError(context.Options.out + ": " + error.what());
    }
    context.Out << points.size() << " points of " << session->Info().Port << " into " << context.Options.out
                << std::endl;
    return 0;
}

}  // namespace zid::cli
