/*
 * Gives each test its own empty temporary directory, named from the process id, the suite name and
 * the test name. Any leftover directory with that name is removed first, and the directory is
 * removed again on destruction. It reads the current test's info, so it must be constructed while
 * a test is running.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zid::meter1::test {

/// A fresh directory per test, removed afterwards.
class TempDirectory {
public:
    TempDirectory() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("meter1_") + std::to_string(::getpid()) + "_" +
                           info->test_suite_name() + "_" + info->name();
        // Parameterized suite and test names contain '/', which would otherwise create nested
        // directories.
        for (char& c : name)
            if (c == '/')
                c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDirectory() { std::filesystem::remove_all(path_); }

    std::string PathOf(const std::string& name) const { return (path_ / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        // The temporary stream is flushed and closed at the end of the statement, so a following
        // Read sees the bytes.
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream file(PathOf(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

private:
    std::filesystem::path path_;
};

}  // namespace zid::meter1::test
