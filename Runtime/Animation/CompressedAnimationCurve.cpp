/*
 * Converts rotation curves to packed records and back. Packing turns key times into integer steps
 * and flattens values and slopes into float arrays for the bit vector packers. Unpacking first
 * checks that the three item counts agree, since later indexing relies on them, and then rebuilds
 * the keys in place. The two functions at the end run this over a whole clip and report trouble at
 * most once per call.
 */
#include "Runtime/Animation/CompressedAnimationCurve.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
using QuaternionKey = KeyframeTpl<Quaternionf>;

constexpr int kSlopeBits = 6;

// Hundredths of a second from base, truncated; what no integer holds saturates.
uint32_t TimeStep(float time, float base)
{
    const float hundredths = (time - base) * 100.0f;
    // The negated comparison sends NaN to 0 along with negative values. The upper test is against
    // 2 to the 32nd, because converting a float that large to uint32_t is undefined.
    if (!(hundredths >= 0.0f))
        return 0;
    if (hundredths >= 4294967296.0f)
        return 0xFFFFFFFFu;
    return uint32_t(hundredths);
}

void SetWrapCodes(AnimationCurveQuaternion& curve, int32_t pre, int32_t post)
{
    curve.SetPreInfinity(pre);
    curve.ResetCaches();
    curve.SetPostInfinity(post);
    curve.ResetCaches();
}
} // namespace

void CompressedAnimationCurve::PackKeyTimes(PackedIntVector& times, const QuaternionKey* keys, uint32_t count)
{
    // Starting from 0 leaves curves without negative times unshifted. Times -0.5, 0 and 1 give
    // base -0.5, positions 0, 50 and 150 and steps 0, 50 and 100, which unpack as 0, 0.5 and 1.5.
    float base = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
        base = std::min(base, keys[i].time);
    dynamic_array<uint32_t> steps(kMemTempAlloc);
    steps.resize_uninitialized(count);
    uint32_t previous = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t current = TimeStep(keys[i].time, base);
        // Each step is the difference of two truncated positions, not a truncated difference, so
        // the steps add up to the key's own position and truncation errors do not build up along
        // the curve.
        steps[i] = current - previous;
        previous = current;
    }
    PackedBitVector::PackInts(times, steps.data(), count);
}

uint32_t CompressedAnimationCurve::UnpackKeyTimes(const PackedIntVector& times, QuaternionKey* keys)
{
    dynamic_array<uint32_t> steps(kMemTempAlloc);
    steps.resize_uninitialized(times.m_NumItems);
    const uint32_t count = PackedBitVector::UnpackInts(times, steps.data());
    uint32_t sum = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        sum += steps[i];
        // A double holds every 32-bit sum exactly, where a float would start losing hundredths
        // above 16777216.
        keys[i].time = float(double(sum) * 0.01);
    }
    return count;
}

void CompressedAnimationCurve::CompressQuaternionCurve(const QuaternionCurve& source)
{
    const auto& keys = source.curve.GetKeys();
    const uint32_t count = uint32_t(keys.size());
    PackKeyTimes(m_Times, keys.data(), count);

    dynamic_array<float> values(kMemTempAlloc);
    values.resize_uninitialized(size_t(count) * 4);
    // In-slopes of every key, then out-slopes of every key.
    dynamic_array<float> slopes(kMemTempAlloc);
    slopes.resize_uninitialized(size_t(count) * 8);
    bool slopesDiffer = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        const QuaternionKey& key = keys[i];
        const float value[4] = {key.value.x, key.value.y, key.value.z, key.value.w};
        const float in[4] = {key.inSlope.x, key.inSlope.y, key.inSlope.z, key.inSlope.w};
        const float out[4] = {key.outSlope.x, key.outSlope.y, key.outSlope.z, key.outSlope.w};
        for (int c = 0; c < 4; ++c)
        {
            values[size_t(i) * 4 + c] = value[c];
            slopes[size_t(i) * 4 + c] = in[c];
            // With 3 keys, component 2 of key 1 has its in-slope at 6 and its out-slope at (3 + 1)
            // * 4 + 2 = 18.
            slopes[(size_t(count) + i) * 4 + c] = out[c];
            // The comparison is exact, and one differing component in one key makes the whole
            // curve store its out-slopes.
            slopesDiffer |= in[c] != out[c];
        }
    }
    PackedBitVector::PackQuaternions(m_Values, values.data(), count);
    if (count == 0)
    {
        // The bounds of an empty sequence, as the stored form has them.
        m_Slopes.m_NumItems = 0;
        // The minimum of no numbers is +infinity and the maximum -infinity, so the range, maximum
        // minus minimum, is -infinity.
        m_Slopes.m_Start = std::numeric_limits<float>::infinity();
        m_Slopes.m_Range = -std::numeric_limits<float>::infinity();
        m_Slopes.m_BitSize = kSlopeBits;
        m_Slopes.m_Data.clear();
    }
    else
    {
        // The in-slopes fill the first half of the array, so packing only count * 4 floats drops
        // the out-slopes without moving anything.
        const uint32_t slopeCount = count * (slopesDiffer ? 8u : 4u);
        PackedBitVector::PackFloats(m_Slopes, slopes.data(), 1, sizeof(float), slopeCount, kSlopeBits, false);
    }
    m_PreInfinity = source.curve.GetPreInfinity();
    m_PostInfinity = source.curve.GetPostInfinity();
    m_Path = source.path;
}

bool CompressedAnimationCurve::DecompressQuaternionCurve(QuaternionCurve& target) const
{
    auto& keys = target.curve.GetKeys();
    const uint32_t count = m_Times.m_NumItems;
    // The products are 64-bit so that a large key count cannot wrap and match a small slope count.
    // An empty record passes, because 0 slopes equal 0 * 4.
    const bool valid = m_Values.m_NumItems == count && (m_Slopes.m_NumItems == uint64_t(count) * 4 ||
                                                        m_Slopes.m_NumItems == uint64_t(count) * 8);
    keys.clear();
    if (valid && count > 0)
    {
        keys.resize_initialized(count);
        UnpackKeyTimes(m_Times, keys.data());

        dynamic_array<float> values(kMemTempAlloc);
        values.resize_initialized(size_t(count) * 4);
        PackedBitVector::UnpackQuaternions(m_Values, values.data());
        dynamic_array<float> slopes(kMemTempAlloc);
        slopes.resize_initialized(m_Slopes.m_NumItems);
        PackedBitVector::UnpackFloats(m_Slopes, slopes.data(), 1, sizeof(float));
        const bool separateOut = m_Slopes.m_NumItems == uint64_t(count) * 8;
        for (uint32_t i = 0; i < count; ++i)
        {
            const float* value = &values[size_t(i) * 4];
            const float* in = &slopes[size_t(i) * 4];
            // When only one set was stored, the in-slopes serve as out-slopes too.
            const float* out = separateOut ? &slopes[(size_t(count) + i) * 4] : in;
            keys[i].value = Quaternionf(value[0], value[1], value[2], value[3]);
            keys[i].inSlope = Quaternionf(in[0], in[1], in[2], in[3]);
            keys[i].outSlope = Quaternionf(out[0], out[1], out[2], out[3]);
        }
    }
    // This runs for refused records as well. It must follow the key edits above, which go straight
    // into the curve's key array, so that the caches are reset after the last change.
    SetWrapCodes(target.curve, m_PreInfinity, m_PostInfinity);
    target.path = m_Path;
    return valid;
}

void CompressRotationCurves(const QuaternionCurves& curves, CompressedAnimationCurves& records,
                            const char* clipName, int32_t clipInstanceID)
{
    records.resize(curves.size());
    bool reported = false;
    for (size_t i = 0; i < curves.size(); ++i)
    {
        records[i].CompressQuaternionCurve(curves[i]);
        const auto& keys = curves[i].curve.GetKeys();
        // Only the first key is looked at, and a time within 0.00001 below zero is let through as
        // rounding noise.
        if (!reported && !keys.empty() && keys[0].time < -1e-5f)
        {
            reported = true;
            DebugStringToFile(Format("Animation Clip %s contains negative time keys. This may cause your "
                                     "animation to look wrong, as negative time keys are not supported in "
                                     "compressed animation clips!",
                                     clipName != nullptr ? clipName : ""),
                              0, __FILE__, __LINE__, kLogLog, clipInstanceID, 0);
        }
    }
}

bool DecompressRotationCurves(const CompressedAnimationCurves& records, QuaternionCurves& curves,
                              const char* clipName, int32_t clipInstanceID)
{
    const size_t kept = std::min(curves.size(), records.size());
    curves.resize(records.size());
    for (size_t i = kept; i < curves.size(); ++i)
        SetWrapCodes(curves[i].curve, kCurveWrapClamp, kCurveWrapClamp);
    bool allExpanded = true;
    // The call stands on the right of &= and so runs for every record; one that fails does not
    // stop those after it.
    for (size_t i = 0; i < records.size(); ++i)
        allExpanded &= records[i].DecompressQuaternionCurve(curves[i]);
    if (!allExpanded)
        ErrorStringObject(Format("Animation Clip %s has compressed rotation curves whose value or slope "
                                 "counts do not match their keys; those curves are left empty.",
                                 clipName != nullptr ? clipName : ""),
                          clipInstanceID);
    return allExpanded;
}
