#include <sys/stat.h>

#include <chrono>
#include <iostream>

#include "platform/Errors.h"
#include "widgets/ResultsLogFile.h"
#include "ziduriva/Commands.h"
#include "ziduriva/LinkSettings.h"
#include "ziduriva/LogBook.h"

namespace zid::cli {
namespace {

using Clock = std::chrono::steady_clock;

/// Every column of the programs' results log, in their order.
common::TLogParams AllColumns() {
    common::TLogParams columns;
    columns.Number = columns.Date = columns.Time = columns.RelativeTime = true;
    columns.Temperature = columns.Freq = columns.Koef = columns.Moisture = true;
    return columns;
}

/// Appends to the file line by line (never half a line), or writes to standard output.
class TLogOutput {
public:
    TLogOutput(const std::string& path, std::ostream& out) : path_(path), out_(out) {}
    bool Empty() const {
        struct stat status {};
        return path_.empty() || stat(path_.c_str(), &status) != 0 || status.st_size == 0;
    }
    void Write(const std::vector<std::string>& lines) {
        if (lines.empty())
            return;
        if (!path_.empty()) {
            widgets::AppendLogLines(path_, lines);
            return;
        }
        for (const std::string& line : lines)
            out_ << line << "\r\n";
        out_.flush();
    }

private:
    std::string path_;
    std::ostream& out_;
};

}  // namespace

int RunLog(TCommandContext& context) {
    const TCliOptions& o = context.Options;
    const common::TLogParams columns = AllColumns();
    TLogOutput output(o.out, context.Out);
    TLogBook book;
    std::unique_ptr<TMeterSession> session;
    uint64_t lastCount = 0;
    const auto interval = std::chrono::milliseconds(static_cast<int64_t>(o.interval * 1000));
    const Clock::time_point start = Clock::now();
    Clock::time_point nextTick = start;
    if (output.Empty())
        output.Write({widgets::LogHeaderLine({true, true, true, true, true, true, true, true})});
    // A file that cannot be written ends the log at once (FileError): better than logging nothing.
    while (!context.StopRequested()) {
        std::string problem;
        if (!session) {
            try {
                session = Connect(context);
                lastCount = 0;
            } catch (const TCommandError& error) {
                problem = error.what();
            }
        }
        if (session &&
            AwaitMeasurement(*session, context.Timers, lastCount,
                             session->MeasurementPatienceMs(AnswerTimeMs(o)), context.StopRequested)) {
            lastCount = session->Measurements();
            const widgets::TLogStamp stamp{
                book.Written(),
                static_cast<int>(
                    std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count()),
                widgets::LocalTimeNow()};
            if (const auto record = session->LogRecord(columns, stamp)) {
                std::vector<std::string> lines = book.Record(stamp.Now);
                lines.push_back(*record);
                output.Write(lines);
            }
        } else if (!context.StopRequested()) {
            if (session)
                problem = "the meter on " + session->Info().Port + " stopped answering";
            // Closed now and found again later: a meter that comes back after a power cut, or at
            // another generation's firmware, is met afresh.
            session.reset();
            output.Write(book.Missed(widgets::LocalTimeNow(), problem));
        }
        // Records stay at least the interval apart, also after a wait for a reconnecting meter.
        nextTick += interval;
        if (nextTick < Clock::now())
            nextTick = Clock::now() + interval;
        const int wait =
            static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(nextTick - Clock::now()).count());
        context.Timers.RunUntil(context.StopRequested, wait);
    }
    return 0;
}

}  // namespace zid::cli
