#pragma once

// An animatable particle property: a constant, a curve over normalized time, a random blend
// of two curves or of two constants, all times one scalar. Times are normalized (a
// particle's age over its start lifetime, an emitter's time over its cycle), random values
// come from ParticleRandom01. Curves with at most three keys spanning [0, 1] evaluate
// through their compiled two-segment forms; others through the curve itself.
//
// Evaluation may write the curves' caches: one thread at a time, the system's owner.

#include <cstdint>
#include <utility>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Particles/CubicCurves.h"
#include "Runtime/Particles/CurveRanges.h"

enum MinMaxCurveMode : int16_t
{
    kMinMaxScalar = 0,
    kMinMaxCurve = 1,
    kMinMaxTwoCurves = 2,
    kMinMaxTwoScalars = 3,
};

// (1 - r) * a + r * b.
inline float MinMaxLerp(float a, float b, float r)
{
    return (1.0f - r) * a + r * b;
}

class MinMaxCurve
{
public:
    // Scalar 1 in the constant mode; the max curve 1 and the min curve 0 over [0, 1].
    MinMaxCurve();

    float Evaluate(float t, float r)
    {
        // The compiled curves carry the scalar; the modes they serve take no other path.
        if (fastReady && (minMaxState == kMinMaxCurve || minMaxState == kMinMaxTwoCurves))
            return MinMaxLerp(minFast.Evaluate(t), maxFast.Evaluate(t), r);
        return EvaluateSlow(t, r);
    }
    // Compiles maxFast from the max curve and minFast from the min curve (modes 2 and 3)
    // or the max curve (modes 0 and 1), both times scalar; true when both compile.
    bool BuildFast();
    // The value range over [0, 1] times scalar, and the ranges of its first and second
    // integrals over [0, 1].
    FloatRange GetRange() const;
    FloatRange GetIntegralRange() const;
    FloatRange GetDoubleIntegralRange() const;

    // Both curves the mode uses fit a PiecewiseCubicCurve.
    static bool IsIntegrable(const AnimationCurve& maxCurve, const AnimationCurve& minCurve, int16_t mode);
    bool IsIntegrable() const { return IsIntegrable(maxCurve, minCurve, minMaxState); }
    // The piecewise forms of the max curve and of the min curve (modes 2 and 3) or of the
    // max curve again, times scalar: output.first max, output.second min.
    static void BuildPiecewisePair(std::pair<PiecewiseCubicCurve, PiecewiseCubicCurve>& output,
                                   const AnimationCurve& maxCurve, const AnimationCurve& minCurve,
                                   float scalar, int16_t mode);

    SplitCubicCurve maxFast;
    SplitCubicCurve minFast;
    float scalar = 1.0f;
    int16_t minMaxState = kMinMaxScalar;
    bool fastReady = false;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;

private:
    // The constant modes, and the curves themselves when the fast forms are not ready.
    float EvaluateSlow(float t, float r);
    bool UsesMinCurve() const { return UsesMinCurve(minMaxState); }
    static bool UsesMinCurve(int16_t mode) { return mode == kMinMaxTwoCurves || mode == kMinMaxTwoScalars; }
};
