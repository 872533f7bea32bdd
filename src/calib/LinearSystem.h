#pragma once
#include <stdexcept>
#include <vector>

namespace zid::calib {

/// Extended-precision reals (the 80-bit type here) and square matrices of them.
using TSimplArr = std::vector<long double>;
using TQuadMatrix = std::vector<TSimplArr>;

/// A least-squares system the points do not determine (fewer distinct points than unknowns, all
/// temperatures alike, ...). CalibText(TCalibText::PointsDoNotDetermine) is its text for users.
class TFitError : public std::runtime_error {
public:
    TFitError() : std::runtime_error("the points do not determine the model") {}
};

/// Solves a·c = b by Gaussian elimination with partial pivoting, on a copy of the system scaled
/// so that every column and row has largest magnitude 1 (the normal equations of a polynomial in
/// k span many orders of magnitude). Throws TFitError when a pivot vanishes against that scale,
/// or when the system holds a value that is not finite.
TSimplArr SolveLinearSystem(TQuadMatrix a, TSimplArr b);

/// The variable u = (x − Centre) / Scale over a set of values: centred on their mean and scaled
/// to their largest distance from it. Powers of k over a calibration's narrow k range are nearly
/// alike; in u the normal equations stay well conditioned, and the coefficients in x follow
/// exactly from those in u.
struct TCentring {
    long double Centre = 0;
    long double Scale = 1;

    long double operator()(long double x) const { return (x - Centre) / Scale; }
};
TCentring CentringOf(const std::vector<long double>& values);

/// The coefficients in x of Σ d(i) · u^i, u = centring(x).
TSimplArr InVariable(const TSimplArr& d, const TCentring& centring);

}  // namespace zid::calib
