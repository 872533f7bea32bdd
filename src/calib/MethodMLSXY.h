#pragma once
#include <vector>

#include "calib/LinearSystem.h"

namespace zid::calib {

/// The surfaces z(x, y) the least-squares dialog offers, x being k and y the temperature.
enum class TSurface {
    Linear,  ///< z = c0 + c1·x + c2·y
    QuadK,   ///< z = c0 + c1·x + c2·x² + c3·y
    QuadT,   ///< z = c0 + c1·x + c2·y + c3·y²
    QuadKT,  ///< z = c0 + c1·x + c2·x² + c3·y + c4·y²
};

/// Least-squares surface in extended precision, set up in centred k and t (see TCentring); the
/// coefficients are those in x and y. The normal equations keep the order in which
/// the meter's software has always set them up (for QuadK the y equation before the x² one);
/// the elimination pivots, so that order cannot meet a zero pivot.
class TMethodMLSXY {
public:
    void Clear();
    void AddPoint(long double x, long double y, long double z);
    int DataCount() const { return static_cast<int>(points_.size()); }

    /// Each throws TFitError when the points do not determine the surface; the coefficients are
    /// then all 0.
    void SolveLinear() { Solve(TSurface::Linear); }
    void SolveQuadK() { Solve(TSurface::QuadK); }
    void SolveQuadT() { Solve(TSurface::QuadT); }
    void SolveQuadKT() { Solve(TSurface::QuadKT); }
    void Solve(TSurface surface);

    /// ci; 0 when i exceeds the model size.
    long double FitCoefficient(int i) const;
    /// Highest coefficient index of the last model solved: 2, 3 or 4 (0 before).
    int ModelSize() const { return modelSize_; }
    TSurface Surface() const { return surface_; }
    /// The fitted surface at (x, y).
    long double Value(long double x, long double y) const;

private:
    struct TPoint {
        long double x;
        long double y;
        long double z;
    };
    std::vector<TPoint> points_;
    TQuadMatrix matrix_;
    TSimplArr right_;
    TSimplArr coefficients_;
    TSurface surface_ = TSurface::Linear;
    int modelSize_ = 0;
};

}  // namespace zid::calib
