/*
 * Solves the small dense systems of the least-squares fits. It checks the values, scales columns
 * and then rows to largest magnitude 1, eliminates with partial pivoting, back-substitutes and
 * unscales the unknowns. CentringOf and InVariable give the fits a centred variable and turn
 * coefficients found in it back into coefficients in x.
 */
#include "calib/LinearSystem.h"

#include <cmath>
#include <utility>

namespace zid::calib {
namespace {

/// A pivot below this, on the scaled system, is rounding noise: the centred normal equations of
/// calibration data keep their pivots far above it, those of a rank-deficient set fall to a few
/// units of the 64-bit mantissa's precision.
constexpr long double kSingular = 1e-15L;

long double LargestMagnitude(const TSimplArr& values) {
    long double largest = 0;
    for (const long double value : values)
        largest = std::fmax(largest, std::fabs(value));
    return largest;
}

// Runs before scaling, since an infinite or NaN entry would poison the scale factors and every
// pivot test.
void RequireFinite(const TQuadMatrix& a, const TSimplArr& b) {
    for (const TSimplArr& row : a)
        for (const long double value : row)
            if (!std::isfinite(value))
                throw TFitError();
    for (const long double value : b)
        if (!std::isfinite(value))
            throw TFitError();
}

/// Divides column j by its largest magnitude; returns the factors (unknown j is scaled by them).
TSimplArr ScaleColumns(TQuadMatrix& a) {
    // Scaling column j by f replaces unknown j with its value divided by f, so the solved unknown
    // is multiplied by f afterwards. Example: column (2, -8) gets f = 1/8 and becomes (0.25, -1).
    const size_t m = a.size();
    TSimplArr factors(m, 1);
    for (size_t j = 0; j < m; ++j) {
        long double largest = 0;
        for (size_t i = 0; i < m; ++i)
            largest = std::fmax(largest, std::fabs(a[i][j]));
        if (largest == 0)
            throw TFitError();  // an unknown no equation sees
        factors[j] = 1 / largest;
        for (size_t i = 0; i < m; ++i)
            a[i][j] *= factors[j];
    }
    return factors;
}

void ScaleRows(TQuadMatrix& a, TSimplArr& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        const long double largest = LargestMagnitude(a[i]);
        // An all-zero row is an equation that constrains nothing; dividing a row and its right
        // side by one number leaves the solution unchanged.
        if (largest == 0)
            throw TFitError();
        for (long double& value : a[i])
            value /= largest;
        b[i] /= largest;
    }
}

void Eliminate(TQuadMatrix& a, TSimplArr& b) {
    const size_t m = a.size();
    for (size_t i = 0; i < m; ++i) {
        size_t pivot = i;
        for (size_t j = i + 1; j < m; ++j)
            if (std::fabs(a[j][i]) > std::fabs(a[pivot][i]))
                pivot = j;
        // The negated comparison also rejects a NaN pivot.
        if (!(std::fabs(a[pivot][i]) > kSingular))
            throw TFitError();
        std::swap(a[i], a[pivot]);
        std::swap(b[i], b[pivot]);
        // Only entries right of column i are updated; those below the pivot keep stale values,
        // since BackSubstitute reads only the upper triangle.
        for (size_t j = i + 1; j < m; ++j) {
            const long double f = a[j][i] / a[i][i];
            b[j] -= f * b[i];
            for (size_t l = i + 1; l < m; ++l)
                a[j][l] -= f * a[i][l];
        }
    }
}

TSimplArr BackSubstitute(const TQuadMatrix& a, const TSimplArr& b) {
    const size_t m = a.size();
    TSimplArr c(m, 0);
    // `k-- > 0` counts k from m − 1 down to 0 without wrapping the unsigned index.
    for (size_t k = m; k-- > 0;) {
        long double sum = b[k];
        for (size_t l = k + 1; l < m; ++l)
            sum -= a[k][l] * c[l];
        c[k] = sum / a[k][k];
    }
    return c;
}

}  // namespace

// Example: values 2, 4, 9 give Centre 5 and Scale 4, so u = (x − 5) / 4. With no values, or all of
// them alike, Scale stays 1.
TCentring CentringOf(const std::vector<long double>& values) {
    TCentring centring;
    if (values.empty())
        return centring;
    long double sum = 0;
    for (const long double value : values)
        sum += value;
    centring.Centre = sum / static_cast<long double>(values.size());
    long double largest = 0;
    for (const long double value : values)
        largest = std::fmax(largest, std::fabs(value - centring.Centre));
    if (largest > 0 && std::isfinite(largest))
        centring.Scale = largest;
    return centring;
}

// Each step multiplies the polynomial in x by u = (x − Centre) / Scale: cj·u adds cj / Scale to
// the coefficient of x^(j+1) and −cj·Centre / Scale to that of x^j. Example: d = {1, 2}, Centre 5,
// Scale 4 gives {−1.5, 0.5}, that is 1 + 2(x − 5)/4. An empty d gives an empty result.
TSimplArr InVariable(const TSimplArr& d, const TCentring& centring) {
    // Horner's scheme on polynomials: c = (…(d(n) · u + d(n − 1)) · u + …) + d(0).
    TSimplArr c;
    for (size_t i = d.size(); i-- > 0;) {
        TSimplArr next(c.size() + 1, 0);
        for (size_t j = 0; j < c.size(); ++j) {
            next[j + 1] += c[j] / centring.Scale;
            next[j] -= c[j] * centring.Centre / centring.Scale;
        }
        next[0] += d[i];
        c = std::move(next);
    }
    return c;
}

TSimplArr SolveLinearSystem(TQuadMatrix a, TSimplArr b) {
    const size_t m = a.size();
    // A wrong shape is a caller error (std::invalid_argument); data that fail the fit throw
    // TFitError.
    if (m == 0 || b.size() != m)
        throw std::invalid_argument("a linear system needs a square matrix and a right side of its size");
    for (const TSimplArr& row : a)
        if (row.size() != m)
            throw std::invalid_argument("a linear system needs a square matrix");
    RequireFinite(a, b);
    const TSimplArr factors = ScaleColumns(a);
    ScaleRows(a, b);
    Eliminate(a, b);
    TSimplArr c = BackSubstitute(a, b);
    for (size_t j = 0; j < m; ++j) {
        c[j] *= factors[j];
        // Unscaling can overflow even when the scaled solution is finite.
        if (!std::isfinite(c[j]))
            throw TFitError();
    }
    return c;
}

}  // namespace zid::calib
