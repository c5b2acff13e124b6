/*
 * Pins the constant tables that describe a human: which muscle drives which axis of which bone,
 * required bones, masses, goal offsets, names and default axes. Forward and reverse muscle lookups
 * are played against each other, so an entry changed in one direction alone shows up. Exact values
 * are spot-checked beside rules that hold over whole tables, such as unique names and zero limits
 * on axes without a muscle. The two helpers turn a muscle into an axis and an axis into a vector
 * component.
 */
#include <cstring>
#include <numeric>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Animation/kinetra/HumanTraits.h"

using math::float4;

namespace
{
// Axis 0 is x and 1 is y; every other value reads z, including the -1 that MuscleAxis returns when
// it finds nothing.
float Component(const float4& v, int32_t axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The axis of its bone that a body muscle drives.
int32_t MuscleAxis(int32_t muscle)
{
    // The axis is found by search: take the muscle's bone, then try x, y and z until the reverse
    // lookup returns the same muscle. For muscle 19 the bone is 1, x gives 20, y gives 19, and the
    // result is 1.
    const int32_t bone = HumanBoneFromMuscle(uint32_t(muscle));
    for (int32_t axis = 0; axis < 3; ++axis)
        if (HumanMuscleFromBone(uint32_t(bone), uint32_t(axis)) == muscle)
            return axis;
    return -1;
}
} // namespace

TEST(HumanTraitsTest, LookupsAnswerTheirTable)
{
    // One lookup with its expected answer; the text names the failing row, since all rows share
    // one assertion.
    struct Case
    {
        const char* what;
        int32_t actual;
        int32_t expected;
    };
    const Case cases[] = {
        {"hips x", HumanMuscleFromBone(0, 0), -1},
        {"hips y", HumanMuscleFromBone(0, 1), -1},
        {"hips z", HumanMuscleFromBone(0, 2), -1},
        {"bone past the last", HumanMuscleFromBone(24, 0), -1},
        {"axis past z", HumanMuscleFromBone(7, 3), -1},
        {"left upper leg x", HumanMuscleFromBone(1, 0), 20},
        {"left upper leg y", HumanMuscleFromBone(1, 1), 19},
        {"left upper leg z", HumanMuscleFromBone(1, 2), 18},
        {"last muscle", HumanBoneFromMuscle(51), human::kRightHand},
        {"muscle past the last", HumanBoneFromMuscle(52), -1},
        {"intermediate spread", HandMuscleFromBone(1, 1), -1},
        {"little distal z", HandMuscleFromBone(14, 2), 19},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.actual) << c.what;

    // Axis 0 is the twist axis, and fingers have no muscle for it.
    for (int32_t bone = 0; bone < human::kHandBoneCount; ++bone)
        EXPECT_EQ(-1, HandMuscleFromBone(bone, 0)) << "no phalange twists: " << bone;
    // The position is the muscle and the value is its bone. Each finger takes four muscles over
    // three bones, the first bone taking two, so muscle 7 is the last of the second finger and
    // drives bone 5.
    const int32_t handBones[] = {0, 0, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12, 12, 13, 14};
    for (int32_t muscle = 0; muscle < human::kHandMuscleCount; ++muscle)
    {
        EXPECT_EQ(handBones[muscle], HandBoneFromMuscle(muscle)) << muscle;
        // Adds one for each axis whose reverse lookup leads back to this muscle. Exactly 1 means
        // the muscle is neither lost nor shared between axes.
        int32_t found = 0;
        for (int32_t axis = 0; axis < 3; ++axis)
            found += HandMuscleFromBone(HandBoneFromMuscle(muscle), axis) == muscle;
        EXPECT_EQ(1, found) << "finger muscle " << muscle << " drives one axis of its bone";
    }
}

TEST(HumanTraitsTest, EveryMuscleDrivesOneAxisOfOneBone)
{
    // insert reports false for a muscle already in the set, which catches one that drives two
    // axes. Together with the final size check this makes the mapping one to one over every
    // muscle.
    std::set<int32_t> seen;
    for (uint32_t bone = 0; bone < human::kBoneCount; ++bone)
        for (uint32_t axis = 0; axis < 3; ++axis)
            if (const int32_t muscle = HumanMuscleFromBone(bone, axis); muscle >= 0)
            {
                EXPECT_TRUE(seen.insert(muscle).second) << muscle;
                EXPECT_EQ(int32_t(bone), HumanBoneFromMuscle(uint32_t(muscle)));
            }
    EXPECT_EQ(size_t(human::kMuscleCount), seen.size());
    // Within a bone, z comes first.
    EXPECT_EQ(0, HumanMuscleFromBone(human::kSpine, 2));
    EXPECT_EQ(2, HumanMuscleFromBone(human::kSpine, 0));
}

TEST(HumanTraitsTest, RequiredBonesAreTheFifteenOfTheMask)
{
    uint32_t mask = 0;
    // The loop runs to 32, past the last bone, so a stray true for an index without a bone would
    // also set a bit and fail the comparison.
    for (uint32_t bone = 0; bone < 32; ++bone)
        mask |= HumanRequiredBone(bone) ? 1u << bone : 0u;
    // The set bits are 0 to 7, 10, and 13 to 18: 8 + 1 + 6 = 15 bones.
    EXPECT_EQ(0x7E4FFu, mask);
    EXPECT_FALSE(HumanRequiredBone(24));
    // This is what an index of -1 becomes as uint32_t, and it has to answer false like any other
    // index out of range.
    EXPECT_FALSE(HumanRequiredBone(0xFFFFFFFFu));
}

TEST(HumanTraitsTest, MassesSumToTheirConstant)
{
    float sum = 0.0f;
    for (int32_t bone = 0; bone < human::kBoneCount; ++bone)
        sum += HumanBoneMass(bone);
    EXPECT_FLOAT_EQ(human::kMassSum, sum);
    // These are raw masses, unlike the fractions in a Human, which add up to 1.
    EXPECT_FLOAT_EQ(82.5f, sum);
    EXPECT_EQ(0.0f,
              HumanBoneMass(human::kLeftEye) + HumanBoneMass(human::kRightEye) + HumanBoneMass(human::kJaw));
}

TEST(HumanTraitsTest, GoalOffsetsKeepTheStoredDecimal)
{
    float4 rotation;
    HumanGoalOffsetRotation(rotation, human::kLeftHandGoal);
    uint32_t bits;
    // The bits are copied out so that the comparison is exact. 0x3F3504F7 is the float nearest to
    // 0.707107, four steps above the float nearest to the square root of one half, so computing
    // the root instead of storing the decimal would fail here.
    std::memcpy(&bits, &rotation.x, 4);
    EXPECT_EQ(0x3F3504F7u, bits);
    EXPECT_EQ(0.0f, rotation.w);
    HumanGoalOffsetRotation(rotation, human::kRightHandGoal);
    EXPECT_EQ(rotation.y, rotation.w);
    HumanGoalOffsetRotation(rotation, human::kRightFootGoal);
    EXPECT_EQ(-0.5f, rotation.y);

    // A goal names a chain of three bones, top, middle and end; for a hand goal the end is the
    // hand and the middle is the lower arm.
    EXPECT_EQ(human::kRightHand, HumanGoalBones(human::kRightHandGoal).end);
    EXPECT_EQ(human::kLeftUpperLeg, HumanGoalBones(human::kLeftFootGoal).top);
    EXPECT_EQ(human::kLeftLowerArm, HumanGoalBones(human::kLeftHandGoal).middle);
}

TEST(HumanTraitsTest, NamesComeFromTheOneSource)
{
    EXPECT_STREQ("Hips", HumanBoneName(human::kHips));
    EXPECT_STREQ("LeftUpperLeg", HumanBoneName(human::kLeftUpperLeg));
    EXPECT_STREQ("Jaw", HumanBoneName(human::kJaw));
    EXPECT_STREQ("Spine Front-Back", MuscleName(0));
    EXPECT_STREQ("Left Toes Up-Down", MuscleName(25));
    EXPECT_STREQ("Right Hand In-Out", MuscleName(51));
    // The script API's finger names are built from these parts.
    EXPECT_EQ("Left Thumb Proximal", std::string("Left ") + FingerName(0) + " " + PhalangeName(0));
    EXPECT_EQ("Right Little 3 Stretched", std::string("Right ") + FingerName(4) + " " + FingerDoFName(3));
    EXPECT_STREQ("Spread", FingerDoFName(1));
    EXPECT_STREQ("Distal", PhalangeName(2));

    // Equal names would collapse in the set, so its size proves that every muscle has its own
    // name.
    std::set<std::string> muscles;
    for (int32_t muscle = 0; muscle < human::kMuscleCount; ++muscle)
        muscles.insert(MuscleName(muscle));
    EXPECT_EQ(size_t(human::kMuscleCount), muscles.size());
}

TEST(HumanTraitsTest, AxesDefaultsBoundOnlyTheDrivenAxes)
{
    // Starts at 1 because the hips are an exception: they have no muscles but do have limits, as
    // the -40 and 40 below show.
    for (int32_t bone = 1; bone < human::kBoneCount; ++bone)
    {
        const AxesDefault& axes = HumanBoneDefaultAxes(bone);
        for (uint32_t axis = 0; axis < 3; ++axis)
        {
            if (HumanMuscleFromBone(uint32_t(bone), axis) < 0)
            {
                EXPECT_EQ(0.0f, Component(axes.minimum, int32_t(axis))) << HumanBoneName(bone) << " " << axis;
                EXPECT_EQ(0.0f, Component(axes.maximum, int32_t(axis))) << HumanBoneName(bone) << " " << axis;
            }
        }
        EXPECT_EQ(1, axes.type);
        EXPECT_EQ(1.0f, axes.sign.w);
    }
    const AxesDefault& hips = HumanBoneDefaultAxes(human::kHips);
    EXPECT_EQ(-40.0f, hips.minimum.y);
    EXPECT_EQ(40.0f, hips.maximum.z);

    // A muscle's default range is its bone's on the muscle's axis.
    EXPECT_EQ(2, MuscleAxis(21));
    // Muscle 21 acts on axis 2, so the bound read is the z component of its bone's minimum.
    EXPECT_EQ(-80.0f, Component(HumanBoneDefaultAxes(HumanBoneFromMuscle(21)).minimum, MuscleAxis(21)));
    EXPECT_EQ(100.0f, Component(HumanBoneDefaultAxes(HumanBoneFromMuscle(46)).maximum, MuscleAxis(46)));

    EXPECT_EQ(0.268f, HumanBoneDefaultAxes(human::kLeftUpperArm).preRotation.y);
    EXPECT_EQ(-0.364f, HumanBoneDefaultAxes(human::kRightUpperArm).preRotation.z);
    // The fallback is a signed code that counts axes from 1, so 2 stands for y; the 0 found on
    // finger bones below means that there is no fallback.
    EXPECT_EQ(-2, HumanBoneDefaultAxes(human::kRightFoot).fallbackAxis);
    EXPECT_EQ(2, HumanBoneDefaultAxes(human::kHead).fallbackAxis);
    EXPECT_EQ(3, HumanBoneDefaultAxes(human::kJaw).fallbackAxis);

    for (int32_t bone = 0; bone < human::kHandBoneCount; ++bone)
    {
        const AxesDefault& axes = HandBoneDefaultAxes(bone);
        // Finger bones carry -1 in the sign's w, where body bones carry 1.
        EXPECT_EQ(-1.0f, axes.sign.w);
        EXPECT_EQ(0, axes.fallbackAxis);
        // An axis without a muscle must have a maximum of 0; on a driven axis this check accepts
        // any maximum.
        for (int32_t axis = 0; axis < 3; ++axis)
            EXPECT_TRUE(HandMuscleFromBone(bone, axis) >= 0 || Component(axes.maximum, axis) == 0.0f)
                << bone << " " << axis;
    }
    EXPECT_EQ(-7.5f, HandBoneDefaultAxes(6).minimum.y);
    EXPECT_EQ(0.33f, HandBoneDefaultAxes(14).preRotation.z);
}
