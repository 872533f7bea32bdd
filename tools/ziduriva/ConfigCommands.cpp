/*
 * Implements save-config and load-config for both meter generations, along with the
 * first-generation job runner and the whole-meter read that other commands share. Each command
 * connects through Connect, then picks its path with dynamic_cast on the session. It drives the
 * meter by running context.Timers.RunUntil with a predicate and a wait taken from PatienceMs or a
 * fixed patience. Progress comes from the session's callbacks into ShowProgress. Every wait also
 * ends on StopRequested, so SIGINT or SIGTERM ends the command with a TCommandError.
 */
#include <algorithm>
#include <bit>

#include "calib/Collection.h"
#include "calib/ConfigImage2.h"
#include "denvola/ConfigFile2.h"
#include "meter1/ConfigFile.h"
#include "meter2/ConfigurationLoad.h"
#include "meter2/ModeFlags.h"
#include "platform/Errors.h"
#include "platform/Version.h"
#include "ziduriva/Commands.h"
#include "ziduriva/ConfigCheck.h"
#include "ziduriva/Session1.h"
#include "ziduriva/Session2.h"

namespace zid::cli {
namespace {

/// Every register of a round and the four tables: four exchange cycles, one table each.
constexpr int kCyclesForAllTables = 5;
/// A job step the meter does not confirm is sent again every second; after this long without
/// progress the meter is taken to refuse it.
constexpr int kJobPatienceMs = 30000;

std::string GenerationText(int generation) {
    return generation == 1 ? "first-generation" : "second-generation";
}

TSession1& FirstGeneration(TMeterSession& session, const std::string& what) {
    // Any session that is not a TSession1 is taken to be second-generation and refused.
    auto* session1 = dynamic_cast<TSession1*>(&session);
    if (!session1)
        throw TCommandError(what + " of a second-generation meter is not available yet in this tool");
    return *session1;
}

}  // namespace

/// Runs job `state` of the first-generation job machine to its end, showing its progress.
void RunJob(TCommandContext& context, TSession1& session, uint8_t state, const std::string& what) {
    auto& comm = session.Comm();
    std::string lastMessage;
    int lastPercent = -1;
    // These callbacks capture locals by reference, so every way out of this function below clears
    // them first.
    comm.OnMessage = [&](const std::string& text) { lastMessage = text; };
    comm.OnProgress = [&](int percent) {
        if (percent != lastPercent)
            ShowProgress(context, what, percent);
        lastPercent = percent;
    };
    comm.SetJobState(state);
    for (;;) {
        const int before = lastPercent;
        const std::string messageBefore = lastMessage;
        // Each wait ends on completion, on a stop, or on any new percentage or message, so the 30
        // s patience restarts with every sign of progress. A job reporting a step every 5 s never
        // times out; only 30 s without any change fails.
        const bool done = context.Timers.RunUntil(
            [&] {
                return comm.JobState() == 0 || context.StopRequested() || lastPercent != before ||
                       lastMessage != messageBefore;
            },
            kJobPatienceMs);
        if (comm.JobState() == 0)
            break;
        if (context.StopRequested() || !done) {
            // Setting state 0 aborts the job, as the header describes.
            comm.SetJobState(0);
            comm.OnMessage = nullptr;
            comm.OnProgress = nullptr;
            throw TCommandError(context.StopRequested()
                                    ? what + " interrupted: the meter may hold part of it"
                                    : what + " stopped: the meter does not confirm (" + lastMessage + ")");
        }
    }
    comm.OnMessage = nullptr;
    comm.OnProgress = nullptr;
    // Ends the progress line even when the last reported percentage was below 100.
    if (lastPercent != 100)
        ShowProgress(context, what, 100);
}

/// Runs the cycle until every block and the four tables have been read once.
void ReadWholeMeter(TCommandContext& context, TSession1& session) {
    // Clears what was read before, so that only blocks read in this run count.
    session.ResetBlocks();
    int shown = -1;
    const bool done = context.Timers.RunUntil(
        [&] {
            // Each set bit of TablesRead adds 25, so two tables read shows 50. 100 is never shown
            // inside the loop; it is shown once, after success.
            const int percent = 25 * std::popcount(session.TablesRead());
            if (percent != shown && percent < 100)
                ShowProgress(context, "reading the meter", shown = percent);
            return session.AllBlocksRead() || context.StopRequested();
        },
        PatienceMs(context.Options, kCyclesForAllTables));
    // The stop is checked before the time-out because a stop also makes the predicate true.
    if (context.StopRequested())
        throw TCommandError("interrupted");
    if (!done)
        throw TCommandError("the meter on " + session.Info().Port + " stopped answering");
    ShowProgress(context, "reading the meter", 100);
}

namespace {

/// Refuses to overwrite a configuration of another generation: a first-generation file keeps keys
/// a second-generation file never had, and the other way round.
void CheckOverwrite(const std::string& file, int generation) {
    platform::IniFile existing(file);
    // A file that IsConfigFile does not recognise is overwritten; only a configuration whose
    // Version differs from `generation` is refused.
    if (meter1::IsConfigFile(existing) &&
        existing.ReadInteger(meter1::kConfigSection, "Version", 0) != generation)
        throw TCommandError(file + " is a configuration of another meter generation; not overwritten");
}

void SaveConfig1(TCommandContext& context, TSession1& session, const std::string& file) {
    // The meter is read before the overwrite check, and SaveConfigFile writes what that read
    // filled in.
    ReadWholeMeter(context, session);
    CheckOverwrite(file, 1);
    session.Comm().SaveConfigFile(std::string("ziduriva ") + platform::SuiteVersion(), file);
}

/// Reads the register blocks, then tables 1 to the meter's table count, one after another.
std::vector<calib::TCalibration::TImage> ReadWholeMeter2(TCommandContext& context, TSession2& session) {
    auto& comm = session.Comm();
    session.ReadAllBlocks();
    bool done = context.Timers.RunUntil([&] { return session.AllBlocksRead() || context.StopRequested(); },
                                        PatienceMs(context.Options, meter2::reg::ReadBlocks.size() + 1));
    if (context.StopRequested())
        throw TCommandError("interrupted");
    if (!done)
        throw TCommandError("the meter on " + session.Info().Port + " stopped answering");
    // The count is capped at kMaxTables, so a larger register value cannot ask for more tables
    // than there are.
    const int count = std::min<int>(comm.RegisterImage[meter2::reg::TableCount], meter2::reg::kMaxTables);
    std::vector<calib::TCalibration::TImage> tables;
    comm.OnTableReceived = [&](int number, const meter2::TTableImage& image) {
        // Only the next expected number is appended, so tables[i] always holds table i + 1 and
        // repeats are dropped.
        if (number == static_cast<int>(tables.size()) + 1)
            tables.push_back(image);
    };
    for (int table = 1; table <= count && !context.StopRequested(); ++table) {
        // With count 4 this shows 0, 25, 50 and 75, then 100 after the loop. With count 0 the loop
        // never runs, so there is no division.
        ShowProgress(context, "reading the tables", 100 * (table - 1) / count);
        comm.RequestTable(table);
        done = context.Timers.RunUntil(
            [&] { return static_cast<int>(tables.size()) == table || context.StopRequested(); },
            PatienceMs(context.Options, 1));
        // A table missing after one cycle's wait is an error; a stop is left for the check after
        // the loop.
        if (!done && !context.StopRequested()) {
            comm.OnTableReceived = nullptr;
            throw TCommandError("the meter did not send table " + std::to_string(table));
        }
    }
    comm.OnTableReceived = nullptr;
    if (context.StopRequested())
        throw TCommandError("interrupted");
    ShowProgress(context, "reading the tables", 100);
    return tables;
}

void SaveConfig2(TCommandContext& context, TSession2& session, const std::string& file) {
    // A measurement must arrive within two cycles before any register or table is read.
    if (!AwaitMeasurement(session, context.Timers, 0, PatienceMs(context.Options, 2), context.StopRequested))
        throw TCommandError("the meter on " + session.Info().Port + " stopped answering");
    const std::vector<calib::TCalibration::TImage> tables = ReadWholeMeter2(context, session);
    CheckOverwrite(file, 2);
    const auto& image = session.Comm().RegisterImage;
    denvola::TConfigContent content;
    content.AppVersion = std::string("ziduriva ") + platform::SuiteVersion();
    content.Registers = image;
    // The tool keeps no table descriptions: the collection names each table by its checksum only.
    content.Collection = calib::CollectionText(tables, nullptr);
    // The precision written to the file comes from the meter's ModeFlags register.
    content.Precision = meter2::mode::MoisturePrecision(image[meter2::reg::ModeFlags]);
    denvola::WriteConfigFile2(file, content);
}

}  // namespace

int RunSaveConfig(TCommandContext& context) {
    const std::string& file = context.Options.file;
    auto session = Connect(context);
    try {
        if (auto* session2 = dynamic_cast<TSession2*>(session.get()))
            SaveConfig2(context, *session2, file);
        else
            SaveConfig1(context, FirstGeneration(*session, "saving the configuration"), file);
    } catch (const platform::FileError& error) {
        throw TCommandError(file + ": " + error.what());
    }
    context.Out << "saved the configuration of " << session->Info().Port << " into " << file << std::endl;
    return 0;
}

/// The second generation's loader: every group of the file, then the commit.
void LoadConfig2(TCommandContext& context, TSession2& session, const std::string& file) {
    calib::TConfigImage2 content;
    try {
        // Every refusal up to the AwaitMeasurement call comes before any write, which is what the
        // "(nothing written)" messages rely on.
        content = calib::ReadConfigImage2(file);
    } catch (const std::runtime_error& error) {
        throw TCommandError(file + ": " + error.what() + " (nothing written)");
    }
    if (content.RegisterKeys == 0)
        throw TCommandError(file + ": no registers to load (nothing written)");
    if (content.Tables.Result == 3)
        throw TCommandError(file + ": " + content.Tables.Message + " (nothing written)");
    if (!AwaitMeasurement(session, context.Timers, 0, PatienceMs(context.Options, 2), context.StopRequested))
        throw TCommandError("the meter on " + session.Info().Port + " stopped answering (nothing written)");
    std::vector<meter2::TTableImage> tables(content.Tables.Images.begin(),
                                            content.Tables.Images.begin() + content.Tables.Count);
    meter2::TLoadGroups groups;
    groups.MoistureShifts = groups.Corrections = groups.Densities = true;
    int confirmed = 0;
    int planned = 0;
    auto& comm = session.Comm();
    planned = meter2::QueueConfigurationLoad(
        comm, link::TArrayOfRegisters(content.Registers.begin(), content.Registers.end()), tables, groups,
        [&] { ShowProgress(context, "loading the configuration", 100 * ++confirmed / planned); });
    // The wait allows two cycles beyond the planned writes. Its result is not used: success is
    // judged below by comparing confirmed with planned.
    context.Timers.RunUntil([&] { return comm.QueueCount() == 0 || context.StopRequested(); },
                            PatienceMs(context.Options, planned + 2));
    if (context.StopRequested()) {
        // Drops the writes still queued, so a stop sends nothing further.
        comm.ClearQueue();
        throw TCommandError("loading the configuration interrupted: the meter may hold part of it");
    }
    if (confirmed < planned)
        throw TCommandError("the meter confirmed " + std::to_string(confirmed) + " of " +
                            std::to_string(planned) + " writes of the configuration");
}

int RunLoadConfig(TCommandContext& context) {
    const std::string& file = context.Options.file;
    // The file is judged before connecting, so a bad file fails without the port being opened.
    const int fileGeneration = ConfigFileGeneration(file);
    auto session = Connect(context);
    // A file of the other generation is refused before anything reaches the meter.
    if (session->Info().Generation != fileGeneration)
        throw TCommandError(file + " is a " + GenerationText(fileGeneration) +
                            " configuration; the meter on " + session->Info().Port + " is " +
                            GenerationText(session->Info().Generation) + ": nothing written");
    if (auto* session2 = dynamic_cast<TSession2*>(session.get())) {
        LoadConfig2(context, *session2, file);
        context.Out << "loaded " << file << " into " << session->Info().Port << std::endl;
        return 0;
    }
    TSession1& session1 = FirstGeneration(*session, "loading a configuration");
    // The table steps write as many points as the meter says it uses: read it first.
    if (!AwaitMeasurement(session1, context.Timers, 0, PatienceMs(context.Options, 2), context.StopRequested))
        throw TCommandError("the meter on " + session->Info().Port + " stopped answering; nothing written");
    const meter1::TConfigLoadResult result = session1.Comm().LoadConfigFile(file, true);
    // JobStarted false means the file gave nothing to write.
    if (!result.JobStarted)
        throw TCommandError(file + ": no registers to load; nothing written");
    // Runs the job that LoadConfigFile started, from its current state, until the meter finishes
    // it.
    RunJob(context, session1, session1.Comm().JobState(), "loading the configuration");
    context.Out << "loaded " << file << " into " << session->Info().Port << std::endl;
    return 0;
}

}  // namespace zid::cli
