/*
 * Keeps a capacity-bounded, newest-first list of paths with a browsing cursor, stores it as
 * numbered ini keys, and maps entries to menu captions and back. AddFile and LoadFromIni notify
 * through Changed; cursor moves and saving do not.
 */
#include "common/FileListHolder.h"

#include <algorithm>

#include "platform/Convert.h"
#include "platform/IniFile.h"

namespace zid::common {

const std::string TFileListHolder::empty_;

void TFileListHolder::AddFile(const std::string& entry) {
    // A copy: callers hand in entries of this very list (a menu item's path, Back()), which the
    // erase below would shift under the reference.
    const std::string path = entry;
    if (!path.empty()) {
        // Removes every equal entry, so after the insert the path is held once. With capacity 3,
        // adding d to [a,b,c] gives [d,a,b,c], which is cut to [d,a,b].
        std::erase(files_, path);
        files_.insert(files_.begin(), path);
        if (files_.size() > capacity_)
            files_.resize(capacity_);
        cursor_ = 0;
    }
    Changed();
}

const std::string& TFileListHolder::Back() {
    if (cursor_ > 0)
        --cursor_;
    return cursor_ < static_cast<int>(files_.size()) ? files_[cursor_] : empty_;
}

const std::string& TFileListHolder::Forward() {
    // With an empty list the limit is -1, so the cursor stays 0 and the bounds check below returns
    // empty_.
    if (cursor_ < static_cast<int>(files_.size()) - 1)
        ++cursor_;
    return cursor_ < static_cast<int>(files_.size()) ? files_[cursor_] : empty_;
}

void TFileListHolder::LoadFromIni(const std::string& fileName, const std::string& section) {
    const platform::IniFile ini(fileName);
    // Entries are appended after any already held, and missing keys leave no gap. The cut below
    // keeps the total at capacity.
    for (int i = 0; i < capacity_; ++i) {
        const std::string key = std::to_string(i);
        if (ini.ValueExists(section, key))
            files_.push_back(ini.ReadString(section, key, ""));
    }
    if (files_.size() > capacity_)
        files_.resize(capacity_);
    Changed();
}

void TFileListHolder::SaveToIni(const std::string& fileName, const std::string& section) const {
    platform::IniFile ini(fileName);
    for (size_t i = 0; i < files_.size(); ++i)
        ini.WriteString(section, std::to_string(i), files_[i]);
    ini.UpdateFile();
}

std::string TFileListHolder::MenuCaption(size_t index, const std::string& path) {
    return std::to_string(index) + " - " + path;
}

int TFileListHolder::IndexOfCaption(const std::string& caption) {
    const size_t dash = caption.find(" - ");
    if (dash == std::string::npos)
        return -1;
    return platform::StrToIntDef(caption.substr(0, dash), -1);
}

}  // namespace zid::common
