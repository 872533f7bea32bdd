/*
 * Keeps the meter's own changes in both register copies and a master's writes in the pending copy
 * only, until Apply copies a range across; pairs split a signed 32-bit value into a high and a low
 * word.
 */
#include "meter-sim/RegisterFile.h"

namespace zid::metersim {

void TRegisterFile::Set(int index, uint16_t value) {
    applied_.at(static_cast<size_t>(index)) = value;
    pending_.at(static_cast<size_t>(index)) = value;
}

void TRegisterFile::Apply(int first, int count) {
    for (int index = first; index < first + count; ++index) {
        applied_.at(static_cast<size_t>(index)) = pending_.at(static_cast<size_t>(index));
    }
}

void TRegisterFile::SetPair(int index, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    Set(index, static_cast<uint16_t>(bits >> 16));
    Set(index + 1, static_cast<uint16_t>(bits & 0xFFFF));
}

// Pair reads the applied copy, so a pair a master wrote but no command accepted still reads its
// old value.
int32_t TRegisterFile::Pair(int index) const {
    const uint32_t bits = (static_cast<uint32_t>(Applied(index)) << 16) | Applied(index + 1);
    return static_cast<int32_t>(bits);
}

}  // namespace zid::metersim
