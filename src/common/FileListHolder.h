#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zid::common {

/// Recent files (or folders), newest first, without repeats. Windows mirror it in menus through
/// OnChanged; Back and Forward walk the list for folder history.
class TFileListHolder {
public:
    explicit TFileListHolder(uint8_t capacity) : capacity_(capacity) {}

    uint8_t Capacity() const { return capacity_; }
    const std::vector<std::string>& Files() const { return files_; }
    int Cursor() const { return cursor_; }

    /// Moves `path` to the top (an empty path changes nothing but still rebuilds the menus).
    void AddFile(const std::string& path);
    const std::string& Back();
    const std::string& Forward();

    /// Keys "0".."Capacity-1" of `section`, in that order, where present.
    void LoadFromIni(const std::string& fileName, const std::string& section);
    /// Writes entry i as key i and flushes the file; higher keys stay as they are.
    void SaveToIni(const std::string& fileName, const std::string& section) const;

    /// Called after every change, so that mirrored menus are rebuilt.
    std::function<void()> OnChanged;

    /// The caption of a mirrored menu item ("3 - /path") and back to the entry's index (-1 if none).
    static std::string MenuCaption(size_t index, const std::string& path);
    static int IndexOfCaption(const std::string& caption);

private:
    void Changed() {
        if (OnChanged)
            OnChanged();
    }
    uint8_t capacity_;
    std::vector<std::string> files_;
    int cursor_ = 0;
    static const std::string empty_;
};

}  // namespace zid::common
