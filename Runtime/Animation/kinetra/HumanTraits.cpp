// The humanoid model's tables. Each fact is written once: a bone row lists the muscles on
// its x, y and z axes, and the muscle-to-bone map is derived from those rows; a finger DoF
// row names its phalange and axis, and both hand maps follow from it.

#include "Runtime/Animation/kinetra/HumanTraits.h"

#include <array>

using math::float4;

namespace
{
constexpr int32_t kNone = -1;

// One bone's complete description. Rows are found by position, so their order must match
// human::Bone.
struct BoneRow
{
    const char* name;
    // The set-up indexes some required bones without a test, so clearing this flag for a bone
    // means checking those places as well.
    bool required;
    // Muscle on axis x, y, z.
    int32_t muscle[3];
    float mass;
    AxesDefault axes;
};

// Builds an unnormalised quaternion with w = 1, so a single component x turns by 2 * atan(x):
// 0.268 is about 30 degrees and 0.839 about 80.
constexpr float4 Q(float x, float y, float z)
{
    return {x, y, z, 1.0f};
}
// The default w of 0 suits directions and limits. Sign vectors must pass w themselves, since there
// it tells body bones (1) from hand bones (-1).
constexpr float4 V(float x, float y, float z, float w = 0.0f)
{
    return {x, y, z, w};
}

constexpr float4 kIdentity{0.0f, 0.0f, 0.0f, 1.0f};
constexpr float4 kMinusX = V(-1, 0, 0);
constexpr float4 kPlusX = V(1, 0, 0);
constexpr float4 kPlusY = V(0, 1, 0);
constexpr float4 kPlusZ = V(0, 0, 1);
constexpr float4 kBodySign = V(1, 1, 1, 1);
// Shared by hips, spine, chest, neck and head, so an edit here changes the range of all five.
constexpr float4 kTorsoMin = V(-40, -40, -40);
constexpr float4 kTorsoMax = V(40, 40, 40);

// clang-format off
constexpr BoneRow kBones[human::kBoneCount] = {
    {"Hips", true, {kNone, kNone, kNone}, 12.0f,
     {kIdentity, kMinusX, kTorsoMin, kTorsoMax, kBodySign, 1, 0}},
    {"LeftUpperLeg", true, {20, 19, 18}, 10.0f,
     {Q(-0.268f, 0, 0), kPlusX, V(-60, -60, -90), V(60, 60, 50), V(1, 1, 1, 1), 1, 0}},
    {"RightUpperLeg", true, {28, 27, 26}, 10.0f,
     {Q(-0.268f, 0, 0), kPlusX, V(-60, -60, -90), V(60, 60, 50), V(-1, -1, 1, 1), 1, 0}},
    {"LeftLowerLeg", true, {22, kNone, 21}, 4.0f,
     {Q(0.839f, 0, 0), kPlusX, V(-90, 0, -80), V(90, 0, 80), V(1, 1, -1, 1), 1, 0}},
    {"RightLowerLeg", true, {30, kNone, 29}, 4.0f,
     {Q(0.839f, 0, 0), kPlusX, V(-90, 0, -80), V(90, 0, 80), V(-1, 1, -1, 1), 1, 0}},
    {"LeftFoot", true, {kNone, 24, 23}, 0.8f,
     {kIdentity, kPlusX, V(0, -30, -50), V(0, 30, 50), V(1, 1, 1, 1), 1, -2}},
    {"RightFoot", true, {kNone, 32, 31}, 0.8f,
     {kIdentity, kPlusX, V(0, -30, -50), V(0, 30, 50), V(1, -1, 1, 1), 1, -2}},
    {"Spine", true, {2, 1, 0}, 2.5f,
     {kIdentity, kMinusX, kTorsoMin, kTorsoMax, kBodySign, 1, 0}},
    {"Chest", false, {5, 4, 3}, 24.0f,
     {kIdentity, kMinusX, kTorsoMin, kTorsoMax, kBodySign, 1, 0}},
    {"Neck", false, {8, 7, 6}, 1.0f,
     {kIdentity, kMinusX, kTorsoMin, kTorsoMax, kBodySign, 1, 0}},
    {"Head", true, {11, 10, 9}, 4.0f,
     {kIdentity, kMinusX, kTorsoMin, kTorsoMax, kBodySign, 1, 2}},
    {"LeftShoulder", false, {kNone, 35, 34}, 0.5f,
     {kIdentity, kPlusZ, V(0, -15, -15), V(0, 15, 30), V(1, 1, -1, 1), 1, 0}},
    {"RightShoulder", false, {kNone, 44, 43}, 0.5f,
     {kIdentity, kPlusZ, V(0, -15, -15), V(0, 15, 30), V(1, 1, 1, 1), 1, 0}},
    {"LeftUpperArm", true, {38, 37, 36}, 2.0f,
     {Q(0, 0.268f, 0.364f), kPlusZ, V(-90, -100, -60), V(90, 100, 100), V(1, 1, -1, 1), 1, 0}},
    {"RightUpperArm", true, {47, 46, 45}, 2.0f,
     {Q(0, -0.268f, -0.364f), kPlusZ, V(-90, -100, -60), V(90, 100, 100), V(-1, 1, 1, 1), 1, 0}},
    {"LeftLowerArm", true, {40, kNone, 39}, 1.5f,
     {Q(0, 0.839f, 0), kPlusY, V(-90, 0, -80), V(90, 0, 80), V(1, 1, -1, 1), 1, 0}},
    {"RightLowerArm", true, {49, kNone, 48}, 1.5f,
     {Q(0, -0.839f, 0), kPlusY, V(-90, 0, -80), V(90, 0, 80), V(-1, 1, 1, 1), 1, 0}},
    {"LeftHand", true, {kNone, 42, 41}, 0.5f,
     {kIdentity, kPlusZ, V(0, -40, -80), V(0, 40, 80), V(1, 1, -1, 1), 1, 0}},
    {"RightHand", true, {kNone, 51, 50}, 0.5f,
     {kIdentity, kPlusZ, V(0, -40, -80), V(0, 40, 80), V(1, 1, 1, 1), 1, 0}},
    {"LeftToes", false, {kNone, kNone, 25}, 0.2f,
     {kIdentity, kPlusX, V(0, 0, -50), V(0, 0, 50), V(1, 1, 1, 1), 1, 3}},
    {"RightToes", false, {kNone, kNone, 33}, 0.2f,
     {kIdentity, kPlusX, V(0, 0, -50), V(0, 0, 50), V(1, 1, 1, 1), 1, 3}},
    {"LeftEye", false, {kNone, 13, 12}, 0.0f,
     {kIdentity, kPlusX, V(0, -20, -10), V(0, 20, 15), V(1, 1, -1, 1), 1, 3}},
    {"RightEye", false, {kNone, 15, 14}, 0.0f,
     {kIdentity, kPlusX, V(0, -20, -10), V(0, 20, 15), V(1, -1, -1, 1), 1, 3}},
    {"Jaw", false, {kNone, 17, 16}, 0.0f,
     {Q(0.09f, 0, 0), kPlusX, V(0, -10, -10), V(0, 10, 10), V(1, 1, -1, 1), 1, 3}},
};

// The position is the muscle number used in the bone rows. Names run from axis z to x, while rows
// list x first: the left upper leg's {20, 19, 18} starts with its twist, name 20. A name left out
// at the end would compile and leave a null pointer.
constexpr const char* kMuscleNames[human::kMuscleCount] = {
    "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right",
    "Chest Front-Back", "Chest Left-Right", "Chest Twist Left-Right",
    "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right",
    "Head Nod Down-Up", "Head Tilt Left-Right", "Head Turn Left-Right",
    "Left Eye Down-Up", "Left Eye In-Out", "Right Eye Down-Up", "Right Eye In-Out",
    "Jaw Close", "Jaw Left-Right",
    "Left Upper Leg Front-Back", "Left Upper Leg In-Out", "Left Upper Leg Twist In-Out",
    "Left Lower Leg Stretch", "Left Lower Leg Twist In-Out",
    "Left Foot Up-Down", "Left Foot Twist In-Out", "Left Toes Up-Down",
    "Right Upper Leg Front-Back", "Right Upper Leg In-Out", "Right Upper Leg Twist In-Out",
    "Right Lower Leg Stretch", "Right Lower Leg Twist In-Out",
    "Right Foot Up-Down", "Right Foot Twist In-Out", "Right Toes Up-Down",
    "Left Shoulder Down-Up", "Left Shoulder Front-Back",
    "Left Arm Down-Up", "Left Arm Front-Back", "Left Arm Twist In-Out",
    "Left Forearm Stretch", "Left Forearm Twist In-Out", "Left Hand Down-Up", "Left Hand In-Out",
    "Right Shoulder Down-Up", "Right Shoulder Front-Back",
    "Right Arm Down-Up", "Right Arm Front-Back", "Right Arm Twist In-Out",
    "Right Forearm Stretch", "Right Forearm Twist In-Out", "Right Hand Down-Up", "Right Hand In-Out",
};

// Indexed by finger * 3 + phalange, thumb first. Only the proximal rows have a y range, which
// matches the finger DoF rows, where "Spread" belongs to phalange 0. A limit of 0 on both sides
// marks an axis without a muscle.
constexpr AxesDefault kHandBones[human::kHandBoneCount] = {
    {Q(0, 0.125f, 0.125f), kPlusY, V(0, -25, -20), V(0, 25, 20), V(-1, -1, 1, -1), 1, 0},
    {Q(0, -0.2f, 0), kPlusY, V(0, 0, -40), V(0, 0, 35), V(-1, 1, 1, -1), 1, 0},
    {Q(0, -0.2f, 0), kPlusY, V(0, 0, -40), V(0, 0, 35), V(-1, 1, 1, -1), 1, 0},
    {Q(0, 0.08f, 0.3f), kPlusZ, V(0, -20, -50), V(0, 20, 50), V(-1, -1, -1, -1), 1, 0},
    {Q(0, 0, 0.33f), kPlusZ, V(0, 0, -45), V(0, 0, 45), V(-1, 1, -1, -1), 1, 0},
    {Q(0, 0, 0.33f), kPlusZ, V(0, 0, -45), V(0, 0, 45), V(-1, 1, -1, -1), 1, 0},
    {Q(0, 0.04f, 0.3f), kPlusZ, V(0, -7.5f, -50), V(0, 7.5f, 50), V(-1, -1, -1, -1), 1, 0},
    {Q(0, 0, 0.33f), kPlusZ, V(0, 0, -45), V(0, 0, 45), V(-1, 1, -1, -1), 1, 0},
    {Q(0, 0, 0.33f), kPlusZ, V(0, 0, -45), V(0, 0, 45), V(-1, 1, -1, -1), 1, 0},
    {Q(0, -0.04f, 0.3f), kPlusZ, V(0, -7.5f, -50), V(0, 7.5f, 50), V(-1, 1, -1, -1), 1, 0},
    {Q(0, 0, 0.33f), kPlusZ, V(0, 0, -45), V(0, 0, 45), V(-1, 1, -1, -1), 1, 0},
    {Q(0, 0, 0.33f), kPlusZ, V(0, 0, -45), V(0, 0, 45), V(-1, 1, -1, -1), 1, 0},
    {Q(0, -0.08f, 0.3f), kPlusZ, V(0, -20, -50), V(0, 20, 50), V(-1, 1, -1, -1), 1, 0},
    {Q(0, 0, 0.33f), kPlusZ, V(0, 0, -45), V(0, 0, 45), V(-1, 1, -1, -1), 1, 0},
    {Q(0, 0, 0.33f), kPlusZ, V(0, 0, -45), V(0, 0, 45), V(-1, 1, -1, -1), 1, 0},
};
// clang-format on

constexpr const char* kFingerNames[human::kFingerCount] = {"Thumb", "Index", "Middle", "Ring", "Little"};
constexpr const char* kPhalangeNames[human::kPhalangeCount] = {"Proximal", "Intermediate", "Distal"};

// One finger muscle's place. The row's position is the DoF number, which is also the remainder of
// a hand muscle number divided by 4.
struct FingerDoFRow
{
    const char* name;
    int32_t phalange;
    int32_t axis;
};
// The same for every finger; no phalange twists.
constexpr FingerDoFRow kFingerDoFs[human::kFingerDoFCount] = {
    {"1 Stretched", 0, 2}, {"Spread", 0, 1}, {"2 Stretched", 1, 2}, {"3 Stretched", 2, 2}};

// Inverts the muscle columns of the bone rows at compile time. Entries start at 0, which is also
// the hips, so a muscle that no row listed would silently map there. At present the rows name each
// of the 52 muscles exactly once.
constexpr std::array<int32_t, human::kMuscleCount> MakeBoneFromMuscle()
{
    std::array<int32_t, human::kMuscleCount> table{};
    for (int32_t bone = 0; bone < human::kBoneCount; ++bone)
        for (int32_t muscle : kBones[bone].muscle)
            if (muscle != kNone)
                table[muscle] = bone;
    return table;
}
// Being constexpr, the table is computed by the compiler, and a muscle number outside the array
// would stop the build. Example: entry 21 is bone 3, the left lower leg.
constexpr std::array<int32_t, human::kMuscleCount> kBoneFromMuscle = MakeBoneFromMuscle();

// [phalange][axis]: the finger DoF on that axis, -1 for none.
constexpr std::array<std::array<int32_t, 3>, human::kPhalangeCount> MakeDoFFromPhalangeAxis()
{
    std::array<std::array<int32_t, 3>, human::kPhalangeCount> table{};
    // The rows need an explicit -1 because 0 is a valid DoF; zeroed entries would claim "1
    // Stretched" for every free axis.
    for (auto& row : table)
        row = {kNone, kNone, kNone};
    // The finished rows are {-1, 1, 0} for the proximal, {-1, -1, 2} for the intermediate and {-1,
    // -1, 3} for the distal phalange.
    for (int32_t dof = 0; dof < human::kFingerDoFCount; ++dof)
        table[kFingerDoFs[dof].phalange][kFingerDoFs[dof].axis] = dof;
    return table;
}
constexpr auto kDoFFromPhalangeAxis = MakeDoFFromPhalangeAxis();

// Stored as the decimals, which differ in the last bits from the root of one half.
constexpr float kHalfRoot = 0.707107f;
// Quaternions with w last, in Goal order. Both feet share one rotation, while the hands differ:
// the left is a half turn about the diagonal between x and z, the right a quarter turn about y.
constexpr float4 kGoalOffsets[human::kGoalCount] = {{0.5f, -0.5f, 0.5f, 0.5f},
                                                    {0.5f, -0.5f, 0.5f, 0.5f},
                                                    {kHalfRoot, 0.0f, kHalfRoot, 0.0f},
                                                    {0.0f, kHalfRoot, 0.0f, kHalfRoot}};
// In Goal order. Each row reads end, top, middle, not down the limb: the left foot goal has foot,
// upper leg, lower leg.
constexpr HumanGoalChain kGoalChains[human::kGoalCount] = {
    {human::kLeftFoot, human::kLeftUpperLeg, human::kLeftLowerLeg},
    {human::kRightFoot, human::kRightUpperLeg, human::kRightLowerLeg},
    {human::kLeftHand, human::kLeftUpperArm, human::kLeftLowerArm},
    {human::kRightHand, human::kRightUpperArm, human::kRightLowerArm}};
} // namespace

// The name lookups index their tables directly, so a -1 from one of the maps must be caught before
// it is passed here.
const char* HumanBoneName(int32_t bone)
{
    return kBones[bone].name;
}

const char* MuscleName(int32_t muscle)
{
    return kMuscleNames[muscle];
}

const char* FingerName(int32_t finger)
{
    return kFingerNames[finger];
}

const char* PhalangeName(int32_t phalange)
{
    return kPhalangeNames[phalange];
}

const char* FingerDoFName(int32_t dof)
{
    return kFingerDoFs[dof].name;
}

bool HumanRequiredBone(uint32_t bone)
{
    // The range test has to come first, as it guards the table read. A -1 passed as unsigned
    // becomes a huge value and gives false.
    return bone < uint32_t(human::kBoneCount) && kBones[bone].required;
}

int32_t HumanMuscleFromBone(uint32_t bone, uint32_t axis)
{
    // Unsigned arguments let one comparison per index also reject negative values, which wrap to
    // large ones.
    if (bone >= uint32_t(human::kBoneCount) || axis > 2)
        return kNone;
    return kBones[bone].muscle[axis];
}

int32_t HumanBoneFromMuscle(uint32_t muscle)
{
    // Several muscles share a bone: 18, 19 and 20 all give 1, the left upper leg. The axis is not
    // returned.
    return muscle < uint32_t(human::kMuscleCount) ? kBoneFromMuscle[muscle] : kNone;
}

// Unlike the body version, this tests neither index: axis must be 0 to 2 and handBone 0 to 14.
int32_t HandMuscleFromBone(int32_t handBone, int32_t axis)
{
    const int32_t dof = kDoFFromPhalangeAxis[handBone % human::kPhalangeCount][axis];
    // The division comes first and yields the finger. Hand bone 4 is finger 1, phalange 1; on axis
    // 2 that phalange has DoF 2, so the muscle is 1 * 4 + 2 = 6.
    return dof == kNone ? kNone : handBone / human::kPhalangeCount * human::kFingerDoFCount + dof;
}

// The way back for HandMuscleFromBone, without the axis: muscle 6 is finger 1, DoF 2, phalange 1,
// hence bone 4. Muscles 4 and 5 both give bone 3, because stretch and spread share the proximal
// phalange.
int32_t HandBoneFromMuscle(int32_t handMuscle)
{
    const int32_t finger = handMuscle / human::kFingerDoFCount;
    return finger * human::kPhalangeCount + kFingerDoFs[handMuscle % human::kFingerDoFCount].phalange;
}

// The reference points into constant data that lasts for the whole program, so callers may keep
// it.
const AxesDefault& HumanBoneDefaultAxes(int32_t bone)
{
    return kBones[bone].axes;
}

const AxesDefault& HandBoneDefaultAxes(int32_t handBone)
{
    return kHandBones[handBone];
}

// This is the table value, before HumanAdjustMass moves anything on a particular avatar. Eyes and
// jaw weigh 0, which is why that function needs no step for them when they are missing.
float HumanBoneMass(int32_t bone)
{
    return kBones[bone].mass;
}

// Relies on left and right alternating in human::Bone: left upper leg 1 gives 3, right upper leg 2
// gives 4. Every child returned is a required bone, so AxesReference uses its node without a
// fallback.
int32_t HumanLimbChild(int32_t bone)
{
    switch (bone)
    {
    case human::kLeftUpperLeg:
    case human::kRightUpperLeg:
    case human::kLeftLowerLeg:
    case human::kRightLowerLeg:
    case human::kLeftShoulder:
    case human::kRightShoulder:
    case human::kLeftUpperArm:
    case human::kRightUpperArm:
    case human::kLeftLowerArm:
    case human::kRightLowerArm:
        // Each of these is followed by its child two rows on in the bone table.
        return bone + 2;
    default:
        // Limb ends must stop here, as adding 2 would leave the limb: the left foot 5 would give
        // 7, the spine, and the left hand 17 would give 19, the left toes.
        return -1;
    }
}

// goal is not tested and must be 0 to 3. The hand rotations have unit length only to about six
// decimals, because of the rounded constant.
void HumanGoalOffsetRotation(float4& rotation, int32_t goal)
{
    rotation = kGoalOffsets[goal];
}

const HumanGoalChain& HumanGoalBones(int32_t goal)
{
    return kGoalChains[goal];
}
