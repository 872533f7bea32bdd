#pragma once
#include <optional>
#include <string>

#include "platform/Errors.h"

namespace zid::denvola {

/// Whether the typed `text`, converted by `convert` (a meter2 encoder), is the meter's `value`. A
/// text that does not convert yet (half typed, out of range) differs.
template <typename Convert, typename Value>
bool TypedEquals(const Convert& convert, const std::string& text, const Value& value) {
    try {
        return convert(text) == value;
    } catch (const platform::ConvertError&) {
        return false;
    } catch (const platform::RangeError&) {
        return false;
    }
}

/// The same while the meter's value may not be known yet: then any text differs.
template <typename Convert, typename Value>
bool TypedEquals(const Convert& convert, const std::string& text, const std::optional<Value>& value) {
    return value && TypedEquals(convert, text, *value);
}

}  // namespace zid::denvola
