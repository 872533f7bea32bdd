#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

/// The 248-byte image of one calibration table set as the meter exchanges it: four temperature
/// sub-tables, each a header word and 15 points of two words, every word high byte first.
namespace zid::meter2 {

inline constexpr size_t kTableImageSize = 248;
inline constexpr size_t kTableImageWords = kTableImageSize / 2;
using TTableImage = std::array<uint8_t, kTableImageSize>;

/// The checksum the meter keeps for a table: the MODBUS CRC of the image taken as the number
/// whose high byte is the CRC byte sent first. An all-zero image has 15100.
uint16_t TableChecksum(std::span<const uint8_t, kTableImageSize> image);
/// The checksum that marks an empty slot ("no table").
inline constexpr uint16_t kEmptyTableChecksum = 15100;

/// The image as 124 words, high byte first, as a table write carries it, and back.
std::vector<uint16_t> ImageWords(std::span<const uint8_t, kTableImageSize> image);
TTableImage ImageOfWords(std::span<const uint16_t, kTableImageWords> words);

}  // namespace zid::meter2
