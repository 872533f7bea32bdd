/*
 * Composes and writes the CSV results log. Header and record lines share one pattern: each
 * selected column appends its text and the locale's list separator, in the fixed column order.
 * AppendLogLines joins lines into one buffer, appends it under O_APPEND and, if writing fails
 * after some bytes went out, truncates the file back to its size before the call. Failures surface
 * as platform::FileError with the system's error text.
 */
#include "widgets/ResultsLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/Errors.h"
#include "platform/LocaleFormats.h"
#include "platform/Paths.h"

namespace zid::widgets {
namespace {

std::string ErrnoText(int error) {
    return std::strerror(error);
}

}  // namespace

std::string LogHeaderLine(const TLogColumns& columns) {
    // The separator is read on every call, so a locale change applies to the next line.
    const char s = platform::CurrentLocale().listSeparator;
    std::string line;
    const auto column = [&](bool selected, const char* title) {
        if (selected)
            line.append(title).push_back(s);
    };
    column(columns.Number, "N");
    column(columns.Date, "Date");
    column(columns.Time, "Time");
    column(columns.RelativeTime, "RTime");
    column(columns.Temperature, "T");
    column(columns.Freq, "F");
    column(columns.Koef, "K");
    column(columns.Moisture, "W");
    return line;
}

std::string LogRecordLine(const TLogColumns& columns, const TLogStamp& stamp, const TLogValues& values) {
    const char s = platform::CurrentLocale().listSeparator;
    std::string line;
    const auto column = [&](bool selected, const std::string& value) {
        if (selected)
            line.append(value).push_back(s);
    };
    column(columns.Number, std::to_string(stamp.Number));
    column(columns.Date, platform::FormatShortDate(stamp.Now));
    column(columns.Time, platform::FormatLongTime(stamp.Now));
    // Number and relative time are plain decimal integers, whatever the locale.
    column(columns.RelativeTime, std::to_string(stamp.RelativeTime));
    column(columns.Temperature, values.Temperature);
    column(columns.Freq, values.Freq);
    column(columns.Koef, values.Koef);
    column(columns.Moisture, values.Moisture);
    // Extra values always follow the selected columns, each with its own separator, without a
    // header title.
    for (const std::string& extra : values.Extra)
        column(true, extra);
    return line;
}

std::string LogFilePath(const std::string& directory, const std::string& fileName) {
    return platform::JoinPath(directory, fileName + ".csv");
}

std::string ResultsFileProposal(const std::string& dateTime) {
    std::string name = "Results_" + dateTime;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return std::string_view(" .,\\/:").find(c) != std::string_view::npos; }, '_');
    return name;
}

void AppendLogLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes.append(line).append("\r\n");
    // O_APPEND places every write at the current end of the file; a new file gets mode 0644 before
    // the umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        throw platform::FileError("Cannot write '" + path + "': " + ErrnoText(errno));
    struct stat before {};
    // The size before writing is where a failed write is cut back to; if it cannot be read, the
    // value is −1 and no cut is made.
    const off_t start = ::fstat(fd, &before) == 0 ? before.st_size : -1;
    size_t written = 0;
    int failure = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A write interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 bytes is reported as a full disk.
            failure = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<size_t>(n);
    }
    // A full disk may take part of a line; cut it off again so the next record starts a line.
    // Should the cut fail too, the reason reported stays the write's.
    if (failure != 0 && written > 0 && start >= 0) {
        [[maybe_unused]] const int cut = ::ftruncate(fd, start);
    }
    // A failed close is reported only when no earlier failure already set the reason.
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure != 0)
        throw platform::FileError("Cannot write '" + path + "': " + ErrnoText(failure));
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct instead of a shared static one.
    localtime_r(&now, &local);
    return local;
}

}  // namespace zid::widgets
