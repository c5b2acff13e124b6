/*
 * Checks how rotation curves are packed into bit vectors and expanded again, covering the numbers,
 * the stored bytes and the type tree. Most tests build a curve with RotationCurve, compress it,
 * look at the packed fields and then decompress into a second curve. Key times become steps in
 * hundredths, slopes become 6-bit codes between a start and a range, and values become packed
 * quaternions. The log tests share the global g_ClipSinkCalls, which has to be cleared before the
 * hook that fills it is installed.
 */
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

namespace
{
using RotationKey = KeyframeTpl<Quaternionf>;

// One slope serves both sides of the key, so a test that needs them to differ must set outSlope
// afterwards. The defaults are an identity rotation with flat slopes.
RotationKey RotationKeyAt(float time, Quaternionf value = Quaternionf(0, 0, 0, 1),
                          Quaternionf slope = Quaternionf(0, 0, 0, 0))
{
    RotationKey key;
    key.time = time;
    key.value = value;
    key.inSlope = slope;
    key.outSlope = slope;
    return key;
}

// Each key has the same value but its own slope: key 1 gets (0.1, -0.1, 0.2, 0), key 2 twice that.
// In and out slopes match, so a packed record needs four slope items per key. Keys are pushed
// straight into the key list, so the given times, negative ones included, arrive as they are.
QuaternionCurve RotationCurve(const std::vector<float>& times, const char* path = "Hips/Spine")
{
    QuaternionCurve record;
    for (size_t i = 0; i < times.size(); ++i)
    {
        const float s = 0.1f * float(i);
        record.curve.GetKeys().push_back(
            RotationKeyAt(times[i], Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), Quaternionf(s, -s, 2 * s, 0)));
    }
    record.path = path;
    return record;
}

// The output is sized from m_NumItems before unpacking, because UnpackInts gets only a bare
// pointer to write to.
std::vector<uint32_t> TimeItems(const PackedIntVector& times)
{
    std::vector<uint32_t> items(times.m_NumItems);
    PackedBitVector::UnpackInts(times, items.data());
    return items;
}

std::vector<float> DecodedKeyTimes(const QuaternionCurve& record)
{
    std::vector<float> times;
    for (const RotationKey& key : record.curve.GetKeys())
        times.push_back(key.time);
    return times;
}

// Messages the sink saw with their mode and object.
struct ClipSinkCall
{
    std::string message;
    int mode;
    int instanceID;
};
// Global because the log hook is a plain function pointer with no argument for a test's own data.
std::vector<ClipSinkCall> g_ClipSinkCalls;

void RecordClipSinkCall(const char* message, core::string&, core::string&, int, core::string&, int&, int mode,
                        int instanceID)
{
    g_ClipSinkCalls.push_back({message, mode, instanceID});
}

// Steps through the children from the first one. The index is not checked, so callers assert the
// number of children before using it.
const TypeTreeNode& ChildAt(const TypeTreeNode& node, size_t index)
{
    return *std::next(node.children.begin(), static_cast<std::ptrdiff_t>(index));
}

// The clip name is part of the text, so the tests that expect it must compress under the name
// "Walk".
const char* const kNegativeTimes =
    "Animation Clip Walk contains negative time keys. This may cause your animation to "
    "look wrong, as negative time keys are not supported in compressed animation clips!";
} // namespace

TEST(CompressedAnimationCurve, KeyTimesQuantiseToHundredthsCountedFromZero)
{
    struct Case
    {
        std::vector<float> times;
        std::vector<uint32_t> items;
        int bitSize;
        std::vector<float> decoded;
    };
    // In the first case -0.5 is stored as 0 and the steps of 0.5 and 1.0 as 50 and 100, so
    // decoding sums them to 0, 0.5 and 1.5. The largest item, 100, needs 7 bits. In the second
    // case 0.333 rounds to 33 and the next step to 67, which brings the last key back to 1.0.
    const Case cases[] = {
        {{-0.5f, 0.0f, 1.0f}, {0, 50, 100}, 7, {0.0f, 0.5f, 1.5f}},
        {{0.0f, 0.333f, 1.0f}, {0, 33, 67}, 7, {0.0f, 0.33f, 1.0f}},
        {{0.0f}, {0}, 0, {0.0f}},
        {{}, {}, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.times));
        CompressedAnimationCurve record;
        record.CompressQuaternionCurve(RotationCurve(c.times));
        EXPECT_EQ(c.items, TimeItems(record.m_Times));
        EXPECT_EQ(c.bitSize, record.m_Times.m_BitSize);
        // When all items are 0 no bits are stored, and the key count survives in m_NumItems alone.
        if (c.bitSize == 0)
        {
            EXPECT_TRUE(record.m_Times.m_Data.empty());
        }
        // Four components per key: in and out slopes are equal here, so one set is stored.
        EXPECT_EQ(c.times.size() * 4, record.m_Slopes.m_NumItems);

        QuaternionCurve back;
        EXPECT_TRUE(record.DecompressQuaternionCurve(back));
        const std::vector<float> times = DecodedKeyTimes(back);
        ASSERT_EQ(c.decoded.size(), times.size());
        for (size_t i = 0; i < times.size(); ++i)
        {
            EXPECT_FLOAT_EQ(c.decoded[i], times[i]);
            // Exactly a hundredth multiple as the decoder forms it.
            EXPECT_EQ(float(double(std::lround(times[i] * 100.0)) * 0.01), times[i]);
        }
        EXPECT_EQ("Hips/Spine", std::string(back.path.c_str()));
    }
}

TEST(CompressedAnimationCurve, SlopesStoreOutSlopesOnlyWhenSomeKeyDiffers)
{
    QuaternionCurve equal = RotationCurve({0.0f, 1.0f});
    QuaternionCurve differing = equal;
    // Only the second of the two keys differs, yet out slopes are then stored for both: 2 keys x 4
    // components x 2 sides = 16 items.
    differing.curve.GetKeys()[1].outSlope = Quaternionf(0.3f, 0.2f, 0.1f, -0.4f);
    const Quaternionf in1 = differing.curve.GetKeys()[1].inSlope;

    CompressedAnimationCurve packedEqual, packedDiffering;
    packedEqual.CompressQuaternionCurve(equal);
    packedDiffering.CompressQuaternionCurve(differing);
    EXPECT_EQ(8u, packedEqual.m_Slopes.m_NumItems);
    EXPECT_EQ(16u, packedDiffering.m_Slopes.m_NumItems);
    EXPECT_EQ(6, packedDiffering.m_Slopes.m_BitSize);

    QuaternionCurve back;
    ASSERT_TRUE(packedDiffering.DecompressQuaternionCurve(back));
    ASSERT_EQ(2, back.curve.GetKeyCount());
    // Six bits give codes 0 to 63, so neighbouring codes lie a 63rd of the range apart. A decoded
    // slope may be off by rounding, and one whole step is allowed for it.
    const float step = packedDiffering.m_Slopes.m_Range / 63.0f;
    const RotationKey& key = back.curve.GetKey(1);
    EXPECT_NEAR(in1.z, key.inSlope.z, step);
    EXPECT_NEAR(0.3f, key.outSlope.x, step);
    EXPECT_NEAR(-0.4f, key.outSlope.w, step);
    for (float component : {key.value.x, key.value.y, key.value.z, key.value.w})
        EXPECT_NEAR(0.5f, component, 0.002f);

    // The same target is reused, so the differing out slopes of the previous expansion must be
    // replaced by copies of the in slopes.
    ASSERT_TRUE(packedEqual.DecompressQuaternionCurve(back));
    EXPECT_EQ(back.curve.GetKey(1).inSlope.y, back.curve.GetKey(1).outSlope.y);
}

TEST(CompressedAnimationCurve, AnEmptyCurveStoresTheBoundsOfAnEmptySequenceAndKeepsItsWrapModes)
{
    QuaternionCurve empty = RotationCurve({});
    empty.curve.SetPreInfinity(kCurveWrapPingPong);
    empty.curve.SetPostInfinity(kCurveWrapRepeat);
    CompressedAnimationCurve record;
    record.CompressQuaternionCurve(empty);
    EXPECT_EQ(0u, record.m_Values.m_NumItems);
    EXPECT_TRUE(record.m_Values.m_Data.empty());
    EXPECT_EQ(6, record.m_Slopes.m_BitSize);
    // The minimum of no values stays at +infinity and the maximum at -infinity, so the range,
    // maximum minus minimum, comes out as -infinity.
    EXPECT_EQ(std::numeric_limits<float>::infinity(), record.m_Slopes.m_Start);
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), record.m_Slopes.m_Range);

    // Starts with two keys so that the test shows they are removed, not merely that none were
    // added.
    QuaternionCurve back = RotationCurve({0.0f, 1.0f});
    ASSERT_TRUE(record.DecompressQuaternionCurve(back));
    EXPECT_EQ(0, back.curve.GetKeyCount());
    EXPECT_EQ(kCurveWrapPingPong, back.curve.GetPreInfinity());
    EXPECT_EQ(kCurveWrapRepeat, back.curve.GetPostInfinity());
}

TEST(CompressedAnimationCurve, ExpandingResetsTheCachedSegment)
{
    QuaternionCurve target = RotationCurve({0.0f, 1.0f});
    for (RotationKey& key : target.curve.GetKeys())
        key.value = Quaternionf(0, 0, 0, 1);
    // The keys were changed through GetKeys, so the cache is reset by hand before the first
    // evaluation. That evaluation then fills the cache with the segment from 0 to 1.
    target.curve.ResetCaches();
    EXPECT_FLOAT_EQ(1.0f, target.curve.EvaluateClamp(0.5f).w);

    // Uses the same key times as the target, so a segment left in the cache would still cover time
    // 0.5 and its old values would go unnoticed by time alone.
    QuaternionCurve source = RotationCurve({0.0f, 1.0f});
    CompressedAnimationCurve record;
    record.CompressQuaternionCurve(source);
    ASSERT_TRUE(record.DecompressQuaternionCurve(target));
    // A stale segment would still answer the old keys' w of 1.
    EXPECT_NEAR(0.5f, target.curve.EvaluateClamp(0.5f).w, 0.01f);
}

TEST(CompressedAnimationCurve, RecordsWhoseCountsDisagreeExpandToEmptyCurvesWithOneErrorPerClip)
{
    QuaternionCurves curves;
    curves.push_back(RotationCurve({0.0f, 1.0f}, "A"));
    curves.push_back(RotationCurve({0.0f, 0.5f, 1.0f}, "B"));
    curves.push_back(RotationCurve({0.0f}, "C"));
    CompressedAnimationCurves records;
    CompressRotationCurves(curves, records, "Walk", 7);
    // Packing no quaternions sets the value count to 0 while the two key times stay, so the counts
    // of this record disagree.
    PackedBitVector::PackQuaternions(records[0].m_Values, nullptr, 0); // values 0 for 2 keys
    // Three keys need 12 slope items, or 24 with out slopes.
    records[1].m_Slopes.m_NumItems = 5;                                // neither 4 nor 8 per key
    records[1].m_PostInfinity = kCurveWrapRepeat;

    QuaternionCurves back;
    LogCapture log;
    // Two records fail but the call logs a single message and returns false. The third record is
    // still expanded, so one bad curve does not cost the clip its others, and the path and wrap
    // mode of a failed record are kept.
    EXPECT_FALSE(DecompressRotationCurves(records, back, "Walk", 7));
    ASSERT_EQ(3u, back.size());
    EXPECT_EQ(0, back[0].curve.GetKeyCount());
    EXPECT_EQ(0, back[1].curve.GetKeyCount());
    EXPECT_EQ(kCurveWrapRepeat, back[1].curve.GetPostInfinity());
    EXPECT_EQ("B", std::string(back[1].path.c_str()));
    EXPECT_EQ(1, back[2].curve.GetKeyCount());
    EXPECT_EQ(1u, log.Messages().size());
}

TEST(CompressedAnimationCurve, NegativeKeyTimesAreReportedOncePerClipAsAPlainLogOfTheClip)
{
    QuaternionCurves curves;
    curves.push_back(RotationCurve({-0.5f, 0.0f, 1.0f}, "A"));
    curves.push_back(RotationCurve({-0.25f, 1.0f}, "B"));
    // Negative, but within the tolerance of 1e-5, so this curve alone would log nothing.
    curves.push_back(RotationCurve({-0.000001f, 1.0f}, "C"));
    CompressedAnimationCurves records;
    g_ClipSinkCalls.clear();
    {
        LogCapture log;
        SetLogPreprocessHook(&RecordClipSinkCall);
        CompressRotationCurves(curves, records, "Walk", 42);
        // The hook is global and must be removed here, or it would go on recording messages logged
        // later.
        SetLogPreprocessHook(nullptr);
        EXPECT_EQ(1, log.Count(kNegativeTimes));
    }
    ASSERT_EQ(1u, g_ClipSinkCalls.size());
    EXPECT_EQ(kNegativeTimes, g_ClipSinkCalls[0].message);
    EXPECT_EQ(kLogLog, g_ClipSinkCalls[0].mode);
    EXPECT_EQ(42, g_ClipSinkCalls[0].instanceID);
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ("C", std::string(records[2].m_Path.c_str()));

    // Curves starting at or after -1e-5 say nothing.
    curves.erase(curves.begin(), curves.begin() + 2);
    LogCapture quiet;
    CompressRotationCurves(curves, records, "Walk", 42);
    EXPECT_TRUE(quiet.Empty());
    EXPECT_EQ(1u, records.size());
}

TEST(CompressedAnimationCurve, StoredFormRoundTripsAndStoredCountsAreNotTrusted)
{
    CompressedAnimationCurve record;
    record.CompressQuaternionCurve(RotationCurve({0.0f, 0.5f, 1.0f}, "Arm"));
    const std::vector<uint8_t> bytes = WriteToBytes(record);
    // Path "Arm" (4 + 3 + 1 pad), times (4 + 4 + 3 data bytes + 1 pad + 4), values (4 + 4 + 12),
    // slopes (4 + 4 + 4 + 4 + 9 data bytes + 3 pad + 4), two wrap codes.
    EXPECT_EQ(8u + 16u + 20u + 32u + 8u, bytes.size());
    // The path, then the steps between key times (0, 50 and 50 hundredths) packed low bit
    // first in 6 bits each.
    const std::vector<uint8_t> head = {3, 0, 0, 0, 'A', 'r', 'm', 0,                      // m_Path
                                       3, 0, 0, 0, 3,   0,   0,   0, 0x80, 0x2c, 0x03, 0, // m_Times
                                       6, 0, 0, 0};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(head, std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(head.size())));

    CompressedAnimationCurve read;
    EXPECT_EQ(bytes.size(), ReadFromBytes(read, bytes));
    QuaternionCurve back;
    ASSERT_TRUE(read.DecompressQuaternionCurve(back));
    EXPECT_EQ(std::vector<float>({0.0f, 0.5f, 1.0f}), DecodedKeyTimes(back));
    EXPECT_EQ("Arm", std::string(back.path.c_str()));

    // Values claiming more quaternions than their bytes hold read as empty: nothing expands.
    std::vector<uint8_t> lying = bytes;
    // The path takes 8 bytes and the times 16, so the value count starts at byte 24. At 4 bytes
    // each, 200 quaternions would need 800 bytes.
    lying[24] = 200; // m_Values.m_NumItems, with 12 bytes of data
    CompressedAnimationCurve refused;
    LogCapture log;
    ReadFromBytes(refused, lying);
    EXPECT_EQ(0u, refused.m_Values.m_NumItems);
    // The times still claim three keys while the values are now empty, so expansion fails and
    // clears the keys left in back.
    EXPECT_FALSE(refused.DecompressQuaternionCurve(back));
    EXPECT_EQ(0, back.curve.GetKeyCount());
    EXPECT_FALSE(log.Empty());
}

TEST(CompressedAnimationCurve, ConstantSlopesKeepTheirSixBitsAsZeroCodes)
{
    QuaternionCurve record;
    for (float time : {0.0f, 1.0f})
        record.curve.GetKeys().push_back(
            RotationKeyAt(time, Quaternionf(0, 0, 0, 1), Quaternionf(0.25f, 0.25f, 0.25f, 0.25f)));
    record.path = "Arm";
    CompressedAnimationCurve packed;
    packed.CompressQuaternionCurve(record);
    const std::vector<uint8_t> bytes = WriteToBytes(packed);
    // m_Slopes just before the two wrap codes: 8 items, range 0, start 0.25, 6 zero data bytes
    // (8 codes of 6 bits) and 2 pad, bit size 6 and 3 pad.
    const std::vector<uint8_t> slopes = {8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3e, 6, 0,
                                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6,    0,    0, 0};
    ASSERT_GE(bytes.size(), slopes.size() + 8);
    EXPECT_EQ(slopes, std::vector<uint8_t>(bytes.end() - std::ptrdiff_t(slopes.size() + 8), bytes.end() - 8));

    CompressedAnimationCurve read;
    EXPECT_EQ(bytes.size(), ReadFromBytes(read, bytes));
    QuaternionCurve back;
    ASSERT_TRUE(read.DecompressQuaternionCurve(back));
    ASSERT_EQ(2, back.curve.GetKeyCount());
    // With a range of 0 each code decodes to the start itself, so the comparison can be exact.
    for (const RotationKey& key : back.curve.GetKeys())
        for (float component : {key.inSlope.x, key.inSlope.w, key.outSlope.y, key.outSlope.z})
            EXPECT_EQ(0.25f, component);
}

TEST(CompressedAnimationCurve, TypeTreeMarksEachAlignmentStepOnTheNodeJustClosed)
{
    CompressedAnimationCurve record;
    TypeTreeNode root;
    // The builder fills root while Transfer visits the fields, so the tree can be inspected only
    // after that call.
    TypeTreeBuilder builder(0, root, &record, static_cast<int32_t>(sizeof(record)));
    builder.Transfer(record, "Base");
    ASSERT_EQ(6u, root.children.size());
    const char* const names[] = {"m_Path",   "m_Times",       "m_Values",
                                 "m_Slopes", "m_PreInfinity", "m_PostInfinity"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(names[i], std::string(ChildAt(root, i).fieldName.c_str()));
    for (size_t vector = 1; vector <= 3; ++vector)
        EXPECT_EQ("PackedBitVector", std::string(ChildAt(root, vector).typeName.c_str()));

    // The quaternion form: its byte vector aligns after its elements and again after itself.
    const TypeTreeNode& values = ChildAt(root, 2);
    // A quaternion vector has just a count and its bytes, with no range, start or bit size.
    ASSERT_EQ(2u, values.children.size());
    const TypeTreeNode& data = ChildAt(values, 1);
    EXPECT_EQ("m_Data", std::string(data.fieldName.c_str()));
    EXPECT_NE(0, data.metaFlags & kMetaAlignAfter);
    ASSERT_EQ(1u, data.children.size());
    EXPECT_NE(0, ChildAt(data, 0).metaFlags & kMetaAlignAfter);
    // The integer form marks its bit size too.
    const TypeTreeNode& times = ChildAt(root, 1);
    ASSERT_EQ(3u, times.children.size());
    EXPECT_EQ("m_BitSize", std::string(ChildAt(times, 2).fieldName.c_str()));
    EXPECT_NE(0, ChildAt(times, 2).metaFlags & kMetaAlignAfter);
}
