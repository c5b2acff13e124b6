/*
 * Edits, slices and merges animation curves key by key, for floats, vectors and quaternions alike.
 * The template functions loop over a value's components through KeyComponent, so one body serves
 * every value type. Clip copying runs ExtractCurveRange on each record, then AddLoopFrame if
 * looping, which relies on SmoothTangentsWrapped to match the slopes at the seam.
 * ExtractCurveRange and MergeComponentIntoCurve both build new keys with InterpolateKey. Code that
 * writes through GetKeys instead of AddKey ends with ResetCaches, because the curve keeps cached
 * data derived from its keys.
 */
#include "Runtime/Animation/AnimationCurveUtility.h"

#include <cmath>
#include <limits>
#include <vector>

#include <zlib.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

namespace
{
// Number of floats in a key value; the unspecialised 1 serves float curves.
template <typename T> constexpr int32_t kComponents = 1;
template <> constexpr int32_t kComponents<Vector3f> = 3;
template <> constexpr int32_t kComponents<Quaternionf> = 4;

// A float has no operator[], so these two plain overloads win over the templates below and ignore
// the component index. Each comes in a mutable and a const form, so that slopes can be written and
// source keys read through the same name.
float& KeyComponent(float& value, int32_t)
{
    return value;
}
float KeyComponent(const float& value, int32_t)
{
    return value;
}
template <typename T> float& KeyComponent(T& value, int32_t k)
{
    return value[k];
}
template <typename T> float KeyComponent(const T& value, int32_t k)
{
    return value[k];
}

// The test is on the magnitude, so a negative dt still divides; keys closer than the epsilon, or a
// key compared with itself, give a flat slope instead of an infinity or NaN.
float GuardedSlope(float dv, float dt)
{
    return std::fabs(dt) > kCurveTimeEpsilon ? dv / dt : 0.0f;
}

// Index of the key nearest to t (by the lower-bound key and the one before it).
template <typename T> int32_t NearestKey(const AnimationCurveTpl<T>& curve, float t)
{
    const int32_t count = curve.GetKeyCount();
    int32_t lower = 0;
    // Stops at the first key at or after t; if there is none, the last key is nearest. An empty
    // curve gives -1.
    while (lower < count && curve.GetKey(lower).time < t)
        ++lower;
    if (lower >= count)
        return count - 1;
    // The strict comparison gives a tie to the later key: with keys at 0 and 1, t = 0.5 yields
    // index 1.
    if (lower > 0 && std::fabs(curve.GetKey(lower - 1).time - t) < std::fabs(curve.GetKey(lower).time - t))
        return lower - 1;
    return lower;
}

// Left key of the segment holding t, clamped to [0, count - 2].
template <typename T> int32_t SegmentAt(const AnimationCurveTpl<T>& curve, float t)
{
    const int32_t count = curve.GetKeyCount();
    int32_t left = 0;
    // A t exactly on a key selects the segment starting there, except at the last key, which has
    // none. With keys at 0, 1 and 2, t = 1 gives 1, t = 2 also gives 1, and t = -1 gives 0.
    // Callers need at least two keys, since they read left + 1.
    while (left + 2 < count && curve.GetKey(left + 1).time <= t)
        ++left;
    return left;
}

// The key at t for a range end: a copy of key index when it lies within 0.001, else a key
// interpolated on the segment holding t.
template <typename T> KeyframeTpl<T> RangeEndKey(const AnimationCurveTpl<T>& curve, int32_t index, float t)
{
    if (std::fabs(t - curve.GetKey(index).time) < 0.001f)
    {
        KeyframeTpl<T> key = curve.GetKey(index);
        return key;
    }
    const int32_t left = SegmentAt(curve, t);
    return InterpolateKey(curve.GetKey(left), curve.GetKey(left + 1), t);
}
} // namespace

// Sets both slopes of one key from the lines to its neighbours; an end key takes the slope of its
// single segment. Only times and values are read, so keys can be smoothed in any order. The curve
// is left alone when it has fewer than two keys or the index is out of range.
template <typename T> void SmoothTangents(AnimationCurveTpl<T>& curve, int32_t index, float bias)
{
    auto& keys = curve.GetKeys();
    const int32_t count = curve.GetKeyCount();
    if (count < 2 || index < 0 || index >= count)
        return;
    KeyframeTpl<T>& key = keys[index];
    for (int32_t k = 0; k < kComponents<T>; ++k)
    {
        float slope;
        if (index == 0)
            slope = (KeyComponent(keys[1].value, k) - KeyComponent(keys[0].value, k)) /
                    (keys[1].time - keys[0].time);
        else if (index == count - 1)
            slope = (KeyComponent(key.value, k) - KeyComponent(keys[index - 1].value, k)) /
                    (key.time - keys[index - 1].time);
        else
        {
            const float left =
                GuardedSlope(KeyComponent(key.value, k) - KeyComponent(keys[index - 1].value, k),
                             key.time - keys[index - 1].time);
            const float right =
                GuardedSlope(KeyComponent(keys[index + 1].value, k) - KeyComponent(key.value, k),
                             keys[index + 1].time - key.time);
            // The weights sum to 1. With slopes 2 on the left and 4 on the right, bias 0 gives 3,
            // bias 1 gives 2 (left only) and bias -1 gives 4 (right only).
            slope = (1.0f + bias) * 0.5f * left + (1.0f - bias) * 0.5f * right;
        }
        KeyComponent(key.inSlope, k) = slope;
        KeyComponent(key.outSlope, k) = slope;
    }
    curve.ResetCaches();
}

// Smooths a key of a closed loop, where the last key repeats the first. The neighbour across the
// seam is therefore the second-to-last or the second key, not the duplicate itself.
template <typename T> void SmoothTangentsWrapped(AnimationCurveTpl<T>& curve, int32_t index)
{
    auto& keys = curve.GetKeys();
    const int32_t count = curve.GetKeyCount();
    if (count < 2 || index < 0 || index >= count)
        return;
    const int32_t before = index == 0 ? count - 2 : index - 1;
    const int32_t after = index == count - 1 ? 1 : index + 1;
    if (before < 0 || after >= count)
        return;
    KeyframeTpl<T>& key = keys[index];
    for (int32_t k = 0; k < kComponents<T>; ++k)
    {
        // With just two keys, an end key is its own neighbour on one side and GuardedSlope returns
        // 0 there. Keys (0, 0) and (1, 2) thus both get 0.5 * 0 + 0.5 * 2 = 1.
        const float left = GuardedSlope(KeyComponent(key.value, k) - KeyComponent(keys[before].value, k),
                                        key.time - keys[before].time);
        const float right = GuardedSlope(KeyComponent(keys[after].value, k) - KeyComponent(key.value, k),
                                         keys[after].time - key.time);
        const float slope = 0.5f * left + 0.5f * right;
        KeyComponent(key.inSlope, k) = slope;
        KeyComponent(key.outSlope, k) = slope;
    }
    curve.ResetCaches();
}

// Returns the new key's index, or -1 with no tangent changed if AddKey refuses the key. Both
// neighbours are smoothed again because their slopes depend on the key that now lies beside them;
// this overwrites any tangents they had.
int32_t AddKeySmoothed(AnimationCurve& curve, float time, float value)
{
    const int32_t index = curve.AddKey(Keyframe(time, value));
    if (index < 0)
        return -1;
    if (index > 0)
        SmoothTangents(curve, index - 1, 0.0f);
    SmoothTangents(curve, index, 0.0f);
    if (index + 1 < curve.GetKeyCount())
        SmoothTangents(curve, index + 1, 0.0f);
    return index;
}

// Replaces a key and returns its index after sorting, which may differ from the one passed in, or
// -1 if the move fails. The old key is erased first so that it can't collide with its own
// replacement.
int32_t MoveKey(AnimationCurve& curve, int32_t index, const Keyframe& key)
{
    if (index < 0 || index >= curve.GetKeyCount())
        return -1;
    const Keyframe old = curve.GetKey(index);
    curve.EraseKeys(index, index + 1);
    Keyframe moved = key;
    const int32_t count = curve.GetKeyCount();
    // Only a target strictly between the remaining end keys is checked for crowding. Landing
    // within the epsilon of another key keeps the old time, which the erase has just freed, while
    // the new value and slopes still apply.
    if (count > 0 && key.time > curve.GetKey(0).time && key.time < curve.GetKey(count - 1).time)
    {
        int32_t left = 0;
        while (left + 1 < count && curve.GetKey(left + 1).time <= key.time)
            ++left;
        const int32_t right = left + 1 < count ? left + 1 : left;
        const auto near = [&](int32_t i)
        { return i >= 0 && std::fabs(curve.GetKey(i).time - key.time) <= kCurveTimeEpsilon; };
        if (near(left - 1) || near(left) || near(right) || near(count - 1))
            moved.time = old.time;
    }
    const int32_t result = curve.AddKey(moved);
    if (result >= 0)
        return result;
    // A key of exactly that time exists: the moved key goes back where it was.
    curve.AddKey(old);
    return -1;
}

// q and -q are the same rotation, but interpolating between opposite signs takes the long way
// round. Each key is flipped as needed to have a non-negative dot product with the one before it.
void EnsureQuaternionContinuity(AnimationCurveQuaternion& curve)
{
    const int32_t count = curve.GetKeyCount();
    if (count < 2)
        return;
    auto& keys = curve.GetKeys();
    // Starting from the last key's value, as it stands before the pass, compares the first key
    // across the loop seam too.
    Quaternionf previous = keys[count - 1].value;
    for (int32_t i = 0; i < count; ++i)
    {
        if (Dot(previous, keys[i].value) < 0.0f)
            keys[i].value = -keys[i].value;
        previous = keys[i].value;
    }
    // Slopes computed for the old signs no longer fit, so every key is smoothed again, even if
    // none was flipped; custom tangents are lost.
    for (int32_t i = 0; i < count; ++i)
        SmoothTangents(curve, i, 0.0f);
    curve.ResetCaches();
}

// Evaluates the cubic Hermite segment from a to b and returns a key whose slopes equal the curve's
// derivative there, so inserting it keeps the shape. For values 0 and 4 at times 0 and 2 with flat
// tangents, time 1 gives u = 0.5, value 0.5 * 4 = 2 and slope 1.5 * 4 / 2 = 3.
template <typename T>
KeyframeTpl<T> InterpolateKey(const KeyframeTpl<T>& a, const KeyframeTpl<T>& b, float time)
{
    KeyframeTpl<T> key;
    key.time = time;
    const float dt = b.time - a.time;
    const float u = (time - a.time) / dt;
    // Outside the segment the nearer end value is held and the slopes stay as the key's
    // constructor left them; the small margin absorbs rounding in u.
    if (u < -0.00001f || u > 1.00001f)
    {
        key.value = u < 0.0f ? a.value : b.value;
        return key;
    }
    const float u2 = u * u;
    const float u3 = u2 * u;
    for (int32_t k = 0; k < kComponents<T>; ++k)
    {
        const float outA = KeyComponent(a.outSlope, k);
        const float inB = KeyComponent(b.inSlope, k);
        // An infinite tangent marks a stepped segment: a's value holds right up to b, and the
        // infinite slopes keep both halves stepped after a split. The formula would yield NaN or
        // infinity here. Other components may still be smooth.
        if (std::isinf(outA) || std::isinf(inB))
        {
            KeyComponent(key.value, k) = KeyComponent(a.value, k);
            KeyComponent(key.inSlope, k) = std::numeric_limits<float>::infinity();
            KeyComponent(key.outSlope, k) = std::numeric_limits<float>::infinity();
            continue;
        }
        const float va = KeyComponent(a.value, k);
        const float vb = KeyComponent(b.value, k);
        KeyComponent(key.value, k) = (2 * u3 - 3 * u2 + 1) * va + (u3 - 2 * u2 + u) * dt * outA +
                                     (-2 * u3 + 3 * u2) * vb + (u3 - u2) * dt * inB;
        float slope;
        if (dt <= 1.7453293e-7f)
            slope = 5729578.0f;
        else
            slope = ((6 * u2 - 6 * u) * va + (3 * u2 - 4 * u + 1) * dt * outA + (-6 * u2 + 6 * u) * vb +
                     (3 * u2 - 2 * u) * dt * inB) /
                    dt;
        KeyComponent(key.inSlope, k) = slope;
        KeyComponent(key.outSlope, k) = slope;
    }
    return key;
}

// Copies the part of source between start and end, with start not after end, and shifts it so that
// start becomes time 0. Returns false, leaving destination untouched, if source has fewer than two
// keys or the clamped range is shorter than 0.001.
template <typename T>
bool ExtractCurveRange(const AnimationCurveTpl<T>& source, AnimationCurveTpl<T>& destination, float start,
                       float end)
{
    const int32_t count = source.GetKeyCount();
    if (count < 2)
        return false;
    const float first = source.GetKey(0).time;
    const float last = source.GetKey(count - 1).time;
    const float d = start < first ? first : std::min(last, start);
    const float c = end < first ? first : std::min(last, end);
    if (std::fabs(d - c) < 0.001f)
        return false;
    int32_t i = NearestKey(source, d);
    int32_t j = NearestKey(source, c);
    std::vector<KeyframeTpl<T>> keys;
    keys.reserve(j < i ? 3 : static_cast<size_t>(j - i + 3));
    keys.push_back(RangeEndKey(source, i, d));
    // The start key already stands for key i if that lies at or before d, so copying resumes after
    // it. With keys at 0, 1 and 2 and the range 0.4 to 1.6, i goes from 0 to 1 and j stays 2: only
    // the key at 1 is copied between the ends, giving times 0, 0.6 and 1.2.
    if (std::fabs(d - source.GetKey(i).time) < 0.001f || d > source.GetKey(i).time)
        ++i;
    const KeyframeTpl<T> endKey = RangeEndKey(source, j, c);
    // Key j is excluded from the copy below, so it is stepped past only when it lies before c and
    // belongs inside the range.
    if (!(std::fabs(c - source.GetKey(j).time) < 0.001f) && c > source.GetKey(j).time)
        ++j;
    for (int32_t k = i; k < j; ++k)
        keys.push_back(source.GetKey(k));
    keys.push_back(endKey);
    // All keys were gathered in a separate vector first, so source is no longer read here and may
    // be the same curve as destination.
    auto& target = destination.GetKeys();
    target.clear();
    for (KeyframeTpl<T>& key : keys)
    {
        // Subtracts start, not the clamped d, so a curve whose first key comes after start keeps
        // its delay.
        key.time -= start;
        target.push_back(key);
    }
    destination.ResetCaches();
    return true;
}

// Closes a loop by repeating the first key at time, which must lie after the last key because the
// wrapped smoothing treats the final key as the repeat. Nothing changes if there are fewer than
// two keys or AddKey refuses the time.
template <typename T> void AddLoopFrame(AnimationCurveTpl<T>& curve, float time)
{
    if (curve.GetKeyCount() < 2)
        return;
    KeyframeTpl<T> key = curve.GetKey(0);
    key.time = time;
    key.inSlope = key.outSlope;
    if (curve.AddKey(key) < 0)
        return;
    SmoothTangentsWrapped(curve, 0);
    SmoothTangentsWrapped(curve, curve.GetKeyCount() - 1);
}

namespace
{
// Appends trimmed copies to what the destination already holds; a record whose curve can't be
// extracted is skipped.
template <class Record, class Vector>
void CopyRecordsInRange(const Vector& from, Vector& to, float s, float e, bool loop, float loopTime)
{
    for (const Record& record : from)
    {
        Record copy;
        if (!ExtractCurveRange(record.curve, copy.curve, s, e))
            continue;
        copy.path = record.path;
        copy.hash = record.hash;
        // Of the record types passed in, only FloatCurve has these members; the check drops the
        // block at compile time for the others.
        if constexpr (requires { record.attribute; })
        {
            copy.attribute = record.attribute;
            copy.classID = record.classID;
            copy.script = record.script;
        }
        copy.curve.SetPreInfinity(kCurveWrapClamp);
        copy.curve.SetPostInfinity(kCurveWrapClamp);
        if (loop)
        {
            AddLoopFrame(copy.curve, loopTime);
            if constexpr (std::is_same_v<Record, QuaternionCurve>)
            {
                auto& keys = copy.curve.GetKeys();
                const int32_t count = copy.curve.GetKeyCount();
                // The loop key copies the first rotation, whose sign may oppose that of the key
                // before it after trimming. Flipping it avoids a long turn in the last segment,
                // and its slopes must then be recomputed.
                if (count >= 2 && Dot(keys[count - 1].value, keys[count - 2].value) < 0.0f)
                {
                    keys[count - 1].value = -keys[count - 1].value;
                    SmoothTangentsWrapped(copy.curve, count - 1);
                }
            }
        }
        copy.curve.ResetCaches();
        to.push_back(copy);
    }
}
} // namespace

void CopyClipCurvesInRange(const AnimationClip& source, AnimationClip& destination, float a, float b,
                           bool loop)
{
    const float s = std::min(a, b);
    const float e = std::max(a, b);
    // The loop key lands one sample after the range, past every extracted key: a range of 1 to 3
    // at an effective rate of 30 puts it at 2 + 1/30, about 2.033.
    const float loopTime = (e - s) + 1.0f / EffectiveSampleRate(source.GetSampleRate());
    CopyRecordsInRange<QuaternionCurve>(source.GetRotationCurves(), destination.GetRotationCurves(), s, e,
                                        loop, loopTime);
    CopyRecordsInRange<Vector3Curve>(source.GetPositionCurves(), destination.GetPositionCurves(), s, e, loop,
                                     loopTime);
    CopyRecordsInRange<Vector3Curve>(source.GetScaleCurves(), destination.GetScaleCurves(), s, e, loop,
                                     loopTime);
    CopyRecordsInRange<FloatCurve>(source.GetFloatCurves(), destination.GetFloatCurves(), s, e, loop,
                                   loopTime);
}

// Writes a float curve into one component of a vector or quaternion curve, called once per
// component. The target ends up with the union of the key times, and an out-of-range component
// does nothing. Component 0 alone decides the wrap modes.
template <typename T>
void MergeComponentIntoCurve(const AnimationCurve& floatCurve, int32_t component,
                             AnimationCurveTpl<T>& target)
{
    if (component < 0 || component >= kComponents<T>)
        return;
    if (component == 0)
    {
        target.SetPreInfinity(floatCurve.GetPreInfinity());
        target.SetPostInfinity(floatCurve.GetPostInfinity());
    }
    auto& keys = target.GetKeys();
    const int32_t floatCount = floatCurve.GetKeyCount();
    if (keys.empty())
    {
        for (int32_t i = 0; i < floatCount; ++i)
        {
            const Keyframe& source = floatCurve.GetKey(i);
            KeyframeTpl<T> key;
            key.time = source.time;
            KeyComponent(key.value, component) = source.value;
            KeyComponent(key.inSlope, component) = source.inSlope;
            KeyComponent(key.outSlope, component) = source.outSlope;
            keys.push_back(key);
        }
        target.ResetCaches();
        return;
    }
    constexpr float kMergeEpsilon = 0.000002f;
    for (int32_t i = 0; i < floatCount; ++i)
    {
        const float t = floatCurve.GetKey(i).time;
        // InterpolateKey needs two keys; a lone key is constant, so a copy of it at t serves.
        if (target.GetKeyCount() < 2)
        {
            KeyframeTpl<T> key = target.GetKey(0);
            key.time = t;
            target.AddKey(key);
            continue;
        }
        const int32_t left = SegmentAt(target, t);
        const KeyframeTpl<T>& a = target.GetKey(left);
        const KeyframeTpl<T>& b = target.GetKey(left + 1);
        if (std::fabs(t - a.time) <= kMergeEpsilon || std::fabs(t - b.time) <= kMergeEpsilon)
            continue;
        // Adding a key at t first preserves the components merged earlier. A t beyond the target's
        // ends gets the end value.
        target.AddKey(InterpolateKey(a, b, t));
    }
    // Every target key now takes this component from the float curve, including keys at times the
    // float curve lacks. With x keys at 0 and 2 and y keys at 0 and 1, the target has 0, 1 and 2,
    // and y at 2 holds its last value. A single float key gives a constant with flat slopes, an
    // empty curve 0.
    for (KeyframeTpl<T>& key : target.GetKeys())
    {
        float value = 0.0f;
        float slope = 0.0f;
        float inSlope = 0.0f;
        if (floatCount == 1)
            value = floatCurve.GetKey(0).value;
        else if (floatCount >= 2)
        {
            const int32_t left = SegmentAt(floatCurve, key.time);
            const Keyframe& a = floatCurve.GetKey(left);
            const Keyframe& b = floatCurve.GetKey(left + 1);
            if (std::fabs(key.time - a.time) <= kMergeEpsilon ||
                std::fabs(key.time - b.time) <= kMergeEpsilon)
            {
                // On a matching key both slopes are copied separately, which keeps broken tangents
                // that an interpolated key would merge into one.
                const Keyframe& at = std::fabs(key.time - a.time) <= kMergeEpsilon ? a : b;
                value = at.value;
                inSlope = at.inSlope;
                slope = at.outSlope;
            }
            else
            {
                const Keyframe between = InterpolateKey(a, b, key.time);
                value = between.value;
                inSlope = slope = between.outSlope;
            }
        }
        KeyComponent(key.value, component) = value;
        KeyComponent(key.inSlope, component) = inSlope;
        KeyComponent(key.outSlope, component) = slope;
    }
    target.ResetCaches();
}

// Keys the path by the CRC-32 of its exact bytes, so a difference in case or separators gives
// another key. The hash is returned whether or not the table took a new entry.
uint32_t AddPathToTOS(PathTable& table, const core::string& path)
{
    const uint32_t hash = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(path.data()), static_cast<uInt>(path.size())));
    table.emplace(hash, path);
    return hash;
}

// The template bodies live in this source file, so other code can link only against the value
// types instantiated here.
template void SmoothTangents(AnimationCurve&, int32_t, float);
template void SmoothTangents(AnimationCurveVector3&, int32_t, float);
template void SmoothTangents(AnimationCurveQuaternion&, int32_t, float);
template void SmoothTangentsWrapped(AnimationCurve&, int32_t);
template void SmoothTangentsWrapped(AnimationCurveVector3&, int32_t);
template void SmoothTangentsWrapped(AnimationCurveQuaternion&, int32_t);
template Keyframe InterpolateKey(const Keyframe&, const Keyframe&, float);
template KeyframeTpl<Vector3f> InterpolateKey(const KeyframeTpl<Vector3f>&, const KeyframeTpl<Vector3f>&,
                                              float);
template KeyframeTpl<Quaternionf> InterpolateKey(const KeyframeTpl<Quaternionf>&,
                                                 const KeyframeTpl<Quaternionf>&, float);
template bool ExtractCurveRange(const AnimationCurve&, AnimationCurve&, float, float);
template bool ExtractCurveRange(const AnimationCurveVector3&, AnimationCurveVector3&, float, float);
template bool ExtractCurveRange(const AnimationCurveQuaternion&, AnimationCurveQuaternion&, float, float);
template void AddLoopFrame(AnimationCurve&, float);
template void AddLoopFrame(AnimationCurveVector3&, float);
template void AddLoopFrame(AnimationCurveQuaternion&, float);
// There is no float target: merging a component makes sense only for multi-component values.
template void MergeComponentIntoCurve(const AnimationCurve&, int32_t, AnimationCurveVector3&);
template void MergeComponentIntoCurve(const AnimationCurve&, int32_t, AnimationCurveQuaternion&);
