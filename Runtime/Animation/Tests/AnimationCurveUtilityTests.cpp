/*
 * Checks the helpers that edit curves: smoothing, adding and moving keys, cutting out a time
 * range, merging single components, aligning quaternion signs and hashing paths. Each test builds
 * small curves with easily worked slopes, calls a helper that changes its target in place, and
 * reads keys, times or return values back. The clip test creates its clips through NewClip and
 * must hand them to DeleteObject itself.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <zlib.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/Animation/Tests/ClipTestHelpers.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"

TEST(CurveKeyEditing, SmoothingWeighsTheNeighbouringSegmentsByBias)
{
    // The segments beside the middle key have slopes 1 and -1. Bias 1 yields the left slope, -1
    // the right one, and 0 their mean, 0.
    for (const auto& [bias, slope] : {std::pair{0.0f, 0.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}})
    {
        AnimationCurve curve = Curve({{0, 0}, {1, 1}, {2, 0}});
        SmoothTangents(curve, 1, bias);
        EXPECT_FLOAT_EQ(slope, curve.GetKey(1).inSlope) << bias;
        EXPECT_FLOAT_EQ(slope, curve.GetKey(1).outSlope) << bias;
    }
    // The ends take their own segment's slope.
    AnimationCurve curve = Curve({{0, 0}, {1, 1}, {2, 0}});
    SmoothTangents(curve, 0, 0.0f);
    SmoothTangents(curve, 2, 0.0f);
    EXPECT_FLOAT_EQ(1.0f, curve.GetKey(0).outSlope);
    EXPECT_FLOAT_EQ(-1.0f, curve.GetKey(2).inSlope);
}

TEST(CurveKeyEditing, AddingAndMovingKeysKeepTheCurveWhole)
{
    AnimationCurve curve = Curve({{0, 0}, {2, 0}});
    // The result is the index of the new key, which lands between the two others. Key 0 then takes
    // the slope of its new segment, (1 - 0) / (1 - 0) = 1.
    EXPECT_EQ(1, AddKeySmoothed(curve, 1.0f, 1.0f));
    // The neighbours were smoothed with the new key.
    EXPECT_FLOAT_EQ(1.0f, curve.GetKey(0).outSlope);
    // A time that is already taken gives -1, and the key there keeps its value of 1, not 5.
    EXPECT_EQ(-1, AddKeySmoothed(curve, 1.0f, 5.0f));
    EXPECT_EQ(3, curve.GetKeyCount());
    EXPECT_EQ(1.0f, curve.GetKey(1).value);

    // Moves key index to time to, then expects result from MoveKey and times as the key times
    // afterwards.
    struct Case
    {
        const char* name;
        int32_t index;
        float to;
        int32_t result;
        std::vector<float> times;
    };
    // Moving key 0 past the end gives index 3, not 4, because taking it out shifts the others
    // down. A target on or very near an inner neighbour still succeeds with the old time, while an
    // exact hit on the end key gives -1.
    const Case cases[] = {
        {"free time", 1, 1.5f, 1, {0, 1.5f, 2, 3}},
        {"near a neighbour keeps its time", 1, 2.000005f, 1, {0, 1, 2, 3}},
        {"past the end", 0, 4.0f, 3, {1, 2, 3, 4}},
        // Onto an end key's exact time: refused, and the key stays where it was.
        {"exact collision", 1, 3.0f, -1, {0, 1, 2, 3}},
        {"onto an inner key keeps its time", 1, 2.0f, 1, {0, 1, 2, 3}},
        {"index out of range", 9, 0.5f, -1, {0, 1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        // Built afresh for each case, since MoveKey changes the curve.
        AnimationCurve moved = Curve({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
        Keyframe key(c.to, 7.0f);
        EXPECT_EQ(c.result, MoveKey(moved, c.index, key)) << c.name;
        EXPECT_EQ(c.times, Times(moved)) << c.name;
    }
}

TEST(CurveKeyEditing, RangeExtractionInterpolatesItsEndsAndRefusesTinyRanges)
{
    AnimationCurve source = Curve({{0, 0}, {1, 1}, {2, 0}});
    SmoothTangents(source, 0, 0.0f);
    SmoothTangents(source, 2, 0.0f);
    AnimationCurve range;
    ASSERT_TRUE(ExtractCurveRange(source, range, 0.5f, 1.5f));
    // Times are shifted so that the range starts at zero: 0.5, 1 and 1.5 become 0, 0.5 and 1. The
    // two ends had no key in the source and take its evaluated values.
    EXPECT_EQ((std::vector<float>{0.0f, 0.5f, 1.0f}), Times(range));
    EXPECT_NEAR(source.EvaluateClamp(0.5f), range.GetKey(0).value, 1e-5f);
    EXPECT_NEAR(1.0f, range.GetKey(1).value, 1e-6f);
    EXPECT_NEAR(source.EvaluateClamp(1.5f), range.GetKey(2).value, 1e-5f);

    AnimationCurve untouched = Curve({{5, 5}});
    // A range of 0.0005 is refused and the output keeps its old key.
    EXPECT_FALSE(ExtractCurveRange(source, untouched, 1.0f, 1.0005f));
    EXPECT_EQ(std::vector<float>{5.0f}, Times(untouched));
    // A source with a single key is refused as well.
    EXPECT_FALSE(ExtractCurveRange(Curve({{0, 1}}), untouched, 0.0f, 1.0f));

    // A copied clip leaves out curves without a range and loops the rest one sample on.
    for (float rate : {30.0f, 0.0f})
    {
        AnimationClip* from = NewClip();
        AnimationClip* to = NewClip();
        from->SetSampleRate(rate);
        FloatCurve record;
        record.curve = Curve({{0, 3}, {0.5f, 4}, {1, 6}});
        record.attribute = "m_Value";
        record.path = "Body";
        from->GetFloatCurves().push_back(record);
        // These keys lie wholly outside 0 to 1, so this second record must not reach the copy.
        record.curve = Curve({{3, 1}, {4, 1}});
        from->GetFloatCurves().push_back(record);
        // The bounds are passed as 1 and then 0, and the copy still covers 0 to 1.
        CopyClipCurvesInRange(*from, *to, 1.0f, 0.0f, true);
        ASSERT_EQ(1u, to->GetFloatCurves().size()) << rate;
        const AnimationCurve& copy = to->GetFloatCurves()[0].curve;
        const float sample = 1.0f / (rate > 0.0f ? rate : 60.0f);
        EXPECT_FLOAT_EQ(1.0f + sample, copy.GetKey(copy.GetKeyCount() - 1).time) << rate;
        // The closing key repeats the first key's value, 3, not the 6 at time 1, so the loop joins
        // up.
        EXPECT_EQ(3.0f, copy.GetKey(copy.GetKeyCount() - 1).value);
        EXPECT_EQ("m_Value", std::string(to->GetFloatCurves()[0].attribute.c_str()));
        DeleteObject(from);
        DeleteObject(to);
    }
}

TEST(CurveKeyEditing, MergedComponentsShareTheUnionOfKeyTimes)
{
    AnimationCurveVector3 target;
    MergeComponentIntoCurve(Curve({{0, 0}, {1, 2}}), 0, target);
    // The second merge brings in new times, so x needs values at 0.5 and 2, and y needs them at 0
    // and 1.
    MergeComponentIntoCurve(Curve({{0.5f, 5}, {2, 5}}), 1, target);
    std::vector<float> times;
    for (const auto& key : target.GetKeys())
        times.push_back(key.time);
    EXPECT_EQ((std::vector<float>{0.0f, 0.5f, 1.0f, 2.0f}), times);
    EXPECT_EQ(5.0f, target.GetKey(0).value.y);
    // At 0.5 the x curve is halfway between 0 and 2. The z component was not merged and stays 0.
    EXPECT_NEAR(1.0f, target.GetKey(1).value.x, 1e-5f);
    EXPECT_EQ(0.0f, target.GetKey(0).value.z);
}

TEST(CurveKeyEditing, RotationContinuityAlignsWithTheLastKey)
{
    AnimationCurveQuaternion curve;
    const Quaternionf q(0, 0, 0.6f, 0.8f);
    for (int i = 0; i < 4; ++i)
    {
        KeyframeTpl<Quaternionf> key;
        key.time = float(i);
        // q and -q are the same rotation, but the alternating signs make w jump between -0.8 and
        // 0.8. The last key, i = 3, holds q, so all four must end up as q.
        key.value = i % 2 == 0 ? -q : q;
        curve.GetKeys().push_back(key);
    }
    EnsureQuaternionContinuity(curve);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(q, curve.GetKey(i).value) << i;
    // With equal neighbours there is no change over time, so the slope must be 0 and not reflect
    // the old sign jumps.
    EXPECT_EQ(0.0f, curve.GetKey(1).outSlope.w);
}

TEST(CurveKeyEditing, PathTableKeysPathsByTheirCrc)
{
    PathTable table;
    const core::string path = "Hips/Spine/Chest";
    const uint32_t hash = AddPathToTOS(table, path);
    // Adding the same path again returns the same hash and creates no second entry.
    EXPECT_EQ(hash, AddPathToTOS(table, path));
    EXPECT_EQ(1u, table.size());
    // The checksum covers the characters without the terminator, as size() does not count it.
    EXPECT_EQ(
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(path.c_str()), uInt(path.size()))),
        hash);
    EXPECT_EQ(0u, AddPathToTOS(table, ""));
}
