#pragma once

// Curves compiled into plain polynomials for per-particle evaluation and for the closed-form
// motion of particles: the two-segment form of curves with at most three keys spanning
// [0, 1] (no search, no cache) and the piecewise form of up to eight segments with its first
// and second integrals. Both are built from an AnimationCurve with its own segment cubics.

#include <cstdint>

#include "Runtime/Core/Math/AnimationCurve.h"

// One cubic c0 x^3 + c1 x^2 + c2 x + c3, evaluated as c3 + x (c2 + x (c1 + x c0)). The
// integrated forms keep the same four numbers: the first integral is x times the cubic of
// (c0/4, c1/3, c2/2, c3), the second x^2 times that of (c0/20, c1/12, c2/6, c3/2).
struct Cubic
{
    float c0 = 0.0f;
    float c1 = 0.0f;
    float c2 = 0.0f;
    float c3 = 0.0f;

    float Evaluate(float x) const { return c3 + x * (c2 + x * (c1 + x * c0)); }
    float EvaluateIntegral(float x) const { return x * Evaluate(x); }
    float EvaluateDoubleIntegral(float x) const { return x * x * Evaluate(x); }
    // In place: into the first or the second integral form.
    void Integrate();
    void DoubleIntegrate();
    void Scale(float factor);
};

// Two cubics and the time between them: segment 0 in global time up to split, segment 1 in
// the time after split.
struct SplitCubicCurve
{
    // Segment 0 in global time, segment 1 in the time after split.
    Cubic segments[2];
    float split = 1.0f;
    // The integral of segment 0 over [0, split], kept by DoubleIntegrate.
    float seg0Area = 0.0f;

    // Ages of particles are scattered: the segment is picked by an index, not a branch
    // (t - 0 is t exactly).
    float Evaluate(float t) const
    {
        const int second = t > split ? 1 : 0;
        return segments[second].Evaluate(t - split * static_cast<float>(second));
    }
    // False, leaving the form as it was, when the curve has more than three keys or its
    // two or three keys do not start at 0 and end at 1 (within 1e-4).
    bool Build(const AnimationCurve& curve, float scale);
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
};

// Up to eight cubics, each in its own local time; segment i starts where i - 1 ends (the
// first at 0) and the last ends at 1.01.
struct PiecewiseCubicCurve
{
    static constexpr int kMaxSegments = 8;
    static constexpr float kLastEnd = 1.01f;

    Cubic coefficients[kMaxSegments];
    float startIntegral[kMaxSegments] = {};
    float startDoubleIntegral[kMaxSegments] = {};
    float ends[kMaxSegments] = {};
    int32_t count = 1;

    // The segments a curve needs: a constant lead-in when the first key is not at 0, one
    // per key pair, a constant tail when the last key is not at 1.
    static int32_t CountSegments(const AnimationCurve& curve);
    static bool Fits(const AnimationCurve& curve) { return CountSegments(curve) <= kMaxSegments; }
    // False, leaving one constant segment of 0, when the curve does not fit.
    bool Build(const AnimationCurve& curve, float scale);
    float GetStart(int32_t segment) const { return segment == 0 ? 0.0f : ends[segment - 1]; }
    void Integrate();
    void DoubleIntegrate();
    // 1.0 beyond the last end.
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;

private:
    void Clear();
    // The first segment whose end is at or after t; count when there is none.
    int32_t FindSegment(float t) const;
    void ComputeStartIntegrals();
};

// The segment cubic of keys left and right, its c0..c3 in the pair's local time.
Cubic KeyPairCubic(const Keyframe& left, const Keyframe& right);
