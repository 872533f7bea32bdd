// Arbitrary bytes as a version 2 configuration file for the configuration loader: either a
// consistent image or a refusal with a reason, never anything in between.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "calib/ConfigImage2.h"

using namespace zid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader takes a file name: one scratch file per fuzzing process.
    static const std::string path = "/tmp/zid-configimage2-fuzz-" + std::to_string(getpid()) + ".cfg";
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        const calib::TConfigImage2 image = calib::ReadConfigImage2(path);
        if (image.Registers.size() != calib::TConfigImage2::kRegisters || image.RegisterKeys < 0)
            std::abort();
        const calib::TCollection& tables = image.Tables;
        if (tables.Count < 0 || tables.Count > calib::kCollectionSize ||
            tables.Images.size() != static_cast<size_t>(tables.Count))
            std::abort();
        if (tables.Result == 3 && tables.Message.empty())
            std::abort();
    } catch (const std::runtime_error& error) {
        if (std::string(error.what()).empty())
            std::abort();
    }
    return 0;
}
