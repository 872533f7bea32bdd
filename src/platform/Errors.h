#pragma once
#include <stdexcept>
#include <string>

namespace zid::platform {

/// A text that does not convert to a number.
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A value outside the range its field accepts.
class RangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A file that cannot be read or written; the text names the file and the reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zid::platform
