#pragma once
#include <cstdint>
#include <string>

#include "common/DescriptMenager.h"

/// The writes of the table description store, which only the workbench performs. Each one reads
/// the store file afresh (so descriptions another program added meanwhile are kept), rewrites its
/// section "TableDescription" sorted by checksum, and writes the file atomically: a crash
/// mid-write leaves the old store whole. Throws platform::FileError when the store cannot be
/// read or written.
namespace zid::calib {

/// Sets the description of `checksum` (line breaks become blanks) and sorts.
void SetTableDescription(common::TDescriptMenager& store, uint16_t checksum, const std::string& text);

/// Rewrites the section ascending by the keys' values (keys of one value in file order); keys
/// that are no number follow in file order. Other sections are kept after it.
void SortDescriptions(common::TDescriptMenager& store);

/// Copies every description of the ini file `fileName` that the store lacks, then sorts; returns
/// the number copied.
int MergeDescriptions(common::TDescriptMenager& store, const std::string& fileName);

}  // namespace zid::calib
