#pragma once

namespace zid::widgets {

/// One point of the moisture graph.
struct TGraphPoint {
    double Seconds = 0;   ///< time since the graph was started
    double Moisture = 0;  ///< percent

    bool operator==(const TGraphPoint&) const = default;
};

}  // namespace zid::widgets
