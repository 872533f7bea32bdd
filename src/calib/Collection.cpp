/*
 * Writes and reads the collection text. CollectionText loads each image into a TCalibration to get
 * its checksum and table file text, then writes the index lines followed by one block per set.
 * ReadCollection takes the checksums from ReadCollectionIndex, finds each block with
 * FindTableBlock, and parses it through TCalibration::LoadFromText, keeping the resulting image.
 * FindTableBlock is also how a version 2 configuration file finds its active table.
 */
#include "calib/Collection.h"

#include <cctype>

#include "calib/CalibTexts.h"
#include "platform/TextFile.h"
#include "tables1/TableFile.h"

namespace zid::calib {
namespace {

constexpr const char* kLineEnd = "\r\n";

/// A description on one line between double quotes: line breaks would end the line early.
std::string Quoted(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    // Quote characters inside the text are left as they are.
    return '"' + text + '"';
}

/// The checksum after "=": blanks, then digits; nothing when there are none or too many.
std::optional<uint16_t> ChecksumAfter(const std::string& line, size_t equals) {
    // For "1=  12345;  \"x\"", blanks are skipped and 12345 is read; digits stop at the first
    // non-digit.
    size_t pos = equals + 1;
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    uint32_t value = 0;
    size_t digits = 0;
    for (; pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos])); ++pos, ++digits) {
        value = value * 10 + static_cast<uint32_t>(line[pos] - '0');
        // The check runs after each digit, so "70000" is refused as soon as the value passes
        // 65535.
        if (value > 0xFFFF)
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

}  // namespace

std::string CollectionText(const std::vector<TCalibration::TImage>& images, const TDescribe& describe) {
    const char separator = tables1::TableFileSeparator();
    std::vector<TCalibration> sets;
    for (const TCalibration::TImage& image : images) {
        // A set whose checksum is the empty one ends the list, and it and every set after it are
        // left out.
        if (sets.size() == kCollectionSize)
            break;
        TCalibration calibration;
        calibration.LoadFromImage(image);
        if (calibration.CheckSum() == TCalibration::EmptyCheckSum)
            break;
        sets.push_back(calibration);
    }
    std::string text = kCollectionHeader;
    text += kLineEnd;
    for (size_t i = 0; i < sets.size(); ++i) {
        const uint16_t checksum = sets[i].CheckSum();
        // An index line reads like "1=12345;  \"description\"", using "-" when no lookup is given.
        text += std::to_string(i + 1) + "=" + std::to_string(checksum) + separator + "  " +
                Quoted(describe ? describe(checksum) : "-") + kLineEnd;
    }
    for (const TCalibration& calibration : sets) {
        const uint16_t checksum = calibration.CheckSum();
        text +=
            "[" + std::to_string(checksum) + "]  " + Quoted(describe ? describe(checksum) : "-") + kLineEnd;
        text += calibration.TextFileText();
    }
    return text;
}

void WriteCollectionFile(const std::string& fileName, const std::vector<TCalibration::TImage>& images,
                         const TDescribe& describe) {
    platform::WriteFileAtomically(fileName, CollectionText(images, describe));
}

TCollectionIndex ReadCollectionIndex(std::string_view text) {
    TCollectionIndex index;
    const std::vector<std::string> lines = platform::SplitLines(text);
    size_t i = 0;
    while (i < lines.size() && lines[i].find(kCollectionHeader) == std::string::npos)
        ++i;
    const char separator = tables1::TableFileSeparator();
    // Without a header, i ends at lines.size(), the increment passes the end and no checksum is
    // read, so Result becomes 2.
    for (++i; i < lines.size() && index.Checksums.size() < kCollectionSize; ++i) {
        const std::string& line = lines[i];
        const size_t equals = line.find('=');
        // The first line without "=" ends the index, for example a blank line or the first
        // "[checksum]" block header.
        if (equals == std::string::npos)
            break;
        // find returns npos when the separator is absent, which never compares below equals.
        if (line.find(separator) < equals)
            continue;
        // A line whose number is unreadable is skipped but does not end the index.
        if (const std::optional<uint16_t> checksum = ChecksumAfter(line, equals))
            index.Checksums.push_back(*checksum);
    }
    index.Result = index.Checksums.empty() ? 2 : 0;
    return index;
}

TCollection ReadCollection(std::string_view text, int language) {
    const TCollectionIndex index = ReadCollectionIndex(text);
    TCollection collection;
    collection.Result = index.Result;
    collection.Count = static_cast<int>(index.Checksums.size());
    // Slots past Count keep the empty checksum.
    collection.Checksums.fill(TCalibration::EmptyCheckSum);
    // New images are value-initialised, so an entry that fails to load stays all zero.
    collection.Images.resize(index.Checksums.size());
    for (size_t i = 0; i < index.Checksums.size(); ++i) {
        const uint16_t checksum = index.Checksums[i];
        collection.Checksums[i] = checksum;
        const std::optional<TTableBlock> block = FindTableBlock(text, checksum);
        TCalibration calibration;
        if (block && calibration.LoadFromText(block->Text, language, block->FirstLine)) {
            collection.Images[i] = calibration.Image();
            continue;
        }
        // Only the first failing entry's message is kept; later failures leave Result 3 and the
        // message unchanged.
        if (collection.Result == 0) {
            collection.Result = 3;
            collection.Message =
                "[" + std::to_string(checksum) +
                "]: " + (block ? calibration.LoadMessage() : CalibText(TCalibText::NoActiveTable, language));
        }
    }
    return collection;
}

std::optional<TTableBlock> FindTableBlock(std::string_view text, uint16_t checksum) {
    const std::vector<std::string> lines = platform::SplitLines(text);
    // The mark matches anywhere in a line, and the first line containing it wins.
    const std::string mark = "[" + std::to_string(checksum) + "]";
    size_t i = 0;
    while (i < lines.size() && lines[i].find(mark) == std::string::npos)
        ++i;
    if (i == lines.size())
        return std::nullopt;
    TTableBlock block;
    // i is the zero-based index of the mark line, so the block's first line in 1-based numbering
    // is i + 2. A mark on the third line (i = 2) gives 4.
    block.FirstLine = static_cast<int>(i) + 2;
    // Empty lines stay in the block, and only a line starting with "[" ends it.
    for (++i; i < lines.size() && (lines[i].empty() || lines[i][0] != '['); ++i) {
        block.Text += lines[i];
        block.Text += kLineEnd;
    }
    return block;
}

}  // namespace zid::calib
