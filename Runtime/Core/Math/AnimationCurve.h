#pragma once

// Keyframe curves: a time maps to a value by cubic Hermite interpolation between keys, with
// a wrap behaviour before the first and after the last key. One template serves floats
// (AnimationCurve), vectors (AnimationCurveVector3) and quaternions
// (AnimationCurveQuaternion). Evaluation keeps the cubic of the last segment it used, so
// sampling at slowly advancing times costs one comparison pair and one polynomial.
//
// Evaluation writes the caches: a curve must not be evaluated from two threads at once, nor
// while another thread changes it.

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"

// The members not defined here are instantiated for float, Vector3f and Quaternionf in
// AnimationCurve.cpp.

// A key: its time, value and the derivatives arriving at and leaving it (value units per
// second). A slope component of +infinity makes the segment on that side stepped.
template <typename T> struct KeyframeTpl
{
    float time = 0.0f;
    T value{};
    T inSlope{};
    T outSlope{};

    KeyframeTpl() = default;
    // A float key with both slopes 0.
    KeyframeTpl(float inTime, float inValue) requires std::is_same_v<T, float> : time(inTime), value(inValue)
    {
    }
};

using Keyframe = KeyframeTpl<float>;

// Wrap codes kept in the curve (and in its files).
enum CurveWrapCode
{
    kCurveWrapPingPong = 0,
    kCurveWrapRepeat = 1,
    kCurveWrapClamp = 2,
};

template <typename T> class AnimationCurveTpl
{
public:
    using KeyframeType = KeyframeTpl<T>;
    using KeyframeContainer = dynamic_array<KeyframeType>;

    // One cached segment: result = ((a·u + b)·u + c)·u + d with u = t - time, valid for
    // time <= t < timeEnd.
    struct Cache
    {
        // Left key of the segment, and where the next search starts; -1 skips the hint.
        int32_t index = 0;
        float time = std::numeric_limits<float>::infinity();
        float timeEnd = 0.0f;
        T a{};
        T b{};
        T c{};
        T d{};
    };

    explicit AnimationCurveTpl(MemoryLabel label = kMemAnimation) : m_Curve(label) {}

    // Empties both caches. Code that writes keys or wrap codes directly calls it afterwards.
    void ResetCaches();

    // (first key time, last key time); (+infinity, -infinity) without keys.
    std::pair<float, float> GetRange() const;

    // Inserts the key in time order and answers its index; -1, inserting nothing, when a key
    // with exactly that time exists.
    int32_t AddKey(const KeyframeType& key);
    // Removes the keys [first, last) and answers the new key count.
    int32_t EraseKeys(int32_t first, int32_t last) requires std::is_same_v<T, float>;
    // Every key time multiplied by factor, every slope divided by it.
    void ScaleKeyTimes(float factor) requires std::is_same_v<T, float>;

    // The value at time t with the wrap modes applied; 0 without keys.
    T Evaluate(float t) requires std::is_same_v<T, float>
    {
        return IsCacheHit(m_EvaluationCache, t) ? EvaluateCache(m_EvaluationCache, t) : EvaluateMiss(t);
    }
    // The value at time t, holding the end keys' values outside the key range (a time equal
    // to the last key's lies inside). A quaternion result is not normalised. The zero value
    // without keys.
    T EvaluateClamp(float t)
    {
        return IsCacheHit(m_ClampCache, t) ? EvaluateCache(m_ClampCache, t) : EvaluateClampMiss(t);
    }

    // -1 when t is at or before the first key time or at or after the last; otherwise the
    // left key of the segment holding t.
    int32_t FindKeyIndex(float t) const;
    // The same search, first stepping up to three keys from hint.
    int32_t FindKeyIndexHinted(int32_t hint, float t) const;

    // Wrap modes as scripts see them: setting 2 selects repeat, 4 ping-pong and anything
    // else clamp; reading answers 2, 4 or 8.
    void SetPreWrapMode(int32_t mode);
    void SetPostWrapMode(int32_t mode);
    int32_t GetPreWrapMode() const requires std::is_same_v<T, float>
    {
        return ScriptWrapModeFromCode(m_PreInfinity);
    }
    int32_t GetPostWrapMode() const requires std::is_same_v<T, float>
    {
        return ScriptWrapModeFromCode(m_PostInfinity);
    }

    // The stored wrap codes (CurveWrapCode), for loaders and writers. Setting them does not
    // reset the caches.
    int32_t GetPreInfinity() const { return m_PreInfinity; }
    int32_t GetPostInfinity() const { return m_PostInfinity; }
    void SetPreInfinity(int32_t code) { m_PreInfinity = code; }
    void SetPostInfinity(int32_t code) { m_PostInfinity = code; }

    int32_t GetKeyCount() const { return static_cast<int32_t>(m_Curve.size()); }
    const KeyframeType& GetKey(int32_t index) const { return m_Curve[index]; }
    // For loaders and bulk setters: they keep the keys ascending and call ResetCaches.
    KeyframeContainer& GetKeys() { return m_Curve; }
    const KeyframeContainer& GetKeys() const { return m_Curve; }

private:
    static bool IsCacheHit(const Cache& cache, float t) { return cache.time <= t && t < cache.timeEnd; }
    // Per component for vectors and quaternions.
    static T EvaluateCache(const Cache& cache, float t)
    {
        const float u = t - cache.time;
        return ((cache.a * u + cache.b) * u + cache.c) * u + cache.d;
    }
    // The rest of Evaluate. Written for every T: some compilers instantiate it for the
    // vector types too.
    T EvaluateMiss(float t);
    T EvaluateClampMiss(float t);

    static int32_t ScriptWrapModeFromCode(int32_t code);
    static int32_t CodeFromScriptWrapMode(int32_t mode);

    void FindSegment(const Cache& cache, float t, int32_t& left, int32_t& right) const;
    void BuildSegmentCache(Cache& cache, int32_t left, int32_t right, float timeOffset) const;
    static void BuildConstantCache(Cache& cache, float time, float timeEnd, const T& value);
    float WrapCurveTime(float t) const;
    T EvaluateUncached(float t) const;

    Cache m_EvaluationCache;
    Cache m_ClampCache;
    KeyframeContainer m_Curve;
    int32_t m_PreInfinity = kCurveWrapClamp;
    int32_t m_PostInfinity = kCurveWrapClamp;
};

using AnimationCurve = AnimationCurveTpl<float>;
using AnimationCurveVector3 = AnimationCurveTpl<Vector3f>;
using AnimationCurveQuaternion = AnimationCurveTpl<Quaternionf>;

// For code that interpolates between two keys itself: when the segment from left to right
// is stepped (left.outSlope or right.inSlope is +infinity) the value becomes left.value and
// the slope +infinity. Vectors apply the rule per component; a quaternion value freezes
// whole when any component is stepped, its slope per component. Defined for float, Vector3f
// and Quaternionf.
template <typename T>
void ApplyStepToValue(const KeyframeTpl<T>& left, const KeyframeTpl<T>& right, T& value);
template <typename T>
void ApplyStepToSlope(const KeyframeTpl<T>& left, const KeyframeTpl<T>& right, T& slope);

// The Hermite cubic of the segment from left to right in its local time u = t - left.time:
// ((a·u + b)·u + c)·u + d. A stepped segment (the rule of ApplyStepToValue) is the constant
// left.value. Keys closer than 1e-4 apart are taken as 1e-4 apart, so the coefficients stay
// finite. The curves' caches and the code that compiles curves into plain polynomials share
// it. Defined for float, Vector3f and Quaternionf.
template <typename T> struct SegmentCubic
{
    T a{};
    T b{};
    T c{};
    T d{};
};
template <typename T>
SegmentCubic<T> ComputeSegmentCubic(const KeyframeTpl<T>& left, const KeyframeTpl<T>& right);
