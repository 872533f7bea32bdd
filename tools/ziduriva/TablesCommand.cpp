/*
 * Moves calibration tables between a meter and a file, in either direction, with one path per
 * generation. First-generation tables come out of the meter image after a full read and go back
 * through a meter job. Second-generation tables move one at a time by number, either the options'
 * table or the meter's active one, through the comm's table request and write calls. Each write
 * path checks the file before touching the meter, so a file that fails its checks leaves the meter
 * unchanged.
 */
#include "calib/Calibration.h"
#include "platform/Errors.h"
#include "tables1/TableFile.h"
#include "ziduriva/Commands.h"
#include "ziduriva/Session1.h"
#include "ziduriva/Session2.h"

namespace zid::cli {
namespace {

constexpr int kTables = 4;

void ReadTables1(TCommandContext& context, TSession1& session, const std::string& file) {
    ReadWholeMeter(context, session);
    tables1::TCalibrationSet set;
    for (int n = 1; n <= kTables; ++n)
        set.LoadTable(n, session.Comm().MeterImage);
    // Recalculate runs once, after all four tables are in the set, and then the whole set is
    // written.
    set.Recalculate();
    tables1::WriteTableFile(file, set);
}

void WriteTables1(TCommandContext& context, TSession1& session, const std::string& file) {
    tables1::TCalibrationSet set;
    const tables1::TTableFileResult result = tables1::ReadTableFile(file, set, 0);
    if (!result.Ok())
        throw TCommandError(file + ": " + result.Message + " (nothing written)");
    // Any count other than four is refused whole rather than writing part of a set.
    if (result.TablesRead != kTables)
        throw TCommandError(file + ": holds " + std::to_string(result.TablesRead) +
                            " of the four tables (nothing written)");
    // The job writes as many points as the meter uses and in the encoding of its firmware.
    if (!AwaitMeasurement(session, context.Timers, 0, PatienceMs(context.Options, 2), context.StopRequested))
        throw TCommandError("the meter on " + session.Info().Port + " stopped answering; nothing written");
    auto& comm = session.Comm();
    set.StoreTables(comm.MeterImage, comm.TargetImage);
    constexpr uint8_t kWriteTablesJob = 9;
    RunJob(context, session, kWriteTablesJob, "writing the tables");
}

/// The table the options name, or the meter's active one.
int TableOf(TCommandContext& context, TSession2& session) {
    if (!AwaitMeasurement(session, context.Timers, 0, PatienceMs(context.Options, 2), context.StopRequested))
        throw TCommandError("the meter on " + session.Info().Port + " stopped answering");
    // A positive table option wins, and zero or less falls back to ActiveTable. Either is then
    // checked against TableCount: table 5 on a meter holding 4 is refused.
    const int table = context.Options.table > 0 ? context.Options.table
                                                : session.Comm().RegisterImage[meter2::reg::ActiveTable];
    const int count = session.Comm().RegisterImage[meter2::reg::TableCount];
    if (table < 1 || table > count)
        throw TCommandError("the meter holds tables 1 to " + std::to_string(count) + ", not table " +
                            std::to_string(table));
    return table;
}

void ReadTables2(TCommandContext& context, TSession2& session, const std::string& file) {
    const int table = TableOf(context, session);
    bool received = false;
    meter2::TTableImage image{};
    session.Comm().OnTableReceived = [&](int number, const meter2::TTableImage& read) {
        // Replies for other table numbers are ignored, so only the table asked for can end the
        // wait.
        if (number == table) {
            image = read;
            received = true;
        }
    };
    session.Comm().RequestTable(table);
    context.Timers.RunUntil([&] { return received || context.StopRequested(); },
                            PatienceMs(context.Options, 1));
    // Cleared before returning, since the callback captures this function's locals.
    session.Comm().OnTableReceived = nullptr;
    if (!received)
        throw TCommandError(context.StopRequested()
                                ? "interrupted"
                                : "the meter did not send table " + std::to_string(table));
    calib::TCalibration calibration;
    calibration.LoadFromImage(image);
    calibration.SaveToTextFile(file);
}

void WriteTables2(TCommandContext& context, TSession2& session, const std::string& file) {
    calib::TCalibration calibration;
    if (!calibration.LoadFromTextFile(file))
        throw TCommandError(file + ": " + calibration.LoadMessage() + " (nothing written)");
    if (calibration.IsTransfer())
        throw TCommandError(file + ": a transfer table, not a meter's calibration; nothing written");
    const int table = TableOf(context, session);
    bool written = false;
    // Any confirmation counts, whatever its arguments. The wait also ends when the queue empties,
    // which without a confirmation means the write was given up.
    session.Comm().WriteTable(table, calibration.Image(), [&](int, int) { written = true; });
    context.Timers.RunUntil(
        [&] { return written || session.Comm().QueueCount() == 0 || context.StopRequested(); },
        PatienceMs(context.Options, 1));
    if (!written)
        throw TCommandError(context.StopRequested()
                                ? "interrupted"
                                : "the meter did not confirm table " + std::to_string(table));
}

}  // namespace

int RunTables(TCommandContext& context) {
    const std::string& file = context.Options.file;
    const bool read = context.Options.action == "read";
    auto session = Connect(context);
    try {
        if (auto* session1 = dynamic_cast<TSession1*>(session.get()))
            read ? ReadTables1(context, *session1, file) : WriteTables1(context, *session1, file);
        else if (auto* session2 = dynamic_cast<TSession2*>(session.get()))
            read ? ReadTables2(context, *session2, file) : WriteTables2(context, *session2, file);
    } catch (const platform::FileError& error) {
        throw TCommandError(file + ": " + error.what());
    }
    context.Out << (read ? "read the tables of " : "wrote the tables into ") << session->Info().Port
                << (read ? " into " : " from ") << file << std::endl;
    return 0;
}

}  // namespace zid::cli
