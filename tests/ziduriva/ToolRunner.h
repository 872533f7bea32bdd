#pragma once
#include <string>
#include <vector>

namespace zid::cli {

/// What one run of the ziduriva program left.
struct TToolRun {
    int Status = -1;  ///< exit status, -1 when it did not end normally
    std::string Out;
    std::string Err;
};

/// Runs ziduriva with `arguments` to its end.
TToolRun RunTool(const std::vector<std::string>& arguments);

}  // namespace zid::cli
