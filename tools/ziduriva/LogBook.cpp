/*
 * Produces the comment lines that bracket a gap in a log. Missed counts every lost record but
 * speaks only at a gap's start, and Record speaks only at its end: three misses then a record give
 * one "no measurement" line, then "measuring again, 3 record(s) missed".
 */
#include "ziduriva/LogBook.h"

#include "platform/LocaleFormats.h"

namespace zid::cli {
namespace {

std::string Stamp(const std::tm& now) {
    return platform::FormatShortDate(now) + " " + platform::FormatLongTime(now);
}

}  // namespace

std::vector<std::string> TLogBook::Record(const std::tm& now) {
    std::vector<std::string> lines;
    if (inGap_)
        lines.push_back("# " + Stamp(now) + " measuring again, " + std::to_string(missed_) +
                        " record(s) missed");
    inGap_ = false;
    missed_ = 0;
    ++written_;
    return lines;
}

std::vector<std::string> TLogBook::Missed(const std::tm& now, const std::string& reason) {
    ++missed_;
    if (inGap_)
        return {};
    inGap_ = true;
    return {"# " + Stamp(now) + " no measurement: " + reason};
}

}  // namespace zid::cli
