/*
 * Checks the message tables T1 to T4 and the suite texts across every language. It covers table
 * sizes and length limits, and that each text is well-formed UTF-8 within its table's limit,
 * without control characters or stray blanks. It also checks that Russian and Chinese translations
 * use their scripts, a set of known texts, program names kept in every language, and the fallbacks
 * for entries, tables and languages out of range. DecodeUtf8 turns each text into code points, so
 * limits count characters and script checks test code point ranges.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "common/MessageTables.h"
#include "common/SuiteTexts.h"

namespace zid::common {
namespace {

// Language indexes as MessageText and SuiteMessage take them.
constexpr int kEnglish = 0;
constexpr int kRussian = 1;
constexpr int kGerman = 2;
constexpr int kChinese = 3;

// SizesAndLimits leaves T4 out, but the text loops cover all four tables.
constexpr MessageTable kTables[] = {MessageTable::T1, MessageTable::T2, MessageTable::T3, MessageTable::T4};

// Texts joined to a name or a number, whose blank at one end belongs to the join.
const std::set<std::pair<MessageTable, int>> kAffixes = [] {
    std::set<std::pair<MessageTable, int>> affixes;
    for (SuiteText text :
         {SuiteText::FilePrefix, SuiteText::FileWrongFormat, SuiteText::FileOpened, SuiteText::InFilePrefix,
          SuiteText::FileNoRegisterSection, SuiteText::FileNoRegisterKeys, SuiteText::FileNoSpectrum,
          SuiteText::FileIncompleteRegisters, SuiteText::AddressPanel, SuiteText::TableReceived,
          SuiteText::FileCaption, SuiteText::CfgRegisters, SuiteText::CfgPieces, SuiteText::CfgCalibrations})
        affixes.insert({MessageTable::T4, static_cast<int>(text)});
    return affixes;
}();

// Decodes strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
// Returns false on the first malformed sequence.
bool DecodeUtf8(const std::string& text, std::u32string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t extra = 0;
        char32_t cp = lead;
        char32_t min = 0;
        if (lead >= 0xF0 && lead <= 0xF7) {
            extra = 3;
            cp = lead & 0x07;
            min = 0x10000;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            cp = lead & 0x0F;
            min = 0x800;
        } else if (lead >= 0xC0 && lead <= 0xDF) {
            extra = 1;
            cp = lead & 0x1F;
            min = 0x80;
        } else if (lead >= 0x80) {
            return false;  // continuation byte without a lead, or an invalid lead
        }
        // The bytes from the lead onward must number at least extra + 1. A lead 0xE2 with a single
        // byte after it gives 2 ≤ 2 and fails.
        if (text.size() - i <= extra) {
            return false;  // sequence cut short at the end
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto byte = static_cast<std::uint8_t>(text[i + k]);
            if ((byte & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte appends its low six bits.
            cp = (cp << 6) | (byte & 0x3F);
        }
        // min rejects overlong forms: 0xC0 0x80 decodes to 0, which is below 0x80. The upper bound
        // catches four-byte values past U+10FFFF.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return true;
}

bool HasCodePointIn(const std::u32string& text, char32_t first, char32_t last) {
    for (char32_t c : text) {
        if (c >= first && c <= last) {
            return true;
        }
    }
    return false;
}

std::string Where(MessageTable table, int entry, int language) {
    return "T" + std::to_string(static_cast<int>(table)) + "." + std::to_string(entry) + " language " +
           std::to_string(language);
}

TEST(MessageTablesTest, SizesAndLimits) {
    EXPECT_EQ(MessageCount(MessageTable::T1), 249);
    EXPECT_EQ(MessageCount(MessageTable::T2), 10);
    EXPECT_EQ(MessageCount(MessageTable::T3), 8);
    EXPECT_EQ(MessageMaxLength(MessageTable::T1), 45);
    EXPECT_EQ(MessageMaxLength(MessageTable::T2), 80);
    EXPECT_EQ(MessageMaxLength(MessageTable::T3), 60);
}

// Every text of every table: present, well-formed UTF-8, within its table's limit in characters,
// no control characters and no stray blanks at either end.
TEST(MessageTablesTest, EveryTextIsWellFormed) {
    // The one English text that has always ended in a blank.
    const std::set<std::pair<MessageTable, int>> trailingBlank = {{MessageTable::T1, 196}};
    for (MessageTable table : kTables) {
        for (int entry = 0; entry < MessageCount(table); ++entry) {
            for (int language = 0; language < LanguageCount; ++language) {
                SCOPED_TRACE(Where(table, entry, language));
                const std::string& text = MessageText(table, entry, language);
                ASSERT_FALSE(text.empty());
                std::u32string decoded;
                ASSERT_TRUE(DecodeUtf8(text, decoded));
                // The limit counts code points, not bytes: "МГц" is 6 bytes but 3 characters.
                EXPECT_LE(static_cast<int>(decoded.size()), MessageMaxLength(table));
                EXPECT_FALSE(HasCodePointIn(decoded, 0x00, 0x1F));
                // Affixes have already passed the length and control-character checks above.
                if (kAffixes.count({table, entry}))
                    continue;
                EXPECT_NE(decoded.front(), U' ');
                // Only English T1.196 may end in a blank.
                if (language != kEnglish || !trailingBlank.count({table, entry})) {
                    EXPECT_NE(decoded.back(), U' ');
                }
            }
        }
    }
}

// Each translation is really in its language: Chinese texts carry Chinese characters and Russian
// texts Cyrillic letters, except for the few pure units and abbreviations that read the same.
TEST(MessageTablesTest, TranslationsAreInTheirScript) {
    const std::set<std::pair<MessageTable, int>> chineseAsEnglish = {
        {MessageTable::T1, 0},    // MHz
        {MessageTable::T1, 187},  // Hz
    };
    const std::set<std::pair<MessageTable, int>> russianWithoutCyrillic = {
        {MessageTable::T1, 127},  // AMP
    };
    for (MessageTable table : kTables) {
        for (int entry = 0; entry < MessageCount(table); ++entry) {
            SCOPED_TRACE(Where(table, entry, kChinese));
            const std::string& english = MessageText(table, entry, kEnglish);
            const std::string& chinese = MessageText(table, entry, kChinese);
            std::u32string zh;
            std::u32string ru;
            ASSERT_TRUE(DecodeUtf8(chinese, zh));
            ASSERT_TRUE(DecodeUtf8(MessageText(table, entry, kRussian), ru));
            // The literal word "Chinese" must not stand in for a Chinese text.
            EXPECT_NE(chinese, "Chinese");
            if (chineseAsEnglish.count({table, entry})) {
                EXPECT_EQ(chinese, english);
            } else {
                EXPECT_NE(chinese, english);
                // 0x4E00–0x9FFF is the CJK Unified Ideographs block, and the Chinese text must
                // also differ from the English one.
                EXPECT_TRUE(HasCodePointIn(zh, 0x4E00, 0x9FFF)) << chinese;
            }
            if (!russianWithoutCyrillic.count({table, entry})) {
                // 0x0400–0x04FF is the Cyrillic block, so a Latin letter among Cyrillic ones, as
                // in T1.170, still passes.
                EXPECT_TRUE(HasCodePointIn(ru, 0x0400, 0x04FF)) << MessageText(table, entry, kRussian);
            }
        }
    }
}

TEST(MessageTablesTest, KnownTexts) {
    struct Case {
        MessageTable table;
        int entry;
        int language;
        const char* text;
    };
    const Case cases[] = {
        {MessageTable::T1, 0, kEnglish, "MHz"},
        {MessageTable::T1, 0, kRussian, "МГц"},
        {MessageTable::T1, 1, kEnglish, "Mesurement result"},
        {MessageTable::T1, 38, kEnglish, "<0> \"Dry\" calibration"},
        {MessageTable::T1, 67, kEnglish, "Unable to open port"},
        {MessageTable::T1, 67, kRussian, "Невозможно инициализировать порт"},
        {MessageTable::T1, 115, kRussian, "Неверный формат таблицы."},
        {MessageTable::T1, 124, kEnglish, "Connection OK"},
        {MessageTable::T1, 124, kRussian, "Связь ОК"},
        {MessageTable::T1, 170, kRussian, "2 стоп-битa"},  // ends in a Latin "a"
        {MessageTable::T1, 196, kEnglish, "Standard deviation "},
        {MessageTable::T1, 230, kEnglish, "Moisture calculator with density"},
        {MessageTable::T1, 248, kEnglish, "Slave port"},
        {MessageTable::T2, 8, kEnglish, "For firmware versions more then 64 use \"Denvola\" application!"},
        {MessageTable::T2, 9, kRussian,
         "Для версий прошивки влагомера меньше чем 65 используйтe приложение \"Korvel\" !"},
        {MessageTable::T3, 7, kEnglish, "Save results panel as picture..."},
    };
    for (const Case& c : cases) {
        // Exact comparison of the UTF-8 bytes.
        EXPECT_EQ(MessageText(c.table, c.entry, c.language), c.text) << Where(c.table, c.entry, c.language);
    }
}

// Program names in the firmware hints are names, not words: every language keeps them.
TEST(MessageTablesTest, ProgramNamesStayUntranslated) {
    // T2 entries 6, 8 and 9 must contain their program name in every language.
    for (int language = 0; language < LanguageCount; ++language) {
        EXPECT_NE(MessageText(MessageTable::T2, 6, language).find("Korvel"), std::string::npos);
        EXPECT_NE(MessageText(MessageTable::T2, 8, language).find("Denvola"), std::string::npos);
        EXPECT_NE(MessageText(MessageTable::T2, 9, language).find("Korvel"), std::string::npos);
    }
}

TEST(MessageTablesTest, OutOfRangeEntryGivesEmptyText) {
    // Entries below 0 or at the count give "", as do table value 5 for text and table value 0 for
    // a count of 0.
    EXPECT_EQ(MessageText(MessageTable::T1, -1, kEnglish), "");
    EXPECT_EQ(MessageText(MessageTable::T1, 249, kEnglish), "");
    EXPECT_EQ(MessageText(MessageTable::T2, 10, kGerman), "");
    EXPECT_EQ(MessageText(MessageTable::T3, 8, kChinese), "");
    EXPECT_EQ(MessageText(static_cast<MessageTable>(5), 0, kEnglish), "");
    EXPECT_EQ(MessageCount(static_cast<MessageTable>(0)), 0);
}

TEST(MessageTablesTest, UnknownLanguageFallsBackToEnglish) {
    // Languages 7, −1 and LanguageCount all read the English text.
    EXPECT_EQ(MessageText(MessageTable::T1, 124, 7), "Connection OK");
    EXPECT_EQ(MessageText(MessageTable::T1, 124, -1), "Connection OK");
    EXPECT_EQ(MessageText(MessageTable::T3, 0, LanguageCount), MessageText(MessageTable::T3, 0, kEnglish));
}

// The texts the first programs showed in Russian in every language keep that Russian, and the
// patterns fill their places in order.
TEST(MessageTablesTest, SuiteTextsKeepTheRussianAndFillTheirPlaces) {
    EXPECT_EQ(SuiteMessage(SuiteText::AbortButton, kRussian), "Прекратить");
    EXPECT_EQ(SuiteMessage(SuiteText::AbortButton, kGerman), "Abbrechen");
    EXPECT_EQ(SuiteMessage(SuiteText::JobScanRangeSent, kRussian), "Запись границ перестройки...");
    EXPECT_EQ(SuiteMessage(SuiteText::ConfigurationFiles, kEnglish), "Configuration files");
    // FormatText replaces %1, %2 and so on with the arguments by number, in any order. A %3
    // without a third argument and a % not followed by a digit stay as written.
    EXPECT_EQ(
        FormatText(SuiteMessage(SuiteText::TableRowError, kEnglish), {"2", "3", "'abc' is not a number"}),
        "table 2, row 3: 'abc' is not a number");
    EXPECT_EQ(FormatText("%2 %1 %3 100%", {"a", "b"}), "b a %3 100%");
}

}  // namespace
}  // namespace zid::common
