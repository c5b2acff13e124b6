#pragma once

// The avatar asset (class 90): a character's skeleton for the animator as one constant blob
// (AvatarConstant.h) in the avatar's own chained allocator, and the table from transform
// path hash back to the path (m_TOS). Read from files (possibly on the loading thread) or
// rebuilt by SetAsset on the main thread; its users (animators) hear "OnDidModifyAvatar"
// whenever the blob changes and when the avatar goes away, and must not keep the blob
// beyond that.

#include <cstdint>

#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/Animation/AvatarConstant.h"
#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/StringTableEntry.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Player/BackReferences.h"
#include "Runtime/Serialize/SortedPairArray.h"

class Avatar : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID::Avatar;
    // Body bones, then the left and the right hand's bones.
    static constexpr int32_t kHumanSkeletonBoneCount = human::kBoneCount + 2 * human::kHandBoneCount;

    explicit Avatar(MemoryLabel label);
    // Tells the users, detaches them, then frees the blob with the allocator.
    ~Avatar() override;

    DECLARE_OBJECT_SERIALIZE(Avatar)
    int32_t GetClassID() const override { return kClassID; }
    void PostLoad(int32_t mode) override;
    // Sets every index read from the file that points outside its array to -1 (a parent at
    // or after its node makes the node a root), then rebuilds the human skeleton's map into
    // the avatar skeleton when its count does not match the human skeleton's nodes.
    void CheckConsistency() override;

    // Replaces the blob with one laid out from source and the table with a copy of tos, then
    // tells the users.
    void SetAsset(AvatarConstant& source, const PathTable& tos);

    AvatarConstant* GetAvatarConstant() const { return m_Avatar; }
    const PathTable& GetTOS() const { return m_TOS; }
    uint32_t GetAvatarSize() const { return m_AvatarSize; }
    zarvik::memory::ChainedAllocator& GetAllocator() { return m_Allocator; }
    BackReferenceList& GetUsers() { return m_Users; }

    bool IsValid() const { return m_Avatar != nullptr; }
    // A blob with a Human whose skeleton has nodes.
    bool IsHuman() const;
    bool HasRootMotion() const { return m_Avatar != nullptr && m_Avatar->m_RootMotionBoneIndex != -1; }
    // 1 when not human.
    float GetHumanScale() const;
    // The length of the foot bone's axes; 0 when not human or the bone or its axes are absent.
    float GetLeftFeetBottomHeight() const;
    float GetRightFeetBottomHeight() const;
    // The human skeleton node of bone 0 .. kHumanSkeletonBoneCount - 1; -1 when the bone is
    // outside that range or absent, the avatar is not human or the bone's hand is missing.
    int32_t GetHumanSkeletonIndex(int32_t bone) const;

private:
    // The root, made in the allocator with its defaults when there is none yet; null only
    // when the allocator has no room.
    AvatarConstant* EnsureAvatarConstant();
    template <class TransferFunction> void TransferTOS(TransferFunction& transfer);

    zarvik::memory::ChainedAllocator m_Allocator{4096};
    AvatarConstant* m_Avatar = nullptr;
    PathTable m_TOS;
    uint32_t m_AvatarSize = 0;
    BackReferenceList m_Users{this};
};

template <class TransferFunction> void Avatar::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    TRANSFER(m_AvatarSize);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    if constexpr (TransferFunction::IsReading())
    {
        // The blob lands in one block of the stored size, unless the size is implausible for the bytes left.
        if (m_Avatar == nullptr &&
            blob_detail::IsPlausibleBlobSize(m_AvatarSize, transfer.GetCachedReader().GetBytesLeft()))
            m_Allocator.Reserve(m_AvatarSize);
    }
    void* const previous = transfer.GetUserData();
    transfer.SetUserData(static_cast<zarvik::memory::Allocator*>(&m_Allocator));
    AvatarConstant scratch;
    AvatarConstant* root = nullptr;
    if constexpr (TransferFunction::IsReading() || TransferFunction::IsWriting())
        root = EnsureAvatarConstant();
    transfer.Transfer(root != nullptr ? *root : scratch, "m_Avatar");
    transfer.SetUserData(previous);
    TransferTOS(transfer);
}

template <class TransferFunction> void Avatar::TransferTOS(TransferFunction& transfer)
{
    SortedPairArray<StringTableEntry> stored;
    if constexpr (TransferFunction::IsWriting())
        for (const auto& [hash, path] : m_TOS)
            stored.entries.push_back({hash, path});
    transfer.Transfer(stored, "m_TOS");
    if constexpr (TransferFunction::IsReading())
    {
        // A repeated key keeps its first path.
        m_TOS.clear();
        for (StringTableEntry& entry : stored.entries)
            m_TOS.emplace(entry.first, std::move(entry.second));
    }
}
