#pragma once
#include <ctime>
#include <string>
#include <vector>

namespace zid::cli {

/// The comment lines of a log around its records: a gap starts with one line saying since when
/// and why there are no records, and ends with one saying how many records were missed. Pure: the
/// caller writes the lines and keeps the clock.
class TLogBook {
public:
    /// Lines to write before a record taken at `now`: the end of a gap, when one is open.
    std::vector<std::string> Record(const std::tm& now);
    /// Lines to write for a record that could not be taken: the start of a gap, once per gap.
    std::vector<std::string> Missed(const std::tm& now, const std::string& reason);

    bool InGap() const { return inGap_; }
    int Written() const { return written_; }  ///< records, the next one's number

private:
    bool inGap_ = false;
    int missed_ = 0;
    int written_ = 0;
};

}  // namespace zid::cli
