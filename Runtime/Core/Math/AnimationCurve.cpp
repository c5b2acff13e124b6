/*
 * Stores keys sorted by time and evaluates the cubic between two neighbours, for floats, vectors
 * and quaternions. A time is wrapped or clamped into the key range, FindSegment picks the keys
 * around it, and the segment's coefficients are kept in a cache together with the time span they
 * hold for. The last segment index doubles as the hint for the next search. Cached coefficients
 * are copies, so whatever changes keys or wrap modes has to call ResetCaches. The two miss methods
 * write those caches, so they must not run on one curve from two threads at once.
 */
#include "Runtime/Core/Math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace
{
// Doubles as the marker of a stepped key: a slope equal to it means the value holds until the next
// key.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The narrowest segment a cache is built for: keys that share one time still give finite
// coefficients.
constexpr float kMinSegmentWidth = 0.0001f;
// A constant before the first key answers for this many seconds back from the time that
// built it.
constexpr float kClampCacheLookBack = 1000.0f;

// The value types as arrays of float components; the cubic is formed per component.
template <typename T> struct Components;

template <> struct Components<float>
{
    static constexpr int kCount = 1;
    static float& Get(float& v, int) { return v; }
    static float Get(const float& v, int) { return v; }
};

template <> struct Components<Vector3f>
{
    static constexpr int kCount = 3;
    static float& Get(Vector3f& v, int i) { return v[i]; }
    static float Get(const Vector3f& v, int i) { return v[i]; }
};

template <> struct Components<Quaternionf>
{
    static constexpr int kCount = 4;
    static float& Get(Quaternionf& v, int i) { return v[i]; }
    static float Get(const Quaternionf& v, int i) { return v[i]; }
};

// A quaternion steps whole: its components interpolated apart would not be a rotation.
template <typename T> constexpr bool kStepsWhole = std::is_same_v<T, Quaternionf>;

// Either side can step a segment: the left key by its outgoing slope or the right key by its
// incoming one.
template <typename T> bool IsStepped(const KeyframeTpl<T>& left, const KeyframeTpl<T>& right, int component)
{
    return Components<T>::Get(left.outSlope, component) == kInfinity ||
           Components<T>::Get(right.inSlope, component) == kInfinity;
}

template <typename T> bool AnyComponentStepped(const KeyframeTpl<T>& left, const KeyframeTpl<T>& right)
{
    for (int i = 0; i < Components<T>::kCount; ++i)
        if (IsStepped(left, right, i))
            return true;
    return false;
}
} // namespace

// Overwrites an interpolated value with the left key's where the segment is stepped. For a vector
// only the stepped components change; for a quaternion one stepped component replaces all four.
template <typename T> void ApplyStepToValue(const KeyframeTpl<T>& left, const KeyframeTpl<T>& right, T& value)
{
    using C = Components<T>;
    if constexpr (kStepsWhole<T>)
    {
        if (AnyComponentStepped(left, right))
            value = left.value;
    }
    else
    {
        for (int i = 0; i < C::kCount; ++i)
            if (IsStepped(left, right, i))
                C::Get(value, i) = C::Get(left.value, i);
    }
}

// Works per component for quaternions too, unlike ApplyStepToValue: only the stepped components of
// the slope become infinite.
template <typename T> void ApplyStepToSlope(const KeyframeTpl<T>& left, const KeyframeTpl<T>& right, T& slope)
{
    using C = Components<T>;
    for (int i = 0; i < C::kCount; ++i)
        if (IsStepped(left, right, i))
            C::Get(slope, i) = kInfinity;
}

// The template bodies live in this source file, so other files can link only against the types
// instantiated here. A further value type needs a Components specialisation and its own lines here
// and at the end of the file.
template void ApplyStepToValue(const KeyframeTpl<float>&, const KeyframeTpl<float>&, float&);
template void ApplyStepToValue(const KeyframeTpl<Vector3f>&, const KeyframeTpl<Vector3f>&, Vector3f&);
template void ApplyStepToValue(const KeyframeTpl<Quaternionf>&, const KeyframeTpl<Quaternionf>&,
                               Quaternionf&);
template void ApplyStepToSlope(const KeyframeTpl<float>&, const KeyframeTpl<float>&, float&);
template void ApplyStepToSlope(const KeyframeTpl<Vector3f>&, const KeyframeTpl<Vector3f>&, Vector3f&);
template void ApplyStepToSlope(const KeyframeTpl<Quaternionf>&, const KeyframeTpl<Quaternionf>&,
                               Quaternionf&);

// A start time of infinity places every finite time before the cached span. Index 0 remains usable
// as a search hint, since FindSegment checks it against the key count.
template <typename T> void AnimationCurveTpl<T>::ResetCaches()
{
    m_EvaluationCache.index = 0;
    m_EvaluationCache.time = kInfinity;
    m_ClampCache.index = 0;
    m_ClampCache.time = kInfinity;
}

// An empty curve gives an inverted range, so merging it into another range by minimum and maximum
// leaves the other unchanged.
template <typename T> std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    if (m_Curve.empty())
        return {kInfinity, -kInfinity};
    return {m_Curve.front().time, m_Curve.back().time};
}

// Keeps the keys sorted and their times distinct. With keys at 0, 1 and 3, adding time 2 returns
// index 2, while adding time 3 returns -1 and leaves the existing key as it was.
template <typename T> int32_t AnimationCurveTpl<T>::AddKey(const KeyframeType& key)
{
    ResetCaches();
    KeyframeType* position =
        std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time,
                         [](const KeyframeType& existing, float time) { return existing.time < time; });
    if (position != m_Curve.end() && position->time == key.time)
        return -1;
    return static_cast<int32_t>(m_Curve.insert(position, key) - m_Curve.begin());
}

// Erases the half-open range from first up to but excluding last and returns the number of keys
// left. Both ends are clamped: with 5 keys, 3 to 9 erases keys 3 and 4 and returns 3; a last below
// first erases nothing.
template <typename T>
int32_t AnimationCurveTpl<T>::EraseKeys(int32_t first, int32_t last) requires std::is_same_v<T, float>
{
    ResetCaches();
    const int32_t count = GetKeyCount();
    first = std::clamp(first, 0, count);
    last = std::clamp(last, first, count);
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
    return GetKeyCount();
}

// Slopes are value per time, so they shrink as times grow and the curve keeps its shape: factor 2
// turns a slope of 4 into 2. The factor must be positive, as a negative one would reverse the key
// order that the binary searches rely on.
template <typename T> void AnimationCurveTpl<T>::ScaleKeyTimes(float factor) requires std::is_same_v<T, float>
{
    for (KeyframeType& key : m_Curve)
    {
        key.time *= factor;
        key.inSlope /= factor;
        key.outSlope /= factor;
    }
    ResetCaches();
}

template <typename T> int32_t AnimationCurveTpl<T>::ScriptWrapModeFromCode(int32_t code)
{
    switch (code)
    {
    case kCurveWrapRepeat:
        return 2;
    case kCurveWrapPingPong:
        return 4;
    default:
        return 8;
    }
}

// Any mode other than 2 or 4 becomes clamp, so the round trip is not exact: mode 1 is stored as
// clamp and reads back as 8.
template <typename T> int32_t AnimationCurveTpl<T>::CodeFromScriptWrapMode(int32_t mode)
{
    switch (mode)
    {
    case 2:
        return kCurveWrapRepeat;
    case 4:
        return kCurveWrapPingPong;
    default:
        return kCurveWrapClamp;
    }
}

template <typename T> void AnimationCurveTpl<T>::SetPreWrapMode(int32_t mode)
{
    m_PreInfinity = CodeFromScriptWrapMode(mode);
    ResetCaches();
}

template <typename T> void AnimationCurveTpl<T>::SetPostWrapMode(int32_t mode)
{
    m_PostInfinity = CodeFromScriptWrapMode(mode);
    ResetCaches();
}

// Finds the last key at or before t as left, and its successor as right. It tries the keys next to
// the cached index first, which suits times that advance in small steps, then falls back to a
// binary search. At or past the last key both results are that key.
template <typename T>
void AnimationCurveTpl<T>::FindSegment(const Cache& cache, float t, int32_t& left, int32_t& right) const
{
    const int32_t count = GetKeyCount();
    const int32_t hint = cache.index;
    if (hint >= 0 && hint < count)
    {
        if (m_Curve[hint].time < t)
        {
            // Looks up to three segments ahead. With hint 2 and t between keys 4 and 5, the
            // candidate 5 is the first later key, giving left 4 and right 5.
            for (int32_t k = 0; k < 3; ++k)
            {
                const int32_t candidate = hint + k + 1;
                if (candidate < count && m_Curve[candidate].time > t)
                {
                    left = hint + k;
                    right = std::min(candidate, count - 1);
                    return;
                }
            }
        }
        else
        {
            for (int32_t j = 0; j < 3; ++j)
            {
                const int32_t candidate = hint - j;
                if (candidate >= 0 && m_Curve[candidate].time <= t)
                {
                    left = candidate;
                    right = std::min(candidate + 1, count - 1);
                    return;
                }
            }
        }
    }
    const KeyframeType* position =
        std::upper_bound(m_Curve.begin(), m_Curve.end(), t,
                         [](float time, const KeyframeType& key) { return time < key.time; });
    // A time below the first key (rounding in the repeat wrap) uses the first segment
    // rather than a key before the first.
    const int32_t p = std::max(static_cast<int32_t>(position - m_Curve.begin()), 1);
    left = p - 1;
    right = std::min(p, count - 1);
}

// Converts the Hermite form into a cubic in the time since the left key. Keys (0, 0) and (2, 4)
// with flat slopes give dx 2 and dy 4, so a is -1, b is 3, and one second in the value is -1 + 3 =
// 2.
template <typename T> SegmentCubic<T> ComputeSegmentCubic(const KeyframeTpl<T>& l, const KeyframeTpl<T>& r)
{
    using C = Components<T>;
    SegmentCubic<T> cubic;
    const float dx = std::max(r.time - l.time, kMinSegmentWidth);
    const float inv = 1.0f / (dx * dx);
    const bool wholeStepped = kStepsWhole<T> && AnyComponentStepped(l, r);
    for (int i = 0; i < C::kCount; ++i)
    {
        const float leftValue = C::Get(l.value, i);
        C::Get(cubic.d, i) = leftValue;
        // Only d is written for a stepped component, which keeps infinite slopes out of the
        // arithmetic below, where they would produce NaN.
        if (wholeStepped || (!kStepsWhole<T> && IsStepped(l, r, i)))
            continue;
        const float dy = C::Get(r.value, i) - leftValue;
        const float m1 = C::Get(l.outSlope, i) * dx;
        const float m2 = C::Get(r.inSlope, i) * dx;
        C::Get(cubic.a, i) = ((m1 + m2 - dy - dy) * inv) / dx;
        C::Get(cubic.b, i) = ((dy + (dy + dy)) - m1 - m1 - m2) * inv;
        C::Get(cubic.c, i) = C::Get(l.outSlope, i);
    }
    return cubic;
}

template <typename T>
void AnimationCurveTpl<T>::BuildSegmentCache(Cache& cache, int32_t left, int32_t right,
                                             float timeOffset) const
{
    const KeyframeType& l = m_Curve[left];
    const KeyframeType& r = m_Curve[right];
    cache.index = left;
    // The offset moves the span from key time to the caller's unwrapped time; it is 0 when t was
    // not wrapped.
    cache.time = l.time + timeOffset;
    cache.timeEnd = r.time + timeOffset;
    const SegmentCubic<T> cubic = ComputeSegmentCubic(l, r);
    cache.a = cubic.a;
    cache.b = cubic.b;
    cache.c = cubic.c;
    cache.d = cubic.d;
}

template <typename T>
void AnimationCurveTpl<T>::BuildConstantCache(Cache& cache, float time, float timeEnd, const T& value)
{
    cache.time = time;
    cache.timeEnd = timeEnd;
    cache.a = T{};
    cache.b = T{};
    cache.c = T{};
    cache.d = value;
}

template <typename T> float AnimationCurveTpl<T>::WrapCurveTime(float t) const
{
    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    int32_t code;
    float bound;
    if (t < first)
    {
        code = m_PreInfinity;
        bound = first;
    }
    else if (t > last)
    {
        code = m_PostInfinity;
        bound = last;
    }
    else
    {
        return t;
    }
    if (code == kCurveWrapClamp)
        return bound;

    // The range is not empty: Evaluate answers curves whose keys share one time itself.
    const float x = t - first;
    const float range = last - first;
    // Ping-pong folds a period of two ranges back on itself. With keys from 0 to 2, t = 3 gives x
    // 3 and period 4, hence 0 + 2 - |3 - 2| = 1.
    if (code == kCurveWrapPingPong)
    {
        const float period = 2.0f * range;
        return first + range - std::fabs(x - period * std::floor(x / period) - range);
    }
    // Using floor rather than truncation also brings times before the first key into range: with
    // keys from 1 to 3, t = 0 gives x -1 and 1 - 1 + 2 = 2.
    return first + x - range * std::floor(x / range);
}

// Evaluates the Hermite basis directly and only reads the cache, for its search hint, so it can be
// const.
template <typename T> T AnimationCurveTpl<T>::EvaluateUncached(float t) const
{
    using C = Components<T>;
    const float w = WrapCurveTime(t);
    int32_t left, right;
    FindSegment(m_EvaluationCache, w, left, right);
    const KeyframeType& l = m_Curve[left];
    const KeyframeType& r = m_Curve[right];
    const float dx = r.time - l.time;
    if (dx == 0.0f)
        return l.value;

    const float s = (w - l.time) / dx;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = 3.0f * s2 - 2.0f * s3;
    const float h11 = s3 - s2;
    T result;
    for (int i = 0; i < C::kCount; ++i)
    {
        // The basis runs over s from 0 to 1, so slopes per unit of time are scaled by the segment
        // width.
        const float m1 = C::Get(l.outSlope, i) * dx;
        const float m2 = C::Get(r.inSlope, i) * dx;
        C::Get(result, i) = h01 * C::Get(r.value, i) + (h11 * m2 + (h10 * m1 + h00 * C::Get(l.value, i)));
    }
    // Infinite slopes have left infinities or NaN in the stepped components; this replaces them,
    // so it has to come after the loop.
    ApplyStepToValue(l, r, result);
    return result;
}

template <typename T> T AnimationCurveTpl<T>::EvaluateMiss(float t)
{
    Cache& cache = m_EvaluationCache;
    const int32_t count = GetKeyCount();
    if (count == 0)
        return T{};
    if (count == 1)
        return m_Curve[0].value;

    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    int32_t code;
    // The last key's own time already counts as past the end: with repeat over 0 to 2, t = 2
    // yields the first key's value.
    if (t >= last)
        code = m_PostInfinity;
    else if (t < first)
        code = m_PreInfinity;
    else
    {
        int32_t left, right;
        FindSegment(cache, t, left, right);
        BuildSegmentCache(cache, left, right, 0.0f);
        return EvaluateCache(cache, t);
    }

    if (code == kCurveWrapClamp)
    {
        // The constant is returned as it stands: the cubic would turn an infinite t into NaN.
        if (t >= last)
            BuildConstantCache(cache, last, kInfinity, m_Curve.back().value);
        else
            BuildConstantCache(cache, t - kClampCacheLookBack, first, m_Curve.front().value);
        return cache.d;
    }
    // Keys that all share one time leave nothing to wrap over.
    const float range = last - first;
    if (!(range > 0.0f))
        return m_Curve.front().value;
    if (code == kCurveWrapRepeat)
    {
        // Rounding can leave w a hair below the first key; it belongs to the first segment.
        const float w = std::max(first + ((t - first) - range * std::floor((t - first) / range)), first);
        int32_t left, right;
        FindSegment(cache, w, left, right);
        // Shifting the segment by whole laps lets later times in the same lap reuse it. With keys
        // at 0 and 2, t = 5 wraps to 1, and the offset 4 makes the cache span 4 to 6.
        BuildSegmentCache(cache, left, right, t - w);
        return EvaluateCache(cache, t);
    }
    // Ping-pong is left uncached: every other lap runs backwards, which a shift in time cannot
    // express.
    return EvaluateUncached(t);
}

// Clamps at both ends whatever the wrap modes say, and keeps its results in a cache of its own, so
// they do not displace those of EvaluateMiss.
template <typename T> T AnimationCurveTpl<T>::EvaluateClampMiss(float t)
{
    Cache& cache = m_ClampCache;
    if (m_Curve.empty())
        return T{};

    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    if (t > last)
    {
        BuildConstantCache(cache, last, kInfinity, m_Curve.back().value);
        return cache.d;
    }
    if (t < first)
    {
        BuildConstantCache(cache, t - kClampCacheLookBack, first, m_Curve.front().value);
        return cache.d;
    }
    int32_t left, right;
    FindSegment(cache, t, left, right);
    BuildSegmentCache(cache, left, right, 0.0f);
    return EvaluateCache(cache, t);
}

// Answers only for times strictly between the first and last key; the hint of -1 goes straight to
// the binary search.
template <typename T> int32_t AnimationCurveTpl<T>::FindKeyIndex(float t) const
{
    const int32_t count = GetKeyCount();
    if (count < 2 || t <= m_Curve.front().time || t >= m_Curve.back().time)
        return -1;
    return FindKeyIndexHinted(-1, t);
}

template <typename T> int32_t AnimationCurveTpl<T>::FindKeyIndexHinted(int32_t hint, float t) const
{
    const int32_t count = GetKeyCount();
    if (hint >= 0 && hint < count)
    {
        if (t > m_Curve[hint].time)
        {
            // The nearby scan runs only if all three neighbours exist, so its loop needs no bounds
            // check.
            if (hint + 3 < count)
            {
                for (int32_t k = 0; k < 3; ++k)
                    if (m_Curve[hint + 1 + k].time > t)
                        return hint + k;
            }
        }
        else if (hint - 3 >= 0)
        {
            for (int32_t k = 1; k <= 3; ++k)
                if (m_Curve[hint - k].time < t)
                    return hint - k;
        }
    }
    // Takes the last key strictly before t, where FindSegment accepts an equal time: with keys at
    // 0, 1, 2 and 3, t = 2 gives 1 here and 2 there. With two or more keys, the clamp guarantees
    // that the index has a successor.
    const KeyframeType* position =
        std::lower_bound(m_Curve.begin(), m_Curve.end(), t,
                         [](const KeyframeType& key, float time) { return key.time < time; });
    const int32_t index = static_cast<int32_t>(position - m_Curve.begin()) - 1;
    return std::max(std::min(index, count - 2), 0);
}

template SegmentCubic<float> ComputeSegmentCubic(const KeyframeTpl<float>&, const KeyframeTpl<float>&);
template SegmentCubic<Vector3f> ComputeSegmentCubic(const KeyframeTpl<Vector3f>&,
                                                    const KeyframeTpl<Vector3f>&);
template SegmentCubic<Quaternionf> ComputeSegmentCubic(const KeyframeTpl<Quaternionf>&,
                                                       const KeyframeTpl<Quaternionf>&);
template class AnimationCurveTpl<float>;
// EraseKeys and ScaleKeyTimes are left out of this instantiation and the next, because their
// requires clauses admit float alone.
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
