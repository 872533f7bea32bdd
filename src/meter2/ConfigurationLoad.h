#pragma once
#include <cstdint>
#include <functional>
#include <span>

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
