/*
 * Points are collected by AddPoint; Solve centres their x, sums powers of u into the normal
 * equations, solves them and turns the coefficients back into ones in x, which FitCoefficient and
 * Value read.
 */
#include "calib/MethodMLS.h"

#include <string>

namespace zid::calib {

void TMethodMLS::Clear() {
    points_.clear();
}

void TMethodMLS::AddPoint(long double x, long double y) {
    points_.push_back({x, y});
}

void TMethodMLS::Solve(int degree) {
    if (degree < 1 || degree > MaxDegree)
        throw std::invalid_argument("a fitted polynomial has degree 1..4, not " + std::to_string(degree));
    const auto n = static_cast<size_t>(degree);
    // Reset before solving, so a throw leaves degree 0 and no coefficients, and Value then gives
    // 0.
    degree_ = 0;
    coefficients_.clear();
    sums_.assign(2 * n + 1, 0);
    right_.assign(n + 1, 0);
    std::vector<long double> xs;
    for (const TPoint& point : points_)
        xs.push_back(point.x);
    const TCentring u = CentringOf(xs);
    for (const TPoint& point : points_) {
        const long double x = u(point.x);
        long double power = 1;
        // sums_[m] = Σ u^m for m up to 2n; the matrix needs all of them, the right side only m ≤
        // n.
        for (size_t m = 0; m <= 2 * n; ++m) {
            sums_[m] += power;
            if (m <= n)
                right_[m] += point.y * power;
            power *= x;
        }
    }
    matrix_.assign(n + 1, TSimplArr(n + 1, 0));
    for (size_t i = 0; i <= n; ++i)
        for (size_t j = 0; j <= n; ++j)
            matrix_[i][j] = sums_[i + j];
    coefficients_ = InVariable(SolveLinearSystem(matrix_, right_), u);
    degree_ = degree;
}

long double TMethodMLS::FitCoefficient(int i) const {
    if (i < 0 || i > degree_ || static_cast<size_t>(i) >= coefficients_.size())
        return 0;
    return coefficients_[static_cast<size_t>(i)];
}

long double TMethodMLS::Value(long double x) const {
    long double value = 0;
    for (int i = degree_; i >= 0; --i)
        value = value * x + FitCoefficient(i);
    return value;
}

}  // namespace zid::calib
