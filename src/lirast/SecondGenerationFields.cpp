#include <cstdint>
#include <span>

#include "common/MessageTables.h"
#include "common/NumberText.h"
#include "lirast/ViewerFields.h"
#include "meter1/MeterData.h"

namespace zid::lirast {

namespace {

using common::FixedText;

const char* const kMHz = " MHz";
constexpr int kAlgorithmRegisters[kAlgorithmRows] = {268, 273, 274, 275, 265, 269, 270, 271};
/// The current-output settings of the register map, four words per output: mode (signal type in
/// the high byte, source in the low nibble), fixed value code, minimum, maximum.
constexpr int kCurrentOutputs[2] = {296, 300};
/// Fixed current range per signal type, in hundredths of a milliampere.
constexpr int kCurrentLow[3] = {400, 0, 0};
constexpr int kCurrentHigh[3] = {2000, 2000, 2400};

class SecondGeneration {
public:
    SecondGeneration(const TViewerFile& file, int language,
                     const std::function<std::string(uint16_t)>& describe)
        : file_(file), language_(language), describe_(describe) {}

    TViewerFields Fields() const {
        TViewerFields f;
        const int step = R(263);
        const int start = R(261);
        f.Moisture = Moisture(R(0)) + " %";
        f.Temperature = "t=" + Temperature(R(20)) + "°C";
        f.Koef = FixedText(static_cast<int32_t>(Pair(6)) * 0.00001, 7, 5);
        f.Level = std::to_string(R(13));
        f.ScanStep = Khz(step);
        f.ScanBottom = Khz(start * step);
        f.ScanTop = Khz((start + R(262)) * step);
        f.CalibrationFrequency = Khz(Pair(292)) + kMHz;
        f.AvgResonanceFrequency = Khz(Pair(8)) + kMHz;
        f.ResonanceF = "f=" + Khz(Pair(10)) + kMHz;
        f.ResonanceA = "A=" + std::to_string(R(12));
        f.ResonanceDp = "Dp=" + std::to_string(R(19));
        f.MinimumA = "A=" + std::to_string(R(14));
        f.MinimumF = "f=" + Khz((R(16) + start) * step) + kMHz;
        f.MaximumA = "A=" + std::to_string(R(15));
        f.MaximumF = "f=" + Khz((R(17) + start) * step) + kMHz;
        StatusPanels(f);
        for (int row = 0; row < kAlgorithmRows; ++row)
            f.AlgorithmValues[static_cast<size_t>(row)] = std::to_string(R(kAlgorithmRegisters[row]));
        for (int page = 0; page < 2; ++page)
            f.CurrentOutputs[static_cast<size_t>(page)] = CurrentOutput(kCurrentOutputs[page]);
        for (int row = 1; row <= std::min(R(4), kCollectionRows); ++row)
            f.Collection.push_back(CollectionRow(row));
        return f;
    }

private:
    int R(int index) const {
        return index >= 0 && index < kPrecisionFlag ? file_.Registers[static_cast<size_t>(index)] : 0;
    }
    uint32_t Pair(int high) const {
        return static_cast<uint32_t>(R(high)) << 16 | static_cast<uint32_t>(R(high + 1));
    }
    std::string T1(int entry) const {
        return common::MessageText(common::MessageTable::T1, entry, language_);
    }
    static std::string Khz(double khz) { return FixedText(khz / 1000.0, 7, 3); }

    std::string Moisture(double code) const {
        return file_.Precise() ? FixedText(code / 1000.0, 5, 3) : FixedText(code / 100.0, 4, 2);
    }
    std::string SignedMoisture(int index) const { return Moisture(static_cast<int16_t>(R(index))); }
    static std::string Temperature(int code) { return FixedText((code - 2730) * 0.1, 4, 1); }
    std::string Correction(int index) const {
        return FixedText(static_cast<int16_t>(R(index)) * 0.00001, 7, 5);
    }

    void StatusPanels(TViewerFields& f) const {
        const std::span<const uint16_t> image(file_.Registers.data(), 234);
        const int active = R(33);
        f.StatusPanels[0] = T1(65) + ": " + std::to_string(R(258));
        f.StatusPanels[1] = T1(120) + ": " + meter1::FirmwareVersionText(image);
        f.StatusPanels[2] = "s/n: " + std::to_string(R(257));
        f.StatusPanels[4] =
            T1(240) + "=" + SignedMoisture(461 + active) + "%  " + T1(241) + "=" + Correction(349 + active);
        f.StatusPanels[5] = T1(199) + " " + std::to_string(active) + "(" + std::to_string(R(4)) + ")";
    }

    TCurrentOutputPage CurrentOutput(int first) const {
        TCurrentOutputPage page;
        const int type = R(first) >> 8;
        const int source = R(first) & 0x0F;
        page.SignalType = type <= 2 ? type : -1;
        page.Source = source <= 2 ? source : -1;
        const auto value = [&](int code) {
            if (source == 1)
                return Moisture(code);
            return source == 2 ? Temperature(code) : std::string();
        };
        page.Minimum = value(R(first + 2));
        page.Maximum = value(R(first + 3));
        if (page.SignalType >= 0) {
            const double low = kCurrentLow[type], high = kCurrentHigh[type];
            page.FixedCurrent = FixedText((R(first + 1) * (high - low) / 65535 + low) / 100, 4, 2);
        }
        return page;
    }

    TCollectionRow CollectionRow(int row) const {
        const auto crc = static_cast<uint16_t>(R(895 + row));
        return {std::to_string(row),       std::to_string(crc),   describe_ ? describe_(crc) : std::string(),
                SignedMoisture(461 + row), Correction(349 + row), FixedText(R(405 + row) / 10.0, 5, 1)};
    }

    const TViewerFile& file_;
    int language_;
    const std::function<std::string(uint16_t)>& describe_;
};

}  // namespace

TViewerFields SecondGenerationFields(const TViewerFile& file, int language,
                                     const std::function<std::string(uint16_t)>& describe) {
    return SecondGeneration(file, language, describe).Fields();
}

}  // namespace zid::lirast
