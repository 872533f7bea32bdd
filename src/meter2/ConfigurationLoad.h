#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "meter2/TableImage.h"
#include "meter2/ZidurivaComm2.h"

/// Writing a saved configuration back into a meter, in the loader's order: the main settings
/// (registers 261..313 in one request), the erase command and the calibration tables, the
/// moisture shifts, the k corrections, the table densities, then the commit command.
namespace zid::meter2 {

/// The groups a load writes; the loader window offers them as check boxes.
struct TLoadGroups {
    bool Main = true;
    bool Tables = true;
    bool MoistureShifts = false;
    bool Corrections = false;
    bool Densities = false;
};

/// One request of a load.
struct TLoadStep {
    enum TKind {
        MainSettings,
        EraseTables,
        CalibrationTable,
        MoistureShifts,
        Corrections,
        Densities,
        Commit
    };
    TKind Kind = MainSettings;
    int Table = 0;       ///< the table a Table step writes, 1..56
    uint16_t First = 0;  ///< the registers a register step writes
    uint16_t Last = 0;

    bool operator==(const TLoadStep&) const = default;
};

inline constexpr uint16_t kLoadMainFirst = 261;  ///< the setup block without 256..260 and 314
inline constexpr uint16_t kLoadMainLast = 313;

/// The requests of a load of `groups` for a collection of `tableCount` tables, in their order,
/// the commit last. A per-table group adds nothing for an empty collection.
std::vector<TLoadStep> PlanConfigurationLoad(int tableCount, const TLoadGroups& groups);

/// Queues `step` with its values from `image` (indexed by register number) or `tables` (images
/// 1..n). Throws platform::RangeError for a table or register the sources do not hold.
void QueueLoadStep(TZidurivaComm2& comm, const TArrayOfRegisters& image, std::span<const TTableImage> tables,
                   const TLoadStep& step, TDoneEvent onDone = {}, TFailEvent onFailed = {});

/// Queues the writes of `groups` from `image` (indexed by register number, at least 962 registers)
/// and `tables` (the collection's images 1..n, n at most 56). `onStep` is called once for every
/// acknowledged write; the result is the number of such writes queued, so a caller's progress
/// reaches 100 % exactly when every one was confirmed (a per-table group adds nothing for an
/// empty collection). The commit command goes last and carries no step. Throws
/// platform::RangeError, queueing nothing, for an image too short or more than 56 tables.
int QueueConfigurationLoad(TZidurivaComm2& comm, const TArrayOfRegisters& image,
                           std::span<const TTableImage> tables, const TLoadGroups& groups,
                           const std::function<void()>& onStep);

}  // namespace zid::meter2
