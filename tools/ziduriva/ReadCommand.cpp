/*
 * Reads one measurement and prints it as JSON, as CSV or as a table, with JSON taking precedence
 * over CSV.
 */
#include "ziduriva/Commands.h"

namespace zid::cli {

int RunRead(TCommandContext& context) {
    const TCliOptions& o = context.Options;
    auto session = Connect(context);
    // An after of 0 accepts the first complete measurement. The wait allows two cycles: 6400 ms at
    // the default 9600 baud when no --answer-time is given.
    if (!AwaitMeasurement(*session, context.Timers, 0, PatienceMs(o, 2), context.StopRequested))
        throw TCommandError(context.StopRequested() ? "interrupted"
                                                    : "the meter on " + session->Info().Port +
                                                          " answered once, then no measurement came");
    const TReading reading = session->Current();
    if (o.json)
        context.Out << ReadingJson(session->Info(), reading);
    else if (o.csv)
        context.Out << ReadingCsv(session->Info(), reading);
    else
        context.Out << ReadingTable(session->Info(), reading);
    context.Out.flush();
    return 0;
}

}  // namespace zid::cli
