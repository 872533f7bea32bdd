#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "meter-sim/GenOneMeter.h"
#include "meter1/MeterCommands.h"
#include "meter1/RegisterMap.h"

namespace zid::metersim::test {

/// The MODBUS CRC bit by bit, independent of the table-driven one the simulator uses, so a
/// wrong table or byte order there shows here.
inline uint16_t ReferenceCrc(const std::vector<uint8_t>& bytes) {
    uint16_t crc = 0xFFFF;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

/// The bytes with their CRC appended, low byte first.
inline std::vector<uint8_t> WithCrc(std::vector<uint8_t> bytes) {
    const uint16_t crc = ReferenceCrc(bytes);
    bytes.push_back(static_cast<uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<uint8_t>(crc >> 8));
    return bytes;
}

inline std::vector<uint8_t> ReadRequest(uint8_t address, uint16_t start, uint16_t count) {
    return WithCrc({address, 3, static_cast<uint8_t>(start >> 8), static_cast<uint8_t>(start),
                    static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)});
}

inline std::vector<uint8_t> WriteRequest(uint8_t address, uint16_t start, std::vector<uint16_t> values) {
    const auto count = static_cast<uint16_t>(values.size());
    std::vector<uint8_t> frame = {address,
                                  16,
                                  static_cast<uint8_t>(start >> 8),
                                  static_cast<uint8_t>(start),
                                  static_cast<uint8_t>(count >> 8),
                                  static_cast<uint8_t>(count),
                                  static_cast<uint8_t>(2 * count)};
    for (uint16_t value : values) {
        frame.push_back(static_cast<uint8_t>(value >> 8));
        frame.push_back(static_cast<uint8_t>(value));
    }
    return WithCrc(frame);
}

/// A meter at address 1 whose moisture and temperature stand still unless a test lets them drift.
class MeterTest : public ::testing::Test {
protected:
    explicit MeterTest(TGenOneOptions options = {}) : meter_(options) { meter_.SetDrift(false); }

    /// Reads registers through MODBUS; an empty vector when the meter did not answer normally.
    std::vector<uint16_t> Read(uint16_t start, uint16_t count) {
        const std::vector<uint8_t> answer = meter_.HandleFrame(ReadRequest(meter_.Address(), start, count));
        if (answer.size() != 5u + 2 * count || answer[1] != 3)
            return {};
        std::vector<uint16_t> values;
        for (size_t at = 3; at + 2 < answer.size(); at += 2)
            values.push_back(static_cast<uint16_t>(answer[at] << 8 | answer[at + 1]));
        return values;
    }
    uint16_t ReadOne(uint16_t index) {
        const std::vector<uint16_t> values = Read(index, 1);
        return values.empty() ? 0xDEAD : values[0];
    }
    /// Writes through MODBUS; true when the meter echoed the write.
    bool Write(uint16_t start, std::vector<uint16_t> values) {
        const auto count = values.size();
        const std::vector<uint8_t> answer =
            meter_.HandleFrame(WriteRequest(meter_.Address(), start, std::move(values)));
        return answer.size() == 8 && answer[1] == 16 && answer[5] == count;
    }
    bool Command(uint16_t code) { return Write(meter1::reg::CommandRegister, {code}); }

    TGenOneMeter meter_;
};

}  // namespace zid::metersim::test
