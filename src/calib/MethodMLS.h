#pragma once
#include <vector>

#include "calib/LinearSystem.h"

namespace zid::calib {

/// Least-squares polynomial y = c0 + c1·x + … + cn·x^n (n 1..4) in extended precision, from the
/// normal equations A(i, j) = Σ u^(i+j), R(i) = Σ y·u^i in the centred variable u (see
/// TCentring); the coefficients are those in x.
class TMethodMLS {
public:
    static constexpr int MaxDegree = 4;

    void Clear();
    void AddPoint(long double x, long double y);
    int DataCount() const { return static_cast<int>(points_.size()); }
    /// Throws std::invalid_argument for a degree outside 1..4 and TFitError when the points do
    /// not determine the polynomial (fewer distinct x than coefficients); the coefficients are
    /// then all 0.
    void Solve(int degree);
    /// ci; 0 when i exceeds the degree.
    long double FitCoefficient(int i) const;
    int Degree() const { return degree_; }
    /// The fitted polynomial at x.
    long double Value(long double x) const;

private:
    struct TPoint {
        long double x;
        long double y;
    };
    std::vector<TPoint> points_;
    TSimplArr sums_;
    TSimplArr right_;
    TQuadMatrix matrix_;
    TSimplArr coefficients_;
    int degree_ = 0;
};

}  // namespace zid::calib
