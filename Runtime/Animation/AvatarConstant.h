#pragma once

// The root of an avatar's constant blob: the avatar skeleton with its bind and default poses
// and per-node name hashes, the optional humanoid description (kinetra/Human.h) with the maps
// between its skeleton and the avatar skeleton, and the root-motion bone and skeleton. One
// Transfer body serves the stream visitors (BlobSerialize.h: every null pointer gets a
// default pointee, so a stored avatar always holds a Human) and the blob visitors
// (BlobTransfer.h). Stored as version 3.
//
// Index fields come from files: Avatar::CheckConsistency checks them once after loading, so
// readers of a loaded constant may index with them without further tests.

#include <cstdint>

#include "Runtime/Animation/BlobSerialize.h"
#include "Runtime/Animation/BlobTypes.h"
#include "Runtime/Animation/kinetra/Human.h"
#include "Runtime/Animation/kinetra/Skeleton.h"

struct alignas(16) AvatarConstant
{
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<SkeletonPose> m_DefaultPose;
    // Per avatar skeleton node: the hash of its transform's name.
    uint32_t m_SkeletonNameIDCount = 0;
    OffsetPtr<uint32_t> m_SkeletonNameIDArray;
    OffsetPtr<Human> m_Human;
    // Per human skeleton node: the avatar skeleton node of the same ID, or -1.
    uint32_t m_HumanSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonIndexArray;
    // Per avatar skeleton node: the human skeleton node mapped to it, or -1.
    uint32_t m_HumanSkeletonReverseIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonReverseIndexArray;
    int32_t m_RootMotionBoneIndex = -1;
    math::xform m_RootMotionBoneX;
    OffsetPtr<Skeleton> m_RootMotionSkeleton;
    OffsetPtr<SkeletonPose> m_RootMotionSkeletonPose;
    // Per root-motion skeleton node: its avatar skeleton node.
    uint32_t m_RootMotionSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_RootMotionSkeletonIndexArray;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

VEXEL_BLOB_RECORD(Hand, "Hand", 4)
VEXEL_BLOB_RECORD(Handle, "Handle", 56)
VEXEL_BLOB_RECORD(human::Collider, "Collider", 80)
VEXEL_BLOB_RECORD(Human, "Human", 48)
VEXEL_BLOB_RECORD(AvatarConstant, "AvatarConstant", 48)

template <class TransferFunction> void AvatarConstant::Transfer(TransferFunction& transfer)
{
    blob_detail::SetStreamVersion(transfer, 3);
    TRANSFER(m_AvatarSkeleton);
    TRANSFER(m_AvatarSkeletonPose);
    TRANSFER(m_DefaultPose);
    TransferManualArray(transfer, m_SkeletonNameIDCount, m_SkeletonNameIDArray, "m_SkeletonNameIDArray");
    TRANSFER(m_Human);
    TransferManualArray(transfer, m_HumanSkeletonIndexCount, m_HumanSkeletonIndexArray,
                        "m_HumanSkeletonIndexArray");
    TransferManualArray(transfer, m_HumanSkeletonReverseIndexCount, m_HumanSkeletonReverseIndexArray,
                        "m_HumanSkeletonReverseIndexArray");
    TRANSFER(m_RootMotionBoneIndex);
    TRANSFER(m_RootMotionBoneX);
    TRANSFER(m_RootMotionSkeleton);
    TRANSFER(m_RootMotionSkeletonPose);
    TransferManualArray(transfer, m_RootMotionSkeletonIndexCount, m_RootMotionSkeletonIndexArray,
                        "m_RootMotionSkeletonIndexArray");
    blob_detail::AlignStream(transfer);
}

// The stored names older avatars used for the avatar skeleton and its pose.
void RegisterAvatarConstantRenames();
