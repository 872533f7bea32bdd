/*
 * Bisection as the header describes, keeping the two ends, the last cut-off end and an iteration
 * count; Bracketed reports only on the function's signs at the first ends.
 */
#include "calib/MethodHalfDivide.h"

#include <cmath>
#include <stdexcept>

namespace zid::calib {

long double TMethodHalfDivide::FindRoot(long double a, long double b) {
    if (!Function)
        throw std::logic_error("the root search has no function");
    const long double fa = Function(a);
    const long double fb = Function(b);
    bracketed_ = fa * fb <= 0;
    long double left = a;
    long double right = b;
    long double previous = a;
    iterations_ = 0;
    while (std::fabs(left - right) > Tolerance && iterations_ < IterationLimit) {
        const long double fl = Function(left);
        const long double fr = Function(right);
        // Without these the search walks away from a root that sits exactly on an end.
        if (fl == 0)
            return left;
        if (fr == 0)
            return right;
        if (fl * fr < 0) {
            previous = right;
            right = (left + right) / 2;
        } else {
            // With no sign change the ends swap to the cut-off half. Example: on the first
            // iteration previous is still a, so [a, b] becomes [b, a].
            left = right;
            right = previous;
        }
        ++iterations_;
    }
    return (left + right) / 2;
}

}  // namespace zid::calib
