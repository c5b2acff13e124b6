#pragma once

// The humanoid description an avatar may carry beside its skeleton: which node of the human
// skeleton plays each of the 24 body bones, the bone masses, the body frame and scale, the
// twist, stretch and feet-spacing settings, colliders, attachment handles and optionally one
// Hand per hand. Blob records: they live inside avatar constants (Runtime/Animation/
// AvatarConstant.h) and are read from stored avatars or built at run time. Node indices are
// int32, -1 for none.

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "Runtime/Animation/BlobSerialize.h"
#include "Runtime/Animation/kinetra/HumanTraits.h"
#include "Runtime/Animation/kinetra/Skeleton.h"

struct Hand
{
    DECLARE_SERIALIZE(Hand)
    Hand() { std::fill(std::begin(m_HandBoneIndex.data), std::end(m_HandBoneIndex.data), -1); }

    // Per hand bone (finger x 3 + phalange): its node in the human skeleton.
    staticvector<int32_t, human::kHandBoneCount> m_HandBoneIndex;
};

struct alignas(16) Handle
{
    DECLARE_SERIALIZE(Handle)
    math::xform m_X;
    uint32_t m_ParentHumanIndex = 0xFFFFFFFFu;
    uint32_t m_ID = 0xFFFFFFFFu;
};

namespace human
{
// A bone's collider: centre, rotation and box size (in the scale) of m_X, a shape code, a
// motion code per axis and the joint limits in degrees (Y and Z have no lower limit). In
// the humanoid model's namespace: the physics module's Collider component holds the
// global name.
struct alignas(16) Collider
{
    DECLARE_SERIALIZE(Collider)
    math::xform m_X;
    uint32_t m_Type = 1;
    uint32_t m_XMotionType = 0;
    uint32_t m_YMotionType = 0;
    uint32_t m_ZMotionType = 0;
    float m_MinLimitX = 0.0f;
    float m_MaxLimitX = 0.0f;
    float m_MaxLimitY = 0.0f;
    float m_MaxLimitZ = 0.0f;
};
} // namespace human

struct alignas(16) Human
{
    DECLARE_SERIALIZE(Human)
    // Identity root, no skeleton or hands, every bone and collider index -1, the masses of
    // the humanoid model normalised to sum 1, scale 1, twists 0.5, stretches 0.05.
    Human();

    math::xform m_RootX;
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    uint32_t m_HandlesCount = 0;
    OffsetPtr<Handle> m_Handles;
    uint32_t m_ColliderCount = 0;
    OffsetPtr<human::Collider> m_ColliderArray;
    staticvector<int32_t, human::kBoneCount> m_HumanBoneIndex;
    staticvector<float, human::kBoneCount> m_HumanBoneMass;
    staticvector<int32_t, human::kBoneCount> m_ColliderIndex;
    float m_Scale = 1.0f;
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0.0f;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;
};

static_assert(sizeof(Handle) == 64 && sizeof(human::Collider) == 80 && sizeof(Hand) == 60);

template <class TransferFunction> void Hand::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_HandBoneIndex);
}

template <class TransferFunction> void Handle::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_X);
    TRANSFER(m_ParentHumanIndex);
    TRANSFER(m_ID);
}

template <class TransferFunction> void human::Collider::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_X);
    TRANSFER(m_Type);
    TRANSFER(m_XMotionType);
    TRANSFER(m_YMotionType);
    TRANSFER(m_ZMotionType);
    TRANSFER(m_MinLimitX);
    TRANSFER(m_MaxLimitX);
    TRANSFER(m_MaxLimitY);
    TRANSFER(m_MaxLimitZ);
}

template <class TransferFunction> void Human::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_RootX);
    TRANSFER(m_Skeleton);
    TRANSFER(m_SkeletonPose);
    TRANSFER(m_LeftHand);
    TRANSFER(m_RightHand);
    TransferManualArray(transfer, m_HandlesCount, m_Handles, "m_Handles");
    TransferManualArray(transfer, m_ColliderCount, m_ColliderArray, "m_ColliderArray");
    TRANSFER(m_HumanBoneIndex);
    TRANSFER(m_HumanBoneMass);
    TRANSFER(m_ColliderIndex);
    TRANSFER(m_Scale);
    TRANSFER(m_ArmTwist);
    TRANSFER(m_ForeArmTwist);
    TRANSFER(m_UpperLegTwist);
    TRANSFER(m_LegTwist);
    TRANSFER(m_ArmStretch);
    TRANSFER(m_LegStretch);
    TRANSFER(m_FeetSpacing);
    TRANSFER(m_HasLeftHand);
    TRANSFER(m_HasRightHand);
    blob_detail::AlignStream(transfer);
}
