/*
 * Evaluates noise at a point by locating its unit lattice cell, hashing the cell's four corners
 * through a doubled permutation table and blending the four corner gradients with a smooth fade.
 * The table is built at compile time and only read, so calls share no mutable state.
 */
#include "Runtime/Core/Math/PerlinNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// The reference permutation of improved noise, repeated so that an index up to 511 needs no
// wrap.
constexpr int32_t kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

struct PermutationTable
{
    // The largest index is 511: a permutation value of 255 plus a row of 255, plus 1 for the next
    // row.
    int32_t p[512];
    constexpr PermutationTable() : p()
    {
        for (int i = 0; i < 512; ++i)
            p[i] = kPermutation[i & 255];
    }
};

constexpr PermutationTable kTable;

// Low eight bits of the integer part of a finite, non-negative coordinate. fmod is exact for
// every float, where a cast of the integer part to int would be undefined beyond the int range.
int LatticeIndex(float integerPart)
{
    // 300 gives 44 and 256 gives 0, which is where the pattern repeats.
    return static_cast<int>(std::fmod(integerPart, 256.0f));
}

float Fade(float t)
{
    // 6t^5 - 15t^4 + 10t^3 has zero slope and curvature at 0 and 1, so neighbouring cells join
    // without a visible crease; 0.5 maps to 0.5.
    return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
}

float Lerp(float t, float a, float b)
{
    return a + t * (b - a);
}

// The low four hash bits pick the gradient, and the result is its dot product with the offset from
// the corner. Where the third axis would contribute, b is 0: hash 5 gives -dx, hash 12 gives dy +
// dx.
float CornerGradient(int32_t hash, float dx, float dy)
{
    const int h = hash & 15;
    const float a = h < 8 ? dx : dy;
    const float b = h < 4 ? dy : (h == 12 || h == 14 ? dx : 0.0f);
    return ((h & 1) ? -a : a) + ((h & 2) ? -b : b);
}
} // namespace

float PerlinNoise2D(float x, float y)
{
    // Must precede LatticeIndex, since converting NaN to int is undefined.
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::numeric_limits<float>::quiet_NaN();
    // Folding to non-negative values makes truncation equal to floor and produces the mirror
    // symmetry.
    x = std::fabs(x);
    y = std::fabs(y);
    const float integerX = std::trunc(x);
    const float integerY = std::trunc(y);
    const float fx = x - integerX;
    const float fy = y - integerY;
    const int X = LatticeIndex(integerX);
    const int Y = LatticeIndex(integerY);

    const float u = Fade(std::min(1.0f, fx));
    const float v = Fade(std::min(1.0f, fy));

    const int32_t* p = kTable.p;
    // A and B hash columns X and X + 1 with the row added, so A + 1 and B + 1 address the row
    // above.
    const int A = p[X] + Y;
    const int B = p[X + 1] + Y;
    const float g00 = CornerGradient(p[p[A]], fx, fy);
    const float g10 = CornerGradient(p[p[B]], fx - 1.0f, fy);
    const float g01 = CornerGradient(p[p[A + 1]], fx, fy - 1.0f);
    const float g11 = CornerGradient(p[p[B + 1]], fx - 1.0f, fy - 1.0f);
    return Lerp(v, Lerp(u, g00, g10), Lerp(u, g01, g11));
}
