#pragma once
#include <unistd.h>
#include <filesystem>
#include <string>

#include "../tables1/TableSamples.h"
#include "calib/Calibration.h"

namespace zid::calib::samples {

using tables1::samples::FourTemperatures;
using tables1::samples::RisingTable;
using tables1::samples::UseLocale;

/// The four tables of FourTemperatures (273, 293, 313, 333 K; one moisture column, k shifted by
/// 0.01 per table), loaded through their register image.
inline TCalibration FourTables() {
    TCalibration calibration;
    calibration.LoadFromImage(FourTemperatures().Image());
    return calibration;
}

/// A temporary directory removed with the object.
class TempDirectory {
public:
    TempDirectory()
        : path_(std::filesystem::temp_directory_path() /
                ("calib_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++))) {
        std::filesystem::create_directories(path_);
    }
    ~TempDirectory() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

}  // namespace zid::calib::samples
