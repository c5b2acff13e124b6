#include "Runtime/Animation/Avatar.h"

#include <cstring>
#include <new>

#include "Runtime/Animation/kinetra/HumanSetup.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Serialize/BlobWriter.h"
#include "Runtime/Serialize/TransferNameConversions.h"

namespace
{
uint32_t NodeCount(const OffsetPtr<Skeleton>& skeleton)
{
    return skeleton.IsNull() ? 0 : skeleton->m_Count;
}

// -1 for an index outside 0 .. count - 1.
void ClampIndex(int32_t& index, uint32_t count)
{
    if (index < -1 || index >= static_cast<int64_t>(count))
        index = -1;
}

void ClampIndices(int32_t* indices, uint32_t indexCount, uint32_t count)
{
    for (uint32_t i = 0; i < indexCount; ++i)
        ClampIndex(indices[i], count);
}

template <size_t N> void ClampIndices(staticvector<int32_t, N>& indices, uint32_t count)
{
    ClampIndices(indices.data, N, count);
}

// A parent must come before its node, so that walks down the array see parents first and
// walks up the chain end. A skeleton without its node or ID array has no nodes.
void CheckSkeleton(Skeleton* skeleton)
{
    if (skeleton == nullptr)
        return;
    if (skeleton->m_Node.IsNull() || skeleton->m_ID.IsNull())
        skeleton->m_Count = 0;
    for (uint32_t i = 0; i < skeleton->m_Count; ++i)
    {
        Node& node = skeleton->m_Node[i];
        ClampIndex(node.m_ParentId, i);
        ClampIndex(node.m_AxesId, skeleton->m_AxesArray.IsNull() ? 0 : skeleton->m_AxesCount);
    }
}

void CheckIndices(AvatarConstant& avatar)
{
    CheckSkeleton(avatar.m_AvatarSkeleton.Get());
    CheckSkeleton(avatar.m_RootMotionSkeleton.Get());
    const uint32_t avatarNodes = NodeCount(avatar.m_AvatarSkeleton);
    ClampIndex(avatar.m_RootMotionBoneIndex, avatarNodes);
    if (!avatar.m_RootMotionSkeletonIndexArray.IsNull())
        ClampIndices(avatar.m_RootMotionSkeletonIndexArray.Get(), avatar.m_RootMotionSkeletonIndexCount,
                     avatarNodes);
    if (!avatar.m_HumanSkeletonIndexArray.IsNull())
        ClampIndices(avatar.m_HumanSkeletonIndexArray.Get(), avatar.m_HumanSkeletonIndexCount, avatarNodes);
    Human* human = avatar.m_Human.Get();
    if (human != nullptr)
        CheckSkeleton(human->m_Skeleton.Get());
    const uint32_t humanNodes = human != nullptr ? NodeCount(human->m_Skeleton) : 0;
    if (!avatar.m_HumanSkeletonReverseIndexArray.IsNull())
        ClampIndices(avatar.m_HumanSkeletonReverseIndexArray.Get(), avatar.m_HumanSkeletonReverseIndexCount,
                     humanNodes);
    if (human == nullptr)
        return;
    ClampIndices(human->m_HumanBoneIndex, humanNodes);
    ClampIndices(human->m_ColliderIndex, human->m_ColliderArray.IsNull() ? 0 : human->m_ColliderCount);
    for (OffsetPtr<Hand>* hand : {&human->m_LeftHand, &human->m_RightHand})
        if (!hand->IsNull())
            ClampIndices((*hand)->m_HandBoneIndex, humanNodes);
}
} // namespace

IMPLEMENT_OBJECT_SERIALIZE(Avatar)

void RegisterAvatarConstantRenames()
{
    RegisterRenamedField("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterRenamedField("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
}

Avatar::Avatar(MemoryLabel label) : NamedObject(label) {}

Avatar::~Avatar()
{
    m_Users.NotifyUsers(kOnDidModifyAvatar);
    m_Users.Clear();
    PathTable().swap(m_TOS);
    m_Avatar = nullptr;
    m_Allocator.Reset();
}

void Avatar::PostLoad(int32_t)
{
    m_Users.NotifyUsers(kOnDidModifyAvatar);
}

void Avatar::CheckConsistency()
{
    if (m_Avatar == nullptr)
        return;
    CheckIndices(*m_Avatar);
    const Human* human = m_Avatar->m_Human.Get();
    if (human == nullptr)
        return;
    const uint32_t count = NodeCount(human->m_Skeleton);
    if (count == 0 || count == m_Avatar->m_HumanSkeletonIndexCount)
        return;
    auto* indices = static_cast<int32_t*>(m_Allocator.Allocate(count * sizeof(int32_t), alignof(int32_t)));
    if (indices == nullptr)
        return;
    const Skeleton* avatarSkeleton = m_Avatar->m_AvatarSkeleton.Get();
    if (avatarSkeleton != nullptr)
        Skeleton::MapNodesByID(indices, *human->m_Skeleton.Get(), *avatarSkeleton);
    else
        std::fill(indices, indices + count, -1);
    m_Avatar->m_HumanSkeletonIndexCount = count;
    m_Avatar->m_HumanSkeletonIndexArray.Set(indices);
}

void Avatar::SetAsset(AvatarConstant& source, const PathTable& tos)
{
    m_Allocator.Reset();
    m_Avatar = nullptr;
    {
        dynamic_array<uint8_t> buffer(kMemDynamicArray);
        BlobWriter writer(buffer, 0, kBlobTargetSelf);
        BlobWriteTransfer transfer(writer);
        transfer.TransferRoot(source);
        m_AvatarSize = static_cast<uint32_t>(buffer.size());
        void* block = m_Allocator.Allocate(buffer.size(), 16);
        if (block != nullptr)
        {
            std::memcpy(block, buffer.data(), buffer.size());
            m_Avatar = static_cast<AvatarConstant*>(block);
            CheckIndices(*m_Avatar);
        }
    }
    if (&tos != &m_TOS)
        m_TOS = tos;
    m_Users.NotifyUsers(kOnDidModifyAvatar);
}

bool Avatar::IsHuman() const
{
    return m_Avatar != nullptr && !m_Avatar->m_Human.IsNull() && NodeCount(m_Avatar->m_Human->m_Skeleton) > 0;
}

float Avatar::GetHumanScale() const
{
    return IsHuman() ? m_Avatar->m_Human->m_Scale : 1.0f;
}

float Avatar::GetLeftFeetBottomHeight() const
{
    return IsHuman() ? HumanFootHeight(*m_Avatar->m_Human.Get(), true) : 0.0f;
}

float Avatar::GetRightFeetBottomHeight() const
{
    return IsHuman() ? HumanFootHeight(*m_Avatar->m_Human.Get(), false) : 0.0f;
}

int32_t Avatar::GetHumanSkeletonIndex(int32_t bone) const
{
    if (bone < 0 || bone >= kHumanSkeletonBoneCount || !IsHuman())
        return -1;
    const Human& human = *m_Avatar->m_Human.Get();
    if (bone < human::kBoneCount)
        return human.m_HumanBoneIndex[bone];
    const bool left = bone < human::kBoneCount + human::kHandBoneCount;
    const Hand* hand = left ? human.m_LeftHand.Get() : human.m_RightHand.Get();
    if (hand == nullptr)
        return -1;
    return hand->m_HandBoneIndex[(bone - human::kBoneCount) % human::kHandBoneCount];
}

AvatarConstant* Avatar::EnsureAvatarConstant()
{
    if (m_Avatar == nullptr)
    {
        void* memory = m_Allocator.Allocate(sizeof(AvatarConstant), alignof(AvatarConstant));
        m_Avatar = memory != nullptr ? new (memory) AvatarConstant() : nullptr;
    }
    return m_Avatar;
}
