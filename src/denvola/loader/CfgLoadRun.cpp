/*
 * Queues every step of a configuration load at once and follows the meter's answers in a shared
 * record. The constructor plans the steps, clears the queue, and queues each step with callbacks
 * that hold a weak pointer to the record, so answers that arrive after the run is destroyed are
 * dropped. Confirm counts writes and moves to Done once all are confirmed. Fail and Abort end the
 * run, clear the queue and remember where it stopped. Report turns the state, the confirmed steps
 * and that stop point into lines.
 */
#include "denvola/loader/CfgLoadRun.h"

#include <algorithm>

#include "common/SuiteTexts.h"
#include "meter2/ZidurivaComm2.h"

namespace zid::denvola {

using meter2::TLoadStep;
using Text = common::SuiteText;

// Held by shared pointer apart from the run, so that queued callbacks can tell whether it still
// exists.
struct TCfgLoadRun::TShared {
    meter2::TZidurivaComm2& comm;
    std::function<void()> changed;
    std::vector<TLoadStep> steps;
    std::vector<bool> confirmed;
    TState state = TState::Loading;
    size_t stopStep = 0;  ///< the step the load ended before (Failed, Interrupted, Aborted)
    uint8_t failCode = 0;
    int planned = 1;  ///< the gauge's steps: one for the start, one per confirmed write
    int done = 1;

    // The index of the first unconfirmed step, or steps.size() when every step is confirmed; for
    // example, {true, true, false, false} gives 2.
    size_t FirstUnconfirmed() const {
        return static_cast<size_t>(std::find(confirmed.begin(), confirmed.end(), false) - confirmed.begin());
    }
    void Confirm(size_t step) {
        // A repeated confirmation is ignored, so done never counts a step twice.
        if (confirmed[step])
            return;
        confirmed[step] = true;
        if (steps[step].Kind != TLoadStep::Commit)
            ++done;
        // The commit goes last, so it is confirmed last; after an abort the request that was on
        // the line may still complete the load.
        if (FirstUnconfirmed() == steps.size())
            state = TState::Done;
        if (changed)
            changed();
    }
    /// Code 0: someone else cleared the queue (the Stop action, another window's write).
    void Fail(size_t step, uint8_t code) {
        // Only the first failure of a loading run counts; failures that arrive after the queue was
        // cleared, or after Abort, change nothing.
        if (state != TState::Loading)
            return;
        // Code 0 means the queue was cleared elsewhere, so the stop is the first unconfirmed step;
        // any other code is the meter failing `step` itself.
        End(code == 0 ? TState::Interrupted : TState::Failed, code == 0 ? FirstUnconfirmed() : step);
        failCode = code;
        // Clearing the queue drops the remaining steps, so nothing after the failed write is sent.
        comm.ClearQueue();
        if (changed)
            changed();
    }
    void End(TState ending, size_t step) {
        state = ending;
        stopStep = step;
    }
};

TCfgLoadRun::TCfgLoadRun(meter2::TZidurivaComm2& comm, const calib::TConfigImage2& content,
                         const meter2::TLoadGroups& groups, std::function<void()> changed)
    : shared_(std::make_shared<TShared>(TShared{comm, std::move(changed), {}, {}})) {
    const calib::TCollection& collection = content.Tables;
    // Only the first Count images are passed on; for example, with Count 2 these are images 0 and
    // 1.
    const std::vector<meter2::TTableImage> tables(collection.Images.begin(),
                                                  collection.Images.begin() + collection.Count);
    const link::TArrayOfRegisters image(content.Registers.begin(), content.Registers.end());
    shared_->steps = meter2::PlanConfigurationLoad(collection.Count, groups);
    shared_->confirmed.assign(shared_->steps.size(), false);
    // planned becomes the number of steps: one for the start, plus every step except the commit.
    // With three writes and a commit, planned is 4 and done runs 1, 2, 3, 4, so the gauge reaches
    // 100 before the commit answers.
    shared_->planned += static_cast<int>(shared_->steps.size()) - 1;
    // Anything already queued is removed before this load's steps go in.
    comm.ClearQueue();
    const std::weak_ptr<TShared> weak = shared_;
    for (size_t i = 0; i < shared_->steps.size(); ++i) {
        // Each callback carries its own step index, so answers confirm the right step whatever
        // order they arrive in.
        const auto onDone = [weak, i](int, int) {
            if (const auto shared = weak.lock())
                shared->Confirm(i);
        };
        const auto onFailed = [weak, i](uint8_t code) {
            if (const auto shared = weak.lock())
                shared->Fail(i, code);
        };
        try {
            meter2::QueueLoadStep(comm, image, tables, shared_->steps[i], onDone, onFailed);
        } catch (...) {
            comm.ClearQueue();
            shared_.reset();
            throw;
        }
    }
}

TCfgLoadRun::~TCfgLoadRun() = default;

void TCfgLoadRun::Abort() {
    if (shared_->state != TState::Loading)
        return;
    // The stop is the first unconfirmed step; if the request on the line is still confirmed later,
    // Confirm can turn the state into Done.
    shared_->End(TState::Aborted, shared_->FirstUnconfirmed());
    shared_->comm.ClearQueue();
    if (shared_->changed)
        shared_->changed();
}

TCfgLoadRun::TState TCfgLoadRun::State() const {
    return shared_->state;
}

int TCfgLoadRun::Gauge() const {
    // Integer percent: done 2 of planned 4 gives 50, and done 1 of planned 3 gives 33.
    return shared_->done * 100 / shared_->planned;
}

namespace {

std::string Suite(Text entry, int language) {
    return common::SuiteMessage(entry, language);
}

std::string Format(Text entry, int language, std::initializer_list<std::string_view> args) {
    return common::FormatText(common::SuiteMessage(entry, language), args);
}

// Commit, and any kind the switch does not return for, gets the commit name.
std::string StepName(const TLoadStep& step, int language) {
    switch (step.Kind) {
        case TLoadStep::MainSettings:
            return Suite(Text::CfgMainSettings, language);
        case TLoadStep::EraseTables:
            return Suite(Text::CfgEraseStep, language);
        case TLoadStep::CalibrationTable:
            return Format(Text::CfgTableStep, language, {std::to_string(step.Table)});
        case TLoadStep::MoistureShifts:
            return Suite(Text::CfgMoistureShifts, language);
        case TLoadStep::Corrections:
            return Suite(Text::CfgCorrections, language);
        case TLoadStep::Densities:
            return Suite(Text::CfgDensities, language);
        case TLoadStep::Commit:
            break;
    }
    return Suite(Text::CfgCommitStep, language);
}

/// The names of the steps `wanted` holds for, runs of tables in one item.
std::string StepList(const std::vector<TLoadStep>& steps, const std::function<bool(size_t)>& wanted,
                     int language) {
    std::string list;
    const auto add = [&](const std::string& item) { list += (list.empty() ? "" : ", ") + item; };
    // Wanted table steps in a row become one CfgTableRange item; for example, tables 1, 2 and 3
    // become a range from 1 to 3, while a lone table gets its own StepName.
    for (size_t i = 0; i < steps.size(); ++i) {
        if (!wanted(i))
            continue;
        size_t last = i;
        // A run only grows from a table step, and only across the wanted table steps that directly
        // follow it.
        while (steps[i].Kind == TLoadStep::CalibrationTable && last + 1 < steps.size() &&
               steps[last + 1].Kind == TLoadStep::CalibrationTable && wanted(last + 1))
            ++last;
        if (last == i) {
            add(StepName(steps[i], language));
            continue;
        }
        add(Format(Text::CfgTableRange, language,
                   {std::to_string(steps[i].Table), std::to_string(steps[last].Table)}));
        i = last;
    }
    // An empty selection shows CfgNothing rather than a blank.
    return list.empty() ? Suite(Text::CfgNothing, language) : list;
}

/// An erase that went through without every table after it leaves the meter short of tables.
std::string ErasedTablesLine(const std::vector<TLoadStep>& steps, const std::vector<bool>& confirmed,
                             int language) {
    // Counts planned and confirmed table writes; for example, a confirmed erase with 2 of 5 tables
    // written gives CfgTablesErased with 2 and 5. Without a confirmed erase, or with every table
    // written, it gives no line.
    int tables = 0;
    int written = 0;
    bool erased = false;
    for (size_t i = 0; i < steps.size(); ++i) {
        erased = erased || (steps[i].Kind == TLoadStep::EraseTables && confirmed[i]);
        if (steps[i].Kind == TLoadStep::CalibrationTable) {
            ++tables;
            written += confirmed[i] ? 1 : 0;
        }
    }
    if (!erased || written == tables)
        return {};
    return Format(Text::CfgTablesErased, language, {std::to_string(written), std::to_string(tables)});
}

}  // namespace

std::vector<std::string> TCfgLoadRun::Report(int language) const {
    const TShared& run = *shared_;
    std::vector<std::string> lines;
    // An aborted or interrupted load may still see the request that was on the line confirmed.
    const size_t stop = run.state == TState::Failed ? run.stopStep : run.FirstUnconfirmed();
    // stopName is empty once every step is confirmed.
    const std::string stopName = stop < run.steps.size() ? StepName(run.steps[stop], language) : "";
    switch (run.state) {
        // A running load reports only that it is loading.
        case TState::Loading:
            return {Suite(Text::CfgLoading, language)};
        case TState::Done:
            lines.push_back(Suite(Text::CfgLoadDone, language));
            break;
        case TState::Failed: {
            const std::string reason =
                run.failCode == 251 ? Suite(Text::CfgNoAnswer, language)
                                    : Format(Text::CfgErrorCode, language, {std::to_string(run.failCode)});
            lines.push_back(Format(Text::CfgLoadFailed, language, {stopName, reason}));
            break;
        }
        case TState::Interrupted:
            lines.push_back(Format(Text::CfgLoadInterrupted, language, {stopName}));
            break;
        case TState::Aborted:
            lines.push_back(Format(Text::CfgLoadAborted, language, {stopName}));
            break;
    }
    const auto confirmed = [&run](size_t i) { return static_cast<bool>(run.confirmed[i]); };
    lines.push_back(Format(Text::CfgWritten, language, {StepList(run.steps, confirmed, language)}));
    // A completed load lists only its success and what was written.
    if (run.state == TState::Done)
        return lines;
    // The step the load stopped at may have reached the meter without its answer reaching us.
    if (stop < run.steps.size())
        lines.push_back(Format(Text::CfgPerhapsWritten, language, {stopName}));
    // The stop step is left out here because it is already listed as perhaps written.
    const auto notWritten = [&run, stop](size_t i) { return !run.confirmed[i] && i != stop; };
    lines.push_back(Format(Text::CfgNotWritten, language, {StepList(run.steps, notWritten, language)}));
    if (const std::string shortOfTables = ErasedTablesLine(run.steps, run.confirmed, language);
        !shortOfTables.empty())
        lines.push_back(shortOfTables);
    return lines;
}

}  // namespace zid::denvola
