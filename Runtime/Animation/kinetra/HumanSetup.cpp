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

Reference AxesReference(const Human& human, const SkeletonPose& globalPose, int32_t bone)
{
    const auto node = [&](int32_t b) { return human.m_HumanBoneIndex[b]; };
    switch (bone)
    {
    case kHips:
        return {node(kSpine), 1.0f};
    case kLeftUpperLeg:
    case kRightUpperLeg:
        return {node(bone + 2), 1.0f};
    case kLeftLowerLeg:
    case kRightLowerLeg:
        return {node(bone + 2), 1.0f};
    case kLeftFoot:
    case kRightFoot:
        return {-1, -globalPose.m_X[node(bone)].t.y};
    case kSpine:
        return FirstPresent(human, {{kChest, 1.0f}, {kNeck, 1.0f}, {kHead, 1.0f}});
    case kChest:
        return FirstPresent(human, {{kNeck, 1.0f}, {kHead, 1.0f}});
    case kNeck:
        return {node(kHead), 1.0f};
    case kHead:
        return FirstPresent(human, {{kNeck, -1.0f}, {kChest, -0.5f}, {kSpine, -0.25f}});
    case kLeftShoulder:
    case kRightShoulder:
        return {node(bone + 2), 1.0f};
    case kLeftUpperArm:
    case kRightUpperArm:
        return {node(bone + 2), 1.0f};
    case kLeftLowerArm:
    case kRightLowerArm:
        return {node(bone + 2), 1.0f};
    case kLeftHand:
    case kRightHand:
        return {node(bone - 2), -0.5f};
    case kLeftToes:
    case kRightToes:
        return {node(bone - 14), 0.5f};
    default:
        return {-1, 0.1f};
    }
}

float Distance(const float4& a, const float4& b)
{
    const vec4 delta = _mm_sub_ps(math::Load(a), math::Load(b));
    const float lengthSq = _mm_cvtss_f32(math::Dot4(delta, delta));
    return lengthSq == 0.0f ? 0.0f : std::sqrt(lengthSq);
}

void WriteShape(human::Collider& collider, uint32_t type, uint32_t mx, uint32_t my, uint32_t mz)
{
    collider.m_Type = type;
    collider.m_XMotionType = mx;
    collider.m_YMotionType = my;
    collider.m_ZMotionType = mz;
}

void WriteLimits(human::Collider& collider, float minX, float maxX, float maxY, float maxZ)
{
    collider.m_MinLimitX = minX;
    collider.m_MaxLimitX = maxX;
    collider.m_MaxLimitY = maxY;
    collider.m_MaxLimitZ = maxZ;
}

void FillCollider(human::Collider& c, int32_t bone, float length, float arms, float legs)
{
    const float l = length;
    float4& t = c.m_X.t;
    float4& s = c.m_X.s;
    const auto scale = [&](float x, float y, float z) { s.x = x, s.y = y, s.z = z; };
    switch (bone)
    {
    case kHips:
        t.x = 0.0f;
        scale(l, legs, 1.5f * legs);
        WriteShape(c, 1, 0, 0, 0);
        return;
    case kLeftUpperLeg:
    case kRightUpperLeg:
        t.x = l / 2;
        scale(l, 0.175f * l, 0.175f * l);
        WriteShape(c, 4, 2, 2, 2);
        WriteLimits(c, -70.0f, 10.0f, 45.0f, 60.0f);
        return;
    case kLeftLowerLeg:
    case kRightLowerLeg:
        t.x = l / 2;
        scale(l, 0.175f * l, 0.175f * l);
        WriteShape(c, 4, 2, 1, 2);
        WriteLimits(c, 0.0f, 130.0f, 0.0f, 10.0f);
        return;
    case kLeftFoot:
    case kRightFoot:
        t.x = l / 2, t.y = -0.2125f * arms;
        scale(l, 0.85f * arms, 0.4f * arms);
        WriteShape(c, 1, 2, 2, 2);
        WriteLimits(c, -45.0f, 20.0f, 30.0f, 50.0f);
        return;
    case kSpine:
        t.x = l / 2;
        scale(l, 0.8f * legs, 1.2f * legs);
        WriteShape(c, 2, 2, 2, 2);
        WriteLimits(c, -7.0f, 7.0f, 7.0f, 7.0f);
        return;
    case kChest:
        t.x = l / 2;
        scale(l, 0.6f * arms, arms);
        WriteShape(c, 1, 2, 2, 2);
        WriteLimits(c, -11.0f, 11.0f, 11.0f, 11.0f);
        return;
    case kNeck:
        t.x = l / 2, t.y = 0.1f * l;
        scale(l, 0.33f * l, 0.33f * l);
        WriteShape(c, 2, 2, 2, 2);
        WriteLimits(c, -10.0f, 10.0f, 20.0f, 5.0f);
        return;
    case kHead:
        t.x = l / 2, t.y = 0.12f * arms;
        scale(0.6f * arms, 0.45f * arms, 0.4f * arms);
        WriteShape(c, 2, 2, 2, 2);
        WriteLimits(c, -5.0f, 8.0f, 20.0f, 10.0f);
        return;
    case kLeftShoulder:
    case kRightShoulder:
        t.x = l / 2;
        scale(l, 0.2f * arms, 0.1f * arms);
        WriteShape(c, 0, 0, 0, 0);
        return;
    case kLeftUpperArm:
    case kRightUpperArm:
        t.x = l / 2;
        scale(l, 0.25f * l, 0.25f * l);
        WriteShape(c, 4, 2, 2, 2);
        WriteLimits(c, -100.0f, 100.0f, 20.0f, 45.0f);
        return;
    case kLeftLowerArm:
    case kRightLowerArm:
        t.x = l / 2;
        scale(l, 0.25f * l, 0.25f * l);
        WriteShape(c, 4, 2, 1, 2);
        if (bone == kLeftLowerArm)
            WriteLimits(c, -130.0f, 0.0f, 5.0f, 20.0f);
        else
            WriteLimits(c, 0.0f, 130.0f, 5.0f, 20.0f);
        return;
    case kLeftHand:
    case kRightHand:
        t.x = l / 2;
        scale(l, 0.2f * l, 0.5f * l);
        WriteShape(c, 1, 2, 2, 2);
        WriteLimits(c, -30.0f, 30.0f, 40.0f, 25.0f);
        return;
    case kLeftToes:
    case kRightToes:
        t.x = l / 2, t.y = -0.1f * arms;
        scale(l, 0.2f * arms, 0.4f * arms);
        WriteShape(c, 0, 0, 0, 0);
        return;
    default: // eyes and jaw
        t.x = l / 2;
        s.x = l;
        WriteShape(c, 0, 0, 0, 0);
        return;
    }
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
    if (!kinetra_records::NewArray(human->m_Handles, handlesCount, allocator) ||
        !kinetra_records::NewArray(human->m_ColliderArray, colliderCount, allocator))
    {
        kinetra_records::FreeBlock(human->m_Handles.Get(), allocator);
        kinetra_records::FreeBlock(human, allocator);
        return nullptr;
    }
    human->m_HandlesCount = handlesCount;
    human->m_ColliderCount = colliderCount;
    return human;
}

void HumanAdjustMass(Human& human)
{
    MoveMassWhenMissing(human, kNeck, kChest);
    MoveMassWhenMissing(human, kLeftShoulder, kChest);
    MoveMassWhenMissing(human, kRightShoulder, kChest);
    MoveMassWhenMissing(human, kChest, kSpine);
    MoveMassWhenMissing(human, kLeftToes, kLeftFoot);
    MoveMassWhenMissing(human, kRightToes, kRightFoot);
}

void HumanSetupAxes(Human& human, const SkeletonPose& globalPose)
{
    human.m_RootX = math::xform();
    const float4 centre = HumanCenterOfMass(human, globalPose);
    const float4 orientation = HumanBodyOrientation(human, globalPose);
    human.m_RootX.t = centre;
    human.m_RootX.q = orientation;
    human.m_Scale = centre.y;
    Skeleton& skeleton = *human.m_Skeleton.Get();
    SkeletonPose::GlobalToLocal(skeleton, globalPose, *human.m_SkeletonPose.Get());
    for (int32_t bone = 0; bone < kBoneCount; ++bone)
    {
        const int32_t node = human.m_HumanBoneIndex[bone];
        if (node < 0)
            continue;
        const Reference reference = AxesReference(human, globalPose, bone);
        SetupAxes(skeleton, globalPose, HumanBoneDefaultAxes(bone), node, reference.node, 1,
                  reference.factor);
    }
}

void HumanSetupColliders(Human& human, const SkeletonPose& globalPose)
{
    const auto position = [&](int32_t bone) -> const float4&
    { return globalPose.m_X[human.m_HumanBoneIndex[bone]].t; };
    const float arms = Distance(position(kLeftUpperArm), position(kRightUpperArm));
    const float legs = Distance(position(kLeftUpperLeg), position(kRightUpperLeg));
    uint32_t slot = 0;
    for (int32_t bone = 0; bone < kBoneCount && slot < human.m_ColliderCount; ++bone)
    {
        if (!Present(human, bone))
            continue;
        human.m_ColliderIndex[bone] = int32_t(slot);
        Axes axes;
        HumanBoneAxes(axes, human, bone);
        FillCollider(human.m_ColliderArray[slot], bone, axes.m_Length, arms, legs);
        ++slot;
    }
}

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
    const Axes* found = NodeAxes(*human.m_Skeleton.Get(), human.m_HumanBoneIndex[bone]);
    axes = found != nullptr ? *found : Axes();
}

float HumanFootHeight(const Human& human, bool left)
{
    const Axes* axes =
        NodeAxes(*human.m_Skeleton.Get(), human.m_HumanBoneIndex[left ? kLeftFoot : kRightFoot]);
    return axes != nullptr ? axes->m_Length : 0.0f;
}
