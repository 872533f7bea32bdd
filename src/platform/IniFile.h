#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zid::platform {

/// An ini file with the semantics of the Windows profile functions: section and key names compare
/// case-insensitively, values are trimmed, an existing key is updated in place, a new key is
/// appended to its section (a new section to the file), and every other line, comment and section
/// is kept as it was. Changes stay in memory until UpdateFile writes them atomically.
/// A file that does not exist reads as empty; one that cannot be read throws FileError.
class IniFile {
public:
    explicit IniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& fallback) const;
    /// Decimal or 0x-hexadecimal; `fallback` when missing or not a number.
    int ReadInteger(const std::string& section, const std::string& key, int fallback) const;
    /// "0" is false, any other integer true; `fallback` when missing or not a number.
    bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;
    /// A real in the current decimal format; `fallback` when missing or not a number.
    double ReadFloat(const std::string& section, const std::string& key, double fallback) const;

    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    void WriteFloat(const std::string& section, const std::string& key, double value);

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    /// Key names of `section` in file order; empty for a missing section.
    std::vector<std::string> ReadSection(const std::string& section) const;
    /// Keys of `section` with their values, in file order, in one pass (a stored spectrum has
    /// 12000 keys; reading them one by one would take seconds).
    std::vector<std::pair<std::string, std::string>> ReadSectionValues(const std::string& section) const;
    /// WriteString for many keys of one section in one pass: each existing key is updated in
    /// place, new keys are appended to the section in the given order.
    void WriteSectionValues(const std::string& section,
                            const std::vector<std::pair<std::string, std::string>>& values);
    std::vector<std::string> ReadSections() const;
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);

    /// Writes the file (temporary file, then rename), lines ending in CR LF. Throws FileError.
    void UpdateFile() const;
    /// The whole file as it would be written.
    std::string Text() const;

    /// Builds the file from text (for tests and fuzzing).
    static IniFile FromText(const std::string& fileName, const std::string& text);

private:
    struct Line {
        std::string text;  ///< the line as read; empty for a plain "key=value" line, built again on writing
        std::string section;  ///< section name (set on the header line and every line under it)
        std::string key;      ///< key name when the line is "key=value", else empty
        std::string value;    ///< trimmed value
        bool header = false;
    };

    void Parse(const std::string& text);
    static bool HasContent(const Line& line);
    static bool IsPlainKeyLine(std::string_view raw, const Line& line);
    const Line* FindKey(const std::string& section, const std::string& key) const;
    Line* FindKey(const std::string& section, const std::string& key);
    /// Index after the last line that belongs to `section`, or npos.
    size_t SectionEnd(const std::string& section) const;
    /// Where a new key of `section` goes; appends the section's header first when it is missing.
    size_t InsertionPoint(const std::string& section);

    std::string fileName_;
    std::vector<Line> lines_;
};

/// Case-insensitive comparison of ASCII names, as the profile functions do.
bool SameName(const std::string& a, const std::string& b);

/// A value as ReadInteger reads it: decimal or 0x-hexadecimal, `fallback` when not a number.
int IniInteger(const std::string& value, int fallback);

}  // namespace zid::platform
