/*
 * Every write to the description store follows one path: reload the ini file from disk, change the
 * in-memory copy, then rebuild the whole text, write it and keep the rebuilt file as the store's
 * content. The rebuilt text puts the description section first, with numeric keys ascending and
 * other keys after them, and keeps every other section unchanged behind it.
 */
#include "calib/DescriptionStore.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/IniFile.h"

namespace zid::calib {
namespace {

using KeyValues = std::vector<std::pair<std::string, std::string>>;
constexpr const char* kSection = common::TDescriptMenager::kSection;
constexpr const char* kLineEnd = "\r\n";

// Only keys of 1 to 9 decimal digits count as numbers, so std::stol never sees a sign, a blank or
// a value beyond 999999999; "0042" gives 42, while "42a" and "" give nullopt.
std::optional<long> KeyNumber(const std::string& key) {
    if (key.empty() || key.size() > 9 ||
        !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stol(key);
}

/// The store as it is on disk now.
void Reload(common::TDescriptMenager& store) {
    // Replaces the in-memory file with the one on disk, dropping unsaved changes, so each write
    // starts from what other programs have written meanwhile.
    store.File() = platform::IniFile(store.File().FileName());
}

/// The sorted text of the store in memory, then written and taken as the store's content.
void WriteSorted(common::TDescriptMenager& store) {
    platform::IniFile& ini = store.File();
    KeyValues numbered;
    KeyValues others;
    for (const auto& [key, value] : ini.ReadSectionValues(kSection)) {
        KeyValues& keys = KeyNumber(key) ? numbered : others;
        // An empty description is written as "-", so no key of the section is left with an empty
        // value.
        keys.emplace_back(key, value.empty() ? "-" : value);
    }
    // Only keys that KeyNumber accepted are in this list, so dereferencing its result is sound;
    // the stable sort keeps "7" and "007" in their file order.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return *KeyNumber(a.first) < *KeyNumber(b.first); });
    std::string text = "[" + std::string(kSection) + "]" + kLineEnd;
    for (const KeyValues* keys : {&numbered, &others})
        for (const auto& [key, value] : *keys)
            text += key + "=" + value + kLineEnd;
    for (const std::string& section : ini.ReadSections()) {
        if (platform::SameName(section, kSection))
            continue;
        text += "[" + section + "]" + kLineEnd;
        for (const auto& [key, value] : ini.ReadSectionValues(section))
            text += key + "=" + value + kLineEnd;
    }
    // The store gets the rebuilt file, not the one it edited, so its memory matches the disk byte
    // for byte.
    platform::IniFile sorted = platform::IniFile::FromText(ini.FileName(), text);
    sorted.UpdateFile();
    ini = std::move(sorted);
}

// Each CR and each LF becomes one blank, so "a\r\nb" is stored as "a  b" and every description
// stays on one ini line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

}  // namespace

void SetTableDescription(common::TDescriptMenager& store, uint16_t checksum, const std::string& text) {
    Reload(store);
    store.File().WriteString(kSection, std::to_string(checksum), OneLine(text));
    WriteSorted(store);
}

void SortDescriptions(common::TDescriptMenager& store) {
    Reload(store);
    WriteSorted(store);
}

// A key the store already has is never overwritten, whatever its value in `fileName`, and only
// copied keys are counted.
int MergeDescriptions(common::TDescriptMenager& store, const std::string& fileName) {
    const platform::IniFile other(fileName);
    Reload(store);
    int copied = 0;
    for (const auto& [key, value] : other.ReadSectionValues(kSection)) {
        if (store.File().ValueExists(kSection, key))
            continue;
        store.File().WriteString(kSection, key, OneLine(value));
        ++copied;
    }
    WriteSorted(store);
    return copied;
}

}  // namespace zid::calib
