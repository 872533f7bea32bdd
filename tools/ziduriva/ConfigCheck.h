#pragma once
#include <string>

namespace zid::cli {

/// The generation a configuration file belongs to, judged before anything reaches a meter:
/// version 1 is a first-generation file, 2 and above second-generation. Throws TCommandError
/// for a missing file, a text that is no configuration file, or one without the registers that
/// loading writes.
int ConfigFileGeneration(const std::string& fileName);

}  // namespace zid::cli
