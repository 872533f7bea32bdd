#pragma once
#include "lirast/ConstructionLines.h"
#include "lirast/ResonanceSearch.h"

namespace zid::lirast {

/// The construction lines of a finished search: only what the method found is drawn, nothing
/// when a fork method found no fork.
TConstructionLines DrawConstructionLines(const TSearchCurve& curve, const TResonanceResult& result);

}  // namespace zid::lirast
