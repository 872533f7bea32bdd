/*
 * Holds an INI file as one Line record per source line, each tagged with the section it lies in,
 * so that writing back keeps comments, blank lines, order and the spelling of untouched lines.
 * Parse splits the text; lookups scan lines_ and compare section and key names with ASCII case
 * folding, and the first match wins. A write changes a found line's value and clears its text, so
 * that Text rebuilds it as key=value. Otherwise it inserts new lines after the section's last
 * non-blank line, adding a header when the section has none. UpdateFile writes Text() through
 * WriteFileAtomically.
 */
#include "platform/IniFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "platform/Convert.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

namespace zid::platform {
namespace {

/// ASCII only and independent of the C locale (a Qt program sets the user's): names compare the
/// same everywhere, and a name lookup over a 12000-key spectrum costs no library call per letter.
char FoldAscii(char c) {
    // Only 'A' to 'Z' change, so 'Q' becomes 'q'. Bytes from 0x80 up stay as they are, and UTF-8
    // names must match byte for byte outside ASCII.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerName(const std::string& name) {
    std::string lower = name;
    for (char& c : lower)
        c = FoldAscii(c);
    return lower;
}

}  // namespace

bool SameName(const std::string& a, const std::string& b) {
    // Folding maps one byte to one byte, so names of different lengths can never match.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

int IniInteger(const std::string& value, int fallback) {
    // A "0x" prefix reads as hexadecimal: "0x1F" gives 31, and "0x1G" gives the fallback. "0x"
    // alone is too short and goes to the decimal path, which also yields the fallback.
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        char* end = nullptr;
        const long parsed = std::strtol(value.c_str() + 2, &end, 16);
        return *end == '\0' ? static_cast<int>(parsed) : fallback;
    }
    return StrToIntDef(value, fallback);
}

namespace {

/// A value as one line holds it: trimmed, and a line break (a file name may carry one) becomes a
/// blank, so it can never start a key or section of its own.
std::string StoredValue(const std::string& value) {
    std::string text = Trim(value);
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

}  // namespace

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName)) {
    // An empty name or a missing file leaves lines_ empty, so every read returns its fallback
    // until writes add lines.
    if (!fileName_.empty() && FileExists(fileName_))
        Parse(DecodeText(ReadFileBytes(fileName_)));
}

IniFile IniFile::FromText(const std::string& fileName, const std::string& text) {
    // Constructing with an empty name skips the disk. The name is set afterwards, so UpdateFile
    // writes to it.
    IniFile file("");
    file.fileName_ = fileName;
    file.Parse(DecodeText(text));
    return file;
}

namespace {

/// std::isspace with the printable ASCII letters, never blanks in any locale, decided inline.
bool IsBlank(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Example: 'a' (0x61) fails the range test, so std::isspace is never called. Only control
    // bytes, space and bytes from 0x7F up reach it.
    return (byte <= 0x20 || byte >= 0x7F) && std::isspace(byte);
}

/// Trim over a view: the same blanks, without a copy per line of a 12000-line file.
std::string_view TrimView(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

bool IniFile::HasContent(const Line& line) {
    // A comment line counts as content through its text; a blank line does not.
    return line.header || !line.key.empty() || !TrimView(line.text).empty();
}

/// A line that reads exactly "key=value" need not keep its text: Text() builds it again, and a
/// stored spectrum saves one string per line that way.
bool IniFile::IsPlainKeyLine(std::string_view raw, const Line& line) {
    // Example: "Gain=5" keeps no text, while "Gain = 5" keeps it and is written back exactly as
    // read.
    return !line.key.empty() && raw.size() == line.key.size() + 1 + line.value.size() &&
           raw.substr(0, line.key.size()) == line.key && raw[line.key.size()] == '=' &&
           raw.substr(line.key.size() + 1) == line.value;
}

void IniFile::Parse(const std::string& text) {
    lines_.clear();
    // One more than the count of '\n' covers a last line without a break, so push_back never
    // reallocates.
    lines_.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::string section;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string_view raw(text.data() + pos, end - pos);
        // Dropping the '\r' makes CRLF and LF files parse alike.
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        pos = end + 1;

        Line line;
        const std::string_view trimmed = TrimView(raw);
        // The section name is the trimmed text between '[' and the first ']', or the rest of the
        // line when ']' is missing. Example: "[ Main ] x" gives "Main".
        if (!trimmed.empty() && trimmed.front() == '[') {
            const size_t close = trimmed.find(']');
            section = TrimView(
                trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            line.header = true;
        } else if (!trimmed.empty() && trimmed.front() != ';') {
            // A short scan inline: a library search per line costs more than the line.
            const size_t equals =
                static_cast<size_t>(std::find(trimmed.begin(), trimmed.end(), '=') - trimmed.begin());
            // Lines starting with ';' and lines without '=' keep an empty key, so lookups skip
            // them. Example: "a = b = c" gives key "a" and value "b = c".
            if (equals != trimmed.size()) {
                line.key = TrimView(trimmed.substr(0, equals));
                line.value = TrimView(trimmed.substr(equals + 1));
            }
        }
        if (!IsPlainKeyLine(raw, line))
            line.text = raw;
        // Lines before the first header carry section "", so keys outside any section are read
        // with an empty section name.
        line.section = section;
        lines_.push_back(std::move(line));
    }
}

const IniFile::Line* IniFile::FindKey(const std::string& section, const std::string& key) const {
    for (const Line& line : lines_)
        if (!line.header && !line.key.empty() && SameName(line.section, section) && SameName(line.key, key))
            return &line;
    return nullptr;
}

IniFile::Line* IniFile::FindKey(const std::string& section, const std::string& key) {
    // Casts away const on a pointer into this object's own lines_, reached through a non-const
    // call.
    return const_cast<Line*>(static_cast<const IniFile*>(this)->FindKey(section, key));
}

size_t IniFile::SectionEnd(const std::string& section) const {
    size_t end = std::string::npos;
    for (size_t i = 0; i < lines_.size(); ++i) {
        // The last line of the section that carries something: new keys go before trailing blanks.
        if (SameName(lines_[i].section, section) && HasContent(lines_[i]))
            end = i + 1;
    }
    return end;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
    const Line* line = FindKey(section, key);
    return line ? line->value : fallback;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
    const Line* line = FindKey(section, key);
    return line ? IniInteger(line->value, fallback) : fallback;
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
    // The fallback becomes 1 or 0. Any non-zero integer, "0x10" included, reads as true, and text
    // such as "yes" gives the fallback.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const std::string& section, const std::string& key, double fallback) const {
    const Line* line = FindKey(section, key);
    return line ? StrToFloatDef(line->value, fallback) : fallback;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    const std::string trimmedValue = StoredValue(value);
    if (Line* line = FindKey(section, key)) {
        line->value = trimmedValue;
        // Clearing text makes Text rebuild "key=value", dropping the original spacing. The key
        // keeps its spelling from the file, not the caller's.
        line->text.clear();
        return;
    }
    Line line{"", section, key, trimmedValue, false};
    const size_t end = InsertionPoint(section);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(end), std::move(line));
}

size_t IniFile::InsertionPoint(const std::string& section) {
    const size_t end = SectionEnd(section);
    if (end != std::string::npos)
        return end;
    // A blank line goes before the new header, tagged with the previous section; being blank, it
    // never moves that section's end. Returning the size places the new keys just after the
    // header.
    if (!lines_.empty() && HasContent(lines_.back()))
        lines_.push_back(Line{"", lines_.back().section, "", "", false});
    lines_.push_back(Line{"[" + section + "]", section, "", "", true});
    return lines_.size();
}

void IniFile::WriteSectionValues(const std::string& section,
                                 const std::vector<std::pair<std::string, std::string>>& values) {
    // Lines of the section by lower-case key; the first line of a key wins, as in FindKey.
    std::unordered_map<std::string, size_t> existing;
    // emplace keeps the first index of a repeated key.
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (!line.header && !line.key.empty() && SameName(line.section, section))
            existing.emplace(LowerName(line.key), i);
    }
    std::vector<Line> added;
    std::unordered_map<std::string, size_t> addedIndex;
    for (const auto& [key, value] : values) {
        const std::string trimmedValue = StoredValue(value);
        const std::string name = LowerName(key);
        Line* line = nullptr;
        // Keys already in the file are checked first, then keys added earlier in this call. A key
        // repeated in any letter case thus updates one new line, and its last value wins.
        if (const auto found = existing.find(name); found != existing.end()) {
            line = &lines_[found->second];
        } else if (const auto again = addedIndex.find(name); again != addedIndex.end()) {
            line = &added[again->second];
        } else {
            addedIndex.emplace(name, added.size());
            added.push_back(Line{"", section, key, trimmedValue, false});
            continue;
        }
        line->value = trimmedValue;
        line->text.clear();
    }
    // When every key already existed, or values is empty, no header is created.
    if (added.empty())
        return;
    // All updates through indexes into lines_ are done before this insert, which would shift those
    // indexes.
    const size_t end = InsertionPoint(section);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(end), std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
    // FloatToStr uses the current separator. A file written under a ',' locale reads back as the
    // fallback under a '.' locale, because ParseFloat rejects the other separator.
    WriteString(section, key, FloatToStr(value));
}

bool IniFile::SectionExists(const std::string& section) const {
    // Only a header makes a section exist; keys before any header do not count.
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& line) { return line.header && SameName(line.section, section); });
}

bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
    return FindKey(section, key) != nullptr;
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
    std::vector<std::string> keys;
    for (const Line& line : lines_)
        if (!line.header && !line.key.empty() && SameName(line.section, section))
            keys.push_back(line.key);
    return keys;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(
    const std::string& section) const {
    std::vector<std::pair<std::string, std::string>> values;
    for (const Line& line : lines_)
        if (!line.header && !line.key.empty() && SameName(line.section, section))
            values.emplace_back(line.key, line.value);
    return values;
}

std::vector<std::string> IniFile::ReadSections() const {
    std::vector<std::string> sections;
    for (const Line& line : lines_) {
        if (!line.header)
            continue;
        // Repeated headers in any letter case are listed once, under the first spelling: "[Main]"
        // and "[MAIN]" give "Main".
        const bool known = std::any_of(sections.begin(), sections.end(),
                                       [&](const std::string& name) { return SameName(name, line.section); });
        if (!known)
            sections.push_back(line.section);
    }
    return sections;
}

void IniFile::EraseSection(const std::string& section) {
    // Removes every line tagged with the section, including comments, blank lines and each
    // repeated header of that name.
    std::erase_if(lines_, [&](const Line& line) { return SameName(line.section, section); });
}

void IniFile::DeleteKey(const std::string& section, const std::string& key) {
    // Removes every matching line, not only the first one FindKey would find.
    std::erase_if(lines_, [&](const Line& line) {
        return !line.header && !line.key.empty() && SameName(line.section, section) &&
               SameName(line.key, key);
    });
}

std::string IniFile::Text() const {
    std::string text;
    for (const Line& line : lines_) {
        // A blank line has neither text nor key, so it produces only the line break.
        if (line.text.empty() && !line.key.empty()) {
            text += line.key;
            text += '=';
            text += line.value;
        } else {
            text += line.text;
        }
        // Every line, the last included, ends in CRLF, so an LF file is saved with CRLF endings.
        text += "\r\n";
    }
    return text;
}

void IniFile::UpdateFile() const {
    WriteFileAtomically(fileName_, Text());
}

}  // namespace zid::platform
