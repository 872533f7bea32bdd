/*
 * Fits one of four surfaces z(x, y) by least squares. It centres x and y, accumulates every power
 * sum any surface needs in one pass, picks the normal equations of the chosen surface, solves them
 * and maps the coefficients back to x and y. Solve must run before FitCoefficient and Value give a
 * fitted surface; ModelSize says how many coefficients the last successful solve left.
 */
#include "calib/MethodMLSXY.h"

namespace zid::calib {
namespace {

// Sums over the points in centred coordinates; n counts points and each other field is Σ of the
// product its name spells, z taken as given.
struct TSums {
    long double n = 0, x = 0, y = 0, z = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
    long double xy = 0, x2y = 0, xy2 = 0, x2y2 = 0, xz = 0, yz = 0, x2z = 0, y2z = 0;
};

/// The coefficients in x and y of a surface solved in u and v: its x part and its y part are
/// polynomials of their own, sharing the constant.
TSimplArr InXY(const TSimplArr& d, TSurface surface, const TCentring& u, const TCentring& v) {
    // Without a cross term the surface splits into a polynomial in x and one in y that share c0,
    // so each part can be mapped with InVariable alone.
    const bool kSquare = surface == TSurface::QuadK || surface == TSurface::QuadKT;
    const size_t firstY = kSquare ? 3 : 2;
    const TSimplArr xPart = InVariable(TSimplArr(d.begin(), d.begin() + static_cast<long>(firstY)), u);
    // The leading 0 stands for the y part's constant, so the constant that mapping v back to y
    // adds is folded into c0 below. Example for QuadKT: d = {d0, d1, d2, d3, d4} maps {d0, d1, d2}
    // in u and {0, d3, d4} in v, giving {x0 + y0, x1, x2, y1, y2}.
    TSimplArr yCoefficients = {0};
    yCoefficients.insert(yCoefficients.end(), d.begin() + static_cast<long>(firstY), d.end());
    const TSimplArr yPart = InVariable(yCoefficients, v);
    TSimplArr c = xPart;
    c[0] += yPart[0];
    c.insert(c.end(), yPart.begin() + 1, yPart.end());
    return c;
}

}  // namespace

void TMethodMLSXY::Clear() {
    points_.clear();
}

void TMethodMLSXY::AddPoint(long double x, long double y, long double z) {
    points_.push_back({x, y, z});
}

void TMethodMLSXY::Solve(TSurface surface) {
    std::vector<long double> xs;
    std::vector<long double> ys;
    for (const TPoint& point : points_) {
        xs.push_back(point.x);
        ys.push_back(point.y);
    }
    const TCentring u = CentringOf(xs);
    const TCentring v = CentringOf(ys);
    TSums s;
    for (const TPoint& point : points_) {
        const TPoint p{u(point.x), v(point.y), point.z};
        const long double x2 = p.x * p.x;
        const long double y2 = p.y * p.y;
        s.n += 1;
        s.x += p.x;
        s.y += p.y;
        s.z += p.z;
        s.x2 += x2;
        s.y2 += y2;
        s.x3 += x2 * p.x;
        s.y3 += y2 * p.y;
        s.x4 += x2 * x2;
        s.y4 += y2 * y2;
        s.xy += p.x * p.y;
        s.x2y += x2 * p.y;
        s.xy2 += p.x * y2;
        s.x2y2 += x2 * y2;
        s.xz += p.x * p.z;
        s.yz += p.y * p.z;
        s.x2z += x2 * p.z;
        s.y2z += y2 * p.z;
    }
    switch (surface) {
        case TSurface::Linear:
            matrix_ = {{s.n, s.x, s.y}, {s.x, s.x2, s.xy}, {s.y, s.xy, s.y2}};
            right_ = {s.z, s.xz, s.yz};
            break;
        case TSurface::QuadK:
            // Columns follow the unknowns c0, c1, c2 (x²), c3 (y); rows hold the x² equation last,
            // and the right side follows the rows.
            matrix_ = {{s.n, s.x, s.x2, s.y},
                       {s.x, s.x2, s.x3, s.xy},
                       {s.y, s.xy, s.x2y, s.y2},
                       {s.x2, s.x3, s.x4, s.x2y}};
            right_ = {s.z, s.xz, s.yz, s.x2z};
            break;
        case TSurface::QuadT:
            matrix_ = {{s.n, s.x, s.y, s.y2},
                       {s.x, s.x2, s.xy, s.xy2},
                       {s.y, s.xy, s.y2, s.y3},
                       {s.y2, s.xy2, s.y3, s.y4}};
            right_ = {s.z, s.xz, s.yz, s.y2z};
            break;
        case TSurface::QuadKT:
            matrix_ = {{s.n, s.x, s.x2, s.y, s.y2},
                       {s.x, s.x2, s.x3, s.xy, s.xy2},
                       {s.x2, s.x3, s.x4, s.x2y, s.x2y2},
                       {s.y, s.xy, s.x2y, s.y2, s.y3},
                       {s.y2, s.xy2, s.x2y2, s.y3, s.y4}};
            right_ = {s.z, s.xz, s.x2z, s.yz, s.y2z};
            break;
    }
    // Cleared before solving, so after a throw FitCoefficient gives 0 for every index and Value
    // gives 0.
    modelSize_ = 0;
    coefficients_.clear();
    coefficients_ = InXY(SolveLinearSystem(matrix_, right_), surface, u, v);
    surface_ = surface;
    // Three, four or five coefficients give a ModelSize of 2, 3 or 4.
    modelSize_ = static_cast<int>(coefficients_.size()) - 1;
}

long double TMethodMLSXY::FitCoefficient(int i) const {
    if (i < 0 || i > modelSize_ || static_cast<size_t>(i) >= coefficients_.size())
        return 0;
    return coefficients_[static_cast<size_t>(i)];
}

// The coefficients are already in x and y, so the raw values go in uncentred.
long double TMethodMLSXY::Value(long double x, long double y) const {
    const auto c = [this](int i) { return FitCoefficient(i); };
    switch (surface_) {
        case TSurface::Linear:
            return c(0) + c(1) * x + c(2) * y;
        case TSurface::QuadK:
            return c(0) + c(1) * x + c(2) * x * x + c(3) * y;
        case TSurface::QuadT:
            return c(0) + c(1) * x + c(2) * y + c(3) * y * y;
        case TSurface::QuadKT:
            return c(0) + c(1) * x + c(2) * x * x + c(3) * y + c(4) * y * y;
    }
    return 0;
}

}  // namespace zid::calib
