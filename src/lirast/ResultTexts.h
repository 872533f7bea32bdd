#pragma once
#include <string>

#include "lirast/ResonanceSearch.h"

namespace zid::lirast {

/// The five result fields of the search tool.
struct TResultTexts {
    std::string Depth = "< >";  ///< "< >" until a search reports a fork
    std::string NonHorizontality;
    std::string Resonance;
    std::string Band;
    std::string Quality;

    bool operator==(const TResultTexts&) const = default;
};

/// The fields after a search (which must have been done: `result.Searched`). Every field is set,
/// so nothing of an earlier search stays shown: a resonance the method could not find shows "-",
/// as do a band and a quality factor whose crossings are not on the curve; fields the method
/// does not report are empty (the depth shows "< >").
TResultTexts ResultTexts(const TResonanceResult& result);

}  // namespace zid::lirast
