/*
 * Gives the log tests a fixed clock and a fixture that owns a scratch directory and the
 * process-wide locale formats for one test. The constructor clears and creates the directory and
 * resets the locale to default formats before the test body runs. The destructor restores the
 * saved formats and deletes the directory, so neither files nor separators carry over into the
 * next test.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/LocaleFormats.h"

namespace zid::korvel::logtest {

/// 25.03.2021 14:05:10, the moment of every record and file name in these tests.
inline std::tm FixedTime() {
    // tm_year counts from 1900 and tm_mon from zero, hence 121 and 2; every other field, tm_isdst
    // included, stays zero from the value initialisation.
    std::tm at{};
    at.tm_year = 121;
    at.tm_mon = 2;
    at.tm_mday = 25;
    at.tm_hour = 14;
    at.tm_min = 5;
    at.tm_sec = 10;
    return at;
}

/// A fresh directory per test and the locale formats of a test that sets its own; both are put
/// back afterwards.
class LogFixture : public testing::Test {
protected:
    LogFixture() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "zid-korvel-log-" + std::to_string(::getpid()) + "-" + info->test_suite_name() +
                           "-" + info->name();
        // Parameterised GoogleTest names contain '/', which would otherwise split the name into
        // nested directories.
        for (char& c : name)
            if (c == '/')
                c = '_';
        directory_ = std::filesystem::temp_directory_path() / name;
        // Anything left under the same name is cleared before the directory is created, so each
        // test starts from an empty directory.
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        savedLocale_ = platform::CurrentLocale();
        platform::SetCurrentLocale(platform::LocaleFormats{});
    }
    ~LogFixture() override {
        platform::SetCurrentLocale(savedLocale_);
        std::filesystem::remove_all(directory_);
    }

    std::string Dir() const { return directory_.string(); }
    std::string PathOf(const std::string& name) const { return (directory_ / name).string(); }
    // Binary mode keeps the \r\n line ends the tests compare; a file that cannot be opened reads
    // as an empty string.
    static std::string ReadFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    static void WriteFile(const std::string& path, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // when the call returns.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static void SetSeparators(char decimal, char list) {
        // Starts from default formats, so only the two separators differ from what the constructor
        // set.
        platform::LocaleFormats formats;
        formats.decimalSeparator = decimal;
        formats.listSeparator = list;
        platform::SetCurrentLocale(formats);
    }

private:
    std::filesystem::path directory_;
    platform::LocaleFormats savedLocale_;
};

}  // namespace zid::korvel::logtest
