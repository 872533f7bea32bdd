/*
 * Tests loading and saving the minimum-finder settings through INI text, the display texts built
 * from a search result, and the numbering of the method names. Settings are read from text,
 * written into a file that holds an unrelated key, and read back to check the round trip. Texts
 * come from real FindResonance results on the synthetic curves, with the locale pinned to a '.'
 * decimal separator so the numbers do not depend on the machine.
 */
#include <gtest/gtest.h>

#include "SyntheticCurves.h"
#include "lirast/MinimumFinderSettings.h"
#include "lirast/ResultTexts.h"
#include "platform/IniFile.h"
#include "platform/LocaleFormats.h"

using namespace zid::lirast;
using namespace lirasttest;
using zid::platform::IniFile;

namespace zid::lirast {
// gtest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// TResultTexts to be used in failure messages.
void PrintTo(const TResultTexts& t, std::ostream* out) {
    *out << '{' << t.Depth << " | " << t.NonHorizontality << " | " << t.Resonance << " | " << t.Band << " | "
         << t.Quality << '}';
}
}  // namespace zid::lirast

namespace {

TEST(MinimumFinderSettings, DefaultsRangesAndRoundTrip) {
    struct Case {
        const char* text;
        TMinimumFinderSettings expected;
    };
    const Case cases[] = {
        {"", {1, 30, 100, 1500}},
        {"[MinimumFinder]\nAlgorithm=7\nWidth=12\nMinDepth=55\nUnHorz=300\n", {7, 12, 55, 300}},
        {"[MinimumFinder]\nAlgorithm=8\nWidth=70000\nMinDepth=5\nUnHorz=9000\n", {1, 65535, 10, 5000}},
        {"[MinimumFinder]\nAlgorithm=-1\nWidth=-4\nMinDepth=x\nUnHorz=\n", {1, 0, 100, 1500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TMinimumFinderSettings read = ReadMinimumFinder(IniFile::FromText("Lirast.ini", c.text));
        EXPECT_EQ(read, c.expected);
        // Writing into a file that already has a [Main] key checks that WriteMinimumFinder leaves
        // other sections untouched.
        IniFile written = IniFile::FromText("Lirast.ini", "[Main]\nLanguage=2\n");
        WriteMinimumFinder(written, read);
        EXPECT_EQ(ReadMinimumFinder(IniFile::FromText("again.ini", written.Text())), read);
        EXPECT_EQ(written.ReadInteger("Main", "Language", 0), 2);
    }
}

TEST(ResultTexts, FieldsByMethodAndWhatWasFound) {
    zid::platform::LocaleFormats formats;
    formats.decimalSeparator = '.';
    // Pinning the decimal separator keeps texts such as "60.000" independent of the machine's
    // locale.
    zid::platform::SetCurrentLocale(formats);
    const std::vector<uint16_t> clean = Levels(201, {VDip(100, 1000, 100, 60)});
    const std::vector<uint16_t> atEnd = Levels(101, {VDip(100, 1000, 100, 60)});
    const std::vector<uint16_t> cutOff = Levels(101, {VDip(90, 1000, 100, 40)});
    struct Case {
        const char* name;
        const std::vector<uint16_t>& levels;
        TMinimumFinderSettings settings;
        TResultTexts expected;
    };
    // Clean dip: the fork runs from point 89 (2100) to 119 (2140), the minimum is point 100. The
    // band level 1586 is crossed at 94.14 and 109.7667: 1.56267 MHz, and 60 MHz / that = 38.4.
    // The top chord ends at 100 + 1100 / 60, so its middle is at 103.6667 points.
    const Case cases[] = {
        {"fork method", clean, {3, 30, 100, 1500}, {"1100", "40", "60.000", "1.563", "38"}},
        {"method 2 shows the resonance only", clean, {2, 30, 100, 1500}, {"< >", "", "60.367", "", ""}},
        {"minimum method", clean, {0, 30, 100, 1500}, {"< >", "", "60.000", "", ""}},
        {"no fork", atEnd, {1, 30, 100, 1500}, {"< >", "", "-", "", ""}},
        {"band cut off", cutOff, {3, 10, 100, 1500}, {"200", "120", "59.000", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TResonanceResult result = FindResonance(Curve(c.levels), c.settings);
        ASSERT_TRUE(result.Searched);
        EXPECT_EQ(ResultTexts(result), c.expected);
    }
}

TEST(MinimumFinderSettings, MethodListInOrder) {
    const auto& names = MethodNames();
    // Each name must begin with its own index followed by " - ", so the list order matches the
    // method numbers.
    for (int k = 0; k < kMethodCount; ++k)
        EXPECT_EQ(std::string(names[static_cast<size_t>(k)]).substr(0, 4), std::to_string(k) + " - ");
}

}  // namespace
