/*
 * Formats a search result into the tool's display strings, resonance first; the fork-only fields
 * are filled only when the result reports a fork.
 */
#include "lirast/ResultTexts.h"

#include <cmath>

#include "common/NumberText.h"

namespace zid::lirast {

namespace {

const char* const kMissing = "-";

std::string MegahertzText(const std::optional<double>& value) {
    return value ? common::FixedText(*value, 7, 3) : kMissing;
}

std::string WholeText(const std::optional<double>& value) {
    // Non-finite and huge values are refused before llround, keeping its argument within what a
    // long long can hold.
    if (!value || !(std::fabs(*value) < 1e15))
        return kMissing;
    return std::to_string(std::llround(*value));
}

}  // namespace

TResultTexts ResultTexts(const TResonanceResult& result) {
    TResultTexts texts;
    texts.Resonance = MegahertzText(result.Frequency);
    if (!result.ReportsFork)
        return texts;
    texts.Depth = std::to_string(result.Record.depth);
    texts.NonHorizontality = std::to_string(result.Record.nh);
    texts.Band = MegahertzText(result.Bandwidth);
    texts.Quality = WholeText(result.Quality);
    return texts;
}

}  // namespace zid::lirast
