#pragma once
#include "platform/LocaleFormats.h"

namespace zid::cli {

/// '.' and ',' with ISO dates and 24-hour times: what programs reading the output expect.
platform::LocaleFormats PlainLocaleFormats();
/// The user's decimal separator (LC_NUMERIC) with the list separator that goes with it.
platform::LocaleFormats SystemLocaleFormats();

}  // namespace zid::cli
