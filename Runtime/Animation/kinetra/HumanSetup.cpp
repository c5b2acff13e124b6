/*
 * Derives the pose-dependent parts of a Human or Hand record: redistributed masses, body frame and
 * scale, joint axes and colliders. The passes are chained. Joint axes are written into the
 * skeleton the human links to, and the collider pass reads each bone's length back from those
 * axes, so colliders sized before the axes exist would get default lengths. Differences between
 * bones sit in the collider table and in the choice of a reference node for each joint, while the
 * loops skip bones whose node index is negative. A failed allocation is reported by a null result.
 */
#include "Runtime/Animation/kinetra/HumanSetup.h"

#include <cmath>
#include <initializer_list>

#include "Runtime/Animation/kinetra/BodyFrame.h"
#include "Runtime/Animation/kinetra/JointAxes.h"
#include "Runtime/Animation/kinetra/RecordAllocation.h"

using math::float4;
using math::vec4;
using namespace human;

namespace
{
bool Present(const Human& human, int32_t bone)
{
    return human.m_HumanBoneIndex[bone] >= 0;
}

void MoveMass(Human& human, int32_t from, int32_t to)
{
    // Adds to the target before clearing the source, so the total mass is unchanged and a second
    // run moves nothing more.
    human.m_HumanBoneMass[to] += human.m_HumanBoneMass[from];
    human.m_HumanBoneMass[from] = 0.0f;
}

void MoveMassWhenMissing(Human& human, int32_t from, int32_t to)
{
    if (!Present(human, from))
        MoveMass(human, from, to);
}

// The first present of the candidates, with its factor; -1 and the last factor when none is.
struct Reference
{
    // In a candidate list this is a human bone number; in a returned Reference it is a skeleton
    // node index, or -1 for no node.
    int32_t node;
    float factor;
};

Reference FirstPresent(const Human& human, std::initializer_list<Reference> candidates)
{
    Reference last{-1, 1.0f};
    for (const Reference& candidate : candidates)
    {
        const int32_t node = human.m_HumanBoneIndex[candidate.node];
        if (node >= 0)
            return {node, candidate.factor};
        last = {-1, candidate.factor};
    }
    return last;
}

// Chooses the node and factor that SetupAxes gets for a joint. Limb bones take their child with
// factor 1, and the switch handles the others. Call it for present bones only, because the foot
// case indexes the pose with the bone's own node.
Reference AxesReference(const Human& human, const SkeletonPose& globalPose, int32_t bone)
{
    const auto node = [&](int32_t b) { return human.m_HumanBoneIndex[b]; };
    if (HumanLimbChild(bone) >= 0)
        return {node(HumanLimbChild(bone)), 1.0f};
    switch (bone)
    {
    case kHips:
        return {node(kSpine), 1.0f};
    case kLeftFoot:
    case kRightFoot:
        // A foot has no reference node, so the factor carries its height: a foot at y = 0.1 gives
        // -0.1. HumanFootHeight later reads the height back as the length of these axes.
        return {-1, -globalPose.m_X[node(bone)].t.y};
    case kSpine:
        return FirstPresent(human, {{kChest, 1.0f}, {kNeck, 1.0f}, {kHead, 1.0f}});
    case kChest:
        return FirstPresent(human, {{kNeck, 1.0f}, {kHead, 1.0f}});
    case kNeck:
        return {node(kHead), 1.0f};
    case kHead:
        // The head has no body bone above it to aim at, so it looks back down the spine. The
        // factor is negative and shrinks as the reference gets farther away.
        return FirstPresent(human, {{kNeck, -1.0f}, {kChest, -0.5f}, {kSpine, -0.25f}});
    case kLeftHand:
    case kRightHand:
        // Two back in bone order is the lower arm of the same side: hands 17 and 18 give 15 and
        // 16.
        return {node(bone - 2), -0.5f};
    case kLeftToes:
    case kRightToes:
        // Fourteen back is the foot of the same side: toes 19 and 20 give 5 and 6.
        return {node(bone - 14), 0.5f};
    default:
        // Only the eyes and the jaw arrive here.
        return {-1, 0.1f};
    }
}

float Distance(const float4& a, const float4& b)
{
    const vec4 delta = _mm_sub_ps(math::Load(a), math::Load(b));
    // Dot4 sums all four lanes, so this is the 3D distance only while both w values are equal.
    const float lengthSq = _mm_cvtss_f32(math::Dot4(delta, delta));
    return lengthSq == 0.0f ? 0.0f : std::sqrt(lengthSq);
}

// A collider field as a factor of one measure; kKeep leaves the field as it is.
enum Measure : uint8_t
{
    // The order of these values is the index order of the measures array in FillCollider; change
    // both together.
    kKeep,
    kBoneLength,
    kArmsWidth,
    kLegsWidth,
    kOne
};

struct Term
{
    Measure measure;
    float factor;
};

// One bone's collider: translation x and y, scale x, y and z, shape and motion codes, and
// the limits when the bone has them.
struct ColliderRow
{
    Term tx, ty, sx, sy, sz;
    uint32_t type, motionX, motionY, motionZ;
    bool limited;
    // Only x has separate lower and upper limits; y and z have one bound each.
    float minX, maxX, maxY, maxZ;
};

// Leaves the collider's constructed value alone, unlike the {kOne, 0.0f} of the hips row, which
// writes a zero.
constexpr Term kNoTerm{kKeep, 0.0f};
constexpr Term kHalfLength{kBoneLength, 0.5f};
constexpr Term kLength{kBoneLength, 1.0f};

// clang-format off
constexpr ColliderRow Limb(float thickness, uint32_t motionY, float minX, float maxX, float maxY, float maxZ)
{
    return {kHalfLength, kNoTerm, kLength, {kBoneLength, thickness}, {kBoneLength, thickness},
            4, 2, motionY, 2, true, minX, maxX, maxY, maxZ};
}

constexpr ColliderRow kHipsRow{
    {kOne, 0.0f}, kNoTerm, kLength, {kLegsWidth, 1.0f}, {kLegsWidth, 1.5f},
    1, 0, 0, 0, false, 0, 0, 0, 0};
// With upper arms 0.4 apart, the foot is 0.85 * 0.4 = 0.34 in y and its centre is shifted by
// -0.2125 * 0.4 = -0.085, a quarter of that size.
constexpr ColliderRow kFootRow{
    kHalfLength, {kArmsWidth, -0.2125f}, kLength, {kArmsWidth, 0.85f}, {kArmsWidth, 0.4f},
    1, 2, 2, 2, true, -45.0f, 20.0f, 30.0f, 50.0f};
// The spine takes its thickness from the distance between the upper legs, the chest below from
// that between the upper arms, so the torso follows the avatar's build.
constexpr ColliderRow kSpineRow{
    kHalfLength, kNoTerm, kLength, {kLegsWidth, 0.8f}, {kLegsWidth, 1.2f},
    2, 2, 2, 2, true, -7.0f, 7.0f, 7.0f, 7.0f};
constexpr ColliderRow kChestRow{
    kHalfLength, kNoTerm, kLength, {kArmsWidth, 0.6f}, {kArmsWidth, 1.0f},
    1, 2, 2, 2, true, -11.0f, 11.0f, 11.0f, 11.0f};
constexpr ColliderRow kNeckRow{
    kHalfLength, {kBoneLength, 0.1f}, kLength, {kBoneLength, 0.33f}, {kBoneLength, 0.33f},
    2, 2, 2, 2, true, -10.0f, 10.0f, 20.0f, 5.0f};
constexpr ColliderRow kHeadRow{
    kHalfLength, {kArmsWidth, 0.12f}, {kArmsWidth, 0.6f}, {kArmsWidth, 0.45f}, {kArmsWidth, 0.4f},
    2, 2, 2, 2, true, -5.0f, 8.0f, 20.0f, 10.0f};
constexpr ColliderRow kShoulderRow{
    kHalfLength, kNoTerm, kLength, {kArmsWidth, 0.2f}, {kArmsWidth, 0.1f},
    0, 0, 0, 0, false, 0, 0, 0, 0};
constexpr ColliderRow kHandRow{
    kHalfLength, kNoTerm, kLength, {kBoneLength, 0.2f}, {kBoneLength, 0.5f},
    1, 2, 2, 2, true, -30.0f, 30.0f, 40.0f, 25.0f};
constexpr ColliderRow kToesRow{
    kHalfLength, {kArmsWidth, -0.1f}, kLength, {kArmsWidth, 0.2f}, {kArmsWidth, 0.4f},
    0, 0, 0, 0, false, 0, 0, 0, 0};
constexpr ColliderRow kFaceRow{
    kHalfLength, kNoTerm, kLength, kNoTerm, kNoTerm,
    0, 0, 0, 0, false, 0, 0, 0, 0};
constexpr ColliderRow kUpperLegRow = Limb(0.175f, 2, -70.0f, 10.0f, 45.0f, 60.0f);
constexpr ColliderRow kLowerLegRow = Limb(0.175f, 1, 0.0f, 130.0f, 0.0f, 10.0f);
constexpr ColliderRow kUpperArmRow = Limb(0.25f, 2, -100.0f, 100.0f, 20.0f, 45.0f);
// The two forearms bend opposite ways.
constexpr ColliderRow kLeftLowerArmRow = Limb(0.25f, 1, -130.0f, 0.0f, 5.0f, 20.0f);
constexpr ColliderRow kRightLowerArmRow = Limb(0.25f, 1, 0.0f, 130.0f, 5.0f, 20.0f);

// In bone order.
constexpr ColliderRow kColliders[kBoneCount] = {
    kHipsRow, kUpperLegRow, kUpperLegRow, kLowerLegRow, kLowerLegRow, kFootRow, kFootRow, kSpineRow,
    kChestRow, kNeckRow, kHeadRow, kShoulderRow, kShoulderRow, kUpperArmRow, kUpperArmRow,
    kLeftLowerArmRow, kRightLowerArmRow, kHandRow, kHandRow, kToesRow, kToesRow, kFaceRow, kFaceRow, kFaceRow};
// clang-format on

void Write(float& field, const Term& term, const float (&measures)[5])
{
    if (term.measure != kKeep)
        field = term.factor * measures[term.measure];
}

void FillCollider(human::Collider& collider, int32_t bone, float length, float arms, float legs)
{
    const ColliderRow& row = kColliders[bone];
    // Indexed by Measure. Slot 0 is a filler for kKeep, which Write never looks up.
    const float measures[5] = {0.0f, length, arms, legs, 1.0f};
    Write(collider.m_X.t.x, row.tx, measures);
    Write(collider.m_X.t.y, row.ty, measures);
    Write(collider.m_X.s.x, row.sx, measures);
    Write(collider.m_X.s.y, row.sy, measures);
    Write(collider.m_X.s.z, row.sz, measures);
    collider.m_Type = row.type;
    collider.m_XMotionType = row.motionX;
    collider.m_YMotionType = row.motionY;
    collider.m_ZMotionType = row.motionZ;
    // Rows without limits hold zeros there; returning early keeps those zeros from overwriting the
    // collider's own limits.
    if (!row.limited)
        return;
    collider.m_MinLimitX = row.minX;
    collider.m_MaxLimitX = row.maxX;
    collider.m_MaxLimitY = row.maxY;
    collider.m_MaxLimitZ = row.maxZ;
}
} // namespace

Hand* CreateHand(zarvik::memory::Allocator& allocator)
{
    return kinetra_records::NewRecord<Hand>(allocator);
}

void ConstructHuman(Human& human)
{
    new (&human) Human();
}

Human* CreateHuman(Skeleton* skeleton, SkeletonPose* skeletonPose, uint32_t handlesCount,
                   uint32_t colliderCount, zarvik::memory::Allocator& allocator)
{
    Human* human = kinetra_records::NewRecord<Human>(allocator);
    if (human == nullptr)
        return nullptr;
    human->m_Skeleton.Set(skeleton);
    human->m_SkeletonPose.Set(skeletonPose);
    // The colliders are tried only once the handles succeeded, so on failure the handles are the
    // only array that can need freeing. They go before the record because their pointer lives in
    // it. The skeleton and pose stay with the caller.
    if (!kinetra_records::NewArray(human->m_Handles, handlesCount, allocator) ||
        !kinetra_records::NewArray(human->m_ColliderArray, colliderCount, allocator))
    {
        kinetra_records::FreeBlock(human->m_Handles.Get(), allocator);
        kinetra_records::FreeBlock(human, allocator);
        return nullptr;
    }
    // The counts are set only after both arrays exist, so they never describe a missing array.
    human->m_HandlesCount = handlesCount;
    human->m_ColliderCount = colliderCount;
    return human;
}

void HumanAdjustMass(Human& human)
{
    // Neck and shoulders must hand over before the chest does, so their mass travels on when the
    // chest is missing too. With the table masses and only neck and chest missing, the chest
    // collects 24 + 1 = 25 and the spine ends at 27.5.
    MoveMassWhenMissing(human, kNeck, kChest);
    MoveMassWhenMissing(human, kLeftShoulder, kChest);
    MoveMassWhenMissing(human, kRightShoulder, kChest);
    MoveMassWhenMissing(human, kChest, kSpine);
    MoveMassWhenMissing(human, kLeftToes, kLeftFoot);
    MoveMassWhenMissing(human, kRightToes, kRightFoot);
}

void HumanSetupAxes(Human& human, const SkeletonPose& globalPose)
{
    // The root stays at its default value until both results are computed, so neither call sees a
    // half-written body frame.
    human.m_RootX = math::xform();
    const float4 centre = HumanCenterOfMass(human, globalPose);
    const float4 orientation = HumanBodyOrientation(human, globalPose);
    human.m_RootX.t = centre;
    human.m_RootX.q = orientation;
    // The scale is the height of the centre of mass in the default pose.
    human.m_Scale = centre.y;
    Skeleton& skeleton = *human.m_Skeleton.Get();
    SkeletonPose::GlobalToLocal(skeleton, globalPose, *human.m_SkeletonPose.Get());
    for (int32_t bone = 0; bone < kBoneCount; ++bone)
    {
        const int32_t node = human.m_HumanBoneIndex[bone];
        if (node < 0)
            continue;
        const Reference reference = AxesReference(human, globalPose, bone);
        // The side argument is 1 for every body bone because the body table has separate rows for
        // left and right; only the hands share one table.
        SetupAxes(skeleton, globalPose, HumanBoneDefaultAxes(bone), node, reference.node, 1,
                  reference.factor);
    }
}

// Upper arms and upper legs are read without a presence test, so these four required bones must be
// mapped.
void HumanSetupColliders(Human& human, const SkeletonPose& globalPose)
{
    const auto position = [&](int32_t bone) -> const float4&
    { return globalPose.m_X[human.m_HumanBoneIndex[bone]].t; };
    const float arms = Distance(position(kLeftUpperArm), position(kRightUpperArm));
    const float legs = Distance(position(kLeftUpperLeg), position(kRightUpperLeg));
    uint32_t slot = 0;
    // Also stops when the collider array is full; with a count of 0 nothing is written.
    for (int32_t bone = 0; bone < kBoneCount && slot < human.m_ColliderCount; ++bone)
    {
        if (!Present(human, bone))
            continue;
        // Slots are packed, so they drift from bone numbers: if only the chest is missing, the
        // neck (bone 9) gets slot 8. The index of an absent bone is left untouched.
        human.m_ColliderIndex[bone] = int32_t(slot);
        Axes axes;
        HumanBoneAxes(axes, human, bone);
        FillCollider(human.m_ColliderArray[slot], bone, axes.m_Length, arms, legs);
        ++slot;
    }
}

// Aims each phalange at the next one, or back at the previous one with factor -0.75 when there is
// no next. A lone phalange passes no node and factor 1.
void HandSetupAxes(const Hand& hand, const SkeletonPose& globalPose, Skeleton& skeleton, int32_t left)
{
    for (int32_t finger = 0; finger < kFingerCount; ++finger)
        for (int32_t phalange = 0; phalange < kPhalangeCount; ++phalange)
        {
            const int32_t handBone = finger * kPhalangeCount + phalange;
            const int32_t node = hand.m_HandBoneIndex[handBone];
            if (node < 0)
                continue;
            int32_t reference = -1;
            float factor = 1.0f;
            // The phalange tests keep the search within one finger. Without them the index
            // finger's distal bone 5 would take bone 6, the middle finger's proximal, as its next.
            const int32_t next = phalange < 2 ? hand.m_HandBoneIndex[handBone + 1] : -1;
            const int32_t previous = phalange >= 1 ? hand.m_HandBoneIndex[handBone - 1] : -1;
            if (next >= 0)
                reference = next;
            else if (previous >= 0)
                reference = previous, factor = -0.75f;
            SetupAxes(skeleton, globalPose, HandBoneDefaultAxes(handBone), node, reference, left, factor);
        }
}

void HumanBoneAxes(Axes& axes, const Human& human, int32_t bone)
{
    // The result is a copy, so changing it leaves the skeleton's axes as they are.
    const Axes* found = NodeAxes(*human.m_Skeleton.Get(), human.m_HumanBoneIndex[bone]);
    axes = found != nullptr ? *found : Axes();
}

float HumanFootHeight(const Human& human, bool left)
{
    const Axes* axes =
        NodeAxes(*human.m_Skeleton.Get(), human.m_HumanBoneIndex[left ? kLeftFoot : kRightFoot]);
    return axes != nullptr ? axes->m_Length : 0.0f;
}
