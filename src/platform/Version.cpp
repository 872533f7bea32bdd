/*
 * Hands out the build-defined ZID_VERSION string as the suite version.
 */
#include "platform/Version.h"

namespace zid::platform {

const char* SuiteVersion() {
    return ZID_VERSION;
}

}  // namespace zid::platform
