#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calib/ConfigImage2.h"
#include "meter2/ConfigurationLoad.h"

namespace zid::meter2 {
class TZidurivaComm2;
}

namespace zid::denvola {

/// One load of a configuration into the meter, from the queueing of its requests to the report
/// of what the meter holds afterwards. The load stops at the first request the meter does not
/// confirm (dropped after its three tries, or forgotten when someone cleared the queue): a meter
/// must not be left with the later groups written over a failed earlier one, nor a gauge that
/// stays short of 100 without a word.
class TCfgLoadRun {
public:
    enum class TState { Loading, Done, Failed, Interrupted, Aborted };

    /// Clears the queue and queues the load of `groups` from `content`. `changed` is called after
    /// every confirmation and when the load ends. Throws platform::RangeError, queueing nothing,
    /// when the content does not fit the meter.
    TCfgLoadRun(meter2::TZidurivaComm2& comm, const calib::TConfigImage2& content,
                const meter2::TLoadGroups& groups, std::function<void()> changed);
    /// Replies that come after the run is gone change nothing.
    ~TCfgLoadRun();
    TCfgLoadRun(const TCfgLoadRun&) = delete;
    TCfgLoadRun& operator=(const TCfgLoadRun&) = delete;

    /// Forgets the requests not yet sent; the one on the line may still be confirmed.
    void Abort();

    TState State() const;
    /// The gauge in percent: 100 once every write of the chosen groups was confirmed.
    int Gauge() const;
    /// The status line, then what the meter holds: the groups written and those not written, and
    /// a warning when its tables were erased but not all written again.
    std::vector<std::string> Report(int language) const;

private:
    struct TShared;
    std::shared_ptr<TShared> shared_;
};

}  // namespace zid::denvola
