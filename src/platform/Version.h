#pragma once

namespace zid::platform {

/// The suite's version ("4.3"): the build's project version, the one every program's --version
/// prints and the Debian package carries.
const char* SuiteVersion();

}  // namespace zid::platform
