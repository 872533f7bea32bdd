#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zid::platform {

/// Bytes of a text file as UTF-8: valid UTF-8 passes unchanged (a leading BOM is dropped), every
/// byte that is not part of a valid UTF-8 sequence is read as Windows-1251, the code page of the
/// files written by earlier Windows installations.
std::string DecodeText(std::string_view bytes);

/// Whole file as bytes; throws FileError naming the file and the reason (also for a directory or
/// a read error part-way, so a caller never takes a short read for the file).
std::string ReadFileBytes(const std::string& path);

/// Writes `bytes` to a temporary file beside `path`, flushes it and renames it into place, so a
/// crash never leaves half a file; the directory is flushed after the rename. A symbolic link is
/// followed and its target replaced; an existing file keeps its mode. Throws FileError naming the
/// file and the reason.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace zid::platform

namespace zid::platform {

/// The lines of a text, ended by CR LF, LF or CR; the last line may lack its end.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace zid::platform
