/*
 * Formats the display texts of a first-generation viewer file from its register array.
 * FirstGeneration keeps references to the registers and to a 234-register view of them, which the
 * meter1 helpers take. It picks each scaling by the version held in register 3. Registers hold
 * whole values, tenths or hundredths, or 32-bit pairs, depending on the field and version.
 * ScanGridOf gives a scan grid for both file formats and an empty one for any other.
 */
#include <cstdint>
#include <span>

#include "common/MessageTables.h"
#include "common/NumberText.h"
#include "lirast/ViewerFields.h"
#include "meter1/MeterData.h"
#include "meter1/MeterText.h"
#include "meter2/RegisterMap.h"

namespace zid::lirast {

namespace {

using common::FixedText;

// Offset subtracted from temperatures held in kelvin (whole degrees or tenths).
constexpr int kKelvin = 273;
const char* const kMHz = " MHz";
// The register shown in each row of the algorithm panel, by row.
constexpr int kAlgorithmRegisters[kAlgorithmRows] = {158, 160, 161, 162, 159, 155, 156, 157};

class FirstGeneration {
public:
    FirstGeneration(const TViewerFile& file, int language)
        : r_(file.Registers), image_(file.Registers.data(), 234), language_(language) {}

    TViewerFields Fields() const {
        TViewerFields f;
        // Hundredths: 1234 is shown as 12.34.
        f.Moisture = FixedText(R(0) / 100.0, 7, 2) + " %";
        f.Koef = Koef();
        f.ScanBottom = Tenths(R(24));
        f.ScanTop = Tenths(R(25));
        f.ScanStep = Tenths(R(26));
        f.CalibrationFrequency = Tenths(R(22)) + " " + T1(0);
        f.Level = std::to_string(R(6));
        // Uses the register pair at 227 when register 3 exceeds 34 and the pair is non-zero;
        // otherwise register 5 in tenths.
        f.AvgResonanceFrequency = FrequencyOr(227, R(5), R(3) > 34) + kMHz;
        f.Temperature = "t=" + Celsius() + "°C";
        f.ResonanceF = "f=" + FrequencyOr(225, R(14), Extended()) + kMHz;
        f.ResonanceA = "A=" + std::to_string(R(15));
        f.ResonanceDp = "Dp=" + std::to_string(R(17));
        f.MinimumF = "f=" + Tenths(R(12)) + kMHz;
        f.MinimumA = "A=" + std::to_string(R(10));
        f.MaximumF = "f=" + Tenths(R(13)) + kMHz;
        f.MaximumA = "A=" + std::to_string(R(11));
        f.AveragedCount = "N=" + std::to_string(R(16));
        f.StatusPanels[0] = T1(65) + ": " + std::to_string(R(29));
        f.StatusPanels[1] = T1(120) + ": " + meter1::FirmwareVersionText(image_);
        f.StatusPanels[2] = "s/n: " + std::to_string(R(221));
        f.StatusPanels[4] = T1(241) + "=" + Correction();
        f.StatusPanels[5] = T1(199) + " " + std::to_string(R(164)) + "(" + std::to_string(R(163)) + ")";
        for (int row = 0; row < kAlgorithmRows; ++row)
            f.AlgorithmValues[static_cast<size_t>(row)] = std::to_string(R(kAlgorithmRegisters[row]));
        f.CurrentOutputs[0] = {0, 1, meter1::MoistureText(R(27)), meter1::MoistureText(R(28)), "4.00"};
        return f;
    }

private:
    int R(int index) const { return r_[static_cast<size_t>(index)]; }
    // Low 10 bits only: a register 3 of 0x0423 gives version 35.
    int Version() const { return R(3) & 0x3FF; }
    bool Extended() const { return Version() >= 35 && Version() <= 100; }
    std::string T1(int entry) const {
        return common::MessageText(common::MessageTable::T1, entry, language_);
    }
    static std::string Tenths(int value) { return FixedText(value / 10.0, 7, 1); }
    int32_t Pair(int high) const { return meter1::RegisterPair(image_, high); }

    std::string FrequencyOr(int pairHigh, int tenths, bool usePair) const {
        // A non-zero pair is shown divided by 1000 with three decimals, so 123456 gives 123.456; a
        // zero pair falls back to the tenths value.
        if (usePair && Pair(pairHigh) != 0)
            return FixedText(Pair(pairHigh) / 1000.0, 7, 3);
        return Tenths(tenths);
    }

    std::string Koef() const {
        // Version 20 with register 7 at 5000 gives 1.0000. An extended version uses pair 229
        // divided by 100000 when it is non-zero. Versions 0 and above 100 give an empty text.
        const int v = Version();
        if (v >= 1 && v <= 8)
            return FixedText(R(7) / 100.0, 7, 4);
        if (v >= 9 && v <= 34)
            return FixedText(R(7) / 5000.0, 7, 4);
        if (Extended())
            return Pair(229) != 0 ? FixedText(Pair(229) / 100000.0, 7, 5) : FixedText(R(7) / 5000.0, 7, 4);
        return {};
    }

    std::string Celsius() const {
        // Extended versions hold tenths of kelvin, so 2981 gives 25.1. Others hold whole kelvin,
        // so 298 gives 25.
        if (Extended())
            return FixedText((R(231) - kKelvin * 10) / 10.0, 5, 1);
        return std::to_string(R(1) - kKelvin);
    }

    std::string Correction() const {
        // The register is read as signed, so 65535 is -1. The check uses the whole register 3, not
        // the masked version.
        const int16_t value = static_cast<int16_t>(R(165));
        if (R(3) > 33)
            return FixedText(value * 0.00001, 7, 5);
        return FixedText(value / 5000.0, 7, 4);
    }

    const std::array<uint16_t, kViewerRegisters>& r_;
    std::span<const uint16_t> image_;
    int language_;
};

}  // namespace

TViewerFields FirstGenerationFields(const TViewerFile& file, int language) {
    return FirstGeneration(file, language).Fields();
}

TScanGrid ScanGridOf(const TViewerFile& file) {
    // Grid fields are start and step in tenths of MHz, then step in kHz. Format 1 stores tenths,
    // so its kHz step is register 26 times 100.
    const auto& r = file.Registers;
    if (file.Version == TViewerFile::Format::Version1)
        return {r[24], r[26], r[26] * 100};
    if (file.Version == TViewerFile::Format::Version2) {
        const int stepKHz = r[meter2::reg::ScanStep];
        // 64-bit: two 16-bit registers multiplied overflow an int.
        const int64_t startKHz = int64_t{r[meter2::reg::ScanStartIndex]} * stepKHz;
        return {static_cast<int>(startKHz / 100), stepKHz / 100, stepKHz};
    }
    return {};
}

}  // namespace zid::lirast
