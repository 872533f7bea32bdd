/*
 * PlanConfigurationLoad turns the chosen groups into an ordered list of steps, QueueLoadStep turns
 * one step into a command, a table write or a register-range write on the comm object, and
 * QueueConfigurationLoad checks the sizes, clears the comm queue and queues every planned step in
 * order. Every step but the commit carries the progress event, so the count QueueConfigurationLoad
 * returns matches the number of onStep calls a fully acknowledged load makes.
 */
#include "meter2/ConfigurationLoad.h"

#include "platform/Errors.h"

namespace zid::meter2 {

// Example: tableCount 3 with only Main and Tables selected gives MainSettings 261..313,
// EraseTables, CalibrationTable 1, 2 and 3, then Commit, six steps in all.
std::vector<TLoadStep> PlanConfigurationLoad(int tableCount, const TLoadGroups& groups) {
    std::vector<TLoadStep> steps;
    if (groups.Main)
        steps.push_back({TLoadStep::MainSettings, 0, kLoadMainFirst, kLoadMainLast});
    if (groups.Tables) {
        steps.push_back({TLoadStep::EraseTables});
        for (int t = 1; t <= tableCount; ++t)
            steps.push_back({TLoadStep::CalibrationTable, t});
    }
    // The per-table registers of the tables the collection holds, nothing for an empty one.
    const auto perTable = [&](bool selected, TLoadStep::TKind kind, int first) {
        // With 3 tables and a first register f the range is f..f+2; with 0 tables Last would be
        // First - 1, which the guard keeps out of the plan.
        if (selected && tableCount > 0)
            steps.push_back(
                {kind, 0, static_cast<uint16_t>(first), static_cast<uint16_t>(first + tableCount - 1)});
    };
    perTable(groups.MoistureShifts, TLoadStep::MoistureShifts, reg::MoistureShift(1));
    perTable(groups.Corrections, TLoadStep::Corrections, reg::KCorrection(1));
    perTable(groups.Densities, TLoadStep::Densities, reg::TableDensity(1));
    steps.push_back({TLoadStep::Commit});
    return steps;
}

void QueueLoadStep(TZidurivaComm2& comm, const TArrayOfRegisters& image, std::span<const TTableImage> tables,
                   const TLoadStep& step, TDoneEvent onDone, TFailEvent onFailed) {
    switch (step.Kind) {
        case TLoadStep::EraseTables:
            comm.SendCommand(cmd::EraseTables, 0, 0, std::move(onDone), std::move(onFailed));
            return;
        case TLoadStep::Commit:
            comm.SendCommand(cmd::Commit, 0, 0, std::move(onDone), std::move(onFailed));
            return;
        case TLoadStep::CalibrationTable:
            // Table numbers are 1-based while the span is 0-based, so table t is tables[t - 1]; an
            // out-of-range number throws before anything is queued for this step.
            if (step.Table < 1 || static_cast<size_t>(step.Table) > tables.size())
                throw platform::RangeError("The collection holds no table " + std::to_string(step.Table));
            comm.WriteTable(step.Table, tables[static_cast<size_t>(step.Table - 1)], std::move(onDone),
                            std::move(onFailed));
            return;
        // MainSettings, MoistureShifts, Corrections and Densities all reach here, each with the
        // First..Last range the plan gave it, written from the image indexed by register number.
        default:
            comm.WriteRegisterRange(image, step.First, step.Last, std::move(onDone), std::move(onFailed));
            return;
    }
}

int QueueConfigurationLoad(TZidurivaComm2& comm, const TArrayOfRegisters& image,
                           std::span<const TTableImage> tables, const TLoadGroups& groups,
                           const std::function<void()>& onStep) {
    const int count = static_cast<int>(tables.size());
    // The image must reach past the highest moisture-shift register of the largest table count;
    // both checks run before ClearQueue, so a refused configuration leaves the queue as it was.
    if (count > reg::kMaxTables || image.size() <= static_cast<size_t>(reg::MoistureShift(reg::kMaxTables)))
        throw platform::RangeError("The configuration does not fit the meter's registers");
    const TDoneEvent step = [onStep](int, int) {
        if (onStep)
            onStep();
    };
    int steps = 0;
    comm.ClearQueue();
    for (const TLoadStep& planned : PlanConfigurationLoad(count, groups)) {
        // The commit gets an empty done event and adds nothing to the count: in the example above
        // five of six steps are counted, so onStep fires at most five times.
        const bool counted = planned.Kind != TLoadStep::Commit;
        QueueLoadStep(comm, image, tables, planned, counted ? step : TDoneEvent{});
        steps += counted ? 1 : 0;
    }
    return steps;
}

}  // namespace zid::meter2
