/*
 * Tests the fitting tools behind generated tables. TMethodMLS fits a polynomial in k, TMethodMLSXY
 * fits a surface in k and temperature t, TMethodHalfDivide finds a root by halving an interval,
 * and GenerateTables with AcceptTables turn a moisture model into calibration points. The fitters
 * collect points through AddPoint, then Solve with a degree or TSurface; FitCoefficient(i) then
 * reads coefficient i, starting at the constant term. A fit the points cannot determine throws
 * TFitError and leaves the coefficients at 0.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "CalibSamples.h"
#include "calib/MethodHalfDivide.h"
#include "calib/MethodMLS.h"
#include "calib/MethodMLSXY.h"
#include "calib/TableGeneration.h"

namespace zid::calib {
namespace {

// The points lie exactly on w = 2k − 1, so degree 1 must give a0 = −1 and a1 = 2. The root of the
// summed squares over 2, rounded to thousandths, must be 0.
TEST(MethodMLSTest, ThreePointsOnALine) {
    TMethodMLS fit;
    fit.AddPoint(1, 1);
    fit.AddPoint(2, 3);
    fit.AddPoint(3, 5);
    fit.Solve(1);
    EXPECT_NEAR(static_cast<double>(fit.FitCoefficient(0)), -1, 1e-15);
    EXPECT_NEAR(static_cast<double>(fit.FitCoefficient(1)), 2, 1e-15);
    EXPECT_EQ(fit.FitCoefficient(2), 0) << "beyond the degree";
    long double squares = 0;
    for (const long double x : {1.0L, 2.0L, 3.0L})
        squares += std::pow(fit.Value(x) - (2 * x - 1), 2);
    EXPECT_EQ(std::round(std::sqrt(squares / 2) * 1000), 0) << "RMS 0.000";
}

// Coefficients run from the constant term upward, and the arrays for lower degrees end in zeros.
TEST(MethodMLSTest, RecoversPolynomialsOfEveryDegree) {
    const std::array<std::array<long double, 5>, 4> polynomials = {{
        {-3.5L, 12.25L},
        {80, -31.5L, 2.75L},
        {-12, 40.5L, -6.25L, 0.3125L},
        {5, -2.5L, 1.75L, -0.125L, 0.0078125L},
    }};
    // 6000 points over a meter's whole k range, and over the narrow range one sensor sees.
    const struct {
        long double first;
        long double step;
    } ranges[] = {{1, 0.002L}, {1.05L, 0.0001L}};
    for (const auto& range : ranges)
        for (int degree = 1; degree <= 4; ++degree) {
            const auto& c = polynomials[static_cast<size_t>(degree - 1)];
            TMethodMLS fit;
            for (int i = 0; i < 6000; ++i) {
                const long double k = range.first + i * range.step;
                long double w = 0;
                // Horner's scheme from the top coefficient: for degree 1 this gives w = a1 k + a0.
                for (int d = degree; d >= 0; --d)
                    w = w * k + c[static_cast<size_t>(d)];
                fit.AddPoint(k, w);
            }
            fit.Solve(degree);
            for (int i = 0; i <= degree; ++i) {
                const long double expected = c[static_cast<size_t>(i)];
                EXPECT_NEAR(static_cast<double>(fit.FitCoefficient(i)), static_cast<double>(expected),
                            1e-9 * std::max(1.0L, std::fabs(expected)))
                    << "from k " << static_cast<double>(range.first) << ", degree " << degree << ", a" << i;
            }
        }
}

// Solve with no points throws TFitError. Then 300 points at only three distinct k still fit degree
// 2, and w = 3k gives a1 = 3. Degrees 3 and 4 need four and five distinct k, so they throw and
// clear all five coefficients. Degree 5 throws std::invalid_argument instead.
TEST(MethodMLSTest, TooFewDistinctPointsAreAClearError) {
    TMethodMLS fit;
    EXPECT_THROW(fit.Solve(1), TFitError) << "no points";
    for (int repeat = 0; repeat < 100; ++repeat)
        for (const long double k : {1.5L, 2.5L, 4.0L})
            fit.AddPoint(k, 3 * k);
    fit.Solve(2);  // three distinct k determine a parabola
    EXPECT_NEAR(static_cast<double>(fit.FitCoefficient(1)), 3, 1e-12);
    for (const int degree : {3, 4}) {
        EXPECT_THROW(fit.Solve(degree), TFitError) << degree;
        for (int i = 0; i <= 4; ++i)
            EXPECT_EQ(fit.FitCoefficient(i), 0) << "no coefficients after a refused fit";
    }
    EXPECT_THROW(fit.Solve(5), std::invalid_argument);
}

/// z over a full grid of k (1..11) and t (-10..90 °C): k and t uncorrelated.
TMethodMLSXY GridFit(TSurface surface, const std::array<long double, 5>& c) {
    TMethodMLSXY fit;
    for (int i = 0; i <= 100; ++i)
        for (int t = -10; t <= 90; t += 5) {
            // 101 values of k from 1 to 11 in steps of 0.1, each at 21 temperatures from −10 to 90
            // °C: 2121 points in all.
            const long double k = 1 + i / 10.0L;
            long double z = c[0] + c[1] * k;
            // Each surface adds its own terms after c0 + c1 k in the order k², t, t². So c2, c3
            // and c4 stand for different terms from one surface to the next.
            switch (surface) {
                case TSurface::Linear:
                    z += c[2] * t;
                    break;
                case TSurface::QuadK:
                    z += c[2] * k * k + c[3] * t;
                    break;
                case TSurface::QuadT:
                    z += c[2] * t + c[3] * t * t;
                    break;
                case TSurface::QuadKT:
                    z += c[2] * k * k + c[3] * t + c[4] * t * t;
                    break;
            }
            fit.AddPoint(k, t, z);
        }
    return fit;
}

// ModelSize is the index of the last coefficient, so Linear has 3 coefficients and QuadKT 5. With
// exact data every one must come back to within 1e-10.
TEST(MethodMLSXYTest, RecoversEverySurfaceOnAFullGrid) {
    const std::array<long double, 5> c = {-4.5L, 9.25L, -0.375L, 0.0625L, -0.001L};
    const struct {
        TSurface surface;
        int size;
    } cases[] = {{TSurface::Linear, 2}, {TSurface::QuadK, 3}, {TSurface::QuadT, 3}, {TSurface::QuadKT, 4}};
    for (const auto& test : cases) {
        TMethodMLSXY fit = GridFit(test.surface, c);
        fit.Solve(test.surface);
        ASSERT_EQ(fit.ModelSize(), test.size);
        for (int i = 0; i <= test.size; ++i)
            EXPECT_NEAR(static_cast<double>(fit.FitCoefficient(i)),
                        static_cast<double>(c[static_cast<size_t>(i)]), 1e-10)
                << "model " << test.size << ", c" << i;
    }
}

TEST(MethodMLSXYTest, QuadKOnAGridMeetsAZeroPivotInTheFixedEquationOrder) {
    // The normal equations of z = c0 + c1 k + c2 k² + c3 t in their fixed order (equations for
    // 1, k, t, k²): with k and t uncorrelated, eliminating the first two columns leaves the t
    // equation with an exact 0 under the k² unknown, so elimination without row exchanges divides
    // by zero. Integer points keep every sum exact.
    std::vector<std::array<long double, 2>> points;
    for (int k = 1; k <= 5; ++k)
        for (const int t : {10, 30})
            points.push_back({static_cast<long double>(k), static_cast<long double>(t)});
    // Sums of 1, k, t and their products over the ten points, which are the entries of the normal
    // equations.
    long double n = 0, x = 0, y = 0, x2 = 0, x3 = 0, x4 = 0, xy = 0, x2y = 0, y2 = 0;
    for (const auto& [k, t] : points) {
        n += 1, x += k, y += t, x2 += k * k, x3 += k * k * k, x4 += k * k * k * k;
        xy += k * t, x2y += k * k * t, y2 += t * t;
    }
    std::array<std::array<long double, 4>, 4> a = {
        {{n, x, x2, y}, {x, x2, x3, xy}, {y, xy, x2y, y2}, {x2, x3, x4, x2y}}};
    // Plain Gaussian elimination of the first two columns, with no row exchanges.
    for (int i = 0; i < 2; ++i)
        for (int j = i + 1; j < 4; ++j) {
            const long double f = a[j][i] / a[i][i];
            for (int l = i; l < 4; ++l)
                a[j][l] -= f * a[i][l];
        }
    EXPECT_EQ(a[2][2], 0) << "the pivot the fixed order would divide by";
    TMethodMLSXY fit;
    for (const auto& [k, t] : points)
        fit.AddPoint(k, t, 2 + 3 * k - 0.5L * k * k + 0.25L * t);
    fit.SolveQuadK();
    EXPECT_NEAR(static_cast<double>(fit.FitCoefficient(0)), 2, 1e-12);
    EXPECT_NEAR(static_cast<double>(fit.FitCoefficient(1)), 3, 1e-12);
    EXPECT_NEAR(static_cast<double>(fit.FitCoefficient(2)), -0.5, 1e-12);
    EXPECT_NEAR(static_cast<double>(fit.FitCoefficient(3)), 0.25, 1e-12);
}

// Every point is at t = 20, so a t term cannot be told apart from the constant. Every surface has
// one, so all four must throw.
TEST(MethodMLSXYTest, OneTemperatureDoesNotDetermineASurface) {
    TMethodMLSXY fit;
    for (int i = 1; i <= 50; ++i)
        fit.AddPoint(1 + i / 10.0L, 20, 3 * i);
    for (const TSurface surface : {TSurface::Linear, TSurface::QuadK, TSurface::QuadT, TSurface::QuadKT}) {
        EXPECT_THROW(fit.Solve(surface), TFitError);
        EXPECT_EQ(fit.FitCoefficient(0), 0);
    }
}

TEST(MethodHalfDivideTest, SearchesAsTheDialogDoes) {
    TMethodHalfDivide search;
    // FindRoot before a Function is set throws std::logic_error.
    EXPECT_THROW(search.FindRoot(0, 1), std::logic_error);
    search.Tolerance = 1e-5L;
    const struct {
        const char* name;
        long double root;
        int iterations;
        long double error;  ///< the result lies this close to the root
    } cases[] = {
        {"root near the lower end: one iteration per halving", 1e-6L, 21, 1e-5L},
        {"root near the upper end: the limit ends it first", 10.99L, 30, 11 / 16384.0L},
    };
    // For the root 1e-6, 11 / 2^21 ≈ 5.2e-6 is the first halving of the width 11 below the
    // tolerance 1e-5, matching 21 iterations. Near 11 the search stops at 30 iterations and may
    // land up to 11 / 16384 off.
    for (const auto& test : cases) {
        search.Function = [&](long double k) { return k - test.root; };
        const long double found = search.FindRoot(0, 11);
        EXPECT_EQ(search.Iterations(), test.iterations) << test.name;
        EXPECT_LE(std::fabs(found - test.root), test.error) << test.name;
        EXPECT_TRUE(search.Bracketed());
    }

    // k² + 1 has no sign change on [2, 11]. The search returns the lower end after 2 iterations
    // and reports that it is not bracketed.
    search.Function = [](long double k) { return k * k + 1; };
    EXPECT_EQ(search.FindRoot(2, 11), 2) << "no sign change: the lower end";
    EXPECT_EQ(search.Iterations(), 2);
    EXPECT_FALSE(search.Bracketed());
    search.Function = [](long double k) { return k - 11; };
    EXPECT_EQ(search.FindRoot(0, 11), 11) << "a root on the upper end";
}

// GenerateTables inverts the model at each Celsius temperature for each target moisture 0, 2, …,
// 26. For example, at 5 °C, w = 0 gives k = 1 + 0.25 / 10 = 1.025.
TEST(TableGenerationTest, TablesFromAModelAndTheirScale) {
    // w = 10 (k − 1) − 0.05 t: k = 1 + (w + 0.05 t) / 10.
    const TModel model = [](long double t, long double k) { return 10 * (k - 1) - 0.05L * t; };
    std::array<std::optional<long double>, kTablePoints> moisture{};
    for (size_t j = 0; j < kTablePoints; ++j)
        moisture[j] = 2.0L * static_cast<long double>(j);
    moisture[14].reset();  // an empty cell keeps the table's point
    const std::array<long double, 4> celsius = {5, 25, 55, 95};
    const TGeneratedK k = GenerateTables(model, celsius, moisture, 0, 11);
    for (size_t t = 0; t < 4; ++t)
        for (size_t j = 0; j < 14; ++j)
            EXPECT_NEAR(static_cast<double>(*k[t][j]),
                        static_cast<double>(1 + (*moisture[j] + 0.05L * celsius[t]) / 10), 2e-5);
    // The empty cell yields no k at all for that point.
    EXPECT_FALSE(k[0][14]);

    TCalibration calibration = samples::FourTables();
    AcceptTables(calibration, {5, 25, 55, 95}, k, moisture);
    // Celsius become kelvin by adding 273, so 5 → 278 and 95 → 368.
    EXPECT_EQ(calibration.TableTemperature(1), 278);
    EXPECT_EQ(calibration.TableTemperature(4), 368);
    // Table 2 is at 25 °C, and its point 3 is at w = 4, so k = 1 + (4 + 1.25) / 10 = 1.525. It is
    // stored as X = 5000 k, and Y = 100 w = 400.
    EXPECT_NEAR(calibration.X(2, 3), 5000 * 1.525, 1);
    EXPECT_EQ(calibration.Y(2, 3), 400);
    EXPECT_EQ(calibration.X(2, 15), samples::FourTables().X(2, 15)) << "kept";
    EXPECT_TRUE(calibration.TempDependent());

    // A largest k of 13.5 puts every table at scale 100, kept points too.
    TGeneratedK large = k;
    // 13.5 in table 4, point 14 forces the coarse scale, so X = 100 k = 1350 there. Fine values
    // are divided by 50 with integer division, e.g. 7625 / 50 = 152.
    large[3][13] = 13.5L;
    TCalibration coarse = samples::FourTables();
    AcceptTables(coarse, {5, 25, 55, 95}, large, moisture);
    EXPECT_EQ(coarse.X(4, 14), 1350);
    EXPECT_EQ(coarse.X(2, 3), static_cast<int>(std::nearbyint(5000 * 1.525)) / 50);
    EXPECT_EQ(coarse.X(2, 15), samples::FourTables().X(2, 15) / 50);
}

}  // namespace
}  // namespace zid::calib
