/*
 * Builds the viewer's text fields from a second-generation meter's register dump held in a
 * TViewerFile. SecondGenerationFields creates a SecondGeneration, which reads registers through R,
 * formats them with the meter2 text helpers and fills one TViewerFields in Fields. Two-register
 * values such as frequencies and the coefficient pass a high register and the one after it. The
 * file's precision flag picks one or zero decimals for the moisture texts, and the language only
 * affects the T1 message captions.
 */
#include <algorithm>
#include <cstdint>

#include "common/MessageTables.h"
#include "lirast/ViewerFields.h"
#include "meter2/CurrentOutput.h"
#include "meter2/RegisterMap.h"
#include "meter2/ValueText.h"

namespace zid::lirast {

namespace {

namespace reg = meter2::reg;

const char* const kMHz = " MHz";
// The order follows the algorithm table's rows: row k shows register kAlgorithmRegisters[k].
constexpr int kAlgorithmRegisters[kAlgorithmRows] = {
    reg::SearchAlgorithm, reg::AverageCount,     reg::AllowedJump, reg::AllowedOutliers,
    reg::Amplification,   reg::NonHorizontality, reg::MinDepth,    reg::PeakWidth};
constexpr int kCurrentOutputs[2] = {reg::Out1Mode, reg::Out2Mode};
// The offsets of a current output's fixed value code, minimum and maximum from its mode register.
constexpr int kFixedOffset = reg::Out1FixedCode - reg::Out1Mode;
constexpr int kMinOffset = reg::Out1Min - reg::Out1Mode;
constexpr int kMaxOffset = reg::Out1Max - reg::Out1Mode;
constexpr int kMoistureSource = 1;
constexpr int kTemperatureSource = 2;

class SecondGeneration {
public:
    // The file and the describe function are held by reference, so the object must not outlive the
    // call that created it.
    SecondGeneration(const TViewerFile& file, int language,
                     const std::function<std::string(uint16_t)>& describe)
        : file_(file), precision_(file.Precise() ? 1 : 0), language_(language), describe_(describe) {}

    TViewerFields Fields() const {
        TViewerFields f;
        f.Moisture = meter2::MoistureText(R(reg::Moisture), precision_) + " %";
        f.Temperature = "t=" + meter2::TemperatureText(R(reg::Temperature)) + "°C";
        f.Koef = meter2::CoefficientText(R(reg::AvgCoefficient), R(reg::AvgCoefficient + 1));
        f.Level = std::to_string(R(reg::AvgLevel));
        Scan(f);
        f.CalibrationFrequency = Frequency(reg::CalibrationFreq) + kMHz;
        f.AvgResonanceFrequency = Frequency(reg::AvgResonanceFreq) + kMHz;
        f.ResonanceF = "f=" + Frequency(reg::ResonanceFreq) + kMHz;
        f.ResonanceA = "A=" + std::to_string(R(reg::ResonanceLevel));
        f.ResonanceDp = "Dp=" + std::to_string(R(reg::Depth));
        f.MinimumA = "A=" + std::to_string(R(reg::MinLevel));
        f.MaximumA = "A=" + std::to_string(R(reg::MaxLevel));
        StatusPanels(f);
        for (int row = 0; row < kAlgorithmRows; ++row)
            f.AlgorithmValues[static_cast<size_t>(row)] = std::to_string(R(kAlgorithmRegisters[row]));
        for (int page = 0; page < 2; ++page)
            f.CurrentOutputs[static_cast<size_t>(page)] = CurrentOutput(kCurrentOutputs[page]);
        // Table rows are numbered from 1 and shown up to the count register, never more than
        // kCollectionRows; a count of 0 shows none.
        for (int row = 1; row <= std::min<int>(R(reg::TableCount), kCollectionRows); ++row)
            f.Collection.push_back(CollectionRow(row));
        return f;
    }

private:
    uint16_t R(int index) const {
        // Any index outside 0 up to kPrecisionFlag (exclusive) reads as 0 instead of touching the
        // register array.
        return index >= 0 && index < kPrecisionFlag ? file_.Registers[static_cast<size_t>(index)] : 0;
    }
    std::string T1(int entry) const {
        return common::MessageText(common::MessageTable::T1, entry, language_);
    }
    std::string Frequency(int high) const { return meter2::FrequencyText(R(high), R(high + 1)); }

    // 64-bit: three 16-bit registers multiplied overflow an int.
    void Scan(TViewerFields& f) const {
        const int64_t step = R(reg::ScanStep);
        const int64_t start = R(reg::ScanStartIndex);
        // The value given to KHzText is (start + index)·step: start 2000, step 50 and index 300
        // give 115000.
        const auto pointText = [&](int64_t index) { return meter2::KHzText((start + index) * step); };
        f.ScanStep = meter2::KHzText(step);
        f.ScanBottom = pointText(0);
        f.ScanTop = pointText(R(reg::ScanStepCount));
        f.MinimumF = "f=" + pointText(R(reg::MinIndex)) + kMHz;
        f.MaximumF = "f=" + pointText(R(reg::MaxIndex)) + kMHz;
    }

    void StatusPanels(TViewerFields& f) const {
        // The active table's number selects which shift and correction registers the status bar
        // shows.
        const int active = R(reg::ActiveTable);
        f.StatusPanels[0] = T1(65) + ": " + std::to_string(R(reg::StoredAddress));
        f.StatusPanels[1] = T1(120) + ": " + meter2::VersionText(R(reg::FirmwareVersion));
        f.StatusPanels[2] = "s/n: " + std::to_string(R(reg::StoredSerialNumber));
        f.StatusPanels[4] = T1(240) + "=" +
                            meter2::SignedMoistureText(R(reg::MoistureShift(active)), precision_) + "%  " +
                            T1(241) + "=" + meter2::CorrectionText(R(reg::KCorrection(active)));
        f.StatusPanels[5] =
            T1(199) + " " + std::to_string(active) + "(" + std::to_string(R(reg::TableCount)) + ")";
    }

    TCurrentOutputPage CurrentOutput(int mode) const {
        TCurrentOutputPage page;
        // Both the signal type and the source are decoded from the same mode register.
        const int type = meter2::OutputSignalType(R(mode));
        const int source = meter2::OutputSource(R(mode));
        // Unknown types and sources become -1, and an unknown type also leaves the fixed current
        // empty.
        page.SignalType = type <= meter2::kSignal0To24 ? type : -1;
        page.Source = source <= kTemperatureSource ? source : -1;
        // The limits mean nothing for a fixed current, so they stay empty rather than raw codes.
        if (source == kMoistureSource || source == kTemperatureSource) {
            page.Minimum = meter2::OutputLimitText(source, R(mode + kMinOffset), precision_);
            page.Maximum = meter2::OutputLimitText(source, R(mode + kMaxOffset), precision_);
        }
        if (page.SignalType >= 0)
            page.FixedCurrent = meter2::CurrentText(type, R(mode + kFixedOffset));
        return page;
    }

    TCollectionRow CollectionRow(int row) const {
        const uint16_t crc = R(reg::TableChecksum(row));
        // Without a describe function the description column stays empty; the checksum itself is
        // the key passed to it.
        return {std::to_string(row),
                std::to_string(crc),
                describe_ ? describe_(crc) : std::string(),
                meter2::SignedMoistureText(R(reg::MoistureShift(row)), precision_),
                meter2::CorrectionText(R(reg::KCorrection(row))),
                meter2::DensityText(R(reg::TableDensity(row)))};
    }

    const TViewerFile& file_;
    int precision_;
    int language_;
    const std::function<std::string(uint16_t)>& describe_;
};

}  // namespace

TViewerFields SecondGenerationFields(const TViewerFile& file, int language,
                                     const std::function<std::string(uint16_t)>& describe) {
    return SecondGeneration(file, language, describe).Fields();
}

}  // namespace zid::lirast
