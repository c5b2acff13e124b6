/*
 * Checks the keyframe curve against a second, uncached computation of the same cubic. Key and
 * CurveOf build curves from literal keys, and HermiteReference supplies the expected value
 * wherever a plain number will not do. Most cases compare Evaluate, which obeys the wrap codes,
 * with EvaluateClamp, which holds the end values whatever the codes are. Cached results are made
 * visible by writing through GetKeys(), which leaves the caches as they were, and then evaluating
 * again before and after ResetCaches.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Math/AnimationCurve.h"

namespace
{
// As a slope this marks a stepped segment; as a range it marks a curve without keys.
constexpr float kInf = std::numeric_limits<float>::infinity();

// The default slopes of zero make both tangents flat, so halfway between two such keys the curve
// is exactly the mean of their values.
Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// Keys written in bulk, as loaders do (AddKey refuses equal times).
AnimationCurve CurveOf(const std::vector<Keyframe>& keys, int32_t pre = kCurveWrapClamp,
                       int32_t post = kCurveWrapClamp)
{
    // Writing the keys directly allows equal times, but it bypasses the reset that AddKey
    // performs, so ResetCaches has to follow once keys and wrap codes are in place.
    AnimationCurve curve;
    curve.GetKeys().assign(keys.data(), keys.data() + keys.size());
    curve.SetPreInfinity(pre);
    curve.SetPostInfinity(post);
    curve.ResetCaches();
    return curve;
}

// The cubic Hermite segment in double precision, independent of the curve's caching.
double HermiteReference(const std::vector<Keyframe>& keys, double t)
{
    // Finds the last segment whose left key is not after t and stops at the final segment, so the
    // last key's time is evaluated at s = 1. For kWave and t = 0.7 it stops at i = 1, the segment
    // [0.5, 1.25). It needs at least two keys, and the chosen pair must differ in time because dx
    // divides.
    size_t i = 0;
    while (i + 2 < keys.size() && keys[i + 1].time <= t)
        ++i;
    const Keyframe& l = keys[i];
    const Keyframe& r = keys[i + 1];
    const double dx = double(r.time) - l.time;
    const double s = (t - l.time) / dx;
    // The slopes are per second while s runs from 0 to 1, hence the factor dx on both slope terms
    // below. At s = 0.5 the weights are 0.5, 0.125, 0.5 and -0.125.
    const double h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
    const double h01 = 3 * s * s - 2 * s * s * s, h11 = s * s * s - s * s;
    return h00 * l.value + h10 * l.outSlope * dx + h01 * r.value + h11 * r.inSlope * dx;
}

// Uneven spacing and differing in and out slopes make a mixed-up segment or slope visible. The end
// values 0 and 2 differ, so a test can tell at time 3 whether the curve wrapped or clamped.
const std::vector<Keyframe> kWave = {Key(0.0f, 0.0f, 0.0f, 2.0f), Key(0.5f, 1.0f, 0.5f, -1.0f),
                                     Key(1.25f, -0.5f, 0.0f, 0.0f), Key(2.0f, 0.25f, 3.0f, 1.0f),
                                     Key(3.0f, 2.0f, -2.0f, 0.0f)};

// Each size is one float of time plus a value and two slopes: 4 floats for float keys, 1 + 3 * 3 =
// 10 for vectors, 1 + 3 * 4 = 13 for quaternions. Padding or an additional field would break the
// equality.
TEST(AnimationCurve, KeysHaveTheirPackedSizes)
{
    EXPECT_EQ(sizeof(KeyframeTpl<float>), 16u);
    EXPECT_EQ(sizeof(KeyframeTpl<Vector3f>), 40u);
    EXPECT_EQ(sizeof(KeyframeTpl<Quaternionf>), 52u);
}

TEST(AnimationCurve, EmptyCurveYieldsZero)
{
    for (int32_t code : {kCurveWrapPingPong, kCurveWrapRepeat, kCurveWrapClamp})
    {
        AnimationCurve curve = CurveOf({}, code, code);
        for (float t : {-5.0f, 0.0f, 3.0f})
        {
            EXPECT_EQ(curve.Evaluate(t), 0.0f);
            EXPECT_EQ(curve.EvaluateClamp(t), 0.0f);
            EXPECT_EQ(curve.FindKeyIndex(t), -1);
        }
        // The range of no keys is inverted, its start above its end, which no curve with keys
        // gives here.
        EXPECT_EQ(curve.GetRange(), std::make_pair(kInf, -kInf));
    }
    AnimationCurveVector3 vectors;
    EXPECT_EQ(vectors.EvaluateClamp(1.0f), Vector3f::zero);
    AnimationCurveQuaternion rotations;
    EXPECT_EQ(rotations.EvaluateClamp(1.0f), Quaternionf(0.0f, 0.0f, 0.0f, 0.0f));
}

// A single key forms no segment, so FindKeyIndex answers -1 even at the key's own time, and the
// slopes of 1 and -3 must have no effect.
TEST(AnimationCurve, OneKeyYieldsItsValueEverywhere)
{
    for (int32_t code : {kCurveWrapPingPong, kCurveWrapRepeat, kCurveWrapClamp})
    {
        AnimationCurve curve = CurveOf({Key(2.0f, 7.5f, 1.0f, -3.0f)}, code, code);
        for (float t : {-100.0f, 1.999f, 2.0f, 2.001f, 1e6f})
        {
            EXPECT_EQ(curve.Evaluate(t), 7.5f) << t;
            EXPECT_EQ(curve.EvaluateClamp(t), 7.5f) << t;
            EXPECT_EQ(curve.FindKeyIndex(t), -1) << t;
        }
        EXPECT_EQ(curve.GetRange(), std::make_pair(2.0f, 2.0f));
    }
}

TEST(AnimationCurve, InsideTheRangeBothPathsFollowTheHermiteSegments)
{
    AnimationCurve curve = CurveOf(kWave);
    // Forward, backward and jumping, so that hinted steps and binary search both serve.
    std::vector<float> times;
    for (int i = 0; i < 300; ++i)
        times.push_back(i * 0.01f);
    for (int i = 299; i >= 0; --i)
        times.push_back(i * 0.01f);
    // 37 and 300 share no factor, so this visits each of the 300 times once, in steps of 0.37 s
    // forward or 2.63 s back.
    for (int i = 0; i < 300; ++i)
        times.push_back(float((i * 37) % 300) * 0.01f);
    for (float t : times)
    {
        EXPECT_NEAR(curve.Evaluate(t), HermiteReference(kWave, t), 2e-5) << t;
        EXPECT_NEAR(curve.EvaluateClamp(t), HermiteReference(kWave, t), 2e-5) << t;
    }
    // Keys are met exactly.
    for (const Keyframe& key : kWave)
        EXPECT_EQ(curve.EvaluateClamp(key.time), key.value) << key.time;
}

TEST(AnimationCurve, LastKeyTimeUnderEachWrapMode)
{
    AnimationCurve repeat = CurveOf(kWave, kCurveWrapClamp, kCurveWrapRepeat);
    // Repeat treats the end as the start of the next repetition: 3 wraps to 0 and yields the first
    // key's 0. EvaluateClamp ignores the wrap code and yields the last key's 2.
    EXPECT_EQ(repeat.Evaluate(3.0f), 0.0f);
    EXPECT_EQ(repeat.EvaluateClamp(3.0f), 2.0f);
    AnimationCurve clamp = CurveOf(kWave, kCurveWrapClamp, kCurveWrapClamp);
    EXPECT_EQ(clamp.Evaluate(3.0f), 2.0f);
    EXPECT_EQ(clamp.EvaluateClamp(3.0f), 2.0f);
    AnimationCurve pingPong = CurveOf(kWave, kCurveWrapClamp, kCurveWrapPingPong);
    // Time 3 is the turning point of ping-pong, so the last key itself is met.
    EXPECT_EQ(pingPong.Evaluate(3.0f), 2.0f);
}

TEST(AnimationCurve, ClampHoldsTheEndValues)
{
    AnimationCurve curve = CurveOf(kWave);
    EXPECT_EQ(curve.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(50.0f), 2.0f);
    // Infinite times must take the clamp branch; arithmetic on them inside a segment would give
    // NaN.
    EXPECT_EQ(curve.Evaluate(kInf), 2.0f);
    EXPECT_EQ(curve.Evaluate(-kInf), 0.0f);
    EXPECT_EQ(curve.EvaluateClamp(kInf), 2.0f);
    EXPECT_EQ(curve.EvaluateClamp(-1e9f), 0.0f);
}

// The constant before the first key answers back to 1000 s before the time that built it;
// the cache is observed by changing a key behind the curve's back.
TEST(AnimationCurve, ClampCacheBeforeTheStartAnswersAThousandSecondsBack)
{
    for (bool clampEvaluation : {false, true})
    {
        AnimationCurve curve = CurveOf(kWave);
        auto evaluate = [&](float t) { return clampEvaluation ? curve.EvaluateClamp(t) : curve.Evaluate(t); };
        // Builds the constant at -5, so it serves times from -1005 up to the first key. The key's
        // new value 4 therefore stays hidden at -1004 and -0.001, and shows at -1006, where the
        // constant is built anew.
        EXPECT_EQ(evaluate(-5.0f), 0.0f);
        curve.GetKeys()[0].value = 4.0f;
        EXPECT_EQ(evaluate(-1004.0f), 0.0f);
        EXPECT_EQ(evaluate(-0.001f), 0.0f);
        EXPECT_EQ(evaluate(-1006.0f), 4.0f);
    }
}

TEST(AnimationCurve, RepeatIsPeriodicAndHitsTheCacheWithinARepetition)
{
    AnimationCurve curve = CurveOf(kWave, kCurveWrapRepeat, kCurveWrapRepeat);
    const float range = 3.0f;
    for (float t = 0.0f; t < 3.0f; t += 0.07f)
    {
        const float reference = curve.Evaluate(t);
        // The tolerance is wider than for times inside the range because wrapping a larger time
        // loses some float precision.
        EXPECT_NEAR(curve.Evaluate(t + range), reference, 1e-4) << t;
        EXPECT_NEAR(curve.Evaluate(t + 5 * range), reference, 1e-4) << t;
        EXPECT_NEAR(curve.Evaluate(t - 2 * range), reference, 1e-4) << t;
    }
    // 10.6 lies in the repetition [9, 12), in the segment [0.5, 1.25) shifted by 9.
    const float before = curve.Evaluate(9.6f);
    // 9.6 and 9.7 wrap to 0.6 and 0.7, both in the segment starting at key 1. The next evaluation
    // is thus answered from the cubic cached at 9.6 and does not see the value 100.
    curve.GetKeys()[1].value = 100.0f;
    EXPECT_NEAR(curve.Evaluate(9.7f), HermiteReference(kWave, 0.7f), 1e-4);
    EXPECT_NEAR(before, HermiteReference(kWave, 0.6f), 1e-4);
    curve.ResetCaches();
    // With the caches dropped, the changed key counts: its weight at 0.7 is about 0.82, which
    // gives roughly 82.
    EXPECT_GT(curve.Evaluate(9.7f), 10.0f);
}

TEST(AnimationCurve, PingPongMirrorsAtTheEnds)
{
    AnimationCurve curve = CurveOf(kWave, kCurveWrapPingPong, kCurveWrapPingPong);
    // 0.125 is exact in binary, so x reaches 3 without drift and the far end is tested too.
    for (float x = 0.0f; x <= 3.0f; x += 0.125f)
    {
        // With a range of 3 the full period is 6: 3 + x runs back to 3 - x, and 9 + x is the same
        // point one period later.
        EXPECT_NEAR(curve.Evaluate(3.0f + x), HermiteReference(kWave, 3.0f - x), 1e-4) << x;
        EXPECT_NEAR(curve.Evaluate(-x), HermiteReference(kWave, x), 1e-4) << x;
        // Two periods on it repeats.
        EXPECT_NEAR(curve.Evaluate(9.0f + x), HermiteReference(kWave, 3.0f - x), 1e-4) << x;
    }
}

// A stored code other than 0, 1 and 2 takes the uncached path, whose time wrap treats it as
// repeat.
TEST(AnimationCurve, UnknownWrapCodeWrapsAsRepeatWithoutCache)
{
    AnimationCurve curve = CurveOf(kWave, 7, 7);
    // The keys span 3 s, so 3.5 wraps to 0.5 and -0.5 wraps to 2.5, which covers the code on both
    // sides.
    EXPECT_NEAR(curve.Evaluate(3.5f), HermiteReference(kWave, 0.5f), 1e-4);
    EXPECT_NEAR(curve.Evaluate(-0.5f), HermiteReference(kWave, 2.5f), 1e-4);
}

TEST(AnimationCurve, NeighbouringKeysAtOneTime)
{
    // In range, the hinted search lands on the zero-width segment [0, 1): its cache is
    // built with a width of 0.0001 and yields the left key.
    const std::vector<Keyframe> keys = {Key(1.0f, 5.0f, 1.0f, 1.0f), Key(1.0f, 9.0f, 1.0f, 1.0f),
                                        Key(3.0f, 0.0f)};
    AnimationCurve cached = CurveOf(keys);
    EXPECT_EQ(cached.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(cached.EvaluateClamp(1.0f), 5.0f);
    // Ping-pong from -3 wraps to exactly 1: the uncached path meets the same zero-width
    // segment and yields its left key.
    AnimationCurve uncached = CurveOf(keys, kCurveWrapPingPong, kCurveWrapPingPong);
    // The keys span [1, 3], so one trip there and back takes 4 s, and -3 lies exactly 4 s before
    // the first key.
    EXPECT_EQ(uncached.Evaluate(-3.0f), 5.0f);
    // Beyond the pair the curve runs on normally.
    EXPECT_NEAR(cached.Evaluate(2.0f), HermiteReference({keys[1], keys[2]}, 2.0), 1e-5);
}

// Every key at one time leaves no range to wrap over: the first key's value, never NaN.
TEST(AnimationCurve, ZeroLengthRangeYieldsTheFirstKey)
{
    for (int32_t code : {kCurveWrapPingPong, kCurveWrapRepeat, kCurveWrapClamp})
    {
        AnimationCurve curve =
            CurveOf({Key(1.0f, 5.0f, 2.0f, 2.0f), Key(1.0f, 9.0f, 2.0f, 2.0f)}, code, code);
        // Clamping needs no division by the range: time 2 is past both keys and holds the last
        // value, 9. The two wrapping codes fall back to the first key's 5.
        EXPECT_EQ(curve.Evaluate(2.0f), code == kCurveWrapClamp ? 9.0f : 5.0f) << code;
        EXPECT_EQ(curve.Evaluate(0.0f), 5.0f) << code;
        EXPECT_FALSE(std::isnan(curve.Evaluate(1.0f))) << code;
    }
}

// A time whose repeat wrap rounds to just below the first key must not reach for a key
// before it.
TEST(AnimationCurve, RepeatRoundingBelowTheFirstKeyUsesTheFirstSegment)
{
    // Hexadecimal literals give the exact bits; a decimal rounding of these three numbers could
    // lose the effect under test.
    const float first = -0x1.838914p+6f;
    const float last = -0x1.83554ap+6f;
    const float t = 0x1.7b483ap+8f;
    // Repeats the wrap in float arithmetic to prove that it does land below the first key;
    // otherwise the test would pass without reaching the case.
    ASSERT_LT(first + ((t - first) - (last - first) * std::floor((t - first) / (last - first))), first);
    AnimationCurve curve = CurveOf({Key(first, 3.0f), Key(last, 4.0f)}, kCurveWrapRepeat, kCurveWrapRepeat);
    EXPECT_NEAR(curve.Evaluate(t), 3.0f, 1e-3);
}

TEST(AnimationCurve, InfiniteSlopeStepsTheSegment)
{
    // Out-slope of the middle key stepped: the segment to the next key holds its value.
    std::vector<Keyframe> keys = {Key(0.0f, 0.0f, 1.0f, 1.0f), Key(1.0f, 2.0f, 1.0f, kInf), Key(2.0f, -1.0f)};
    // Ping-pong over the range of 2 s folds 2.5 back to 1.5, inside the stepped segment, while
    // times within the range need no folding.
    AnimationCurve curve = CurveOf(keys, kCurveWrapPingPong, kCurveWrapPingPong);
    for (float t : {1.0f, 1.3f, 1.99f})
    {
        EXPECT_EQ(curve.Evaluate(t), 2.0f) << t;
        EXPECT_EQ(curve.EvaluateClamp(t), 2.0f) << t;
    }
    // Uncached (ping-pong from beyond the end into the stepped segment).
    EXPECT_EQ(curve.Evaluate(2.5f), 2.0f);
    // An in-slope of +infinity steps the segment arriving at the key.
    keys[1].inSlope = kInf;
    // A finite out-slope lets the second segment run as a cubic again: at 1.5 it gives 0.5 * 2 +
    // 0.5 * -1 = 0.5, so only the first segment steps.
    keys[1].outSlope = 0.0f;
    AnimationCurve arriving = CurveOf(keys);
    EXPECT_EQ(arriving.Evaluate(0.5f), 0.0f);
    EXPECT_NE(arriving.Evaluate(1.5f), 2.0f);
}

TEST(AnimationCurve, VectorCurveStepsPerComponent)
{
    AnimationCurveVector3 curve;
    KeyframeTpl<Vector3f> a, b;
    a.time = 0.0f;
    a.value = Vector3f(1.0f, 2.0f, 3.0f);
    a.outSlope = Vector3f(0.0f, kInf, 0.0f);
    b.time = 1.0f;
    b.value = Vector3f(5.0f, 6.0f, 7.0f);
    b.inSlope = Vector3f(0.0f, 0.0f, kInf);
    ASSERT_EQ(curve.AddKey(a), 0);
    ASSERT_EQ(curve.AddKey(b), 1);
    const Vector3f mid = curve.EvaluateClamp(0.5f);
    // x is the plain mean of 1 and 5. y is stepped by the left key's out-slope and z by the right
    // key's in-slope, and both hold the left key's value.
    EXPECT_FLOAT_EQ(mid.x, 3.0f);
    EXPECT_EQ(mid.y, 2.0f);
    EXPECT_EQ(mid.z, 3.0f);
}

TEST(AnimationCurve, QuaternionCurveStepsWholeWhenOneComponentIs)
{
    AnimationCurveQuaternion curve;
    KeyframeTpl<Quaternionf> a, b;
    a.time = 0.0f;
    a.value = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    a.outSlope = Quaternionf(0.0f, 0.0f, kInf, 0.0f);
    b.time = 1.0f;
    b.value = Quaternionf(1.0f, 0.0f, 0.0f, 0.0f);
    curve.AddKey(a);
    curve.AddKey(b);
    // Only z has the infinite slope, yet x and w hold as well: stepping single components would
    // mix two rotations.
    EXPECT_EQ(curve.EvaluateClamp(0.5f), a.value);
    // Without the step the result is the per-component cubic, not normalised.
    curve.GetKeys()[0].outSlope = Quaternionf();
    curve.ResetCaches();
    // Half of each key gives (0.5, 0, 0, 0.5), whose length is about 0.71, so a caller that needs
    // a unit rotation has to normalise it.
    EXPECT_EQ(curve.EvaluateClamp(0.5f), Quaternionf(0.5f, 0.0f, 0.0f, 0.5f));
}

// Vector and quaternion curves are the float curve per component, bit for bit.
TEST(AnimationCurve, VectorAndQuaternionCurvesMatchFloatCurvesPerComponent)
{
    AnimationCurveVector3 vectors;
    AnimationCurveQuaternion rotations;
    AnimationCurve components[4];
    for (size_t k = 0; k < kWave.size(); ++k)
    {
        KeyframeTpl<Vector3f> v;
        KeyframeTpl<Quaternionf> q;
        v.time = q.time = kWave[k].time;
        for (int i = 0; i < 4; ++i)
        {
            // Gives each component its own curve, so that swapped components would show: the last
            // key's value 2 becomes 2, 3, 4 and 5. Component 0 is kWave itself.
            Keyframe key =
                Key(kWave[k].time, kWave[k].value * (i + 1) - i, kWave[k].inSlope + i, kWave[k].outSlope - i);
            components[i].AddKey(key);
            q.value[i] = key.value;
            q.inSlope[i] = key.inSlope;
            q.outSlope[i] = key.outSlope;
            if (i < 3)
            {
                v.value[i] = key.value;
                v.inSlope[i] = key.inSlope;
                v.outSlope[i] = key.outSlope;
            }
        }
        vectors.AddKey(v);
        rotations.AddKey(q);
    }
    // Starts before the first key and ends after the last, so the held ends are compared as well
    // as the segments.
    for (float t = -0.5f; t < 3.5f; t += 0.03f)
    {
        const Vector3f v = vectors.EvaluateClamp(t);
        const Quaternionf q = rotations.EvaluateClamp(t);
        for (int i = 0; i < 4; ++i)
        {
            const float expected = components[i].EvaluateClamp(t);
            EXPECT_EQ(q[i], expected) << t << " component " << i;
            if (i < 3)
            {
                EXPECT_EQ(v[i], expected) << t << " component " << i;
            }
        }
    }
}

TEST(AnimationCurve, AddKeyKeepsTheOrderAndRefusesEqualTimes)
{
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(Key(1.0f, 1.0f)), 0);
    EXPECT_EQ(curve.AddKey(Key(3.0f, 3.0f)), 1);
    // The returned index is the place in time order, here between 1 and 3, so later keys move up
    // by one. A key at a time already present is refused with -1 and the old value stays.
    EXPECT_EQ(curve.AddKey(Key(2.0f, 2.0f)), 1);
    EXPECT_EQ(curve.AddKey(Key(0.0f, 0.0f)), 0);
    EXPECT_EQ(curve.AddKey(Key(2.0f, 99.0f)), -1);
    ASSERT_EQ(curve.GetKeyCount(), 4);
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(curve.GetKey(i).time, float(i));
        EXPECT_EQ(curve.GetKey(i).value, float(i));
    }
}

TEST(AnimationCurve, AddKeyResetsTheCaches)
{
    AnimationCurve curve;
    curve.AddKey(Key(0.0f, 0.0f));
    curve.AddKey(Key(2.0f, 2.0f));
    // Fills the caches with the straight middle of the two keys, 1, so that a stale segment would
    // show once a key with value 10 is put at the same time.
    EXPECT_EQ(curve.Evaluate(1.0f), 1.0f);
    EXPECT_EQ(curve.EvaluateClamp(1.0f), 1.0f);
    curve.AddKey(Key(1.0f, 10.0f));
    EXPECT_EQ(curve.Evaluate(1.0f), 10.0f);
    EXPECT_EQ(curve.EvaluateClamp(1.0f), 10.0f);
    // A refused key resets them as well.
    curve.GetKeys()[1].value = 20.0f;
    EXPECT_EQ(curve.AddKey(Key(1.0f, 0.0f)), -1);
    EXPECT_EQ(curve.Evaluate(1.0f), 20.0f);
}

TEST(AnimationCurve, EraseKeysRemovesARange)
{
    AnimationCurve curve;
    for (int i = 0; i < 5; ++i)
        curve.AddKey(Key(float(i), float(i * 10)));
    EXPECT_EQ(curve.Evaluate(3.0f), 30.0f);
    // The range is half open: keys 1 and 2 go and key 3 stays. The result is the number of keys
    // left.
    EXPECT_EQ(curve.EraseKeys(1, 3), 3);
    EXPECT_EQ(curve.GetKey(0).time, 0.0f);
    EXPECT_EQ(curve.GetKey(1).time, 3.0f);
    EXPECT_EQ(curve.GetKey(2).time, 4.0f);
    // An end beyond the last key is cut to the key count, so only the key at time 4 goes. Time 4
    // then holds the value of the new last key, 30.
    EXPECT_EQ(curve.EraseKeys(2, 9), 2);
    EXPECT_EQ(curve.Evaluate(3.0f), 30.0f);
    EXPECT_EQ(curve.Evaluate(4.0f), 30.0f);
}

TEST(AnimationCurve, ScaleKeyTimesStretchesTheCurve)
{
    AnimationCurve curve = CurveOf(kWave);
    AnimationCurve scaled = CurveOf(kWave);
    scaled.ScaleKeyTimes(2.0f);
    EXPECT_EQ(scaled.GetRange(), std::make_pair(0.0f, 6.0f));
    // Doubling the times halves the slopes, here -1 to -0.5, since the same change of value now
    // takes twice as long; without this the shape would change.
    EXPECT_EQ(scaled.GetKey(1).outSlope, -0.5f);
    for (float t = 0.0f; t < 3.0f; t += 0.1f)
        EXPECT_NEAR(scaled.Evaluate(2.0f * t), curve.Evaluate(t), 1e-5) << t;
}

TEST(AnimationCurve, ScriptWrapModes)
{
    // Each row gives the script mode set, the code stored and the mode read back. Only 2 and 4
    // select repeat and ping-pong; everything else here is stored as clamp and reads as 8, so 0,
    // 1, 3 and -1 do not survive the round trip.
    const struct
    {
        int32_t set;
        int32_t code;
        int32_t read;
    } cases[] = {{0, kCurveWrapClamp, 8},    {1, kCurveWrapClamp, 8}, {2, kCurveWrapRepeat, 2},
                 {4, kCurveWrapPingPong, 4}, {8, kCurveWrapClamp, 8}, {3, kCurveWrapClamp, 8},
                 {-1, kCurveWrapClamp, 8}};
    for (const auto& c : cases)
    {
        AnimationCurve curve;
        curve.SetPreWrapMode(c.set);
        curve.SetPostWrapMode(c.set);
        EXPECT_EQ(curve.GetPreInfinity(), c.code) << c.set;
        EXPECT_EQ(curve.GetPostInfinity(), c.code) << c.set;
        EXPECT_EQ(curve.GetPreWrapMode(), c.read) << c.set;
        EXPECT_EQ(curve.GetPostWrapMode(), c.read) << c.set;
    }
}

TEST(AnimationCurve, WrapSettersResetTheCaches)
{
    AnimationCurve curve = CurveOf(kWave);
    // Caches the constant 2 held after the end; if it survived the change to repeat, 3.5 would
    // still answer 2 instead of the value at 0.5.
    EXPECT_EQ(curve.Evaluate(3.5f), 2.0f);
    curve.SetPostWrapMode(2);
    EXPECT_NEAR(curve.Evaluate(3.5f), HermiteReference(kWave, 0.5f), 1e-4);
}

TEST(AnimationCurve, FindKeyIndex)
{
    AnimationCurve curve = CurveOf(kWave);
    // A time exactly on an inner key belongs to the segment that ends there: 0.5 gives 0 and 2.0
    // gives 2. Times at or outside the first and last key give -1.
    const struct
    {
        float t;
        int32_t index;
    } cases[] = {{-1.0f, -1}, {0.0f, -1}, {0.1f, 0},  {0.5f, 0}, {0.6f, 1},
                 {2.0f, 2},   {2.5f, 3},  {3.0f, -1}, {4.0f, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(curve.FindKeyIndex(c.t), c.index) << c.t;
}

TEST(AnimationCurve, FindKeyIndexHintedStepsFromTheHint)
{
    std::vector<Keyframe> keys;
    for (int i = 0; i < 10; ++i)
        keys.push_back(Key(float(i), 0.0f));
    AnimationCurve curve = CurveOf(keys);
    // Keys lie at whole seconds, so 4.5 belongs to segment 4, while 6.0 exactly gives 5, the
    // segment ending there. Unlike FindKeyIndex, times outside are held to the first or last
    // segment, 0 and 8 for ten keys.
    const struct
    {
        int32_t hint;
        float t;
        int32_t index;
    } cases[] = {
        {2, 2.5f, 2},  {2, 4.5f, 4},  {2, 7.5f, 7},  // forward, and beyond three steps
        {6, 5.5f, 5},  {6, 3.5f, 3},  {6, 0.5f, 0},  // backward, and beyond three steps
        {6, 6.0f, 5},  {8, 8.5f, 8},  {1, 0.5f, 0},  // at the hint; near the ends
        {-1, 4.5f, 4}, {3, -2.0f, 0}, {3, 20.0f, 8}, // no hint; outside the keys
    };
    for (const auto& c : cases)
        EXPECT_EQ(curve.FindKeyIndexHinted(c.hint, c.t), c.index) << c.hint << " " << c.t;
}

TEST(AnimationCurve, ApplyStepRules)
{
    Keyframe left = Key(0.0f, 3.0f, 0.0f, kInf);
    Keyframe right = Key(1.0f, 4.0f);
    float value = 1.5f, slope = 2.0f;
    ApplyStepToValue(left, right, value);
    ApplyStepToSlope(left, right, slope);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(slope, kInf);
    // Only positive infinity steps. The value is set again first because the earlier call
    // overwrote it with the left key's 3.
    left.outSlope = -kInf;
    value = 1.5f;
    ApplyStepToValue(left, right, value);
    EXPECT_EQ(value, 1.5f);

    KeyframeTpl<Vector3f> vl, vr;
    vl.value = Vector3f(1.0f, 2.0f, 3.0f);
    vr.inSlope = Vector3f(kInf, 0.0f, 0.0f);
    Vector3f v(9.0f, 9.0f, 9.0f), vs(0.5f, 0.5f, 0.5f);
    ApplyStepToValue(vl, vr, v);
    ApplyStepToSlope(vl, vr, vs);
    // For vectors both functions work per component: x is stepped by the right key's in-slope, y
    // and z keep what was passed in.
    EXPECT_EQ(v, Vector3f(1.0f, 9.0f, 9.0f));
    EXPECT_EQ(vs, Vector3f(kInf, 0.5f, 0.5f));

    KeyframeTpl<Quaternionf> ql, qr;
    ql.value = Quaternionf(1.0f, 2.0f, 3.0f, 4.0f);
    qr.inSlope = Quaternionf(0.0f, 0.0f, 0.0f, kInf);
    Quaternionf q(9.0f, 9.0f, 9.0f, 9.0f), qs(0.5f, 0.5f, 0.5f, 0.5f);
    ApplyStepToValue(ql, qr, q);
    ApplyStepToSlope(ql, qr, qs);
    // One infinite component replaces the whole quaternion value, but in the slope only that
    // component becomes infinite.
    EXPECT_EQ(q, ql.value);
    EXPECT_EQ(qs, Quaternionf(0.5f, 0.5f, 0.5f, kInf));
}
} // namespace
