#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables1/CalibrationSet.h"

namespace zid::platform {
class IniFile;
}

namespace zid::calib {

/// LoadResult values.
enum TLoadResult : int { LoadOk = 0, LoadBadHeader = 1, LoadMissingData = 2, LoadIncomplete = 3 };

/// One meter calibration: the four temperature tables of a calibration set (k × 5000 or k × 100
/// against moisture × 100), or one transfer table (k1 of one sensor against k2 of another, in
/// table 1). Tables are numbered 1..4; table 5 is the work table that BuildMidTable fills. Point
/// 0 of a table is its header (X the temperature in kelvin); points 1..15 are its rows.
///
/// A load reads the whole source before it changes anything: when LoadResult is not 0 the object
/// keeps what it held and LoadMessage says why, naming the line.
class TCalibration {
public:
    static constexpr int TableCount = tables1::TCalibrationSet::TableCount;
    static constexpr int WorkTable = 5;
    static constexpr int PointMax = tables1::TCalibrationTable::RowCount;
    static constexpr int ImageSize = tables1::TCalibrationSet::ImageSize;
    static constexpr uint16_t EmptyCheckSum = tables1::TCalibrationSet::EmptyCheckSum;
    static constexpr int CelsiusOffset = 273;
    using TImage = std::array<uint8_t, ImageSize>;

    /// The register image of tables 1..4 as of the last load or CalcCheckSum.
    const TImage& Image() const { return image_; }
    bool TempDependent() const { return tempDependent_; }
    uint16_t CheckSum() const { return checkSum_; }
    bool FineScale() const { return fineScale_; }
    bool IsTransfer() const { return isTransfer_; }
    int PointCount() const { return pointCount_; }
    int TablesRead() const { return tablesRead_; }
    int LoadResult() const { return loadResult_; }
    const std::string& LoadMessage() const { return loadMessage_; }
    /// Temperature method 2 (an interpolated work table) instead of method 1.
    bool InterpolateTables = false;

    /// Tables 1..5; throws std::out_of_range for others.
    const tables1::TCalibrationTable& Table(int i) const;
    /// Tables 1..4 as a calibration set (the first-generation model they share).
    const tables1::TCalibrationSet& Set() const { return set_; }
    int32_t X(int i, int j) const;  ///< j 0..15; X(i, 0) is the temperature
    int32_t Y(int i, int j) const;  ///< j 1..15; Y(i, 0) is 0

    /// Editing (the workbench's Apply and point dragging). They change the tables only; the
    /// caller recomputes the checksum and the temperature dependence when the edit is done.
    void SetPoint(int i, int j, int32_t x, int32_t y);
    void SetTableTemperature(int i, int32_t kelvin);
    void SetTransfer(bool transfer) { isTransfer_ = transfer; }
    void SetPointCount(int count);
    void SetTablesRead(int count);

    uint16_t CalcCheckSum();
    int32_t TableTemperature(int i) const { return X(i, 0); }
    double PointK(int i, int j) const;
    std::string PointKText(int i, int j) const;
    double PointValue(int i, int j) const;
    std::string PointValueText(int i, int j) const;
    bool DetectScale(int i);
    bool CheckTempDependence();

    /// The calibration table file: four F blocks, or one R block with PointCount rows.
    std::string TextFileText() const;
    /// Writes atomically (temporary file renamed into place); throws platform::FileError.
    void SaveToTextFile(const std::string& fileName) const;
    /// Throws platform::FileError when the file cannot be read; every fault of its content comes
    /// back as LoadResult and LoadMessage.
    bool LoadFromTextFile(const std::string& fileName, int language = 0);
    /// `firstLine` numbers the text's first line where it stands inside a bigger file.
    bool LoadFromText(std::string_view text, int language = 0, int firstLine = 1);
    /// The active table set of a configuration file of version 1 or 2; throws platform::FileError
    /// when the file cannot be read.
    bool LoadFromConfigFile(const std::string& fileName, int language = 0);
    bool LoadFromConfigText(const std::string& text, int language = 0);
    /// Tables 1..4 from the 248 bytes a meter holds per table set (16-bit words, high byte first).
    void LoadFromImage(std::span<const uint8_t, ImageSize> image);

    /// Moisture for k in table i; k2 for k1 when the object holds a transfer table.
    double MoistureFromK(int i, double k);
    /// k for a moisture in table i (F tables); −1 when the table decides nothing.
    double KFromMoisture(int i, double w);
    /// The first of tables 2..4 whose temperature is at least t (kelvin), else 0.
    int TableAbove(double t) const;
    /// Work table for temperature t between tables i − 1 and i (i 2..4).
    void BuildMidTable(int i, double t);
    /// Moisture for k at temperature t in kelvin (t ≤ 0: no temperature, table i alone).
    double MoistureAt(int i, double t, double k);
    /// k for moisture w at temperature t in kelvin (t ≤ 0: no temperature, table i alone).
    double KAt(int i, double t, double w);
    /// The colour of the curve of temperature t, a Windows colour value 0x00BBGGRR: red rising
    /// from table 1's temperature to table 4's, blue falling, green 80.
    uint32_t TemperatureColor(double t) const;

private:
    tables1::TCalibrationSet set_;
    tables1::TCalibrationTable work_;
    TImage image_{};
    bool tempDependent_ = false;
    uint16_t checkSum_ = EmptyCheckSum;
    bool fineScale_ = false;
    bool isTransfer_ = false;
    int pointCount_ = 0;
    int tablesRead_ = 0;
    int loadResult_ = LoadOk;
    std::string loadMessage_;

    double TransferFromK(double k);
    double MethodOneMoisture(double t, double k) const;
    double MethodOneK(int n, double t, double w);
    bool LoadVersion1(const platform::IniFile& ini, int language);
    bool LoadVersion2(const platform::IniFile& ini, const std::string& text, int language);
    bool Refuse(int result, std::string message);
    void TakeLoaded();
};

}  // namespace zid::calib
