#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "meter1/SpectrumImage.h"

/// The binary spectrum file (".daz"): no header, one 8-byte record per measured point in index
/// order, each four unsigned 16-bit little-endian values: code, falling, reflected, attenuation.
namespace zid::meter1 {

inline constexpr size_t kSpectrumRecordSize = 8;

/// The file's bytes for the measured points of `live`.
std::string EncodeSpectrumFile(const TSpectrumImage& live);

/// Reads the records of `bytes` as the loader does: `live` and `backup` are cleared, at most
/// 12000 whole records go into `backup` in file order (the read buffer), and every record with a
/// falling-wave value below 4096 and a code below 12000 is copied into `live` at its code. A
/// trailing part of a record is ignored. Returns the number of records read.
int DecodeSpectrumFile(std::string_view bytes, TSpectrumImage& live, TSpectrumImage& backup);

/// Writes the file atomically; throws platform::FileError.
void WriteSpectrumFile(const std::string& fileName, const TSpectrumImage& live);
/// Reads the file into the images as DecodeSpectrumFile does; false, with nothing changed, when
/// the file does not exist. Throws platform::FileError, before anything changes, when it cannot
/// be read.
bool ReadSpectrumFile(const std::string& fileName, TSpectrumImage& live, TSpectrumImage& backup);

}  // namespace zid::meter1
