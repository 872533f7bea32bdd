#include "meter2/ConfigurationLoad.h"

#include "platform/Errors.h"

namespace zid::meter2 {
namespace {

constexpr uint16_t kMainFirst = 261;  ///< the setup block without 256..260 and 314
constexpr uint16_t kMainLast = 313;

}  // namespace

int QueueConfigurationLoad(TZidurivaComm2& comm, const TArrayOfRegisters& image,
                           std::span<const TTableImage> tables, const TLoadGroups& groups,
                           const std::function<void()>& onStep) {
    const int count = static_cast<int>(tables.size());
    if (count > reg::kMaxTables || image.size() <= static_cast<size_t>(reg::MoistureShift(reg::kMaxTables)))
        throw platform::RangeError("The configuration does not fit the meter's registers");
    const TDoneEvent step = [onStep](int, int) {
        if (onStep)
            onStep();
    };
    int steps = 0;
    comm.ClearQueue();
    if (groups.Main) {
        comm.WriteRegisterRange(image, kMainFirst, kMainLast, step);
        ++steps;
    }
    if (groups.Tables) {
        comm.SendCommand(cmd::EraseTables, 0, 0, step);
        ++steps;
        for (int t = 1; t <= count; ++t) {
            comm.WriteTable(t, tables[static_cast<size_t>(t - 1)], step);
            ++steps;
        }
    }
    // The per-table registers of the tables the collection holds, nothing for an empty one.
    const auto perTable = [&](bool selected, int first) {
        if (!selected || count == 0)
            return;
        comm.WriteRegisterRange(image, static_cast<uint16_t>(first), static_cast<uint16_t>(first + count - 1),
                                step);
        ++steps;
    };
    perTable(groups.MoistureShifts, reg::MoistureShift(1));
    perTable(groups.Corrections, reg::KCorrection(1));
    perTable(groups.Densities, reg::TableDensity(1));
    comm.SendCommand(cmd::Commit, 0, 0);
    return steps;
}

}  // namespace zid::meter2
