#include "korvel/ResultsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "common/NumberText.h"
#include "meter1/ConfigFile.h"
#include "meter1/RegisterMap.h"
#include "platform/Errors.h"
#include "platform/LocaleFormats.h"
#include "platform/Paths.h"

namespace zid::korvel {
namespace {

/// How a firmware generation encodes the values a record holds.
enum class TValueEncoding {
    Hundredths,     ///< versions 1..8: k × 100
    FiveThousands,  ///< versions 9..34: k × 5000
    Precise,        ///< versions 35..100: kHz pairs, k × 100000, temperature in 0.1 K
};

std::optional<TValueEncoding> EncodingOf(int version) {
    if (version >= 1 && version <= 8)
        return TValueEncoding::Hundredths;
    if (version >= 9 && version <= 34)
        return TValueEncoding::FiveThousands;
    if (version >= 35 && version <= 100)
        return TValueEncoding::Precise;
    return std::nullopt;
}

constexpr int kKelvinOffset = 273;

std::string TemperatureValue(meter1::RegisterSpan image, TValueEncoding encoding) {
    if (encoding == TValueEncoding::Precise)
        return common::FixedText(
            meter1::RegisterAt(image, meter1::reg::TemperatureX10) / 10.0 - kKelvinOffset, 4, 1);
    return std::to_string(static_cast<int>(meter1::RegisterAt(image, meter1::reg::Temperature)) -
                          kKelvinOffset);
}

std::string FrequencyValue(meter1::RegisterSpan image, TValueEncoding encoding) {
    if (encoding == TValueEncoding::Precise)
        return common::FixedText(meter1::RegisterPair(image, meter1::reg::AvgResonanceFreqKHz) / 1000.0, 7,
                                 3);
    return common::FixedText(meter1::RegisterAt(image, meter1::reg::AvgResonanceFreq) / 10.0, 5, 1);
}

std::string CoefficientValue(meter1::RegisterSpan image, TValueEncoding encoding) {
    const double code = meter1::RegisterAt(image, meter1::reg::Coefficient);
    switch (encoding) {
        case TValueEncoding::Hundredths:
            return common::FixedText(code / 100.0, 6, 4);
        case TValueEncoding::FiveThousands:
            return common::FixedText(code / 5000.0, 6, 4);
        case TValueEncoding::Precise:
            break;
    }
    return common::FixedText(meter1::RegisterPair(image, meter1::reg::Coefficient32) / 100000.0, 7, 5);
}

std::string MoistureValue(meter1::RegisterSpan image) {
    return common::FixedText(meter1::RegisterAt(image, meter1::reg::Moisture) / 100.0, 4, 2);
}

/// Every " ", ".", ",", "\", "/" and ":" of a date or time becomes "_", so it fits a file name.
std::string FileNameSafe(std::string text) {
    std::replace_if(
        text.begin(), text.end(),
        [](char c) { return std::string_view(" .,\\/:").find(c) != std::string_view::npos; }, '_');
    return text;
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

}  // namespace

std::string LogHeaderLine(const common::TLogParams& params) {
    const char s = platform::CurrentLocale().listSeparator;
    std::string line;
    const auto column = [&](bool selected, const char* title) {
        if (selected)
            line.append(title).push_back(s);
    };
    column(params.Number, "N");
    column(params.Date, "Date");
    column(params.Time, "Time");
    column(params.RelativeTime, "RTime");
    column(params.Temperature, "T");
    column(params.Freq, "F");
    column(params.Koef, "K");
    column(params.Moisture, "W");
    return line;
}

std::optional<std::string> LogRecordLine(const common::TLogParams& params, meter1::RegisterSpan image,
                                         const TLogStamp& stamp) {
    const std::optional<TValueEncoding> encoding = EncodingOf(meter1::FirmwareVersionNumber(image));
    if (!encoding)
        return std::nullopt;
    const char s = platform::CurrentLocale().listSeparator;
    std::string line;
    const auto column = [&](bool selected, const auto& value) {
        if (selected)
            line.append(value()).push_back(s);
    };
    column(params.Number, [&] { return std::to_string(stamp.Number); });
    column(params.Date, [&] { return platform::FormatShortDate(stamp.Now); });
    column(params.Time, [&] { return platform::FormatLongTime(stamp.Now); });
    column(params.RelativeTime, [&] { return std::to_string(stamp.RelativeTime); });
    column(params.Temperature, [&] { return TemperatureValue(image, *encoding); });
    column(params.Freq, [&] { return FrequencyValue(image, *encoding); });
    column(params.Koef, [&] { return CoefficientValue(image, *encoding); });
    column(params.Moisture, [&] { return MoistureValue(image); });
    return line;
}

std::string LogFilePath(const std::string& directory, const std::string& fileName) {
    return platform::JoinPath(directory, fileName + ".csv");
}

std::string AutoSaveFilePath(const std::string& workDir, const std::tm& now) {
    return platform::JoinPath(workDir, meter1::DefaultConfigName(now) + ".cfg");
}

std::string ResultsFileProposal(const std::tm& now) {
    return "Results_" + FileNameSafe(platform::FormatShortDate(now));
}

void AppendLogLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes.append(line).append("\r\n");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        throw platform::FileError("Cannot write '" + path + "': " + ErrnoText(errno));
    struct stat before {};
    const off_t start = ::fstat(fd, &before) == 0 ? before.st_size : -1;
    size_t written = 0;
    int failure = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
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
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure != 0)
        throw platform::FileError("Cannot write '" + path + "': " + ErrnoText(failure));
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace zid::korvel
