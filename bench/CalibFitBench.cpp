// Fitting 6000 measurement points (degree 4 polynomial in k, and the full surface in k and t) and
// generating the four tables at four reference temperatures (60 root findings), each step alone
// and the whole; beside them the same fits by Eigen's column-pivoting QR in double on the design
// matrix, with the largest difference of the fitted values over the data as a counter.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "calib/MethodMLS.h"
#include "calib/MethodMLSXY.h"
#include "calib/TableGeneration.h"

namespace {

using namespace zid::calib;

struct TMeasurement {
    double k;
    double t;  ///< °C
    double w;  ///< laboratory moisture, %
};

/// A sensor's measurements: k over 1.05..1.6, temperatures 0..90 °C, moisture from a smooth
/// calibration with a deterministic scatter of about ±0.3 %.
const std::vector<TMeasurement>& Measurements() {
    static const std::vector<TMeasurement> data = [] {
        std::vector<TMeasurement> points;
        uint32_t state = 12345;
        const auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return (state >> 8) / 16777216.0;
        };
        for (int i = 0; i < 6000; ++i) {
            const double k = 1.05 + 0.55 * next();
            const double t = 90 * next();
            const double w = -60 + 70 * k - 8 * k * k - 0.04 * t + 0.0002 * t * t + 0.6 * (next() - 0.5);
            points.push_back({k, t, w});
        }
        return points;
    }();
    return data;
}

TMethodMLS PolynomialFit() {
    TMethodMLS fit;
    for (const TMeasurement& m : Measurements())
        fit.AddPoint(m.k, m.w);
    fit.Solve(4);
    return fit;
}

TMethodMLSXY SurfaceFit() {
    TMethodMLSXY fit;
    for (const TMeasurement& m : Measurements())
        fit.AddPoint(m.k, m.t, m.w);
    fit.SolveQuadKT();
    return fit;
}

TGeneratedK Tables(const TMethodMLSXY& surface) {
    std::array<std::optional<long double>, kTablePoints> moisture{};
    for (size_t j = 0; j < kTablePoints; ++j)
        moisture[j] = 1.5L * static_cast<long double>(j);
    return GenerateTables([&](long double t, long double k) { return surface.Value(k, t); }, {5, 25, 55, 95},
                          moisture, 0, 11);
}

template <typename Row>
Eigen::VectorXd EigenFit(int columns, Row row) {
    const std::vector<TMeasurement>& data = Measurements();
    Eigen::MatrixXd design(static_cast<Eigen::Index>(data.size()), columns);
    Eigen::VectorXd w(static_cast<Eigen::Index>(data.size()));
    for (size_t i = 0; i < data.size(); ++i) {
        design.row(static_cast<Eigen::Index>(i)) = row(data[i]);
        w(static_cast<Eigen::Index>(i)) = data[i].w;
    }
    return design.colPivHouseholderQr().solve(w);
}

Eigen::RowVectorXd PolynomialRow(const TMeasurement& m) {
    Eigen::RowVectorXd row(5);
    row << 1, m.k, m.k * m.k, m.k * m.k * m.k, m.k * m.k * m.k * m.k;
    return row;
}

Eigen::RowVectorXd SurfaceRow(const TMeasurement& m) {
    Eigen::RowVectorXd row(5);
    row << 1, m.k, m.k * m.k, m.t, m.t * m.t;
    return row;
}

/// Largest difference over the data between the fitted values of ours and Eigen's.
template <typename Ours, typename Row>
double LargestDifference(const Eigen::VectorXd& eigen, Row row, Ours ours) {
    double largest = 0;
    for (const TMeasurement& m : Measurements())
        largest = std::fmax(largest, std::fabs(static_cast<double>(ours(m)) - row(m).dot(eigen)));
    return largest;
}

void BM_PolynomialFit(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(PolynomialFit().FitCoefficient(4));
}
BENCHMARK(BM_PolynomialFit)->Unit(benchmark::kMicrosecond);

void BM_EigenQrPolynomialFit(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(EigenFit(5, PolynomialRow)(4));
    const TMethodMLS ours = PolynomialFit();
    state.counters["largest_difference"] = LargestDifference(
        EigenFit(5, PolynomialRow), PolynomialRow, [&](const TMeasurement& m) { return ours.Value(m.k); });
}
BENCHMARK(BM_EigenQrPolynomialFit)->Unit(benchmark::kMicrosecond);

void BM_SurfaceFit(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SurfaceFit().FitCoefficient(4));
}
BENCHMARK(BM_SurfaceFit)->Unit(benchmark::kMicrosecond);

void BM_EigenQrSurfaceFit(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(EigenFit(5, SurfaceRow)(4));
    const TMethodMLSXY ours = SurfaceFit();
    state.counters["largest_difference"] = LargestDifference(
        EigenFit(5, SurfaceRow), SurfaceRow, [&](const TMeasurement& m) { return ours.Value(m.k, m.t); });
}
BENCHMARK(BM_EigenQrSurfaceFit)->Unit(benchmark::kMicrosecond);

void BM_GenerateTables(benchmark::State& state) {
    const TMethodMLSXY surface = SurfaceFit();
    for (auto _ : state)
        benchmark::DoNotOptimize(Tables(surface)[3][14]);
}
BENCHMARK(BM_GenerateTables)->Unit(benchmark::kMicrosecond);

/// What the user waits for: both fits and the four tables.
void BM_WholeFitAndTables(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(PolynomialFit().FitCoefficient(4));
        benchmark::DoNotOptimize(Tables(SurfaceFit())[3][14]);
    }
}
BENCHMARK(BM_WholeFitAndTables)->Unit(benchmark::kMillisecond);

}  // namespace
