#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "meter1/RegisterMap.h"

namespace zid::metersim {

/// The 234 holding registers of a simulated first-generation meter, twice: the applied values
/// that reads return and the values a master last wrote. A written setting takes effect only
/// when its command accepts it, as in the meter's firmware, so a rejected write stays invisible.
class TRegisterFile {
public:
    static constexpr int kCount = meter1::reg::kRegisterCount;

    uint16_t Applied(int index) const { return applied_.at(static_cast<size_t>(index)); }
    uint16_t Pending(int index) const { return pending_.at(static_cast<size_t>(index)); }
    const uint16_t* AppliedData() const { return applied_.data(); }
    const uint16_t* PendingData() const { return pending_.data(); }

    /// The meter itself changes a register: both copies take the value, so a later command does
    /// not bring back an older written one.
    void Set(int index, uint16_t value);
    /// A master's write: only the written copy changes.
    void Write(int index, uint16_t value) { pending_.at(static_cast<size_t>(index)) = value; }
    /// A command accepted its data: registers first .. first + count - 1 take their written values.
    void Apply(int first, int count);

    /// A signed 32-bit value in two registers, high word first (kHz and k × 100000 pairs).
    void SetPair(int index, int32_t value);
    int32_t Pair(int index) const;

private:
    std::array<uint16_t, kCount> applied_{};
    std::array<uint16_t, kCount> pending_{};
};

}  // namespace zid::metersim
