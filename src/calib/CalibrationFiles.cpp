// The calibration's loaders and its table file.
#include <string>
#include <vector>

#include "calib/CalibTexts.h"
#include "calib/Calibration.h"
#include "calib/CalibrationTextReader.h"
#include "calib/Collection.h"
#include "common/NumberText.h"
#include "meter1/ConfigFile.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "tables1/TableFile.h"

namespace zid::calib {
namespace {

using tables1::TCalibrationTable;

constexpr const char* kLineEnd = "\r\n";
constexpr int kTextPrecision = 5;
/// Version 2: the active table's number (register 33) plus this names its checksum's key in
/// section "Tables" (registers 896.. hold the checksums of the meter's table sets).
constexpr int kChecksumKeyOffset = 895;

std::string ScaledText(int32_t value, bool fine) {
    const double scale = fine ? TCalibrationTable::FineFactor : TCalibrationTable::CoarseFactor;
    return common::FixedText(value / scale, kTextPrecision, fine ? 4 : 2);
}

}  // namespace

bool TCalibration::Refuse(int result, std::string message) {
    loadResult_ = result;
    loadMessage_ = std::move(message);
    return false;
}

void TCalibration::TakeLoaded() {
    loadResult_ = LoadOk;
    loadMessage_.clear();
    fineScale_ = true;
    // Callers always want the checksum of what they just loaded; a stale one would key the
    // description store wrongly.
    CalcCheckSum();
    CheckTempDependence();
}

std::string TCalibration::TextFileText() const {
    if (!isTransfer_)
        return tables1::TableFileText(set_);
    const char separator = tables1::TableFileSeparator();
    const TCalibrationTable& table = set_.Table(1);
    const bool fine = table.FineScale();
    std::string text = {'R', separator, separator};
    text += kLineEnd;
    for (int j = 1; j <= pointCount_; ++j) {
        text += std::to_string(j);
        text += separator;
        text += ScaledText(table.Coefficient[static_cast<size_t>(j - 1)], fine);
        text += separator;
        text += ScaledText(table.Moisture[static_cast<size_t>(j - 1)], fine);
        text += kLineEnd;
    }
    return text;
}

void TCalibration::SaveToTextFile(const std::string& fileName) const {
    platform::WriteFileAtomically(fileName, TextFileText());
}

bool TCalibration::LoadFromTextFile(const std::string& fileName, int language) {
    return LoadFromText(platform::DecodeText(platform::ReadFileBytes(fileName)), language);
}

bool TCalibration::LoadFromText(std::string_view text, int language, int firstLine) {
    TCalibrationBlocks start;
    for (int i = 1; i <= TableCount; ++i)
        start.Tables[static_cast<size_t>(i - 1)] = set_.Table(i);
    start.IsTransfer = isTransfer_;
    start.PointCount = pointCount_;
    const TCalibrationBlocks read = TCalibrationTextReader(text, start, language, firstLine).Read();
    if (read.LoadResult != LoadOk)
        return Refuse(read.LoadResult, read.Message);
    for (int i = 1; i <= TableCount; ++i)
        set_.SetTable(i, read.Tables[static_cast<size_t>(i - 1)]);
    isTransfer_ = read.IsTransfer;
    pointCount_ = read.PointCount;
    tablesRead_ = read.TablesRead;
    TakeLoaded();
    return true;
}

bool TCalibration::LoadFromConfigFile(const std::string& fileName, int language) {
    return LoadFromConfigText(platform::DecodeText(platform::ReadFileBytes(fileName)), language);
}

bool TCalibration::LoadFromConfigText(const std::string& text, int language) {
    const platform::IniFile ini = platform::IniFile::FromText(std::string(), text);
    if (!meter1::IsConfigFile(ini))
        return Refuse(LoadMissingData, CalibText(TCalibText::NoConfiguration, language));
    switch (ini.ReadInteger(meter1::kConfigSection, "Version", 0)) {
        case 1:
            return LoadVersion1(ini, language);
        case 2:
            return LoadVersion2(ini, text, language);
        default:
            // Reporting success here would leave the caller showing the previous calibration as
            // this file's.
            return Refuse(LoadMissingData, CalibText(TCalibText::UnknownVersion, language));
    }
}

bool TCalibration::LoadVersion1(const platform::IniFile& ini, int language) {
    if (!ini.SectionExists(meter1::kRegistersSection))
        return Refuse(LoadMissingData, CalibText(TCalibText::NoRegisters, language));
    meter1::TConfigRegisters registers;
    try {
        registers = meter1::ReadConfigRegisters(ini);
    } catch (const platform::ConvertError& error) {
        return Refuse(LoadMissingData, CalibText(TCalibText::NoRegisters, language) + ": " + error.what());
    }
    // A register the file does not name reads as 0.
    std::vector<uint16_t> image(registers.Values.size(), 0);
    for (size_t r = 0; r < image.size(); ++r)
        if (registers.Present[r])
            image[r] = registers.Values[r];
    for (int n = 1; n <= TableCount; ++n)
        set_.LoadTable(n, image);  // firmware 8 and lower: k × 100 becomes k × 5000
    isTransfer_ = false;
    pointCount_ = PointMax;
    tablesRead_ = TableCount;
    TakeLoaded();
    return true;
}

bool TCalibration::LoadVersion2(const platform::IniFile& ini, const std::string& text, int language) {
    const int active = ini.ReadInteger(meter1::kRegistersSection, "33", 0);
    const int checksum = ini.ReadInteger("Tables", std::to_string(active + kChecksumKeyOffset), -1);
    const std::optional<TTableBlock> block = checksum >= 0 && checksum <= 0xFFFF
                                                 ? FindTableBlock(text, static_cast<uint16_t>(checksum))
                                                 : std::nullopt;
    if (!block)
        return Refuse(LoadMissingData, CalibText(TCalibText::NoActiveTable, language));
    return LoadFromText(block->Text, language, block->FirstLine);
}

void TCalibration::LoadFromImage(std::span<const uint8_t, ImageSize> image) {
    size_t pos = 0;
    const auto word = [&] {
        const int32_t value = (image[pos] << 8) | image[pos + 1];
        pos += 2;
        return value;
    };
    for (int n = 1; n <= TableCount; ++n) {
        TCalibrationTable table;
        table.Temperature = word();
        for (size_t j = 0; j < TCalibrationTable::RowCount; ++j) {
            table.Coefficient[j] = word();
            table.Moisture[j] = word();
        }
        set_.SetTable(n, table);
    }
    isTransfer_ = false;
    pointCount_ = PointMax;
    tablesRead_ = TableCount;
    TakeLoaded();
}

}  // namespace zid::calib
