#include "Runtime/Particles/SolveCubic.h"

#include <cmath>

namespace
{
// The float 1e-4, as a double: the cut between a cubic and a quadratic.
constexpr double kCubicEpsilon = static_cast<double>(1e-4f);
constexpr double kEpsilon = 1e-5;

// The real roots of a x^2 + b x + c appended at roots[count].
int AddQuadraticRoots(double a, double b, double c, double* roots, int count)
{
    if (std::fabs(a) < kEpsilon)
    {
        if (std::fabs(b) > kEpsilon)
            roots[count++] = -c / b;
        return count;
    }
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant < 0.0)
        return count;
    const double root = std::sqrt(discriminant);
    roots[count++] = (-b + root) / (2.0 * a);
    roots[count++] = (-b - root) / (2.0 * a);
    return count;
}

// One real root of the cubic with a >= 1e-4 (Cardano's form over the depressed cubic).
double OneCubicRoot(double a, double b, double c, double d)
{
    const double e = c / a;
    const double f = b / (3.0 * a);
    const double g = e / 3.0 - f * f;
    const double h = g * g * g;
    const double q = d / (2.0 * a) + f * f * f - e * f / 2.0;
    const double discriminant = h + q * q;
    if (discriminant >= 0.0)
    {
        const double s = std::cbrt(std::sqrt(discriminant) - q);
        // s is 0 only when g is too (a triple root): the g / s term is then 0, not 0/0.
        return s - f - (s != 0.0 ? g / s : 0.0);
    }
    const double hRoot = std::sqrt(-h);
    const double s = std::cbrt(hRoot);
    return (s - g / s) * std::cos(std::acos(-q / hRoot) / 3.0) - f;
}
} // namespace

int SolveCubic(double a, double b, double c, double d, double roots[3])
{
    if (std::fabs(a) < kCubicEpsilon)
        return AddQuadraticRoots(b, c, d, roots, 0);
    const double x1 = OneCubicRoot(a, b, c, d);
    roots[0] = x1;
    // The cubic divided by (x - x1).
    return AddQuadraticRoots(a, x1 * a + b, x1 * b + c + x1 * x1 * a, roots, 1);
}
