#pragma once
#include <functional>

namespace zid::calib {

/// Root finding by bisection, the way the least-squares dialog generates its tables: while the
/// interval is wider than the tolerance and the iteration limit is not reached, a sign change
/// between the ends halves the interval from the right; no sign change moves it to the half that
/// was cut off last (an iteration that does not shrink it). The result is the interval's middle.
class TMethodHalfDivide {
public:
    using TFunction = std::function<long double(long double)>;

    long double Tolerance = 0.001L;
    int IterationLimit = 30;
    TFunction Function;

    /// Throws std::logic_error when no function is set. With the same sign at both ends the result
    /// is `a` (see Bracketed); an end where the function is exactly 0 is the result at once.
    long double FindRoot(long double a, long double b);
    int Iterations() const { return iterations_; }
    /// The function changed sign between the ends of the last search (or was 0 at one).
    bool Bracketed() const { return bracketed_; }

private:
    int iterations_ = 0;
    bool bracketed_ = false;
};

}  // namespace zid::calib
