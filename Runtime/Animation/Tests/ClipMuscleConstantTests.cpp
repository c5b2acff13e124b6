/*
 * Pins the binary layout of a muscle clip and what reading does with counts, sizes and indices
 * that do not fit. Clips go through WriteMuscleClip into a plain byte vector, which a test may
 * edit before ReadMuscleClip turns it back into a clip. The read returns the position where it
 * stopped, so comparing that with the vector's size shows whether the whole stream was consumed.
 * Writing the result again and comparing bytes then covers fields that are not checked by name.
 * The tests own the allocators, which have to outlive the clips that use them.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/ClipFixture.h"
#include "Runtime/Animation/kinetra/ClipCurves.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"

namespace
{
// The clip only points at the caller's samples, so the vector must outlive it and must not be
// resized meanwhile.
DenseClip Dense(std::vector<float>& samples, int32_t frames, uint32_t curves)
{
    DenseClip dense;
    dense.m_FrameCount = frames;
    dense.m_CurveCount = curves;
    dense.m_SampleRate = 30.0f;
    dense.m_SampleArraySize = static_cast<uint32_t>(samples.size());
    dense.m_SampleArray.Set(samples.data());
    return dense;
}
} // namespace

TEST(ClipMuscleConstant, PoseAndValueConstantDefaults)
{
    const HumanPose pose;
    EXPECT_EQ(1.0f, pose.m_RootX.q.w);
    EXPECT_EQ(1.0f, pose.m_GoalArray[3].m_X.s.x);
    EXPECT_EQ(0.0f, pose.m_GoalArray[3].m_WeightT);
    EXPECT_EQ(1.0f, pose.m_RightHandPose.m_GrabX.q.w);
    EXPECT_EQ(0.0f, pose.m_DoFArray[51]);

    zarvik::memory::ChainedAllocator allocator(256);
    ValueConstant* values = CreateValueConstantArray(allocator, 3, 4);
    ASSERT_NE(nullptr, values);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(10u, values[i].m_Type);
        EXPECT_EQ(0u, values[i].m_ID + values[i].m_TypeID + values[i].m_Index);
    }
    // A count of zero gives null rather than an empty array.
    EXPECT_EQ(nullptr, CreateValueConstantArray(allocator, 0, 4));
}

namespace
{
// InitWrite attaches the sink before the transfer. CompleteWriting must run before the buffer is
// copied out, since the cached writer may still hold the last bytes. The std::vector result lets
// the tests compare, cut and extend streams with standard operations.
std::vector<uint8_t> WriteMuscleClip(ClipMuscleConstant& muscle, zarvik::memory::Allocator& allocator)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.SetUserData(&allocator);
    transfer.GetCachedWriter().InitWrite(sink);
    transfer.Transfer(muscle, "Base");
    transfer.GetCachedWriter().CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The stored stream is copied and left unchanged, so one vector can serve several reads. The
// allocator has to be in place as user data before Transfer runs.
size_t ReadMuscleClip(ClipMuscleConstant& muscle, const std::vector<uint8_t>& stored,
                      zarvik::memory::Allocator& allocator)
{
    dynamic_array<uint8_t> bytes;
    bytes.assign(stored.begin(), stored.end());
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(0);
    transfer.SetUserData(&allocator);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    transfer.Transfer(muscle, "Base");
    return transfer.GetCachedReader().End();
}

// Copies the bytes because the offset need not be aligned for an int32_t. The caller keeps offset
// + 4 within the vector.
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Byte offsets of the default stream: the pose's root and look-at (20 floats), then the goal
// count and four goals of 14 floats.
constexpr size_t kGoalCountOffset = 20 * 4;
// A goal is a transform of 12 floats followed by its two weights, 56 bytes in all.
constexpr size_t kGoalBytes = 14 * 4;
} // namespace

TEST(ClipMuscleConstant, DefaultStreamAndStoredFixedArrayCounts)
{
    zarvik::memory::ChainedAllocator allocator(4096);
    ClipMuscleConstant muscle;
    const std::vector<uint8_t> bytes = WriteMuscleClip(muscle, allocator);
    // The slice below steps back 12 bytes from the end, which needs a stream at least that long.
    ASSERT_GE(bytes.size(), 12u);
    // The ten flags, then padding to 4.
    const std::vector<uint8_t> flags(bytes.end() - 12, bytes.end() - 2);
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 1, 0, 0}), flags);
    EXPECT_EQ(4, IntAt(bytes, kGoalCountOffset));
    // 80 + 4 + 4 * 56 = 308. The hand's transform takes 48 bytes, so its finger count sits at 356.
    const size_t handOffset = kGoalCountOffset + 4 + 4 * kGoalBytes;
    EXPECT_EQ(20, IntAt(bytes, handOffset + 48));
    // Each hand: its transform, the count 20 with 20 floats and four floats; then the body's 52.
    const size_t handBytes = (12 + 1 + 20 + 4) * 4;
    // A hand is 37 floats' worth, 148 bytes, which puts the second finger count at 504 and the
    // body's count at 604.
    EXPECT_EQ(20, IntAt(bytes, handOffset + handBytes + 48));
    EXPECT_EQ(52, IntAt(bytes, handOffset + 2 * handBytes));
    // The index count sits before the delta array's count and the flags.
    const size_t indexCountOffset = bytes.size() - 12 - 4 - 134 * 4 - 4;
    // Found from the end: 12 bytes of flags, 4 for the delta count, 536 of indices and 4 for this
    // count, 556 in all. This holds only while the delta array is empty.
    EXPECT_EQ(134, IntAt(bytes, indexCountOffset));
    for (size_t i = 0; i < 134; ++i)
        EXPECT_EQ(-1, IntAt(bytes, indexCountOffset + 4 + 4 * i));

    ClipMuscleConstant same;
    EXPECT_EQ(bytes.size(), ReadMuscleClip(same, bytes, allocator));
    EXPECT_EQ(bytes, WriteMuscleClip(same, allocator));

    // Only counts below 4 remove goal data: a count of 2 cuts bytes 196 to 308. A larger count
    // changes the number alone. A negative one must not be passed, because the multiplication by a
    // size_t would wrap.
    auto withGoalCount = [&](int32_t count)
    {
        std::vector<uint8_t> edited = bytes;
        std::memcpy(edited.data() + kGoalCountOffset, &count, 4);
        if (count < 4)
            edited.erase(edited.begin() + kGoalCountOffset + 4 + count * kGoalBytes,
                         edited.begin() + kGoalCountOffset + 4 + 4 * kGoalBytes);
        return edited;
    };
    // Two stored goals: the others keep their defaults, the writer writes four again.
    {
        std::vector<uint8_t> two = withGoalCount(2);
        ClipMuscleConstant read;
        EXPECT_EQ(two.size(), ReadMuscleClip(read, two, allocator));
        // Goal 3 was not in the stream, so this 1 comes from the constructor.
        EXPECT_EQ(1.0f, read.m_DeltaPose.m_GoalArray[3].m_X.q.w);
        EXPECT_EQ(bytes, WriteMuscleClip(read, allocator));
    }
    // Five claimed goals: four are read and the left hand follows the fourth.
    {
        std::vector<uint8_t> five = withGoalCount(5);
        ClipMuscleConstant read;
        // The stream is as long as the default one, so reading a fifth goal would swallow 56 bytes
        // of the left hand. Surplus goals are not skipped, unlike the surplus indices below.
        EXPECT_EQ(five.size(), ReadMuscleClip(read, five, allocator));
        EXPECT_EQ(1.0f, read.m_DeltaPose.m_LeftHandPose.m_GrabX.q.w);
        EXPECT_EQ(bytes, WriteMuscleClip(read, allocator));
    }
    // 136 stored indices: 134 kept, 2 skipped, the delta array read after them.
    {
        std::vector<uint8_t> more = bytes;
        const int32_t count = 136;
        std::memcpy(more.data() + indexCountOffset, &count, 4);
        const int32_t extra[2] = {5, 6};
        // The extras go right behind the 134 real indices, which pushes the delta count and the
        // flags back by 8 bytes.
        more.insert(more.begin() + indexCountOffset + 4 + 134 * 4, reinterpret_cast<const uint8_t*>(extra),
                    reinterpret_cast<const uint8_t*>(extra) + 8);
        ClipMuscleConstant read;
        EXPECT_EQ(more.size(), ReadMuscleClip(read, more, allocator));
        // Had the extras not been skipped, the 5 would have been taken for this count.
        EXPECT_EQ(0u, read.m_ValueArrayDeltaCount);
        EXPECT_TRUE(read.m_KeepOriginalPositionY);
        EXPECT_EQ(bytes, WriteMuscleClip(read, allocator));
    }
    // A negative count reads nothing and the next field follows.
    {
        // All goal data is removed with a count of 0 first, and -1 is written over the count
        // afterwards.
        std::vector<uint8_t> negative = withGoalCount(0);
        const int32_t count = -1;
        std::memcpy(negative.data() + kGoalCountOffset, &count, 4);
        ClipMuscleConstant read;
        EXPECT_EQ(negative.size(), ReadMuscleClip(read, negative, allocator));
        EXPECT_EQ(bytes, WriteMuscleClip(read, allocator));
    }
}

namespace
{
// The object lives in the allocator's memory and must not be deleted. Its destructor is not run
// here.
template <class T> T* NewIn(zarvik::memory::Allocator& allocator)
{
    return new (allocator.Allocate(sizeof(T), alignof(T))) T();
}
} // namespace

// A dense part is accepted when its rows fit the samples: 2 x 1 fits into 2, while 3 x 1 and 1 x 3
// do not. Zero frames are accepted only together with zero curves. Each case is written as it
// stands, so the checks under test are those of the read.
TEST(ClipMuscleConstant, StoredDensePartsAndIndicesAreCheckedWhenRead)
{
    struct Case
    {
        int32_t frames;
        uint32_t curves;
        uint32_t samples;
        bool accepted;
    };
    // Rows that fit, too many rows, no rows, a negative count, rows wider than the samples,
    // and a part with no curves at all.
    const Case cases[] = {{2, 1, 2, true},   {3, 1, 2, false}, {0, 1, 2, false},
                          {-1, 1, 2, false}, {1, 3, 2, false}, {0, 0, 0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.frames << " x " << c.curves << " / " << c.samples);
        zarvik::memory::ChainedAllocator allocator(4096);
        std::vector<float> samples = {7.0f, 9.0f};
        std::vector<float> constants = {4.0f};
        ClipMuscleConstant muscle;
        Clip* clip = NewIn<Clip>(allocator);
        clip->m_DenseClip = Dense(samples, c.frames, c.curves);
        // Replaces the size taken from the vector, which matters for the last case, where 0
        // samples are claimed.
        clip->m_DenseClip.m_SampleArraySize = c.samples;
        // The constant is numbered after the dense curves, so its curve index equals c.curves.
        clip->m_ConstantClip.dataSize = 1;
        clip->m_ConstantClip.data.Set(constants.data());
        muscle.m_Clip.Set(clip);
        // Slots naming the constant, a curve past the clip's and a negative index.
        muscle.m_IndexArray[0] = int32_t(c.curves);
        // With one dense curve the clip has curves 0 and 1, so the index 2 stored here is the
        // first one out of range.
        muscle.m_IndexArray[1] = int32_t(c.curves) + 1;
        muscle.m_IndexArray[2] = -7;
        const std::vector<uint8_t> bytes = WriteMuscleClip(muscle, allocator);

        // Capturing starts after the write, so that only messages from reading are counted.
        LogCapture log;
        zarvik::memory::ChainedAllocator readAllocator(4096);
        ClipMuscleConstant read;
        // A refused part is still consumed in full, otherwise the fields after it would be read
        // from the wrong place.
        EXPECT_EQ(bytes.size(), ReadMuscleClip(read, bytes, readAllocator));
        ASSERT_FALSE(read.m_Clip.IsNull());
        const Clip& loaded = *read.m_Clip.Get();
        const std::vector<CapturedMessage> messages = log.Messages();
        ASSERT_EQ(c.accepted ? 0u : 1u, messages.size());
        if (!c.accepted)
        {
            EXPECT_NE(std::string::npos,
                      messages[0].message.find(std::to_string(c.frames) + " frames of " +
                                               std::to_string(c.curves) + " curves but holds " +
                                               std::to_string(c.samples) + " samples"))
                << messages[0].message;
        }
        EXPECT_EQ(c.accepted, DenseClipIsValid(loaded.m_DenseClip));
        // A refused part keeps its curves in the index space and samples them as 0.
        EXPECT_EQ(c.curves + 1, loaded.GetCurveCount());
        ClipMemory* memory = CreateClipMemory(loaded, loaded.GetCurveCount(), readAllocator);
        ASSERT_NE(nullptr, memory);
        if (c.curves > 0)
        {
            // 1/60 s at 30 samples per second is frame 0.5, halfway between 7 and 9, hence 8.
            EXPECT_EQ(c.accepted ? 8.0f : 0.0f, EvaluateClipCurve(loaded, 1.0f / 60.0f, *memory, 0));
        }
        // The constant keeps its index after a refusal, which is why the refused curves must still
        // be counted.
        EXPECT_EQ(4.0f, EvaluateClipCurve(loaded, 0.0f, *memory, int32_t(c.curves)));
        EXPECT_EQ(int32_t(c.curves), read.m_IndexArray[0]);
        // Indices outside the clip become -1, the value of an unbound slot.
        EXPECT_EQ(-1, read.m_IndexArray[1]);
        EXPECT_EQ(-1, read.m_IndexArray[2]);
    }
}

// A binding takes 4 bytes of path, 4 of attribute, 8 of script reference, 2 of class ID and two
// single bytes, 20 in all.
TEST(ClipMuscleConstant, GenericBindingIsTwentyBytesWithoutPadding)
{
    AnimationClipBindingConstant constant;
    GenericBinding binding;
    binding.path = 0x11223344u;
    binding.attribute = 2;
    binding.script = PPtr<Object>();
    binding.classID = 4;
    binding.customType = 8;
    binding.isPPtrCurve = 1;
    constant.genericBindings.push_back(binding);
    // Two different bytes show both the width and the order of the field: 0x0102 is stored as 2,
    // 1.
    binding.classID = 0x0102;
    binding.isPPtrCurve = 0;
    constant.genericBindings.push_back(binding);

    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetCachedWriter().InitWrite(sink);
    transfer.Transfer(constant, "Base");
    transfer.GetCachedWriter().CompleteWriting();
    // Count, two bindings back to back, then the empty reference mapping.
    const std::vector<uint8_t> expected = {
        2,    0,    0,    0,                                        // genericBindings count
        0x44, 0x33, 0x22, 0x11, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // path, attribute, script
        4,    0,    8,    1,                                        // classID, customType, isPPtrCurve
        0x44, 0x33, 0x22, 0x11, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
        2,    1,    8,    0,                                        //
        0,    0,    0,    0};                                       // pptrCurveMapping count
    EXPECT_EQ(expected, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Compares a built clip with its copy after a round trip, first by fields and then by evaluated
// curves.
TEST(ClipMuscleConstant, AHandMadeClipReadsBackAsItWasBuilt)
{
    ClipFixtureBuilder builder;
    // Two polynomial curves, two dense ones with three frames each and one constant give the five
    // curves expected below, with one delta for each.
    builder.Polynomial(0, 0, 0, 2, 1)
        .Polynomial(-1, 1, -1, 0, 0.5f)
        .Dense(2, 0.5f, 4.0f, {1, 2, 3, 4, 5, 6})
        .Slot(42, ClipFixtureBuilder::kDense, 1)
        .ConstantSlot(133, 0.25f)
        .Span(0.5f, 1.5f)
        .Loop()
        .Deltas({{1, 3}, {0.5f, 0}, {1, 5}, {2, 6}, {0.25f, 0.25f}});
    builder.settings.m_LoopBlendPositionY = true;
    ClipFixture built(builder);
    zarvik::memory::ChainedAllocator allocator(4096);
    const std::vector<uint8_t> bytes = WriteMuscleClip(*built.muscle, allocator);
    ClipMuscleConstant read;
    ASSERT_EQ(bytes.size(), ReadMuscleClip(read, bytes, allocator));
    ASSERT_FALSE(read.m_Clip.IsNull());
    const Clip& clip = *read.m_Clip.Get();
    ASSERT_EQ(5u, clip.GetCurveCount());
    for (int32_t slot = 0; slot < ClipMuscleConstant::kIndexCount; ++slot)
        EXPECT_EQ(built.muscle->m_IndexArray[slot], read.m_IndexArray[slot]) << slot;
    ASSERT_EQ(5u, read.m_ValueArrayDeltaCount);
    // Delta 3 is the pair {2, 6}, start before stop.
    EXPECT_EQ(6.0f, read.m_ValueArrayDelta[3].m_Stop);
    EXPECT_EQ(1.5f, read.m_StopTime);
    EXPECT_TRUE(read.m_LoopTime);
    EXPECT_TRUE(read.m_LoopBlendPositionY);

    // The copy gets a memory of its own, so the two evaluations do not share state.
    ClipMemory* memory = CreateClipMemory(clip, 5, allocator);
    ASSERT_NE(nullptr, memory);
    // The last step goes back from 1.0 to 0.7, so the memories are also used with time running
    // backwards. Both clips see the same sequence and must agree exactly.
    for (float time : {0.5f, 0.6f, 1.0f, 0.7f})
    {
        float expected[5], actual[5];
        EvaluateClip(*built.clip, time, *built.memory, expected);
        EvaluateClip(clip, time, *memory, actual);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(expected[i], actual[i]) << time << " " << i;
    }
}
