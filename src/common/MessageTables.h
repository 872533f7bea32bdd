#pragma once

#include <string>

namespace zid::common {

/// The built-in message tables. T1 holds the captions and short messages, T2 the longer
/// confirmations and warnings, T3 the captions of the offline tools' chart windows, T4 the
/// suite's own texts (entries named in SuiteTexts.h).
enum class MessageTable { T1 = 1, T2 = 2, T3 = 3, T4 = 4 };

/// Languages in index order: 0 English, 1 Russian, 2 German, 3 Chinese.
inline constexpr int LanguageCount = 4;

/// Number of entries of a table: 249, 10, 8, and T4's (0 for a value that names no table).
int MessageCount(MessageTable table);

/// Longest text a table may hold, in characters: 45, 80, 60, 100 (0 for a value that names no table).
int MessageMaxLength(MessageTable table);

/// Text of one entry in one language (UTF-8). An entry outside the table gives an empty
/// string; a language outside 0..3 falls back to English.
const std::string& MessageText(MessageTable table, int entry, int language);

}  // namespace zid::common
