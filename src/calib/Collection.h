#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calib/Calibration.h"

/// The collection text: a second-generation meter's table sets as one text, kept in a collection
/// file (*.clc) and appended to the manager's configuration file:
///
///     [QXCOLLECTION]
///     1=12345;  "description"
///     ...
///     [12345]  "description"
///     F;278;          (four F blocks of the calibration table file)
///     ...
///
/// Index lines and blocks cover the sets in order and stop at the first empty one (checksum
/// 15100).
namespace zid::calib {

inline constexpr int kCollectionSize = 56;
inline constexpr const char* kCollectionHeader = "[QXCOLLECTION]";

/// The description of a checksum (the description store's lookup).
using TDescribe = std::function<std::string(uint16_t checksum)>;

/// The collection text of `images` (up to 56, stopping at the first empty one), lines ending in
/// CR LF, with the table files' separator.
std::string CollectionText(const std::vector<TCalibration::TImage>& images, const TDescribe& describe);

/// CollectionText into a new collection file, written atomically; throws platform::FileError.
void WriteCollectionFile(const std::string& fileName, const std::vector<TCalibration::TImage>& images,
                         const TDescribe& describe);

struct TCollectionIndex {
    int Result = 2;  ///< 0 when the index lists a table, else 2
    std::vector<uint16_t> Checksums;
};

/// The index: the lines after "[QXCOLLECTION]" while they hold "=", at most 56. A line whose "="
/// comes after the first list separator is skipped; the checksum is the number after "=".
TCollectionIndex ReadCollectionIndex(std::string_view text);

struct TCollection {
    int Result = 2;  ///< 0 read, 2 no index, 3 a listed table has no readable block (see Message)
    std::string Message;
    int Count = 0;
    std::array<uint16_t, kCollectionSize> Checksums{};  ///< 15100 beyond Count
    /// Images of the listed tables; a table whose block is missing or unreadable stays all zero.
    std::vector<TCalibration::TImage> Images;
};

TCollection ReadCollection(std::string_view text, int language = 0);

/// The lines of the block that follows the first line containing "[" checksum "]", up to the
/// next line that starts with "[" (the next block or section), with the number of its first line.
struct TTableBlock {
    std::string Text;
    int FirstLine = 0;
};
std::optional<TTableBlock> FindTableBlock(std::string_view text, uint16_t checksum);

}  // namespace zid::calib
