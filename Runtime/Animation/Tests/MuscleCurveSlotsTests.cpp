/*
 * Checks the table that gives each muscle curve slot a name and a CRC32 of that name, the lookup
 * from hash back to slot, and two queries on a clip's muscle data. BuildMuscleCurveTables fills
 * the tables, so the tests that read them call it first, and a second call must leave the same
 * contents. The clip queries run on small clips put together by ClipFixtureBuilder.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/ClipFixture.h"
#include "Runtime/Animation/kinetra/MuscleCurveSlots.h"
#include "Runtime/Serialize/CRC32.h"

namespace
{
uint32_t Hash(const char* text)
{
    return FinishCRC32(ComputeCRC32(kCRC32Start, text, std::strlen(text)));
}
} // namespace

TEST(MuscleCurveSlots, NamesFollowTheSlotGroups)
{
    BuildMuscleCurveTables();
    struct Case
    {
        int32_t slot;
        const char* name;
    };
    // The cases sit at group edges. Slots 0 to 41 are six groups of seven, T.x to Q.w, so the
    // sixth starts at 5 * 7 = 35. Slots 42 to 93 are body muscles, then 20 finger slots follow for
    // each hand.
    const Case cases[] = {{0, "MotionT.x"},
                          {6, "MotionQ.w"},
                          {7, "RootT.x"},
                          {13, "RootQ.w"},
                          {14, "LeftFootT.x"},
                          {20, "LeftFootQ.w"},
                          {21, "RightFootT.x"},
                          {35, "RightHandT.x"},
                          {41, "RightHandQ.w"},
                          {42, "Spine Front-Back"},
                          {93, "Right Hand In-Out"},
                          {94, "LeftHand.Thumb.1 Stretched"},
                          {95, "LeftHand.Thumb.Spread"},
                          {113, "LeftHand.Little.3 Stretched"},
                          {114, "RightHand.Thumb.1 Stretched"},
                          {133, "RightHand.Little.3 Stretched"}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, GetMuscleCurveName(c.slot)) << c.slot;
    for (int32_t slot = 0; slot < muscleslot::kCount; ++slot)
    {
        EXPECT_GT(std::strlen(GetMuscleCurveName(slot)), 0u) << slot;
        // The w component closes each group of seven: 6, 13, up to 41. Slot 48 also leaves 6, but
        // it is a muscle, which the first condition rules out.
        EXPECT_EQ(slot < muscleslot::kFirstMuscle && slot % 7 == 6, muscleslot::IsQuaternionW(slot)) << slot;
    }
}

TEST(MuscleCurveSlots, HashesAreSortedDistinctAndRebuiltAlike)
{
    BuildMuscleCurveTables();
    const MuscleCurveHash* hashes = GetMuscleCurveHashes();
    // A copy is needed because the later rebuild is compared with the state before it.
    std::vector<MuscleCurveHash> first(hashes, hashes + muscleslot::kCount);
    std::vector<std::string> names;
    for (int32_t slot = 0; slot < muscleslot::kCount; ++slot)
        names.push_back(GetMuscleCurveName(slot));
    // Strictly rising hashes prove the order and the absence of duplicates in one pass.
    for (int32_t i = 1; i < muscleslot::kCount; ++i)
        EXPECT_LT(first[i - 1].hash, first[i].hash) << i;
    std::vector<bool> seen(muscleslot::kCount, false);
    for (const MuscleCurveHash& pair : first)
    {
        // These two are fatal checks because the slot indexes `seen` next.
        ASSERT_GE(pair.slot, 0);
        ASSERT_LT(pair.slot, muscleslot::kCount);
        EXPECT_FALSE(seen[pair.slot]);
        seen[pair.slot] = true;
        EXPECT_EQ(Hash(GetMuscleCurveName(pair.slot)), pair.hash);
        EXPECT_EQ(pair.slot, FindMuscleCurveSlot(pair.hash));
    }
    // The 9 bytes of "MotionT.x", without the terminator.
    EXPECT_EQ(FinishCRC32(ComputeCRC32(kCRC32Start, "MotionT.x", 9)), Hash(GetMuscleCurveName(0)));
    EXPECT_EQ(0, FindMuscleCurveSlot(Hash("MotionT.x")));
    EXPECT_EQ(-1, FindMuscleCurveSlot(Hash("MotionT.w")));

    BuildMuscleCurveTables();
    for (int32_t i = 0; i < muscleslot::kCount; ++i)
    {
        EXPECT_EQ(first[i].slot, hashes[i].slot);
        EXPECT_EQ(first[i].hash, hashes[i].hash);
        EXPECT_EQ(names[i], GetMuscleCurveName(i));
    }
}

TEST(MuscleCurveSlots, MotionCurvesAndCurveCount)
{
    // Curves on the root group alone do not count as motion curves.
    ClipFixtureBuilder rootOnly;
    for (int32_t slot = muscleslot::kRoot; slot < muscleslot::kRoot + 7; ++slot)
        rootOnly.ConstantSlot(slot, 0.0f);
    EXPECT_FALSE(ClipHasMotionCurves(*ClipFixture(rootOnly).muscle));

    // A single slot of the motion group is enough.
    ClipFixtureBuilder motionW;
    motionW.ConstantSlot(6, 1.0f);
    EXPECT_TRUE(ClipHasMotionCurves(*ClipFixture(motionW).muscle));

    // 3 polynomial, 5 dense and 2 constant curves make 10. The number of dense samples does not
    // enter the count.
    ClipFixtureBuilder counts;
    for (int i = 0; i < 3; ++i)
        counts.Polynomial(-1, 0, 0, 0, float(i));
    counts.Dense(5, 0.0f, 30.0f, std::vector<float>(10, 1.0f)).Constants({1.0f, 2.0f});
    EXPECT_EQ(10u, GetClipCurveCount(*ClipFixture(counts).muscle));
    EXPECT_EQ(0u, GetClipCurveCount(ClipMuscleConstant()));
}
