#pragma once

// The small numeric routines of curve ranges.

#include <utility>

// The real roots of a x^3 + b x^2 + c x + d, in double. Answers the count (0 to 3) and
// fills that many roots, in no particular order. A cubic term below 1e-4 in magnitude makes
// it a quadratic, a quadratic term below 1e-5 a linear equation, and a linear term of at
// most 1e-5 leaves no root.
int SolveCubic(double a, double b, double c, double d, double roots[3]);

// (scale, offset) that map [min, max] onto [0, 1]: scale = 1 / (max - min), offset =
// -min * scale.
inline std::pair<float, float> MakeRangeRemap(float min, float max)
{
    const float scale = 1.0f / (max - min);
    return {scale, -min * scale};
}
