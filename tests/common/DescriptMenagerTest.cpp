/*
 * TDescriptMenager reads the [TableDescription] section of an ini file and looks up descriptions
 * by checksum, trimming blanks around keys and values. An unknown checksum or a missing file gives
 * "-".
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/DescriptMenager.h"

using namespace zid::common;

TEST(DescriptMenager, LooksUpDescriptionsByChecksum) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("TabDescr_" + std::to_string(::getpid()) + ".ini"))
            .string();
    // 4660 is 0x1234, which is looked up below in hex.
    std::ofstream(path) << "[TableDescription]\r\n15100=Empty set\r\n4660 = Wheat, 2025 \r\n";
    const TDescriptMenager store(path);
    EXPECT_EQ(store.TableDescription(15100), "Empty set");
    EXPECT_EQ(store.TableDescription(0x1234), "Wheat, 2025");
    EXPECT_EQ(store.TableDescription(1), "-");
    std::filesystem::remove(path);
    EXPECT_EQ(TDescriptMenager(path).TableDescription(15100), "-");
}
